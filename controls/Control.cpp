#include "controls/Control.h"

#include "win/BoundWindow.h"

namespace note {

namespace {
using ControlBinding = WindowBinding<Control>;

bool IsColorRequest(UINT msg) { return msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC; }

// The child a notification came from: named by the message itself, never guessed from ids.
HWND SenderOf(UINT msg, LPARAM lParam) {
    switch (msg) {
    case WM_DRAWITEM: return reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
    case WM_COMMAND: return reinterpret_cast<HWND>(lParam);
    default: return IsColorRequest(msg) ? reinterpret_cast<HWND>(lParam) : nullptr;
    }
}

// The child's answer to its notification, decoded from the message and encoded back into result.
bool Decoded(Control& control, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_COMMAND: result = 0; return control.OnCommand(HIWORD(wParam));
    case WM_DRAWITEM: result = TRUE; return control.OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    default: {
        HBRUSH brush = control.OnCtlColor(reinterpret_cast<HDC>(wParam));  // a colour request
        result = reinterpret_cast<LRESULT>(brush);
        return brush != nullptr;
    }
    }
}
}  // namespace

// Each control owns its window. Unhooked first, so none of the dying window's messages reaches
// this half-freed object, and reflection no longer finds it.
Control::~Control() {
    if (!hwnd_ || !IsWindow(hwnd_) || FromHandle(hwnd_) != this) return;  // gone, or no longer ours
    Unsubclass();
    Untie(hwnd_);
    DestroyWindow(hwnd_);
}

// A control's window is a standard control this module made or a label: the user data of no other
// window is taken for a control.
Control* Control::FromHandle(HWND hwnd) {
    const bool control = IsStandardControlOfThisModule(hwnd) || IsWindowOfClass(hwnd, kOwnClassName);
    return control ? ControlBinding::Bound(hwnd) : nullptr;
}

void Control::Attach(HWND hwnd) {
    hwnd_ = hwnd;
    ControlBinding::Bind(hwnd, this);
}

void Control::Detach() {
    if (hwnd_) Untie(hwnd_);
    hwnd_ = nullptr;
}

void Control::Untie(HWND hwnd) { ControlBinding::Unbind(hwnd); }

bool Control::Subclass() {
    if (!hwnd_ || classProc_) return false;
    classProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassThunk)));
    return true;
}

void Control::Unsubclass() {
    if (hwnd_) Unhook(hwnd_);
}

void Control::Unhook(HWND hwnd) {
    if (!classProc_) return;
    SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(classProc_));
    classProc_ = nullptr;
}

LRESULT Control::OnSubclassedMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return CallClassProc(msg, wParam, lParam);
}

LRESULT Control::CallClassProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (classProc_ && msg == WM_NCDESTROY) lastHandedOn_ = true;
    // Once unhooked (a control may let go during its last message) the window's own procedure is back.
    WNDPROC proc = classProc_ ? classProc_ : reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd_, GWLP_WNDPROC));
    return CallWindowProcA(proc, hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK Control::SubclassThunk(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Control* self = ControlBinding::Bound(hwnd);  // only a control puts this procedure on a window
    if (!self || !self->classProc_) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg != WM_NCDESTROY) return self->OnSubclassedMessage(msg, wParam, lParam);
    // The last message: the control still sees it, then the window gets its own procedure back.
    // The class tears down on it, so it must get it once: from the control, or else from here.
    const WNDPROC classProc = self->classProc_;
    self->lastHandedOn_ = false;
    LRESULT result = self->OnSubclassedMessage(msg, wParam, lParam);
    if (!self->classProc_) return result;  // the control let go and handed it on itself
    const bool handedOn = self->lastHandedOn_;
    self->Unhook(hwnd);
    return handedOn ? result : CallWindowProcA(classProc, hwnd, msg, wParam, lParam);
}

void Control::Raise(Event event) const {
    if (sink_) sink_(event);
}

bool ReflectToChild(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    Control* control = Control::FromHandle(SenderOf(msg, lParam));
    LRESULT answer = 0;
    if (!control || !Decoded(*control, msg, wParam, lParam, answer)) return false;
    result = answer;
    return true;
}

}  // namespace note
