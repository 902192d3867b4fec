#pragma once
// The note: the program's start window.
#include "windows/WindowDescription.h"

namespace note {

inline const char kNoteWindow[] = "NoteWindow";
inline const char kNoteText[] = "编辑框1";
inline const char kColorButton[] = "超级按钮3";
inline const char kFontButton[] = "超级按钮2";
inline const char kCloseButton[] = "超级按钮1";
inline const char kNoteStrip[] = "标签2";
inline const char kNotePaper[] = "标签1";

WindowDescription NoteWindowDescription();

// The note's text box on the loaded note window (a fatal error when the note is not loaded).
EditBox& NoteText();

}  // namespace note
