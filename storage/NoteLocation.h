#pragma once
// Where the note is found. On Vista and later, Windows redirected the writes of a program without
// a manifest (as this one was once) in a folder the user may not write, under Program Files, to
// %LOCALAPPDATA%\VirtualStore\<the path without its drive>. This program declares itself, so
// Windows no longer looks there for it: a note kept there is found here instead.
#include <string>

#include "storage/FileOperations.h"

namespace note {

// Where Windows' file virtualisation kept the file at `path` for the user whose local application
// data folder is `localAppData`: that folder's VirtualStore, then the path without its drive.
// Only files on the system's drive (`systemDrive`, "C:") are virtualised; any other path (another
// drive, a share, a relative path, a drive without a folder) has none: empty. `path` may be in
// long form (\\?\C:\...); the result is a plain path, which the file calls lengthen as needed.
std::wstring VirtualStorePath(const std::wstring& path, const std::wstring& localAppData,
                              const std::wstring& systemDrive);
// The same for this user and system (%LOCALAPPDATA%, the Windows folder's drive).
std::wstring VirtualStorePath(const std::wstring& path);

struct NoteLocation {
    std::wstring Path;            // where the note is read and saved this run
    bool InVirtualStore = false;  // found where Windows kept it for an older copy of the program
};

// `ownPath`, unless nothing is there and a file (not a folder) is at `virtualStorePath`: that one.
// Nothing is moved or deleted.
NoteLocation FindNote(const std::wstring& ownPath, const std::wstring& virtualStorePath,
                      FileOperations& files = SystemFileOperations());
// The same with this user's VirtualStore.
NoteLocation FindNote(const std::wstring& ownPath);

}  // namespace note
