#pragma once
// What names one note for the single-instance guard, however its path was spelt.
#include <string>

#include "storage/FileOperations.h"

namespace note {

// The path with symbolic links and the case of existing names resolved, so every way of
// reaching the same file gives the same text. A name that does not exist yet is resolved
// through its folder. No "\\?\" prefix in the result; the path as given when nothing resolves.
std::wstring CanonicalPath(const std::wstring& path, FileOperations& files = SystemFileOperations());

// The name of the note's instance: the window class followed by a 64-bit hash of the
// upper-cased path (an object name may hold neither backslashes nor a long path).
std::wstring InstanceKey(const std::wstring& resolvedPath, const std::wstring& windowClass);

}  // namespace note
