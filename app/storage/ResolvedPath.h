#pragma once
// What a path finally names on disk, symbolic links followed.
#include <string>

#include "app/storage/FileOperations.h"

namespace note {

// The full path of the file or folder `path` names, with every symbolic link on the way followed
// (GetFinalPathNameByHandleW, in plain form). A path that names nothing yet gets its folder
// resolved and its own name kept; when not even the folder can be opened, `path` itself.
std::wstring ResolvedPath(const std::wstring& path, FileOperations& files = SystemFileOperations());

// The part of a path before its last name, separator included: L"D:\\a\\" for L"D:\\a\\b.txt",
// L"C:" for L"C:b.txt", empty for a bare name.
std::wstring FolderPart(const std::wstring& path);

// The path a symbolic link names, from the bytes of its reparse data (FSCTL_GET_REPARSE_POINT, as
// FileOperations::LinkTarget reads them), whether or not anything is there: a relative target
// taken from the folder of the link at `linkPath`. False when the data is no symbolic link's.
bool LinkTargetFromReparseData(const void* data, size_t size, const std::wstring& linkPath, std::wstring& target);

// Whether `path` is a file of its own in its folder: not a folder, not a symbolic link (whose
// deletion under Wine deletes the file it points to), not missing.
bool IsPlainFile(const std::wstring& path, FileOperations& files = SystemFileOperations());

}  // namespace note
