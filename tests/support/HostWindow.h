#pragma once
// A plain top-level window for unit tests of single controls: it hands every notification back
// to the child that sent it, as the program's windows do, and lets a test pump and read pixels.
#include <windows.h>

namespace note::test {

class HostWindow {
public:
    // A visible, borderless window with its client area at (left, top) of the screen.
    HostWindow(int left, int top, int width, int height, COLORREF back = RGB(255, 255, 255));
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    HWND Handle() const { return hwnd_; }
    // Runs the thread's messages until none is waiting, painting included.
    static void Pump();
    // A pixel of a window, read from the screen after its pending paints have run.
    static COLORREF PixelOf(HWND hwnd, int x, int y);

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND hwnd_ = nullptr;
};

}  // namespace note::test
