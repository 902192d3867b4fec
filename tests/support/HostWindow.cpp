#include "tests/support/HostWindow.h"

#include "controls/Control.h"
#include "win/WindowCalls.h"

namespace note::test {

namespace {
const char kHostClass[] = "NoteTestHost";
}

HostWindow::HostWindow(int left, int top, int width, int height, COLORREF back) {
    RegisterWindowClass(kHostClass, Proc, 0, nullptr, LoadCursor(nullptr, IDC_ARROW));
    hwnd_ = CreateWindowExA(WS_EX_TOPMOST, kHostClass, "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, left, top, width,
                            height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, static_cast<LONG_PTR>(back));
    SetForegroundWindow(hwnd_);
    Pump();
}

HostWindow::~HostWindow() {
    DestroyWindow(hwnd_);
    Pump();
}

void HostWindow::Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

COLORREF HostWindow::PixelOf(HWND hwnd, int x, int y) {
    UpdateWindow(hwnd);
    Pump();
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    return c;
}

LRESULT CALLBACK HostWindow::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(hwnd, &r);
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetDCBrushColor(dc, static_cast<COLORREF>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)));
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        return 1;
    }
    default: {
        LRESULT result = 0;
        if (ReflectToChild(msg, wParam, lParam, result)) return result;
        break;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace note::test
