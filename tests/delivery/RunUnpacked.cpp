// Runs an unpacked note as a Windows user would: RunUnpacked.exe <folder holding Note\note.exe>.
// Types a word, closes the note with Esc, and checks the exit code and the note file beside the
// Note folder. Prints what went wrong and returns non-zero on any failure.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/driver/Driver.h"

using namespace note::e2e;

namespace {
int Fail(const char* what) {
    std::printf("RunUnpacked: %s\n", what);
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return Fail("usage: RunUnpacked.exe <folder>");
    const std::string folder = argv[1];
    const std::string notePath = folder + "\\Note内容.txt";
    if (FileExists(notePath)) return Fail("a note file is there before the first start");

    Process note;
    if (!note.Start(folder + "\\Note\\note.exe")) return Fail("note.exe did not start");
    HWND window = note.WaitForWindow("NoteFormWindow", 15000);
    if (!window) return Fail("no note window came up");
    HWND text = FindWindowExA(window, nullptr, "Edit", nullptr);
    if (!text || !WaitUntil([&] { return FocusOf(window) == text; }, 10000, 5))
        return Fail("the text box did not get the keyboard focus");
    TypeAscii("unpacked");
    if (!WaitUntil([&] { return WindowText(text) == "unpacked"; })) return Fail("typing did not reach the text box");
    PressKey(VK_ESCAPE);
    std::optional<DWORD> code = note.WaitExit(15000);
    if (!code) return Fail("the note did not exit after Esc");
    if (*code != 0) {
        std::printf("RunUnpacked: exit code %lu\n", static_cast<unsigned long>(*code));
        return 1;
    }
    if (ReadBytes(notePath) != std::optional<std::string>("unpacked")) return Fail("Note内容.txt beside Note does not hold the typed note");
    std::printf("RunUnpacked: started, typed, closed with Esc, exit 0, note saved beside the Note folder\n");
    return 0;
}
