#pragma once
// The base of every component that owns a child window of a loaded window.
#include <windows.h>

#include <functional>

#include "controls/Event.h"

namespace note {

// Where a control's events go: the window that holds it.
using EventSink = std::function<void(Event)>;

// The geometry and common styles a window gives each control it creates.
struct ControlPlace {
    HWND parent = nullptr;
    RECT rect{};  // in the parent's client coordinates
    int id = 0;
    DWORD styles = 0;  // WS_VISIBLE, WS_DISABLED, WS_TABSTOP as the description asks
};

class Control {
public:
    // Destroys the control's window if it is still alive.
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    HWND Handle() const { return hwnd_; }

    // The control that owns a child window, or null for a window that is no control's.
    static Control* FromHandle(HWND hwnd);

    void SetEventSink(EventSink sink) { sink_ = std::move(sink); }

    // Notifications the control sent to its parent, handed back to it decoded.
    // A command notification (BN_CLICKED, EN_CHANGE ...); true when handled.
    virtual bool OnCommand(WORD /*code*/) { return false; }
    // An owner-drawn control's drawing request; true when drawn.
    virtual bool OnDrawItem(const DRAWITEMSTRUCT& /*item*/) { return false; }
    // A colour request (WM_CTLCOLOR*): the brush to paint with, or null to leave it to the parent.
    virtual HBRUSH OnCtlColor(HDC /*dc*/) { return nullptr; }

    // Asked before the window's own keyboard handling: true takes the key for the control.
    virtual bool ClaimsKey(UINT /*vk*/) const { return false; }
    // Labels and group boxes move their window when it can be dragged anywhere.
    virtual bool IsDragHandle() const { return false; }
    // A control that raises no events of its own (a label, a group box, the dialog holder).
    virtual bool RaisesEvents() const { return true; }
    // A default push button clicks on Enter.
    virtual bool IsDefaultButton() const { return false; }
    virtual void Click() {}

protected:
    // The one class of the program's own whose windows are controls' (the label's); every other
    // control's window is a standard control's.
    static constexpr char kOwnClassName[] = "NoteLabel";

    Control() = default;
    // Ties the window to this control so reflection can find it; call once the window exists.
    void Attach(HWND hwnd);
    // Unties it, for a control told that its window is going (WM_NCDESTROY).
    void Detach();
    // Unties a window from whichever control it belonged to.
    static void Untie(HWND hwnd);
    void Raise(Event event) const;

    // Puts OnSubclassedMessage in front of the attached window's class procedure (the classic
    // subclassing of a standard control). One per window; undone by itself after WM_NCDESTROY.
    // (The common controls library offers the same, but loading it at start-up costs the note a
    // sixth of its start-up time.)
    bool Subclass();
    void Unsubclass();
    // A message of the subclassed window; what the control leaves goes on to the class procedure.
    virtual LRESULT OnSubclassedMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // The class's own handling of a message.
    LRESULT CallClassProc(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;

private:
    static LRESULT CALLBACK SubclassThunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Unhook(HWND hwnd);

    EventSink sink_;
    WNDPROC classProc_ = nullptr;  // set while the window is subclassed
    bool lastHandedOn_ = false;    // the control passed WM_NCDESTROY to the class itself
};

// Hands a child's notification (command, owner drawing, colour request) back, decoded, to
// the child that sent it. False for any other message, and when the child did not handle it.
bool ReflectToChild(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace note
