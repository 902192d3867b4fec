#include "windows/Window.h"

#include <map>

#include "win/Colors.h"
#include "win/GdiObject.h"
#include "windows/ControlFactory.h"

namespace note {

namespace {
bool KeyDown(int vk) { return GetKeyState(vk) < 0; }

// The Ctrl, Shift and Alt state as bits, so "the key alone" is a plain comparison.
enum Modifier { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4 };
int Modifiers() {
    return (KeyDown(VK_SHIFT) ? kShift : 0) | (KeyDown(VK_CONTROL) ? kCtrl : 0) | (KeyDown(VK_MENU) ? kAlt : 0);
}
}  // namespace

int CenteredOrigin(int screenSize, int windowSize) { return (screenSize - windowSize) / 2; }

namespace {
struct PopupSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK MatchPopup(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<PopupSearch*>(lParam);
    if (hwnd == search->owner || GetWindow(hwnd, GW_OWNER) != search->owner || !IsWindowVisible(hwnd)) return TRUE;
    // A notice that never takes the keyboard is no box over its owner.
    if (GetWindowLongPtrA(hwnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE) return TRUE;
    search->found = hwnd;
    return FALSE;
}
}  // namespace

HWND OwnedPopupOf(HWND owner) {
    PopupSearch search{owner, nullptr};
    EnumThreadWindows(GetWindowThreadProcessId(owner, nullptr), MatchPopup, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

DWORD WindowStyle(const WindowSettings& s) {
    if (s.Border == BorderStyle::None) return WS_POPUP | WS_CLIPCHILDREN;
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
    if (s.ControlBox) {
        style |= WS_SYSMENU;
        if (s.MinButton) style |= WS_MINIMIZEBOX;
        if (s.MaxButton) style |= WS_MAXIMIZEBOX;
    }
    return style;
}

DWORD WindowExStyle(const WindowSettings& s) { return s.AlwaysOnTop ? WS_EX_TOPMOST : 0; }

// No background brush: the window fills its own background when it paints.
ClassLook Window::Look() { return {CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr, LoadCursor(nullptr, IDC_ARROW)}; }

std::unique_ptr<Window> Window::Create(const WindowDescription& description, HWND owner, WindowHost& host) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    std::unique_ptr<Window> window(new Window(description, host));
    const WindowSettings& s = window->description_.Settings;
    int left = s.Left, top = s.Top;
    if (s.Start == StartPosition::CenterScreen) {
        left = CenteredOrigin(GetSystemMetrics(SM_CXSCREEN), s.Width);
        top = CenteredOrigin(GetSystemMetrics(SM_CYSCREEN), s.Height);
    }
    HWND hwnd = window->CreateBoundWindow(WindowExStyle(s), s.Title.c_str(), WindowStyle(s), left, top, s.Width,
                                          s.Height, owner);
    if (!hwnd) return nullptr;
    // Creation may give a window another size than the one asked for (the system holds a window to
    // its minimum tracking size): the described size is the outer size, so it is set again.
    RECT outer;
    GetWindowRect(hwnd, &outer);
    if (outer.right - outer.left != s.Width || outer.bottom - outer.top != s.Height) {
        SetWindowPos(hwnd, nullptr, left, top, s.Width, s.Height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    GetWindowRect(hwnd, &window->lastRect_);
    SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    HANDLE big = LoadImageA(instance, "DEFAULT_ICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                            GetSystemMetrics(SM_CYICON), LR_SHARED);
    HANDLE small = LoadImageA(instance, "DEFAULT_ICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                              GetSystemMetrics(SM_CYSMICON), LR_SHARED);
    if (big) SendMessageA(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (small) SendMessageA(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    if (!window->CreateControls()) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    return window;
}

Window::~Window() {
    if (hwnd_) Unbind(hwnd_);
}

bool Window::CreateControls() {
    const auto& rows = description_.Controls;
    controls_.resize(rows.size());
    // Made from the last row to the first, each hidden until all exist.
    for (size_t i = rows.size(); i-- > 0;) {
        const ControlDescription& row = rows[i];
        ControlPlace place;
        place.parent = hwnd_;
        place.rect = {row.Left, row.Top, row.Left + row.Width, row.Top + row.Height};
        place.id = static_cast<int>(i) + 1;
        place.styles = (row.TabStop ? WS_TABSTOP : 0) | (row.Enabled ? 0 : WS_DISABLED);
        std::unique_ptr<Control> control = CreateControl(row.Settings, place);
        if (!control) return false;
        controls_[i] = Entry{&row, std::move(control), BindingsOf(row.Name)};
        // The control's events go straight to their handlers: nothing is looked up by name then.
        Entry& entry = controls_[i];
        HWND child = entry.control->Handle();
        entry.control->SetEventSink([this, child, &entry](Event e) { Dispatch(child, entry.bindings, e); });
    }
    // A control inside a group box keeps its left and top, now relative to the box.
    for (Entry& entry : controls_) {
        if (entry.description->Container.empty()) continue;
        Control* box = FindControl(entry.description->Container);
        if (!box) return false;
        SetParent(entry.control->Handle(), box->Handle());
        SetWindowPos(entry.control->Handle(), nullptr, entry.description->Left, entry.description->Top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // First row on top; each later row just below the one before it in the same container, since
    // the stacking order only ranks windows among the children of one parent.
    std::map<std::string, HWND> lowest;  // per container, the last row stacked so far
    for (Entry& entry : controls_) {
        auto placed = lowest.emplace(entry.description->Container, HWND_TOP).first;
        SetWindowPos(entry.control->Handle(), placed->second, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        placed->second = entry.control->Handle();
    }
    for (Entry& entry : controls_) {
        if (entry.description->Visible) ShowWindow(entry.control->Handle(), SW_SHOWNA);
    }
    return true;
}

std::vector<const EventBinding*> Window::BindingsOf(const std::string& name) const {
    std::vector<const EventBinding*> bindings;
    for (const EventBinding& binding : description_.Bindings)
        if (binding.Source == name) bindings.push_back(&binding);
    return bindings;
}

std::optional<bool> Window::Dispatch(HWND source, const std::vector<const EventBinding*>& bindings, Event event) {
    for (const EventBinding* binding : bindings)
        if (binding->On == event) return host_.Dispatch(hwnd_, source, event, binding);
    return host_.Dispatch(hwnd_, source, event, nullptr);
}

Control* Window::FindControl(const std::string& name) const {
    for (const Entry& entry : controls_) {
        if (entry.control && entry.description->Name == name) return entry.control.get();
    }
    return nullptr;
}

Control* Window::FindControl(HWND hwnd) const {
    for (const Entry& entry : controls_) {
        if (entry.control && entry.control->Handle() == hwnd) return entry.control.get();
    }
    return nullptr;
}

const std::string* Window::NameOf(HWND hwnd) const {
    for (const Entry& entry : controls_) {
        if (entry.control && entry.control->Handle() == hwnd) return &entry.description->Name;
    }
    return nullptr;
}

void Window::Show() {
    switch (description_.Settings.State) {
    case StartState::Minimized: ShowWindow(hwnd_, SW_SHOWMINIMIZED); break;
    case StartState::Maximized: ShowWindow(hwnd_, SW_SHOWMAXIMIZED); break;
    case StartState::Normal: ShowWindow(hwnd_, SW_SHOWNORMAL); break;
    }
}

std::vector<Control*> Window::TabCycle() const {
    std::vector<Control*> cycle;
    for (size_t i = controls_.size(); i-- > 0;) {
        const Entry& entry = controls_[i];
        HWND h = entry.control->Handle();
        if (entry.description->TabStop && IsWindowVisible(h) && IsWindowEnabled(h)) cycle.push_back(entry.control.get());
    }
    return cycle;
}

Control* Window::FocusedControl() const {
    HWND focus = GetFocus();
    for (const Entry& entry : controls_) {
        HWND h = entry.control->Handle();
        if (focus == h || IsChild(h, focus)) return entry.control.get();
    }
    return nullptr;
}

void Window::MoveFocus(bool forward) {
    std::vector<Control*> cycle = TabCycle();
    if (cycle.empty()) return;
    Control* current = FocusedControl();
    size_t n = cycle.size();
    size_t at = n;
    for (size_t i = 0; i < n; ++i) {
        if (cycle[i] == current) at = i;
    }
    size_t next;
    if (at == n) next = forward ? 0 : n - 1;
    else next = forward ? (at + 1) % n : (at + n - 1) % n;
    SetFocus(cycle[next]->Handle());
}

bool Window::PreTranslate(const MSG& msg) {
    if (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd)) return false;
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return IsWindowEnabled(msg.hwnd) && OnKeyDown(msg);
    // The second press of a quick double press comes as a double click: a press all the same.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return description_.Settings.DragAnywhere && OnLeftButtonDown(msg);
    default: return false;
    }
}

bool Window::OnKeyDown(const MSG& msg) {
    UINT vk = static_cast<UINT>(msg.wParam);
    Control* focused = FocusedControl();
    if (focused && focused->ClaimsKey(vk)) return false;
    int mods = Modifiers();
    if (vk == VK_TAB && (mods == kNone || mods == kShift)) {
        MoveFocus(mods == kNone);
        return true;
    }
    if (vk == VK_ESCAPE && mods == kNone && description_.Settings.EscCloses) {
        SendMessageA(hwnd_, WM_CLOSE, 0, 0);
        return true;
    }
    if (vk == VK_RETURN && mods == kNone) {
        if (focused && focused->IsDefaultButton()) {
            focused->Click();
        } else if (description_.Settings.EnterMovesFocus) {
            MoveFocus(true);
        } else {
            for (Entry& entry : controls_) {
                if (entry.control->IsDefaultButton()) {
                    entry.control->Click();
                    break;
                }
            }
        }
        return true;
    }
    return false;
}

bool Window::OnLeftButtonDown(const MSG& msg) {
    bool onSurface = msg.hwnd == hwnd_;
    Control* control = onSurface ? nullptr : Control::FromHandle(msg.hwnd);
    if (!onSurface && !(control && control->IsDragHandle())) return false;
    DWORD pos = GetMessagePos();
    // Posted, not sent, so the system's move loop starts from the loop with the button still down.
    PostMessageA(hwnd_, WM_NCLBUTTONDOWN, HTCAPTION, static_cast<LPARAM>(pos));
    // The surface's press still reaches the window as any press does; a label or a group box has
    // no use for a press, so it gets none and the move loop alone answers it.
    return !onSurface;
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // A control's notifications go back to it; what it leaves gets the default treatment below.
    LRESULT reflected = 0;
    if (ReflectToChild(msg, wParam, lParam, reflected)) return reflected;
    switch (msg) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return 1;  // the paint handler fills the background
    case WM_SETFONT: font_ = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    case WM_ACTIVATE: OnActivate(wParam, lParam); return 0;
    case WM_SETFOCUS: OnSetFocus(); return 0;
    case WM_CLOSE: host_.OnCloseRequest(hwnd_); return 0;
    case WM_QUERYENDSESSION: return OnQueryEndSession(wParam, lParam);
    case WM_ENDSESSION:
        if (wParam) Raise(Event::SessionEnding);
        return 0;
    case WM_MOVE:
    case WM_SIZE: OnMoveOrSize(msg); break;
    case WM_DESTROY: Raise(Event::Destroying); return 0;
    case kDestroyRequest: host_.OnDestroyRequest(hwnd_); return 0;
    case WM_NCDESTROY: return OnNcDestroy(wParam, lParam);
    default: break;
    }
    return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

LRESULT Window::OnNcDestroy(WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = hwnd_;
    host_.OnDestroyed(hwnd);
    hwnd_ = nullptr;  // the object lives on until the loop frees it
    return DefWindowProcA(hwnd, WM_NCDESTROY, wParam, lParam);
}

// The first showing of a window repeats its size and place; only a real change is an event.
void Window::OnMoveOrSize(UINT msg) {
    RECT now;
    GetWindowRect(hwnd_, &now);
    bool moved = now.left != lastRect_.left || now.top != lastRect_.top;
    bool resized = now.right - now.left != lastRect_.right - lastRect_.left ||
                   now.bottom - now.top != lastRect_.bottom - lastRect_.top;
    if (msg == WM_MOVE ? !moved : !resized) return;
    lastRect_ = now;
    Raise(msg == WM_MOVE ? Event::Moved : Event::Resized);
}

void Window::OnPaint() {
    PaintScope paint(hwnd_);
    // The DC's own brush takes the colour: nothing is made on each paint.
    SetDCBrushColor(paint.Dc(), ResolveBackColor(description_.Settings.BackColor));
    FillRect(paint.Dc(), &paint.Area(), static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void Window::OnActivate(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
    }
    DefWindowProcA(hwnd_, WM_ACTIVATE, wParam, lParam);
}

void Window::OnSetFocus() {
    if (lastFocus_ && IsWindow(lastFocus_) && IsChild(hwnd_, lastFocus_)) {
        SetFocus(lastFocus_);
        return;
    }
    std::vector<Control*> cycle = TabCycle();
    if (!cycle.empty()) SetFocus(cycle.front()->Handle());
}

LRESULT Window::OnQueryEndSession(WPARAM wParam, LPARAM lParam) {
    LRESULT answer = DefWindowProcA(hwnd_, WM_QUERYENDSESSION, wParam, lParam);
    std::optional<bool> canClose = Raise(Event::CanClose);
    return canClose.has_value() && !*canClose ? FALSE : answer;
}

}  // namespace note
