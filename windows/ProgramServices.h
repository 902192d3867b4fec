#pragma once
// What the windows' handlers need of the program that runs them. Declared here, below the
// application, so that nothing of windows/ reaches up to app/: the application implements it and
// hands it to the descriptions it loads.
#include <windows.h>

#include <string>

#include "controls/Control.h"

namespace note {

class ProgramServices {
public:
    virtual bool LoadWindow(const std::string& name, HWND parent = nullptr, bool modal = false) = 0;
    virtual void RequestDestroy(const std::string& name) = 0;
    // The live window of a loaded window, or null.
    virtual HWND WindowHandle(const std::string& name) const = 0;
    // A control of a loaded window; a missing one is a runtime error.
    virtual Control& LoadedControl(const std::string& window, const std::string& control) = 0;
    // True while no handler may run (a window being made, the end, a runtime error report): work
    // that no event started (a timer, a worker's report) checks it too.
    virtual bool HandlersHeldBack() const = 0;
    // The program's folder, in UTF-16, for every file call on it and the note beside it.
    virtual const std::wstring& ProgramDirectoryW() const = 0;
    [[noreturn]] virtual void ReportRuntimeError(const char* message, int code) = 0;

    // A control of a loaded window as its kind; a missing one, or one of another kind, is fatal.
    template <typename T>
    T& ControlOf(const std::string& window, const std::string& control) {
        T* typed = dynamic_cast<T*>(&LoadedControl(window, control));
        if (!typed) ReportRuntimeError("指定窗口或窗口组件不存在或尚未载入", 0);
        return *typed;
    }

protected:
    ~ProgramServices() = default;
};

}  // namespace note
