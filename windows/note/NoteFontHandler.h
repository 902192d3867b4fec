#pragma once
// The note's font button: the standard font dialog, and its choice given to the text box.
namespace note {

inline const char kNoteFontDialog[] = "通用对话框1";

void ChooseNoteFont();

}  // namespace note
