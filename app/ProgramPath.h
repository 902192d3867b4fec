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

// The executable's full path, however long (the buffer grows until nothing is cut off).
std::string ModuleFileName();

}  // namespace note
