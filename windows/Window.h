#pragma once
// The behaviour every window of the program shares: made from its description, it places itself,
// creates and stacks its controls, hands notifications back to them, and runs the keyboard order,
// the keyboard pre-processing and dragging.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/Control.h"
#include "win/BoundWindow.h"
#include "windows/WindowDescription.h"

namespace note {

// What a window asks of the program that loaded it.
class WindowHost {
public:
    // An event raised by the window or one of its controls, with the binding its description gives
    // it (found once, when the window was made), or null when none binds it: runs the handler
    // unless handlers are held back; the answer of a query, if any.
    virtual std::optional<bool> Dispatch(HWND window, HWND source, Event event, const EventBinding* binding) = 0;
    virtual void OnCloseRequest(HWND window) = 0;
    virtual void OnDestroyRequest(HWND window) = 0;
    // The window is gone; its object may be freed once the current message has returned.
    virtual void OnDestroyed(HWND window) = 0;

protected:
    ~WindowHost() = default;
};

// Top-left coordinate of a window centred on a screen, truncated toward zero as the design asks.
int CenteredOrigin(int screenSize, int windowSize);
// A visible window that `owner` owns directly (a message box or a common dialog over it), or null.
HWND OwnedPopupOf(HWND owner);
DWORD WindowStyle(const WindowSettings& settings);
DWORD WindowExStyle(const WindowSettings& settings);

class Window : public BoundWindow<Window> {
public:
    // The window class of every window of the program.
    static constexpr char kClassName[] = "NoteFormWindow";
    // Posted to a window to run its deferred destruction.
    static constexpr UINT kDestroyRequest = WM_APP + 0x100;

    // Creates the window and all its controls, or returns null when any of them cannot be made.
    static std::unique_ptr<Window> Create(const WindowDescription& description, HWND owner, WindowHost& host);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Handle() const { return hwnd_; }
    const WindowDescription& Description() const { return description_; }
    // The control of this window with that name, or whose window is hwnd; null when there is none.
    Control* FindControl(const std::string& name) const;
    Control* FindControl(HWND hwnd) const;
    const std::string* NameOf(HWND control) const;

    // Raises one of the window's own events to the handler bound to it.
    std::optional<bool> Raise(Event event) { return Dispatch(hwnd_, ownBindings_, event); }
    // Shows the window in its designed start state.
    void Show();
    // Keyboard pre-processing and dragging; true when the message is consumed here.
    bool PreTranslate(const MSG& msg);

    // Controls that Tab visits, in order: tab stops that are visible and enabled, last row first.
    std::vector<Control*> TabCycle() const;

private:
    struct Entry {
        const ControlDescription* description;
        std::unique_ptr<Control> control;
        std::vector<const EventBinding*> bindings;  // the description's bindings of this control
    };

    friend class BoundWindow<Window>;

    Window(const WindowDescription& description, WindowHost& host)
        : description_(description), host_(host), ownBindings_(BindingsOf(description_.Name)) {}
    static ClassLook Look();
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    bool CreateControls();
    void OnPaint();
    void OnActivate(WPARAM wParam, LPARAM lParam);
    void OnSetFocus();
    LRESULT OnQueryEndSession(WPARAM wParam, LPARAM lParam);
    bool OnKeyDown(const MSG& msg);
    bool OnLeftButtonDown(const MSG& msg);
    void MoveFocus(bool forward);
    Control* FocusedControl() const;
    // The description's bindings whose source is `name`, in description order.
    std::vector<const EventBinding*> BindingsOf(const std::string& name) const;
    std::optional<bool> Dispatch(HWND source, const std::vector<const EventBinding*>& bindings, Event event);
    void OnMoveOrSize(UINT msg);
    LRESULT OnNcDestroy(WPARAM wParam, LPARAM lParam);

    WindowDescription description_;
    WindowHost& host_;
    HWND hwnd_ = nullptr;
    HWND lastFocus_ = nullptr;
    RECT lastRect_{};       // where the window was when it last raised Moved or Resized
    HFONT font_ = nullptr;  // the window's own font (stock, not owned)
    std::vector<Entry> controls_;  // in description order
    std::vector<const EventBinding*> ownBindings_;  // the bindings of the window's own events
};

}  // namespace note
