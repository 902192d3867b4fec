#pragma once
// An open file's handle, closed through the file calls that opened it on every path out of the
// operation that holds it.
#include <windows.h>

#include "storage/FileOperations.h"

namespace note {

class FileHandle {
public:
    // Takes `handle` (INVALID_HANDLE_VALUE for none) as FileOperations::Create or OpenToLook gave it.
    FileHandle(FileOperations& files, HANDLE handle) : files_(&files), handle_(handle) {}
    FileHandle(FileHandle&& other) noexcept : files_(other.files_), handle_(other.Release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other) {
            Close();
            files_ = other.files_;
            handle_ = other.Release();
        }
        return *this;
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() { Close(); }

    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    // Closes it now; true when it closed or nothing was open, else the last error tells why.
    bool Close() { return !Valid() || files_->Close(Release()); }

private:
    HANDLE Release() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }

    FileOperations* files_;
    HANDLE handle_;
};

}  // namespace note
