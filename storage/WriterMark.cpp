#include "storage/WriterMark.h"

#include "storage/FileHandle.h"

namespace note {

namespace {
// Far beyond the largest note, within what a host's 64-bit file offsets take.
constexpr ULONGLONG kMarkOffset = 1ull << 62;
}  // namespace

bool MarkLive(FileOperations& files, HANDLE file) {
    if (!files.Lock(file, kMarkOffset, 1)) return GetLastError() != ERROR_LOCK_VIOLATION;
    // Another prefix's sweep removes a file outright (no sharing mode stops it there): its name is gone.
    BY_HANDLE_FILE_INFORMATION information;
    return !files.Information(file, information) || information.nNumberOfLinks != 0;
}

bool WriterGone(FileOperations& files, const std::wstring& path) {
    FileHandle file(files,
                    files.Create(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING));
    if (!file.Valid()) return false;
    // Where the file system keeps no locks the open alone tells, as it does on this machine.
    return files.Lock(file.Get(), kMarkOffset, 1) || GetLastError() != ERROR_LOCK_VIOLATION;
}

}  // namespace note
