#pragma once
// Where the program lives: its full path in UTF-16, which names every folder whatever the ANSI
// code page can spell, split into directory and file name.
#include <string>

namespace note {

struct ProgramPathW {
    std::wstring Directory;  // never ends in a backslash; L"C:" for a program at a drive root
    std::wstring FileName;
};
ProgramPathW SplitProgramPathW(const std::wstring& fullPath);
std::wstring ModuleFileNameW();

}  // namespace note
