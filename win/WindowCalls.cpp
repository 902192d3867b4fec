/*
 * Wraps a few window manager calls so that repeated registration, style changes and text of
 * varying length need no special care from the caller.
 */
#include "win/WindowCalls.h"

namespace note {

bool RegisterWindowClass(const char* name, WNDPROC proc, UINT style, HBRUSH background, HCURSOR cursor) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA known{};
    // Registering a name twice would fail, so an existing class counts as success. Its first
    // procedure, style, brush and cursor stay in force, and the new arguments are ignored.
    if (GetClassInfoExA(instance, name, &known)) return true;
    const WNDCLASSEXA wc{sizeof(WNDCLASSEXA), style, proc, 0, 0, instance, nullptr, cursor, background, nullptr, name,
                         nullptr};
    return RegisterClassExA(&wc) != 0;
}

void ApplyFrameStyles(HWND hwnd, DWORD addStyle, DWORD addExStyle) {
    LONG_PTR exStyle = GetWindowLongPtrA(hwnd, GWL_EXSTYLE);
    exStyle &= ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME | WS_EX_STATICEDGE);
    SetWindowLongPtrA(hwnd, GWL_EXSTYLE, exStyle | addExStyle);
    LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_BORDER);
    SetWindowLongPtrA(hwnd, GWL_STYLE, style | addStyle);
    // The system keeps using the old frame until SWP_FRAMECHANGED makes it recalculate. The zeros
    // are ignored because of the other flags.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

std::string WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthA(hwnd);
    if (length <= 0) return std::string();
    // GetWindowTextA also writes a terminator: 5 characters need room for 6. The resize then cuts
    // to the count really copied, as the reported length may be too high.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(hwnd, &text[0], length + 1);
    text.resize(static_cast<size_t>(got < 0 ? 0 : got));
    return text;
}

}  // namespace note
