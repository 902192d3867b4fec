#pragma once
// The names a save gives files beside the note: its temporary files, and the name another
// writer's text is set aside under.
#include <windows.h>

#include <string>

namespace note {

// What a name in the folder is to a save of the file named `fileName`: one of its temporary files
// (<name>.<id>.part while it is written, <name>.<id>.whole once it is whole), the file it moved
// from the path to judge it (<name>.<id>.aside), or not.
enum class TemporaryKind { None, Part, Whole, Aside };
TemporaryKind TemporaryKindOf(const std::wstring& fileName, const std::wstring& name);

inline constexpr wchar_t kPartSuffix[] = L".part";
inline constexpr wchar_t kWholeSuffix[] = L".whole";
inline constexpr wchar_t kAsideSuffix[] = L".aside";
// The name of one of a save's own files beside the file at `path`: <path>.<id><suffix>, an id no
// other save uses.
inline std::wstring SaveFileName(const std::wstring& path, const std::wstring& id, const wchar_t* suffix) {
    return path + L"." + id + suffix;
}

// Where another writer's text goes when a save finds the note changed since it was last seen:
// the note's own path with " (冲突 YYYY-MM-DD HH-MM-SS)" before its extension; from the second
// candidate on, " 2", " 3", ... before the closing parenthesis. Never a temporary file's name.
std::wstring ConflictPathFor(const std::wstring& path, const SYSTEMTIME& time, unsigned number = 1);

}  // namespace note
