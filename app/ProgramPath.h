#pragma once
// Where the program lives: its full path, split into directory and file name.
#include <string>

namespace note {

struct ProgramPath {
    std::string Directory;  // never ends in a backslash; "C:" for a program at a drive root
    std::string FileName;
};

// Splits at the last backslash that is not the trail byte of a double-byte character.
ProgramPath SplitProgramPath(const std::string& fullPath);

// The executable's full path in the ANSI code page, however long (the buffer grows until nothing
// is cut off).
std::string ModuleFileName();

// The same in UTF-16, which names every folder whatever the ANSI code page can spell.
struct ProgramPathW {
    std::wstring Directory;  // never ends in a backslash; L"C:" for a program at a drive root
    std::wstring FileName;
};
ProgramPathW SplitProgramPathW(const std::wstring& fullPath);
std::wstring ModuleFileNameW();

}  // namespace note
