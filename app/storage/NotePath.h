#pragma once
// Where the note is kept: the program directory immediately followed by 内容.txt, no separator
// between them (D:\Tools\Note\note.exe keeps D:\Tools\Note内容.txt).
#include <string>

namespace note {

inline const char kNoteFileName[] = "内容.txt";
// The same name as Unicode text: the same file on a Chinese system, and found on any other.
inline const wchar_t kNoteFileNameW[] = L"\u5185\u5bb9.txt";

// The note file of a program directory (never ending in a backslash), in UTF-16, which every file
// call on the note uses.
inline std::wstring NoteFilePathIn(const std::wstring& programDirectory) { return programDirectory + kNoteFileNameW; }

}  // namespace note
