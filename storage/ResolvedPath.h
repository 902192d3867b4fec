#pragma once
// What a path finally names on disk, symbolic links followed.
#include <string>

#include "storage/FileOperations.h"
#include "storage/PathParts.h"

namespace note {

// The full path of the file or folder `path` names, with every symbolic link on the way followed
// (GetFinalPathNameByHandleW, in plain form). A path that names nothing yet gets its folder
// resolved and its own name kept; when not even the folder can be opened, `path` itself.
std::wstring ResolvedPath(const std::wstring& path, FileOperations& files = SystemFileOperations());

// Whether `path` is a file of its own in its folder: not a folder, not a symbolic link (whose
// deletion under Wine deletes the file it points to), not missing.
bool IsPlainFile(const std::wstring& path, FileOperations& files = SystemFileOperations());

}  // namespace note
