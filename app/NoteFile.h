#pragma once
// The note's persistence: one file, the program directory immediately followed by 内容.txt, read
// into the note's text box when the note window is created and written back when it goes.
#include <string>

#include "app/WholeFile.h"

namespace note {

inline const char kNoteFileName[] = "内容.txt";
// The same name as Unicode text: the same file on a Chinese system, and found on any other.
inline const wchar_t kNoteFileNameW[] = L"\u5185\u5bb9.txt";

// A copy of the program directory found at start-up (never ending in a backslash).
std::string ProgramDirectory();
// The program directory with 内容.txt appended, no separator between them.
std::string NoteFilePath();
// The same path in UTF-16, which every file call on the note uses.
std::wstring NoteFilePathW();

// Handlers of the note window: fill the text box from the note file, and write it back.
void LoadNote();
void SaveNote();

}  // namespace note
