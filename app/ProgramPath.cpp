#include "app/ProgramPath.h"

#include <windows.h>

namespace note {

namespace {
// The longest path the wide calls take at all.
constexpr size_t kLongestPath = 32767;
}  // namespace

ProgramPathW SplitProgramPathW(const std::wstring& fullPath) {
    size_t lastSeparator = fullPath.rfind(L'\\');
    if (lastSeparator == std::wstring::npos) return {std::wstring(), fullPath};
    return {fullPath.substr(0, lastSeparator), fullPath.substr(lastSeparator + 1)};
}

std::wstring ModuleFileNameW() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, &buffer[0], static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::wstring();
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        if (buffer.size() > kLongestPath) return std::wstring();
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace note
