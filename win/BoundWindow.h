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
// standard controls it subclasses alike: a window property named for the kind of object. A
// window's user data belongs to its class, so a standard control's is not the program's to use;
// and subclassing through the common controls would load their library at start-up (about 43 ms
// under Wine) to keep its own reference data in a window property all the same.
template <class Object>
class WindowBinding {
public:
    explicit constexpr WindowBinding(const char* name) : name_(name) {}
    void Bind(HWND hwnd, Object* object) const { SetPropA(hwnd, name_, object); }
    void Unbind(HWND hwnd) const { RemovePropA(hwnd, name_); }
    Object* Bound(HWND hwnd) const { return hwnd ? static_cast<Object*>(GetPropA(hwnd, name_)) : nullptr; }

private:
    const char* name_;
};

// True for a window of the named class of this module.
inline bool IsWindowOfClass(HWND hwnd, const char* className) {
    char name[64] = "";
    return hwnd && GetClassNameA(hwnd, name, sizeof name) && lstrcmpA(name, className) == 0;
}

// Derived names its class (kClassName, which also names its binding), keeps hwnd_, handles
// HandleMessage(msg, wParam, lParam) and makes its window with CreateBoundWindow. It may give its
// class a look by declaring its own Look, be bound as another kind of object (a label is found as a
// control) by declaring its own Bind, Unbind and Bound, and wrap each message by declaring its own
// Route.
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
        Binding().Bind(hwnd, self);
    }
    static void Unbind(HWND hwnd) { Binding().Unbind(hwnd); }
    static Derived* Bound(HWND hwnd) { return Binding().Bound(hwnd); }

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

private:
    static constexpr WindowBinding<Derived> Binding() { return WindowBinding<Derived>(Derived::kClassName); }
};

}  // namespace note
