#include "app/SingleInstance.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace note {

namespace {

constexpr UINT kComeForward = WM_APP + 1;  // sent by a later start to the guard window
constexpr LRESULT kCameForward = 1;         // the guard's answer when its note came forward
// How often a waiting start looks for a guard window: the owner makes its guard right after
// taking the mutex, and a copy ending lets another waiting start take the note.
constexpr DWORD kLookAgainMs = 20;

enum class Answer { CameForward, Ending, Busy };

// Asks a running copy to bring its note forward, waiting at most `waitMs` for its answer. A copy
// whose note has gone, or whose guard went while asked, is ending.
Answer AskToComeForward(HWND guard, DWORD waitMs) {
    DWORD process = 0;
    GetWindowThreadProcessId(guard, &process);
    // This start came from the user, so it may hand its right to take the foreground on.
    AllowSetForegroundWindow(process);
    DWORD_PTR answer = 0;
    SetLastError(0);
    if (SendMessageTimeoutW(guard, kComeForward, 0, 0, SMTO_NORMAL, waitMs, &answer))
        return answer == kCameForward ? Answer::CameForward : Answer::Ending;
    return GetLastError() == ERROR_TIMEOUT ? Answer::Busy : Answer::Ending;
}

// A guard window with this title that has not yet said it is ending.
HWND FindGuard(const char* className, const std::string& title, const std::vector<HWND>& ending) {
    for (HWND w = FindWindowExA(HWND_MESSAGE, nullptr, className, title.c_str()); w;
         w = FindWindowExA(HWND_MESSAGE, w, className, title.c_str())) {
        if (std::find(ending.begin(), ending.end(), w) == ending.end()) return w;
    }
    return nullptr;
}

}  // namespace

SingleInstance::~SingleInstance() {
    if (hwnd_) DestroyWindow(hwnd_);
    // Released, not only closed: a start waiting for this copy to let go takes the note now.
    if (mutex_) {
        ReleaseMutex(mutex_);
        CloseHandle(mutex_);
    }
}

SingleInstance::Outcome SingleInstance::Claim(const std::wstring& key, std::function<bool()> comeForward,
                                              DWORD waitMs) {
    const std::wstring mutexName = L"Local\\" + key;
    const std::string title(key.begin(), key.end());  // the key is ASCII: a class name and hex digits
    mutex_ = CreateMutexW(nullptr, FALSE, mutexName.c_str());
    // Without a mutex there is no telling whether another copy runs: the note is opened rather
    // than refused.
    if (!mutex_) return Outcome::Taken;
    Outcome outcome = Outcome::Unanswered;
    std::vector<HWND> ending;  // guards whose copies answered that they are ending
    const DWORD start = GetTickCount();
    for (DWORD slice = 0;; slice = kLookAgainMs) {
        const DWORD elapsed = GetTickCount() - start;
        const DWORD left = elapsed < waitMs ? waitMs - elapsed : 0;
        // Free, released by a copy that ended, or abandoned by one that was killed: ours now.
        const DWORD taken = WaitForSingleObject(mutex_, std::min(slice, left));
        if (taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED) {
            Guard(title, std::move(comeForward));
            return Outcome::Taken;
        }
        if (left == 0) break;
        HWND guard = FindGuard(kClassName, title, ending);
        if (!guard) continue;
        const Answer answer = AskToComeForward(guard, left);
        if (answer == Answer::CameForward) {
            outcome = Outcome::Forwarded;
            break;
        }
        // Busy all the while (a large note still loading): a request that timed out is dropped,
        // so one is left in its queue for when it is free.
        if (answer == Answer::Busy) {
            PostMessageW(guard, kComeForward, 0, 0);
            break;
        }
        ending.push_back(guard);
    }
    CloseHandle(mutex_);
    mutex_ = nullptr;
    return outcome;
}

void SingleInstance::Guard(const std::string& title, std::function<bool()> comeForward) {
    comeForward_ = std::move(comeForward);
    CreateBoundWindow(0, title.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE);
}

LRESULT SingleInstance::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kComeForward) return comeForward_ && comeForward_() ? kCameForward : 0;
    return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

}  // namespace note
