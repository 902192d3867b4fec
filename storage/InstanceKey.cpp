#include "storage/InstanceKey.h"

#include <windows.h>

#include <cstdint>

#include "storage/ResolvedPath.h"

namespace note {

namespace {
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

std::wstring CanonicalPath(const std::wstring& path, FileOperations& files) {
    if (path.empty()) return path;
    return ResolvedPath(FullPathOf(path), files);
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

}  // namespace note
