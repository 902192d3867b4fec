// The least a start-up of the note must do: OLE for the thread, one borderless 217 x 192 window
// centred on the screen and painted in the note's paper colour, and a message loop.
#include <windows.h>
#include <ole2.h>

namespace {

constexpr int kWidth = 217;
constexpr int kHeight = 192;
constexpr COLORREF kPaper = RGB(219, 219, 0);

LRESULT CALLBACK BareProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (FAILED(OleInitialize(nullptr))) return 1;
    // The class brush paints the whole window on its first erase; nothing else is drawn.
    HBRUSH paper = CreateSolidBrush(kPaper);
    WNDCLASSA wc{};
    wc.lpfnWndProc = BareProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = paper;
    wc.lpszClassName = "BareWindow";
    RegisterClassA(&wc);
    int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    HWND window = CreateWindowExA(0, "BareWindow", "", WS_POPUP, x, y, kWidth, kHeight, nullptr, nullptr,
                                  instance, nullptr);
    int code = 1;
    if (window) {
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        code = static_cast<int>(msg.wParam);
    }
    DeleteObject(paper);
    OleUninitialize();
    return code;
}
