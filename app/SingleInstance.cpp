#include "app/SingleInstance.h"

#include <utility>

namespace note {

namespace {
const wchar_t kGuardClass[] = L"NoteInstanceGuard";
constexpr UINT kComeForward = WM_APP + 1;  // posted by a later start to the guard window
// The first copy makes its guard window right after its mutex; a start in between waits this long.
constexpr DWORD kGuardWaitMs = 2000;

// The final path of an existing file or folder, links followed; empty when it cannot be opened.
std::wstring FinalPathOf(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::wstring();
    std::wstring final(MAX_PATH, L'\0');
    DWORD flags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    DWORD length = GetFinalPathNameByHandleW(file, &final[0], static_cast<DWORD>(final.size()), flags);
    if (length >= final.size()) {
        final.resize(length);
        length = GetFinalPathNameByHandleW(file, &final[0], static_cast<DWORD>(final.size()), flags);
    }
    CloseHandle(file);
    if (length == 0 || length >= final.size()) return std::wstring();
    final.resize(length);
    const std::wstring unc = L"\\\\?\\UNC\\", local = L"\\\\?\\";
    if (final.compare(0, unc.size(), unc) == 0) return L"\\\\" + final.substr(unc.size());
    if (final.compare(0, local.size(), local) == 0) return final.substr(local.size());
    return final;
}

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
    const std::wstring full = FullPathOf(path);
    std::wstring resolved = FinalPathOf(full);
    if (!resolved.empty()) return resolved;
    size_t slash = full.find_last_of(L'\\');
    if (slash == std::wstring::npos) return full;
    std::wstring folder = FinalPathOf(full.substr(0, slash));
    if (folder.empty()) return full;
    if (folder.back() == L'\\') folder.pop_back();  // a drive root comes back as "C:\"
    return folder + full.substr(slash);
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
    if (guard_) DestroyWindow(guard_);
    if (mutex_) CloseHandle(mutex_);
}

bool SingleInstance::Claim(const std::wstring& key, std::function<void()> comeForward) {
    const std::wstring mutexName = L"Local\\" + key;
    mutex_ = CreateMutexW(nullptr, FALSE, mutexName.c_str());
    // Without a mutex there is no telling whether another copy runs: the note is opened rather
    // than refused.
    if (!mutex_) return true;
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        comeForward_ = std::move(comeForward);
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = GuardProc;
        wc.hInstance = instance;
        wc.lpszClassName = kGuardClass;
        RegisterClassExW(&wc);
        guard_ = CreateWindowExW(0, kGuardClass, key.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, this);
        return true;
    }
    CloseHandle(mutex_);
    mutex_ = nullptr;
    HWND other = FindWindowExW(HWND_MESSAGE, nullptr, kGuardClass, key.c_str());
    for (DWORD start = GetTickCount(); !other && GetTickCount() - start < kGuardWaitMs;) {
        Sleep(20);
        other = FindWindowExW(HWND_MESSAGE, nullptr, kGuardClass, key.c_str());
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

LRESULT CALLBACK SingleInstance::GuardProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<SingleInstance*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_NCCREATE) {
        self = static_cast<SingleInstance*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    } else if (msg == kComeForward && self && self->comeForward_) {
        self->comeForward_();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace note
