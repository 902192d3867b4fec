/*
 * Wraps window manager calls for registering classes, creating child windows, changing frames and
 * reading text. BorderStyles turns a Border number into style bits, which fit the two arguments of
 * ApplyFrameStyles. No state is kept here; what lasts is held by the system.
 */
#include "controls/WindowCalls.h"

namespace note {

HWND CreateChildWindow(const char* windowClass, const char* text, DWORD style, const ControlPlace& place,
                       void* createParam) {
    const RECT& r = place.rect;
    // For a child window the menu argument carries the control id, hence the cast. Width and
    // height are derived from the rectangle's edges.
    return CreateWindowExA(0, windowClass, text, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           place.parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(place.id)),
                           GetModuleHandleA(nullptr), createParam);
}

bool RegisterWindowClass(const char* name, WNDPROC proc, UINT style, HBRUSH background, HCURSOR cursor) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA known{};
    // Registering the same name twice would fail, so an existing class counts as success. It keeps
    // its first procedure, style and brush, whatever is passed now.
    if (GetClassInfoExA(instance, name, &known)) return true;
    const WNDCLASSEXA wc{sizeof(WNDCLASSEXA), style, proc, 0, 0, instance, nullptr, cursor, background, nullptr, name,
                         nullptr};
    return RegisterClassExA(&wc) != 0;
}

void BorderStyles(int border, DWORD& style, DWORD& exStyle) {
    style = 0;
    exStyle = 0;
    switch (border) {
    case 1: exStyle = WS_EX_CLIENTEDGE; break;
    case 2: exStyle = WS_EX_DLGMODALFRAME; break;
    case 3: exStyle = WS_EX_STATICEDGE; break;
    case 4: exStyle = WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME; break;
    case 5: style = WS_BORDER; break;
    default: break;
    }
}

void ApplyFrameStyles(HWND hwnd, DWORD addStyle, DWORD addExStyle) {
    LONG_PTR exStyle = GetWindowLongPtrA(hwnd, GWL_EXSTYLE);
    // The old frame bits are cleared before the new ones are added, so going from border 4 to
    // border 5 leaves no edge behind.
    exStyle &= ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME | WS_EX_STATICEDGE);
    SetWindowLongPtrA(hwnd, GWL_EXSTYLE, exStyle | addExStyle);
    LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_BORDER);
    SetWindowLongPtrA(hwnd, GWL_STYLE, style | addStyle);
    // The system caches frame data, so changed style bits show reliably only after
    // SWP_FRAMECHANGED; the other flags keep size, position, order and activation.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

std::string WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthA(hwnd);
    if (length <= 0) return std::string();
    // The extra character is room for the terminator that GetWindowTextA writes; the resize below
    // drops it again.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int got = GetWindowTextA(hwnd, &text[0], length + 1);
    text.resize(static_cast<size_t>(got < 0 ? 0 : got));
    return text;
}

}  // namespace note
