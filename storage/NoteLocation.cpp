#include "storage/NoteLocation.h"

#include <windows.h>


namespace note {

namespace {
// An environment variable's value; empty when it is not set.
std::wstring Environment(const wchar_t* name) {
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetEnvironmentVariableW(name, &value[0], static_cast<DWORD>(value.size()));
        if (length == 0) return std::wstring();
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        value.resize(length);  // the size it needs, its terminating zero included
    }
}

// "C:" of the Windows folder; empty when it cannot be had.
std::wstring SystemDrive() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemWindowsDirectoryW(folder, MAX_PATH);
    if (length < 2 || length >= MAX_PATH || folder[1] != L':') return std::wstring();
    return std::wstring(folder, 2);
}

bool HasPrefix(const std::wstring& text, const wchar_t* prefix) { return text.compare(0, wcslen(prefix), prefix) == 0; }

// A drive letter, upper case; 0 for anything else.
wchar_t DriveLetter(wchar_t c) {
    if (c >= L'a' && c <= L'z') return static_cast<wchar_t>(c - L'a' + L'A');
    return c >= L'A' && c <= L'Z' ? c : 0;
}
}  // namespace

std::wstring VirtualStorePath(const std::wstring& path, const std::wstring& localAppData,
                              const std::wstring& systemDrive) {
    std::wstring plain = path;
    if (HasPrefix(plain, L"\\\\?\\") || HasPrefix(plain, L"\\\\.\\")) plain.erase(0, 4);
    // A drive letter, its colon and a folder: a share (\\server, \\?\UNC\server) has no drive.
    const bool onDrive = plain.size() > 3 && DriveLetter(plain[0]) && plain[1] == L':' && plain[2] == L'\\';
    if (!onDrive || systemDrive.empty() || DriveLetter(plain[0]) != DriveLetter(systemDrive[0]) || localAppData.empty())
        return std::wstring();
    std::wstring store = localAppData;
    if (store.back() == L'\\') store.pop_back();
    return store + L"\\VirtualStore" + plain.substr(2);
}

std::wstring VirtualStorePath(const std::wstring& path) {
    return VirtualStorePath(path, Environment(L"LOCALAPPDATA"), SystemDrive());
}

NoteLocation FindNote(const std::wstring& ownPath, const std::wstring& virtualStorePath, FileOperations& files) {
    if (virtualStorePath.empty() || files.Attributes(ownPath) != INVALID_FILE_ATTRIBUTES) return {ownPath, false};
    // Only a note that is missing is looked for elsewhere: one there but unreadable stays its own.
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return {ownPath, false};
    const DWORD stored = files.Attributes(virtualStorePath);
    if (stored == INVALID_FILE_ATTRIBUTES || (stored & FILE_ATTRIBUTE_DIRECTORY)) return {ownPath, false};
    return {virtualStorePath, true};
}

NoteLocation FindNote(const std::wstring& ownPath) { return FindNote(ownPath, VirtualStorePath(ownPath)); }

}  // namespace note
