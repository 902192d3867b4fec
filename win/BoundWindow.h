#pragma once
// Ties a window of one of the program's own classes to the object that handles its messages:
// bound in WM_NCCREATE from the creation parameter, unbound in WM_NCDESTROY.
#include <windows.h>

#include "win/WindowCalls.h"

namespace note {

// What a window class gives its windows before they paint: class style, background brush, cursor.
struct ClassLook {
    UINT style = 0;
    HBRUSH background = nullptr;
    HCURSOR cursor = nullptr;
};

// True for a window of the named class of this module.
inline bool IsWindowOfClass(HWND hwnd, const char* className) {
    char name[64] = "";
    return hwnd && GetClassNameA(hwnd, name, sizeof name) && lstrcmpA(name, className) == 0;
}

// Derived names its class (kClassName), keeps hwnd_, handles HandleMessage(msg, wParam, lParam) and
// makes its window with CreateBoundWindow. It may give its class a look by declaring its own Look,
// keep the object somewhere other than the window's user data by declaring its own Bind, Unbind and
// Bound, and wrap each message by declaring its own Route.
template <class Derived>
class BoundWindow {
public:
    // The object behind a window of Derived's class, or null for any other window.
    static Derived* FromHandle(HWND hwnd) {
        return IsWindowOfClass(hwnd, Derived::kClassName) ? Derived::Bound(hwnd) : nullptr;
    }

protected:
    // Registers Derived's class if it is not yet, and makes a window of it bound to this object.
    HWND CreateBoundWindow(DWORD exStyle, const char* title, DWORD style, int x, int y, int width, int height,
                           HWND parent, HMENU menu = nullptr) {
        const ClassLook look = Derived::Look();
        if (!RegisterWindowClass(Derived::kClassName, Proc, look.style, look.background, look.cursor)) return nullptr;
        return CreateWindowExA(exStyle, Derived::kClassName, title, style, x, y, width, height, parent, menu,
                               GetModuleHandleA(nullptr), static_cast<Derived*>(this));
    }

    // A plain class: no class style, no background brush, no cursor of its own.
    static ClassLook Look() { return ClassLook{}; }

    static void Bind(HWND hwnd, Derived* self) {
        self->hwnd_ = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    static void Unbind(HWND hwnd) { SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0); }
    static Derived* Bound(HWND hwnd) { return reinterpret_cast<Derived*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)); }

    LRESULT Route(UINT msg, WPARAM wParam, LPARAM lParam) {
        return static_cast<Derived*>(this)->HandleMessage(msg, wParam, lParam);
    }

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_NCCREATE) {
            Derived::Bind(hwnd, static_cast<Derived*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        }
        Derived* self = Derived::Bound(hwnd);
        if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
        // Unbound before the last message runs: whatever it sets off finds no object behind the window.
        if (msg == WM_NCDESTROY) Derived::Unbind(hwnd);
        return self->Route(msg, wParam, lParam);
    }
};

}  // namespace note
