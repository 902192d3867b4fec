#pragma once
// Ties a window to the object that handles its messages. A window of one of the program's own
// classes is bound in WM_NCCREATE from the creation parameter and unbound in WM_NCDESTROY.
#include <windows.h>

#include "win/WindowCalls.h"

namespace note {

// What a window class gives its windows before they paint: class style, background brush, cursor.
struct ClassLook {
    UINT style = 0;
    HBRUSH background = nullptr;
    HCURSOR cursor = nullptr;
};

// The one way from a window to the object behind it, for the program's own classes and for the
// standard controls it makes alike: the window's user data, which the reference leaves to the
// program that made the window (the standard controls keep their own state in their extra bytes).
// It carries no mark of the object's kind, so it is read only from a window whose class tells the
// kind. A window property would carry the kind in its name, but under Wine every read of one is a
// trip to the window server (about 19 us against 0.1 us), and the object is read on every message.
template <class Object>
struct WindowBinding {
    static void Bind(HWND hwnd, Object* object) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
    }
    static void Unbind(HWND hwnd) { SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0); }
    // hwnd is known, from its class, to be bound to an Object or to nothing.
    static Object* Bound(HWND hwnd) { return reinterpret_cast<Object*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)); }
};

// True for a window of the named class of this module.
inline bool IsWindowOfClass(HWND hwnd, const char* className) {
    char name[64] = "";
    return hwnd && GetClassNameA(hwnd, name, sizeof name) && lstrcmpA(name, className) == 0;
}

// True for a child window of a class the system registered that this module made: one of the
// program's standard controls, and not a control a message box or a system dialog made for itself,
// nor a tooltip (a pop-up of the common controls' class, which may keep its user data for itself).
inline bool IsStandardControlOfThisModule(HWND hwnd) {
    const auto self = reinterpret_cast<LONG_PTR>(GetModuleHandleA(nullptr));
    return hwnd && (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD) &&
           GetWindowLongPtrA(hwnd, GWLP_HINSTANCE) == self &&
           static_cast<LONG_PTR>(GetClassLongPtrA(hwnd, GCLP_HMODULE)) != self;
}

// Derived names its class (kClassName), keeps hwnd_, handles HandleMessage(msg, wParam, lParam)
// and makes its window with CreateBoundWindow. It may give its class a look by declaring its own
// Look, be bound as another kind of object (a label is found as a control) by declaring its own
// Bind, Unbind and Bound, and wrap each message by declaring its own Route.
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
        WindowBinding<Derived>::Bind(hwnd, self);
    }
    static void Unbind(HWND hwnd) { WindowBinding<Derived>::Unbind(hwnd); }
    static Derived* Bound(HWND hwnd) { return WindowBinding<Derived>::Bound(hwnd); }

    LRESULT Route(UINT msg, WPARAM wParam, LPARAM lParam) {
        return static_cast<Derived*>(this)->HandleMessage(msg, wParam, lParam);
    }

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_NCCREATE) {
            Derived::Bind(hwnd, static_cast<Derived*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        }
        Derived* self = Derived::Bound(hwnd);  // this is the procedure of Derived's class alone
        if (!self) return DefWindowProcA(hwnd, msg, wParam, lParam);
        // Unbound before the last message runs: whatever it sets off finds no object behind the window.
        if (msg == WM_NCDESTROY) Derived::Unbind(hwnd);
        return self->Route(msg, wParam, lParam);
    }
};

}  // namespace note
