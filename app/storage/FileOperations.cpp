#include "app/storage/FileOperations.h"

#include "app/storage/ResolvedPath.h"
#include "win/LongPath.h"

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

bool FileOperations::Seek(HANDLE file, ULONGLONG offset) {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != 0;
}

bool FileOperations::SizeOf(HANDLE file, ULONGLONG& size) {
    LARGE_INTEGER length;
    if (!GetFileSizeEx(file, &length)) return false;
    size = static_cast<ULONGLONG>(length.QuadPart);
    return true;
}

bool FileOperations::Flush(HANDLE file) { return FlushFileBuffers(file) != 0; }
bool FileOperations::SetEnd(HANDLE file) { return SetEndOfFile(file) != 0; }
bool FileOperations::Close(HANDLE file) { return CloseHandle(file) != 0; }

bool FileOperations::Move(const std::wstring& from, const std::wstring& to, DWORD flags) {
    return MoveFileExW(LongPathForm(from).c_str(), LongPathForm(to).c_str(), flags) != 0;
}

bool FileOperations::HardLink(const std::wstring& link, const std::wstring& existing) {
    return CreateHardLinkW(LongPathForm(link).c_str(), LongPathForm(existing).c_str(), nullptr) != 0;
}

DWORD FileOperations::Attributes(const std::wstring& path) { return GetFileAttributesW(LongPathForm(path).c_str()); }

bool FileOperations::SetAttributes(const std::wstring& path, DWORD attributes) {
    return SetFileAttributesW(LongPathForm(path).c_str(), attributes) != 0;
}

bool FileOperations::Delete(const std::wstring& path) { return DeleteFileW(LongPathForm(path).c_str()) != 0; }

bool FileOperations::LinkTarget(const std::wstring& path, std::wstring& target) {
    return ReadLinkTarget(path, target);
}

void FileOperations::Pause(DWORD milliseconds) { Sleep(milliseconds); }

SYSTEMTIME FileOperations::LocalTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now;
}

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

bool IsHeldElsewhere(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_USER_MAPPED_FILE;
}

bool BeingReplaced(FileOperations& files, const std::wstring& path) {
    HANDLE file = files.Create(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               OPEN_EXISTING);
    if (file != INVALID_HANDLE_VALUE) {
        files.Close(file);
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    const bool refused = GetLastError() == ERROR_ACCESS_DENIED;
    SetLastError(ERROR_ACCESS_DENIED);
    return refused;
}

bool BriefLockWait::Again(DWORD error, bool accessDeniedMayPass) {
    if (!IsHeldElsewhere(error) && !(accessDeniedMayPass && error == ERROR_ACCESS_DENIED)) return false;
    if (waited_ >= kTotalMs) return false;
    const DWORD pause = next_ < kTotalMs - waited_ ? next_ : kTotalMs - waited_;
    files_.Pause(pause);
    waited_ += pause;
    next_ *= 2;
    // The caller's next call must not see the pause's own last error.
    SetLastError(error);
    return true;
}

}  // namespace note
