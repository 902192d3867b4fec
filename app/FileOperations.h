#pragma once
// The file calls a save makes, behind one thin interface, so a test can watch their order (the
// temporary file flushed and closed before it is renamed). Each call is the Win32 call of the same
// name with the path in long-path form; failures leave GetLastError as the call set it.
#include <windows.h>

#include <string>

namespace note {

class FileOperations {
public:
    virtual ~FileOperations() = default;
    virtual HANDLE Create(const std::wstring& path, DWORD access, DWORD share, DWORD disposition);
    virtual bool Write(HANDLE file, const void* data, DWORD size);
    virtual bool Flush(HANDLE file);
    virtual bool SetEnd(HANDLE file);
    virtual bool Close(HANDLE file);
    virtual bool Move(const std::wstring& from, const std::wstring& to, DWORD flags);
    virtual DWORD Attributes(const std::wstring& path);
    virtual bool SetAttributes(const std::wstring& path, DWORD attributes);
    virtual bool Delete(const std::wstring& path);
    // A part of a temporary file's name that no other save is using: the time, the process and
    // the attempt (a name taken already is tried again with the next attempt).
    virtual std::wstring UniqueId(unsigned attempt);
};

// The calls as the system makes them.
FileOperations& SystemFileOperations();

}  // namespace note
