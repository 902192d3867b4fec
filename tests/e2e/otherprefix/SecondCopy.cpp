// The note's second copy, run by a test in a Wine prefix of its own (a wineserver the test's own
// driver cannot reach): starts the note there, types once the test says so, and reports the
// notice its save shows. Files in a handshake folder carry each step.
// Usage: second_copy.exe <note.exe> <handshake folder> <text to type>
#include <windows.h>

#include <string>

#include "tests/driver/Driver.h"

namespace {

std::string Step(const std::string& folder, const char* name) { return folder + "\\" + name; }

bool WaitForFile(const std::string& path, DWORD timeoutMs) {
    return note::e2e::WaitUntil([&] { return note::e2e::FileExists(path); }, timeoutMs);
}

// Written whole under another name first, so the test never reads half of it.
void Report(const std::string& folder, const char* name, const std::string& bytes) {
    const std::string part = Step(folder, name) + ".part";
    note::e2e::WriteBytes(part, bytes);
    MoveFileA(part.c_str(), Step(folder, name).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace note::e2e;
    if (argc != 4) return 2;
    const std::string exe = argv[1], folder = argv[2], text = argv[3];
    Process note;
    NoteUp up = StartNoteAt(note, exe, 30000);
    if (!up.text) {
        Report(folder, "failed", "the second copy did not come up");
        return 1;
    }
    Report(folder, "up", "");
    if (!WaitForFile(Step(folder, "go"), 60000)) return 1;
    // Characters sent to the text box, at the end of its text: two prefixes on one display do not
    // agree on which of them has the keyboard.
    const LRESULT end = SendMessageA(up.text, WM_GETTEXTLENGTH, 0, 0);
    SendMessageA(up.text, EM_SETSEL, static_cast<WPARAM>(end), end);
    for (char c : text) PostMessageA(up.text, WM_CHAR, static_cast<unsigned char>(c), 1);
    HWND box = WaitForNotice(note, 20000);
    const std::wstring texts = box ? NoticeText(box) : L"";
    // Read and closed by its "×" (a click posted: the prefixes do not share the mouse).
    if (box) {
        POINT mark = NoticeCloseMark(box);
        ScreenToClient(box, &mark);
        PostMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(mark.x, mark.y));
    }
    WaitUntil([&] { return !box || !IsWindow(box); });
    PostMessageA(up.window, WM_CLOSE, 0, 0);
    const bool ended = note.WaitExit(20000) == std::optional<DWORD>(0);
    // The notice's text as UTF-16, then whether the copy ended as it should.
    Report(folder, "box", std::string(reinterpret_cast<const char*>(texts.data()), texts.size() * sizeof(wchar_t)));
    Report(folder, "done", ended ? "ended" : "still running");
    return 0;
}
