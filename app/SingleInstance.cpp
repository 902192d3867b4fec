#include "app/SingleInstance.h"

#include <utility>

#include "app/ResolvedPath.h"
#include "controls/WindowCalls.h"

namespace note {

namespace {
constexpr UINT kComeForward = WM_APP + 1;  // posted by a later start to the guard window
// The first copy makes its guard window right after its mutex; a start in between waits this long.
constexpr DWORD kGuardWaitMs = 2000;

// "." and ".." and a relative start folded away, so one file has one spelling before it is resolved.
std::wstring FullPathOf(const std::wstring& path) {
    DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0) return path;
    std::wstring full(length, L'\0');
    length = GetFullPathNameW(path.c_str(), length, &full[0], nullptr);
    if (length == 0 || length >= full.size()) return path;
    full.resize(length);
    return full;
}
}  // namespace

std::wstring CanonicalPath(const std::wstring& path) {
    if (path.empty()) return path;
    return ResolvedPath(FullPathOf(path));
}

std::wstring InstanceKey(const std::wstring& resolvedPath, const std::wstring& windowClass) {
    std::wstring folded = resolvedPath;
    if (!folded.empty()) CharUpperBuffW(&folded[0], static_cast<DWORD>(folded.size()));
    // FNV-1a over the UTF-16 units: two different note paths of one user share a key with odds
    // of about one in 2^64.
    std::uint64_t hash = 14695981039346656037ull;
    for (wchar_t unit : folded) {
        hash ^= static_cast<std::uint16_t>(unit);
        hash *= 1099511628211ull;
    }
    wchar_t digits[17];
    for (int i = 15; i >= 0; --i, hash >>= 4) digits[i] = L"0123456789ABCDEF"[hash & 0xF];
    digits[16] = L'\0';
    return windowClass + L"-" + digits;
}

HWND WindowToBringForward(HWND note) {
    if (!note || IsWindowEnabled(note)) return note;
    DWORD thread = GetWindowThreadProcessId(note, nullptr);
    // Top-level windows in stacking order, topmost first.
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w != note && GetWindowThreadProcessId(w, nullptr) == thread && IsWindowVisible(w) && IsWindowEnabled(w))
            return w;
    }
    return note;
}

void BringForward(HWND note) {
    if (!note || !IsWindow(note)) return;
    if (IsIconic(note)) ShowWindow(note, SW_RESTORE);
    SetForegroundWindow(WindowToBringForward(note));
}

SingleInstance::~SingleInstance() {
    if (hwnd_) DestroyWindow(hwnd_);
    if (mutex_) CloseHandle(mutex_);
}

bool SingleInstance::Claim(const std::wstring& key, std::function<void()> comeForward) {
    const std::wstring mutexName = L"Local\\" + key;
    const std::string title(key.begin(), key.end());  // the key is ASCII: a class name and hex digits
    mutex_ = CreateMutexW(nullptr, FALSE, mutexName.c_str());
    // Without a mutex there is no telling whether another copy runs: the note is opened rather
    // than refused.
    if (!mutex_) return true;
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        comeForward_ = std::move(comeForward);
        RegisterWindowClass(kClassName, Proc, 0, nullptr, nullptr);
        CreateWindowExA(0, kClassName, title.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr),
                        this);
        return true;
    }
    CloseHandle(mutex_);
    mutex_ = nullptr;
    HWND other = FindWindowExA(HWND_MESSAGE, nullptr, kClassName, title.c_str());
    for (DWORD start = GetTickCount(); !other && GetTickCount() - start < kGuardWaitMs;) {
        Sleep(20);
        other = FindWindowExA(HWND_MESSAGE, nullptr, kClassName, title.c_str());
    }
    if (other) {
        DWORD process = 0;
        GetWindowThreadProcessId(other, &process);
        // This start came from the user, so it may hand its right to take the foreground on.
        AllowSetForegroundWindow(process);
        PostMessageW(other, kComeForward, 0, 0);
    }
    return false;
}

LRESULT SingleInstance::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == kComeForward && comeForward_) {
        comeForward_();
        return 0;
    }
    return DefWindowProcA(hwnd_, msg, wParam, lParam);
}

}  // namespace note
