#include "app/FileOperations.h"

#include "app/ProgramPath.h"

namespace note {

namespace {
// Upper-case hexadecimal digits, at least `digits` of them.
std::wstring Hex(ULONGLONG value, int digits) {
    std::wstring text;
    for (int i = 0; value != 0 || i < digits; ++i, value >>= 4) text.insert(text.begin(), L"0123456789ABCDEF"[value & 15]);
    return text;
}
}  // namespace

HANDLE FileOperations::Create(const std::wstring& path, DWORD access, DWORD share, DWORD disposition) {
    return CreateFileW(LongPathForm(path).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

bool FileOperations::Write(HANDLE file, const void* data, DWORD size) {
    DWORD written = 0;
    if (!WriteFile(file, data, size, &written, nullptr)) return false;
    if (written == size) return true;
    SetLastError(ERROR_DISK_FULL);  // a short write without an error is a full disk
    return false;
}

bool FileOperations::Flush(HANDLE file) { return FlushFileBuffers(file) != 0; }
bool FileOperations::SetEnd(HANDLE file) { return SetEndOfFile(file) != 0; }
bool FileOperations::Close(HANDLE file) { return CloseHandle(file) != 0; }

bool FileOperations::Move(const std::wstring& from, const std::wstring& to, DWORD flags) {
    return MoveFileExW(LongPathForm(from).c_str(), LongPathForm(to).c_str(), flags) != 0;
}

DWORD FileOperations::Attributes(const std::wstring& path) { return GetFileAttributesW(LongPathForm(path).c_str()); }

bool FileOperations::SetAttributes(const std::wstring& path, DWORD attributes) {
    return SetFileAttributesW(LongPathForm(path).c_str(), attributes) != 0;
}

bool FileOperations::Delete(const std::wstring& path) { return DeleteFileW(LongPathForm(path).c_str()) != 0; }

std::wstring FileOperations::UniqueId(unsigned attempt) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULONGLONG time = (ULONGLONG(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return Hex(time, 16) + L"-" + Hex(GetCurrentProcessId(), 1) + L"-" + Hex(attempt, 1);
}

FileOperations& SystemFileOperations() {
    static FileOperations system;  // no state: every call goes straight to the system
    return system;
}

}  // namespace note
