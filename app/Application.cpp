#include "app/Application.h"

#include <ole2.h>

#include <memory>

#include "win/BoundWindow.h"
#include "win/LongPath.h"

namespace note {

namespace {
Application* g_application = nullptr;

// Posted to the hidden owner by another thread whose runtime error the window's thread reports.
constexpr UINT kReportRequest = WM_APP + 0x200;

// A tool window that is never shown: it owns the modal windows and those kept out of the taskbar.
// The object goes with its window, which the application destroys at its end, never from inside
// one of the window's own messages.
class HiddenOwner : public BoundWindow<HiddenOwner> {
public:
    static constexpr char kClassName[] = "NoteHiddenOwner";

    // The owner's window, or null when it cannot be made.
    static HWND Create() {
        std::unique_ptr<HiddenOwner> owner(new HiddenOwner);
        if (!owner->CreateBoundWindow(WS_EX_TOOLWINDOW, "", WS_POPUP, 0, 0, 0, 0, nullptr)) return nullptr;
        owner->ownedByWindow_ = true;
        return owner.release()->hwnd_;
    }

private:
    friend class BoundWindow<HiddenOwner>;
    HiddenOwner() = default;

    // Its one job: the report another thread asked for is made here, on the window's thread.
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == kReportRequest && Application::Exists()) Application::Current().ReportPostedError();
        const LRESULT result = DefWindowProcA(hwnd_, msg, wParam, lParam);
        if (msg == WM_NCDESTROY && ownedByWindow_) delete this;
        return result;
    }

    HWND hwnd_ = nullptr;
    bool ownedByWindow_ = false;  // false while Create holds it: a window that fails to be made frees nothing
};
}  // namespace

Application::Application(std::vector<WindowDescription> descriptions) : windowThread_(GetCurrentThreadId()) {
    for (WindowDescription& d : descriptions) table_.push_back(Record{std::move(d)});
    g_application = this;
}

Application::Application(const Describe& describe) : Application(std::vector<WindowDescription>()) {
    for (WindowDescription& d : describe(*this)) table_.push_back(Record{std::move(d)});
}

Application::~Application() {
    suppress_ = kSuppressForever;  // windows still up are torn down without running their handlers
    for (Record& record : table_) {
        if (record.live && record.live->Handle()) DestroyWindow(record.live->Handle());
    }
    retired_.clear();
    if (hiddenOwner_) DestroyWindow(hiddenOwner_);
    if (oleStarted_) OleUninitialize();
    if (g_application == this) g_application = nullptr;
}

void Application::ReportPostedError() { ReportRuntimeError(postedError_, postedCode_); }

Application& Application::Current() { return *g_application; }
bool Application::Exists() { return g_application != nullptr; }

void Application::StartUp() {
    oleStarted_ = SUCCEEDED(OleInitialize(nullptr));
    pathW_ = SplitProgramPathW(ModuleFileNameW());
    SetCurrentDirectoryW(LongPathForm(pathW_.Directory).c_str());
    hiddenOwner_ = HiddenOwner::Create();
}

int Application::Run() {
    StartUp();
    if (startGate_ && !startGate_()) return 0;
    if (table_.empty()) ReportRuntimeError("载入窗口模板数据段出错!", 0);
    if (!LoadWindow(table_.front().design.Name)) ReportRuntimeError("载入启动窗口失败", 0);
    loopStarted_ = true;
    int exitCode = AnyAlive() ? RunMessageLoop(false) : 0;
    OrderlyEnd();
    return exitCode;
}

void Application::OrderlyEnd() {
    suppress_ = kSuppressForever;  // no event runs from here on
    retired_.clear();
}

int Application::RunMessageLoop(bool modal) {
    ++loopDepth_;
    int result = 0;
    // Peeked before it is taken, not fetched with GetMessage: a modal loop must leave a quit message
    // in the queue for the main loop, and notice its window has gone while the queue is empty.
    for (;;) {
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (modal && !modalWindow_) break;
            WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT && modal) break;  // left in the queue for the main loop
        // What is taken may differ from what was peeked (a message posted meanwhile comes before
        // the quit message): only the message actually taken counts.
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) continue;
        if (msg.message == WM_QUIT) {
            if (modal) {
                PostQuitMessage(static_cast<int>(msg.wParam));  // back for the main loop
                break;
            }
            result = static_cast<int>(msg.wParam);
            break;
        }
        if (!PreTranslate(msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (loopDepth_ == 1) retired_.clear();
        if (modal && !modalWindow_) break;
    }
    --loopDepth_;
    return result;
}

bool Application::PreTranslate(const MSG& msg) {
    if (!msg.hwnd) return false;
    Window* window = Window::FromHandle(GetAncestor(msg.hwnd, GA_ROOT));
    return window && window->PreTranslate(msg);
}

Application::Record* Application::Find(const std::string& name) {
    for (Record& record : table_) {
        if (record.design.Name == name) return &record;
    }
    return nullptr;
}

Application::Record* Application::Find(HWND window) {
    if (!window) return nullptr;
    for (Record& record : table_) {
        if (record.live && record.live->Handle() == window) return &record;
    }
    return nullptr;
}

HWND Application::WindowHandle(const std::string& name) const {
    for (const Record& record : table_) {
        if (record.design.Name == name && record.live) return record.live->Handle();
    }
    return nullptr;
}

bool Application::AnyAlive() const {
    for (const Record& record : table_) {
        if (record.live) return true;
    }
    return false;
}

bool Application::LoadWindow(const std::string& name, HWND parent, bool modal) {
    Record* record = Find(name);
    if (!record) return false;
    if (record->live) {
        HWND hwnd = record->live->Handle();
        if (!record->destroyPending) {
            if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
            else SetActiveWindow(hwnd);
            return true;
        }
        DestroyNow(*record);
    }
    const std::optional<HWND> owner = OwnerFor(*record, parent, modal);
    if (!owner) return false;
    if (modal) parent = nullptr;

    ++suppress_;
    std::unique_ptr<Window> window = Window::Create(record->design, *owner, *this);
    --suppress_;
    if (!window) return false;
    HWND hwnd = window->Handle();
    record->live = std::move(window);
    record->loadedWithParent = parent != nullptr;
    record->destroyPending = false;
    record->modal = false;
    record->disabledByModal.clear();

    for (Event event : {Event::Created, Event::Moved, Event::Resized}) {
        record->live->Raise(event);
        if (!IsWindow(hwnd)) return true;
    }
    bool visible = record->design.Settings.Visible;
    if (visible) record->live->Show();
    if (modal) DisableOthersFor(*record);
    if (modal && visible) RunModal(*record);
    return true;
}

// A modal window is owned by the hidden owner, a window loaded with a parent by that parent, and a
// window kept out of the taskbar by the hidden owner too. None when the parent is no window.
std::optional<HWND> Application::OwnerFor(const Record& record, HWND parent, bool modal) const {
    if (modal) return hiddenOwner_;
    if (parent) return IsWindow(parent) ? std::optional<HWND>(parent) : std::nullopt;
    return record.design.Settings.ShowInTaskbar ? nullptr : hiddenOwner_;
}

// Every other loaded window but those loaded with a parent, each remembered with its state so the
// modal window's end can give it back.
void Application::DisableOthersFor(Record& modal) {
    modal.modal = true;
    for (Record& other : table_) {
        if (&other == &modal || !other.live || other.loadedWithParent) continue;
        HWND h = other.live->Handle();
        modal.disabledByModal.emplace_back(h, IsWindowEnabled(h) != FALSE);
        EnableWindow(h, FALSE);
    }
}

// Runs the loop until the modal window has gone; a modal window may open another inside it.
void Application::RunModal(Record& modal) {
    Record* outer = modalWindow_;
    modalWindow_ = &modal;
    RunMessageLoop(true);
    modalWindow_ = outer;
}

void Application::RequestDestroy(const std::string& name) {
    Record* record = Find(name);
    if (!record || !record->live) ReportRuntimeError("指定窗口或窗口组件不存在或尚未载入", 0);
    record->destroyPending = true;
    PostMessageA(record->live->Handle(), Window::kDestroyRequest, 0, 0);
}

void Application::ReEnable(Record& record) {
    for (const auto& [hwnd, wasEnabled] : record.disabledByModal) {
        if (IsWindow(hwnd)) EnableWindow(hwnd, wasEnabled);
    }
    record.disabledByModal.clear();
}

void Application::DestroyNow(Record& record) {
    record.destroyPending = false;
    ReEnable(record);
    record.modal = false;
    DestroyWindow(record.live->Handle());
}

void Application::OnDestroyRequest(HWND window) {
    Record* record = Find(window);
    if (!record || !record->destroyPending) return;
    if (AnswersThroughItsPopup(*record)) {
        record->destroyPending = false;  // a close being decided under the box decides for itself
        return;
    }
    const bool go = ConfirmClose(window);
    // The handler may have run a modal box, in which anything could have happened to the window.
    record = Find(window);
    if (!record) return;
    if (!go) {
        record->destroyPending = false;
        return;
    }
    DestroyNow(*record);
}

// The modal window to bring forward when a window that a modal load disabled is asked to close.
Application::Record* Application::ModalOver(HWND window) {
    for (Record& record : table_) {
        if (!record.live || !record.modal) continue;
        for (const auto& disabled : record.disabledByModal) {
            if (disabled.first != window) continue;
            // The innermost modal run's window is the one to answer to.
            return modalWindow_ && modalWindow_->live ? modalWindow_ : &record;
        }
    }
    return nullptr;
}

// While a window's own box or dialog is up over it (it is disabled under it: a message box, a
// common dialog, the box of a close being decided), a request to close it only brings that box
// forward: the work under the box is not done, and a second box would stack on the first.
bool Application::AnswersThroughItsPopup(const Record& record) {
    HWND hwnd = record.live->Handle();
    if (IsWindowEnabled(hwnd)) return false;
    HWND popup = OwnedPopupOf(hwnd);
    if (!popup) return false;
    SetForegroundWindow(popup);
    return true;
}

// Raises Closing; false when its handler keeps the window (the user went back to it).
bool Application::ConfirmClose(HWND window) {
    Record* record = Find(window);
    std::optional<bool> go = record && record->live ? record->live->Raise(Event::Closing) : std::nullopt;
    return !go.has_value() || *go;
}

void Application::OnCloseRequest(HWND window) {
    Record* record = Find(window);
    if (!record) return;
    // As Windows does for a window with an owned dialog: the modal window comes to the front and
    // the window under it stays, since its handlers' work is not done until the modal run ends.
    if (Record* modal = ModalOver(window)) {
        SetForegroundWindow(modal->live->Handle());
        return;
    }
    if (AnswersThroughItsPopup(*record)) return;
    std::optional<bool> canClose = record->live ? record->live->Raise(Event::CanClose) : std::nullopt;
    bool isStartWindow = record == &table_.front();
    if (canClose.has_value() && !*canClose && !isStartWindow) return;
    const bool go = ConfirmClose(window);
    record = Find(window);
    if (!record) return;
    if (!go) {
        record->destroyPending = false;  // a request made under its box was answered by the box
        return;
    }
    ReEnable(*record);
    DestroyWindow(window);
}

void Application::OnDestroyed(HWND window) {
    Record* record = Find(window);
    if (!record) return;
    // The description itself was never changed: the next load starts from it again.
    retired_.push_back(std::move(record->live));
    record->destroyPending = false;
    record->modal = false;
    if (modalWindow_ == record) modalWindow_ = nullptr;
    if (!AnyAlive() && loopStarted_) PostQuitMessage(0);
}

std::optional<bool> Application::RaiseEvent(HWND window, HWND source, Event event) {
    if (suppress_ > 0) return std::nullopt;
    Record* record = Find(window);
    if (!record) ReportRuntimeError("未找到引发事件的窗口", 0);
    const std::string* sourceName = &record->design.Name;
    if (source != window) {
        Control* control = record->live->FindControl(source);
        if (!control) ReportRuntimeError("未找到引发事件的窗口组件", 0);
        if (!control->RaisesEvents()) ReportRuntimeError("引发事件的窗口组件无效", 0);
        sourceName = record->live->NameOf(source);
    }
    for (const EventBinding& binding : record->live->Description().Bindings)
        if (binding.On == event && binding.Source == *sourceName) return Dispatch(window, source, event, &binding);
    return std::nullopt;
}

std::optional<bool> Application::Dispatch(HWND, HWND, Event, const EventBinding* binding) {
    if (suppress_ > 0 || !binding) return std::nullopt;
    std::optional<bool> answer;
    if (binding->Query) answer = binding->Query();
    else if (binding->Handler) binding->Handler();
    return answer;
}

Control& Application::LoadedControl(const std::string& window, const std::string& control) {
    Record* record = Find(window);
    if (!record) ReportRuntimeError("未载入欲访问窗口组件所在的窗口", 0);
    if (!record->live) ReportRuntimeError("指定窗口尚未载入", 0);
    Control* found = record->live->FindControl(control);
    if (!found) ReportRuntimeError("指定窗口或窗口组件不存在或尚未载入", 0);
    return *found;
}

void Application::ReportRuntimeError(const char* message, int code) {
    // Another thread's error (the note's save worker running out of memory) is reported on the
    // window's thread like any other, which ends the program; that thread ends here.
    if (GetCurrentThreadId() != windowThread_ && hiddenOwner_) {
        lstrcpynA(postedError_, message ? message : "", static_cast<int>(sizeof postedError_));
        postedCode_ = code;
        PostMessageA(hiddenOwner_, kReportRequest, 0, 0);
        ExitThread(0);
    }
    suppress_ = kSuppressForever;  // no event runs from here on, not even while the box is up
    // Built in a fixed buffer: this also reports running out of memory.
    char text[1024] = "运行时出错!\r\n\r\n";
    if (code != 0) {
        char line[64];
        wsprintfA(line, "错误代码：%d\r\n\r\n", code);
        lstrcatA(text, line);
    }
    if (message && *message) {
        lstrcatA(text, "错误信息：");
        lstrcpynA(text + lstrlenA(text), message, static_cast<int>(sizeof text) - lstrlenA(text) - 2);
        lstrcatA(text, "\r\n");
    }
    MessageBoxA(nullptr, text, "错误", MB_ICONERROR);
    ExitProcess(static_cast<UINT>(-1));
}

}  // namespace note
