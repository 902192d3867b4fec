#pragma once
// The note window's name and the names of its controls, which its description and its handlers
// share.
namespace note {

inline const char kNoteWindow[] = "NoteWindow";
inline const char kNoteText[] = "编辑框1";
inline const char kColorButton[] = "超级按钮3";
inline const char kFontButton[] = "超级按钮2";
inline const char kCloseButton[] = "超级按钮1";
inline const char kNoteStrip[] = "标签2";
inline const char kNotePaper[] = "标签1";
inline const char kNoteFontDialog[] = "通用对话框1";

}  // namespace note
