#pragma once
// Ties a window of one of the program's own classes to the object that handles its messages:
// bound in WM_NCCREATE from the creation parameter, unbound in WM_NCDESTROY.
#include <windows.h>

namespace note {

// True for a window of the named class of this module.
inline bool IsWindowOfClass(HWND hwnd, const char* className) {
    char name[64] = "";
    return hwnd && GetClassNameA(hwnd, name, sizeof name) && lstrcmpA(name, className) == 0;
}

// Derived names its class (kClassName), keeps hwnd_, handles HandleMessage(msg, wParam, lParam) and
// registers Proc. It may keep the object somewhere other than the window's user data by declaring
// its own Bind, Unbind and Bound, and may wrap each message by declaring its own Route.
template <class Derived>
class BoundWindow {
public:
    // The object behind a window of Derived's class, or null for any other window.
    static Derived* FromHandle(HWND hwnd) {
        return IsWindowOfClass(hwnd, Derived::kClassName) ? Derived::Bound(hwnd) : nullptr;
    }

protected:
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
