#pragma once
// What a path finally names on disk, symbolic links followed.
#include <string>

namespace note {

// The full path of the file or folder `path` names, with every symbolic link on the way followed
// (GetFinalPathNameByHandleW, in plain form). A path that names nothing yet gets its folder
// resolved and its own name kept; when not even the folder can be opened, `path` itself.
std::wstring ResolvedPath(const std::wstring& path);

// The part of a path before its last name, separator included: L"D:\\a\\" for L"D:\\a\\b.txt",
// L"C:" for L"C:b.txt", empty for a bare name.
std::wstring FolderPart(const std::wstring& path);

// The path the symbolic link at `path` names, read from the link itself (FSCTL_GET_REPARSE_POINT),
// whether or not anything is there: a relative target taken from the link's folder. False when
// `path` is no symbolic link or the system cannot read it (Wine 8 shows a link to nothing to no
// call but a creation of its name, and reads no link).
bool ReadLinkTarget(const std::wstring& path, std::wstring& target);
// The same from the bytes a symbolic link's reparse data holds, for the link at `linkPath`.
bool LinkTargetFromReparseData(const void* data, size_t size, const std::wstring& linkPath, std::wstring& target);

// Whether `path` is a file of its own in its folder: not a folder, not a symbolic link (whose
// deletion under Wine deletes the file it points to), not missing.
bool IsPlainFile(const std::wstring& path);

}  // namespace note
