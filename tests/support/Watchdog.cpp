#include "tests/support/Watchdog.h"

#include <windows.h>

#include <cstdio>

#include <gtest/gtest.h>

namespace note::test {

namespace {
class Watchdog : public testing::EmptyTestEventListener {
public:
    explicit Watchdog(unsigned seconds) : perTest_(seconds), seconds_(seconds) {
        timer_ = CreateWaitableTimerA(nullptr, TRUE, nullptr);
        CreateThread(nullptr, 0, &Watchdog::Watch, this, 0, nullptr);
    }

    void OnTestStart(const testing::TestInfo& info) override {
        std::snprintf(current_, sizeof current_, "%s.%s", info.test_suite_name(), info.name());
        Arm(perTest_);
    }
    void Arm(unsigned seconds) {
        seconds_ = seconds;
        LARGE_INTEGER due;
        due.QuadPart = -static_cast<LONGLONG>(seconds_) * 10000000LL;
        SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE);
    }
    void OnTestEnd(const testing::TestInfo&) override { CancelWaitableTimer(timer_); }

private:
    static DWORD WINAPI Watch(void* self) {
        auto* dog = static_cast<Watchdog*>(self);
        WaitForSingleObject(dog->timer_, INFINITE);
        std::fprintf(stderr, "\n[ TIMEOUT  ] %s ran longer than %u s\n", dog->current_, dog->seconds_);
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
        return 0;
    }

    unsigned perTest_;
    unsigned seconds_;
    HANDLE timer_;
    char current_[256] = "";
};

Watchdog* g_watchdog = nullptr;

// Every process the tests start joins this job, and the job dies with the test process.
void KillChildrenOnExit() {
    HANDLE job = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_BREAKAWAY_OK;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    AssignProcessToJobObject(job, GetCurrentProcess());
}
}  // namespace

void InstallWatchdog(unsigned secondsPerTest) {
    KillChildrenOnExit();
    g_watchdog = new Watchdog(secondsPerTest);
    testing::UnitTest::GetInstance()->listeners().Append(g_watchdog);
}

void ExtendWatchdog(unsigned seconds) {
    if (g_watchdog) g_watchdog->Arm(seconds);
}

}  // namespace note::test
