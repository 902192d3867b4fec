#pragma once
// Watching another program's windows: polling, finding its window, reading its EDIT's state.
#include <windows.h>

#include <string>
#include <vector>

namespace note::e2e {
class Process;
}

namespace note::bench {

class ScreenDc;

// Polls every millisecond: the figures are a few ms to a few hundred, a 20 ms step would blur them.
template <typename Condition>
bool PollUntil(Condition condition, DWORD timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(1);
    }
}

struct LoadedText {
    HWND window = nullptr, edit = nullptr;
    std::string error;
};

// Waits for the program's window and for the whole text in its EDIT, the first line painted when
// asked (and the text not empty). Every program measured fills the EDIT before it first shows, so a
// visible window with the wrong length is a failure.
LoadedText WaitForText(const e2e::Process& process, const char* windowClass, size_t length, bool painted,
                       const ScreenDc& screen);
// The first visible top-level window of the process with the class.
HWND VisibleWindowOf(DWORD pid, const char* className);
// WM_GETTEXTLENGTH of another process's EDIT in bytes (A) or UTF-16 units (W); -1 when it does not answer.
LRESULT TextLengthA(HWND edit);
LRESULT TextLengthW(HWND edit);
// How much wrapping the edit control did: its client width in pixels, its count of visual lines and
// the distance in pixels from its first line to its second (0 with fewer than two lines).
std::vector<double> EditShape(HWND edit);

}  // namespace note::bench
