#pragma once
// The note: the program's start window.
#include "windows/WindowDescription.h"

namespace note {

inline const char kNoteWindow[] = "NoteWindow";
inline const char kNoteText[] = "编辑框1";

WindowDescription NoteWindowDescription();

}  // namespace note
