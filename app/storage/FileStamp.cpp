#include "app/storage/FileStamp.h"

#include "app/storage/FileHandle.h"
#include "win/LongPath.h"

namespace note {

bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.Exists == b.Exists && a.Size == b.Size && a.Written.dwLowDateTime == b.Written.dwLowDateTime &&
           a.Written.dwHighDateTime == b.Written.dwHighDateTime && a.Volume == b.Volume && a.Index == b.Index;
}

FileStamp StampOfHandle(HANDLE file) {
    FileStamp stamp;
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file, &information)) return stamp;
    stamp.Exists = true;
    stamp.Size = (ULONGLONG(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    stamp.Written = information.ftLastWriteTime;
    stamp.Volume = information.dwVolumeSerialNumber;
    stamp.Index = (ULONGLONG(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    return stamp;
}

FileStamp StampOf(const std::wstring& path) {
    FileStamp stamp;
    if (path.empty()) return stamp;
    // Attribute access with every sharing: no other program's open refuses it.
    FileHandle file(CreateFileW(LongPathForm(path).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.Valid()) return StampOfHandle(file.Get());
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return stamp;
    // Something is there that cannot be opened: a stamp that matches no stamp of an opened file.
    WIN32_FILE_ATTRIBUTE_DATA data;
    stamp.Exists = true;
    if (GetFileAttributesExW(LongPathForm(path).c_str(), GetFileExInfoStandard, &data)) {
        stamp.Size = (ULONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        stamp.Written = data.ftLastWriteTime;
    }
    return stamp;
}

}  // namespace note
