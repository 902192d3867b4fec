#include "storage/FileStamp.h"

#include "storage/FileHandle.h"

namespace note {

bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.Exists == b.Exists && a.Size == b.Size && a.Written.dwLowDateTime == b.Written.dwLowDateTime &&
           a.Written.dwHighDateTime == b.Written.dwHighDateTime && a.Volume == b.Volume && a.Index == b.Index;
}

FileStamp StampOfHandle(HANDLE file, FileOperations& files) {
    FileStamp stamp;
    BY_HANDLE_FILE_INFORMATION information;
    if (!files.Information(file, information)) return stamp;
    stamp.Exists = true;
    stamp.Size = (ULONGLONG(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    stamp.Written = information.ftLastWriteTime;
    stamp.Volume = information.dwVolumeSerialNumber;
    stamp.Index = (ULONGLONG(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    return stamp;
}

FileStamp StampOf(const std::wstring& path, FileOperations& files) {
    FileStamp stamp;
    if (path.empty()) return stamp;
    // A look that no other program's open refuses.
    FileHandle file(files, files.OpenToLook(path));
    if (file.Valid()) return StampOfHandle(file.Get(), files);
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return stamp;
    // Something is there that cannot be opened: a stamp that matches no stamp of an opened file.
    WIN32_FILE_ATTRIBUTE_DATA data;
    stamp.Exists = true;
    if (files.AttributeData(path, data)) {
        stamp.Size = (ULONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        stamp.Written = data.ftLastWriteTime;
    }
    return stamp;
}

}  // namespace note
