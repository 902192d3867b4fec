#pragma once
// Where the note is kept: the program directory immediately followed by 内容.txt, no separator
// between them (D:\Tools\Note\note.exe keeps D:\Tools\Note内容.txt); a program at a drive's or a
// share's root keeps it at that root (E:\note.exe keeps E:\内容.txt).
#include <string>

namespace note {

inline const char kNoteFileName[] = "内容.txt";
// The same name as Unicode text: the same file on a Chinese system, and found on any other.
inline const wchar_t kNoteFileNameW[] = L"\u5185\u5bb9.txt";

// Whether a program directory (never ending in a backslash) is a root: "E:", "\\server\share", in
// plain or long form. It has no folder name for the note's name to follow.
bool IsRootDirectory(const std::wstring& programDirectory);

// The note file of a program directory (never ending in a backslash), in UTF-16, which every file
// call on the note uses. At a root the name follows a backslash: "E:内容.txt" would name a file in
// the drive's current folder, wherever the program was started from.
inline std::wstring NoteFilePathIn(const std::wstring& programDirectory) {
    return programDirectory + (IsRootDirectory(programDirectory) ? L"\\" : L"") + kNoteFileNameW;
}

}  // namespace note
