#pragma once
// What a file on disk is at one moment: whether it is there, which file it is (volume and file
// index) and how long and how recently written. Two stamps of the same path that differ tell that
// another writer replaced or changed the file in between.
#include <windows.h>

#include <string>

#include "storage/FileOperations.h"

namespace note {

struct FileStamp {
    bool Exists = false;
    ULONGLONG Size = 0;
    FILETIME Written{};
    DWORD Volume = 0;
    ULONGLONG Index = 0;
};

bool operator==(const FileStamp& a, const FileStamp& b);
inline bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }

// The file at `path` as it is now, through a link to the file it names; Exists is false when
// nothing can be found there.
FileStamp StampOf(const std::wstring& path, FileOperations& files = SystemFileOperations());
// The stamp of an open file; Exists is false when the system cannot tell.
FileStamp StampOfHandle(HANDLE file, FileOperations& files = SystemFileOperations());

}  // namespace note
