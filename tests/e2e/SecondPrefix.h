#pragma once
// A second Wine prefix for the tests of writers the single-instance guard and sharing modes cannot
// see (both live in one wineserver), and the programs beside the test program that run in it.
#include <windows.h>

#include <string>
#include <vector>

#include "tests/driver/Driver.h"
#include "tests/e2e/SaveBoxes.h"
#include "tests/support/Folders.h"

namespace note::e2e {

// A program beside this test program.
inline std::string Beside(const char* name) {
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    return path.substr(0, path.rfind('\\') + 1) + name;
}

inline std::string WindowsPathOfHost(const std::string& host) { return FromUnixPath(host); }

// A second Wine prefix, a copy of this test's own, with a wineserver of its own: the same display,
// but none of this prefix's windows, mutexes or input. Removed with everything it runs.
class SecondPrefix {
public:
    SecondPrefix() {
        char prefix[MAX_PATH] = "";
        if (!GetEnvironmentVariableA("WINEPREFIX", prefix, MAX_PATH) || prefix[0] != '/') return;
        host_ = std::string(prefix) + ".second-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(GetTickCount());
        ready_ = test::RunHostShell("cp -a '" + std::string(prefix) + "' '" + host_ + "'", 60000) &&
                 FileExists(WindowsPathOfHost(host_) + "\\system.reg");
    }
    ~SecondPrefix() {
        if (!host_.empty()) test::RunHostShell("WINEPREFIX='" + host_ + "' wineserver -k; rm -rf '" + host_ + "'", 30000);
    }
    SecondPrefix(const SecondPrefix&) = delete;
    SecondPrefix& operator=(const SecondPrefix&) = delete;
    bool Ready() const { return ready_; }
    // Starts a program of the prefix in the background; its Windows arguments name host paths (Z:).
    bool Start(const std::string& program, const std::vector<std::string>& arguments) {
        std::string line = "WINEPREFIX='" + host_ + "' wine '" + test::UnixPathOf(Widened(program)) + "'";
        for (const std::string& a : arguments) line += " '" + a + "'";
        return test::RunHostShell("(" + line + " >/dev/null 2>&1 </dev/null &)");
    }

private:
    std::string host_;
    bool ready_ = false;
};

}  // namespace note::e2e
