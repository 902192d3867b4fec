#pragma once
// Every file call the storage makes, behind one thin interface, so a test can watch their order
// (the temporary file flushed and closed before it is renamed), plant a failure on any of them and
// take the waits between attempts. Each call is the Win32 call of the same name with the path in
// long-path form; failures leave GetLastError as the call set it.
#include <windows.h>

#include <string>
#include <vector>

namespace note {

// The last error of a call that failed, never 0 (which would read as success).
inline DWORD FailureCode() {
    DWORD error = GetLastError();
    return error ? error : ERROR_GEN_FAILURE;
}

class FileOperations {
public:
    virtual ~FileOperations() = default;
    virtual HANDLE Create(const std::wstring& path, DWORD access, DWORD share, DWORD disposition);
    // CreateFileW for a look at what is at a path, not at its bytes: attribute access with every
    // sharing, which no other program's open refuses, and backup semantics, so folders open too.
    virtual HANDLE OpenToLook(const std::wstring& path);
    // ReadFile: `got` is how many bytes arrived.
    virtual bool Read(HANDLE file, void* data, DWORD size, DWORD& got);
    virtual bool Write(HANDLE file, const void* data, DWORD size);
    virtual bool Seek(HANDLE file, ULONGLONG offset);  // SetFilePointerEx from the start
    virtual bool SizeOf(HANDLE file, ULONGLONG& size);  // GetFileSizeEx
    virtual bool Flush(HANDLE file);
    virtual bool SetEnd(HANDLE file);
    virtual bool Close(HANDLE file);
    // LockFileEx: an exclusive lock of `length` bytes at `offset`, refused at once (with
    // ERROR_LOCK_VIOLATION) where another open holds one.
    virtual bool Lock(HANDLE file, ULONGLONG offset, DWORD length);
    // SetFileInformationByHandle(FileDispositionInfo): the open file (opened with DELETE access)
    // is deleted when it is closed; no other file that takes its name meanwhile.
    virtual bool DeleteOpen(HANDLE file);
    // GetFileInformationByHandle: which file an open one is (volume, index), its size and times.
    virtual bool Information(HANDLE file, BY_HANDLE_FILE_INFORMATION& information);
    // GetFileInformationByHandleEx(FileNameInfo): the open file's name on its volume, no drive.
    virtual bool NameOnVolume(HANDLE file, std::wstring& name);
    // GetFinalPathNameByHandleW, normalised, with the drive letter, "\\?\" prefix and all.
    virtual bool FinalPath(HANDLE file, std::wstring& path);
    virtual bool Move(const std::wstring& from, const std::wstring& to, DWORD flags);
    // CreateHardLinkW: a second name for an existing file, made only where no name is yet.
    virtual bool HardLink(const std::wstring& link, const std::wstring& existing);
    virtual DWORD Attributes(const std::wstring& path);
    // GetFileAttributesExW: the attributes, size and times the folder holds for the name.
    virtual bool AttributeData(const std::wstring& path, WIN32_FILE_ATTRIBUTE_DATA& data);
    // FindFirstFileW and FindNextFileW to the end: the names in a folder that `pattern` (its last
    // part with * and ?) matches, each with its last write time; none when nothing matches.
    struct Found {
        std::wstring name;
        FILETIME written;
    };
    virtual std::vector<Found> Find(const std::wstring& pattern);
    virtual bool SetAttributes(const std::wstring& path, DWORD attributes);
    virtual bool Delete(const std::wstring& path);
    // The path a symbolic link at `path` names, read from the link itself (it may name nothing);
    // false when `path` is no link or its target cannot be read (Wine 8 shows a link to nothing
    // to no call but a creation of its name, and reads no link).
    virtual bool LinkTarget(const std::wstring& path, std::wstring& target);
    // Sleep: the wait before another attempt at a file another program holds.
    virtual void Pause(DWORD milliseconds);
    // GetLocalTime: when a save happens, as the user's clock says.
    virtual SYSTEMTIME LocalTime();
    // A part of a temporary file's name that no other save is using: the time, the process and
    // the attempt (a name taken already is tried again with the next attempt).
    virtual std::wstring UniqueId(unsigned attempt);
};

// The calls as the system makes them.
FileOperations& SystemFileOperations();

}  // namespace note
