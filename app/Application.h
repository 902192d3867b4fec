#pragma once
// The one object of the process: it owns the program's windows, the message loop and the shutdown.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ProgramPath.h"
#include "windows/ProgramServices.h"
#include "windows/Window.h"
#include "windows/WindowDescription.h"

namespace note {

class Application final : public WindowHost, public ProgramServices {
public:
    // The descriptions in table order; the first is the start window.
    explicit Application(std::vector<WindowDescription> descriptions);
    // The same, made by `describe` from the services the application gives their handlers.
    using Describe = std::function<std::vector<WindowDescription>(ProgramServices&)>;
    explicit Application(const Describe& describe);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The process's application; there is exactly one while it runs.
    static Application& Current();
    // Whether it exists yet (or still): for what may run before it is made or after it is gone.
    static bool Exists();

    // The whole life of the program, from start-up to the orderly end; the exit code.
    int Run();

    // The start-up up to loading the start window: OLE, program path, current directory, owner window.
    void StartUp();
    // The one loop routine: the main loop (until the quit message) or a modal run.
    int RunMessageLoop(bool modal);

    // ProgramServices
    bool LoadWindow(const std::string& name, HWND parent = nullptr, bool modal = false) override;
    void RequestDestroy(const std::string& name) override;
    HWND WindowHandle(const std::string& name) const override;
    Control& LoadedControl(const std::string& window, const std::string& control) override;
    // True while no event is dispatched: during a window's creation, after the end or a runtime
    // error report has begun. Work not started by an event (a timer) checks it too.
    bool HandlersHeldBack() const override { return suppress_ > 0; }
    const std::wstring& ProgramDirectoryW() const override { return pathW_.Directory; }
    // From any thread; from another than the window's, the report is made on the window's thread.
    [[noreturn]] void ReportRuntimeError(const char* message, int code) override;
    // The report another thread asked for (the hidden owner's message).
    [[noreturn]] void ReportPostedError();

    // An event raised by a window of the table or one of its controls, found by their handles
    // (for callers outside the windows, which raise their events through their own bindings).
    std::optional<bool> RaiseEvent(HWND window, HWND source, Event event);

    HWND HiddenOwnerWindow() const { return hiddenOwner_; }
    // Asked once, after the program path is known and before any window is loaded: false ends
    // the program at once with exit code 0 (another copy already runs this note).
    void SetStartGate(std::function<bool()> gate) { startGate_ = std::move(gate); }

    // WindowHost
    std::optional<bool> Dispatch(HWND window, HWND source, Event event, const EventBinding* binding) override;
    void OnCloseRequest(HWND window) override;
    void OnDestroyRequest(HWND window) override;
    void OnDestroyed(HWND window) override;

private:
    struct Record {
        WindowDescription design;
        std::unique_ptr<Window> live;  // holds the copy of the description taken at its load
        bool loadedWithParent = false;
        bool destroyPending = false;
        bool modal = false;
        std::vector<std::pair<HWND, bool>> disabledByModal;  // (window, was enabled)
    };

    Record* Find(const std::string& name);
    Record* Find(HWND window);
    bool AnyAlive() const;
    Record* ModalOver(HWND window);
    bool AnswersThroughItsPopup(const Record& record);
    bool ConfirmClose(HWND window);
    bool PreTranslate(const MSG& msg);
    std::optional<HWND> OwnerFor(const Record& record, HWND parent, bool modal) const;
    void DisableOthersFor(Record& modal);
    void RunModal(Record& modal);
    void ReEnable(Record& record);
    void DestroyNow(Record& record);
    void OrderlyEnd();

    std::vector<Record> table_;
    const DWORD windowThread_;  // the one thread that makes and runs windows and reports errors
    char postedError_[256] = "";  // another thread's error, written before it asks for the report
    int postedCode_ = 0;
    ProgramPathW pathW_;
    HWND hiddenOwner_ = nullptr;
    Record* modalWindow_ = nullptr;
    bool loopStarted_ = false;
    bool oleStarted_ = false;
    // Above zero, no handler runs; kSuppressForever once the program or this table is ending.
    static constexpr int kSuppressForever = 1 << 30;
    int suppress_ = 0;
    int loopDepth_ = 0;
    std::function<bool()> startGate_;
    // Window objects gone since the last message; freed once no message of theirs is on the stack.
    std::vector<std::unique_ptr<Window>> retired_;
};

}  // namespace note
