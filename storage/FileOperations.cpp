#include "storage/FileOperations.h"

#include <winioctl.h>

#include <memory>
#include <type_traits>

#include "storage/LinkData.h"
#include "win/LongPath.h"

namespace note {

namespace {
// A handle of one call's inside, closed by the system when the call is done.
class SystemHandle {
public:
    explicit SystemHandle(HANDLE handle) : handle_(handle) {}
    ~SystemHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    SystemHandle(const SystemHandle&) = delete;
    SystemHandle& operator=(const SystemHandle&) = delete;
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};
}  // namespace

namespace {
// A folder search's handle, ended by FindClose on every path out.
struct EndFind {
    void operator()(HANDLE find) const { FindClose(find); }
};
using FindHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, EndFind>;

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

HANDLE FileOperations::OpenToLook(const std::wstring& path) {
    return CreateFileW(LongPathForm(path).c_str(), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool FileOperations::Read(HANDLE file, void* data, DWORD size, DWORD& got) {
    got = 0;
    return ReadFile(file, data, size, &got, nullptr) != 0;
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

bool FileOperations::Lock(HANDLE file, ULONGLONG offset, DWORD length) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, length, 0, &at) != 0;
}

bool FileOperations::DeleteOpen(HANDLE file) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

bool FileOperations::Information(HANDLE file, BY_HANDLE_FILE_INFORMATION& information) {
    return GetFileInformationByHandle(file, &information) != 0;
}

bool FileOperations::NameOnVolume(HANDLE file, std::wstring& name) {
    std::vector<DWORD> buffer(1024);  // DWORDs keep FILE_NAME_INFO aligned
    for (;;) {
        auto* info = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
        const DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(DWORD));
        if (GetFileInformationByHandleEx(file, FileNameInfo, info, bytes)) {
            name.assign(info->FileName, info->FileNameLength / sizeof(wchar_t));
            return true;
        }
        if (GetLastError() != ERROR_MORE_DATA || buffer.size() > 65536) return false;
        buffer.resize(buffer.size() * 2);
    }
}

bool FileOperations::FinalPath(HANDLE file, std::wstring& path) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(file, &buffer[0], static_cast<DWORD>(buffer.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) return false;
        if (length < buffer.size()) {
            buffer.resize(length);
            path = buffer;
            return true;
        }
        buffer.resize(length + 1);
    }
}

bool FileOperations::Move(const std::wstring& from, const std::wstring& to, DWORD flags) {
    return MoveFileExW(LongPathForm(from).c_str(), LongPathForm(to).c_str(), flags) != 0;
}

bool FileOperations::HardLink(const std::wstring& link, const std::wstring& existing) {
    return CreateHardLinkW(LongPathForm(link).c_str(), LongPathForm(existing).c_str(), nullptr) != 0;
}

DWORD FileOperations::Attributes(const std::wstring& path) { return GetFileAttributesW(LongPathForm(path).c_str()); }

bool FileOperations::AttributeData(const std::wstring& path, WIN32_FILE_ATTRIBUTE_DATA& data) {
    return GetFileAttributesExW(LongPathForm(path).c_str(), GetFileExInfoStandard, &data) != 0;
}

std::vector<FileOperations::Found> FileOperations::Find(const std::wstring& pattern) {
    std::vector<Found> found;
    WIN32_FIND_DATAW data;
    const HANDLE first = FindFirstFileW(LongPathForm(pattern).c_str(), &data);
    if (first == INVALID_HANDLE_VALUE) return found;
    const FindHandle find(first);
    do found.push_back({data.cFileName, data.ftLastWriteTime});
    while (FindNextFileW(find.get(), &data));
    return found;
}

bool FileOperations::SetAttributes(const std::wstring& path, DWORD attributes) {
    return SetFileAttributesW(LongPathForm(path).c_str(), attributes) != 0;
}

bool FileOperations::Delete(const std::wstring& path) { return DeleteFileW(LongPathForm(path).c_str()) != 0; }

bool FileOperations::LinkTarget(const std::wstring& path, std::wstring& target) {
    // The link itself, not what it names, which may be missing; opened and closed by the system
    // directly, as the inside of this one call.
    SystemHandle link(CreateFileW(LongPathForm(path).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (link.Get() == INVALID_HANDLE_VALUE) return false;
    std::vector<DWORD> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE / sizeof(DWORD));  // DWORDs keep it aligned
    DWORD got = 0;
    if (!DeviceIoControl(link.Get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                         static_cast<DWORD>(buffer.size() * sizeof(DWORD)), &got, nullptr))
        return false;
    return LinkTargetFromReparseData(buffer.data(), got, path, target);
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

namespace {
// No state: every call goes straight to the system. Made before any thread runs; a function's own
// static would be made on first use, unguarded (the product builds with -fno-threadsafe-statics),
// while saves run on a thread of their own.
FileOperations g_system;
}  // namespace

FileOperations& SystemFileOperations() { return g_system; }

}  // namespace note
