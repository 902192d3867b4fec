// The note's copy in a second Wine prefix, for the promise driver (tests/promise): answers each
// request in the exchange folder by starting the note named there, typing the text at the end of
// its note, closing it and saying whether it saved and ended. Ends when asked to.
// Usage: promise_other.exe <exchange folder>
#include <windows.h>

#include <string>

#include "tests/driver/Driver.h"
#include "tests/promise/NoteNotices.h"
#include "tests/promise/OtherPrefix.h"

namespace {

using namespace note::e2e;
using namespace note::promise;

std::string CrLf(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

std::string Serve(const std::string& exe, const std::string& text) {
    Process note;
    NoteUp up = StartNoteAt(note, exe, kNoteUpTimeoutMs);
    if (!up.text) return "the note did not come up in the second prefix";
    const std::string expected = WindowText(up.text) + CrLf(text);
    // Characters sent to its text box: two prefixes on one display do not agree on which of them
    // has the keyboard.
    CaretToEnd(up.text);
    for (char c : text) PostMessageA(up.text, WM_CHAR, c == '\n' ? '\r' : static_cast<unsigned char>(c), 1);
    if (!WaitUntil([&] { return WindowText(up.text) == expected; }, 10000)) return "the typing did not arrive there";
    PostMessageA(up.window, WM_CLOSE, 0, 0);
    bool closeBox = false;
    const bool ended = WaitUntil(
        [&] {
            if (!note.Running()) return true;
            // The other person reads what the note says and lets it go; a failed save is not its to mend.
            for (const Notice& notice : VisibleNotices(note.Id(), up.window)) {
                if ((closeBox = notice.kind == NoticeKind::CloseFailed)) return true;
                Dismiss(notice);
            }
            return false;
        },
        30000, 20);
    if (closeBox) return "its close box came: the save failed there";
    if (!ended) return "the note there did not end within 30 s of its close";
    return note.WaitExit(0) == std::optional<DWORD>(0) ? kOtherSaved : "the note there ended with an error";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string folder = argv[1];
    PutWhole(folder, kOtherReady, "");
    for (int n = 1;; ++n) {
        const std::string request = folder + "\\" + OtherRequest(n);
        WaitUntil([&] { return FileExists(request) || FileExists(folder + "\\" + kOtherQuit); }, INFINITE, 20);
        if (!FileExists(request)) return 0;
        const std::string bytes = ReadBytes(request).value_or("");
        const size_t line = bytes.find('\n');
        PutWhole(folder, OtherAnswer(n), Serve(bytes.substr(0, line), line == std::string::npos ? "" : bytes.substr(line + 1)));
    }
}
