#include "app/ProgramPath.h"

#include <windows.h>

namespace note {

namespace {
// The longest path the wide calls take at all.
constexpr size_t kLongestPath = 32767;
}  // namespace

ProgramPath SplitProgramPath(const std::string& fullPath) {
    size_t lastSeparator = std::string::npos;
    for (size_t i = 0; i < fullPath.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(fullPath[i]);
        if (IsDBCSLeadByte(byte) && i + 1 < fullPath.size()) {
            ++i;  // the next byte belongs to this character, whatever its value
        } else if (byte == '\\') {
            lastSeparator = i;
        }
    }
    if (lastSeparator == std::string::npos) return {std::string(), fullPath};
    return {fullPath.substr(0, lastSeparator), fullPath.substr(lastSeparator + 1)};
}

std::string ModuleFileName() {
    std::string buffer(MAX_PATH, '\0');
    for (;;) {
        DWORD length = GetModuleFileNameA(nullptr, &buffer[0], static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::string();
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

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
