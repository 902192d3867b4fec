#include "windows/note/NoteFontHandler.h"

#include "controls/font/FontSpec.h"

namespace note {

// A confirmed choice replaces the whole font (angle 0) and always sets the text colour too.
void ChooseNoteFont(CommonDlg& dialog, NoteInk& ink) {
    FontSpec font;  // angle 0, no flags, 9 points, 宋体
    dialog.SetDialogType(DialogType::Font);
    if (!dialog.Open()) return;
    font.Bold = dialog.Bold();
    font.Italic = dialog.Italic();
    font.StrikeOut = dialog.StrikeOut();
    font.Underline = dialog.Underline();
    font.FaceName = dialog.FaceName();
    font.Size = dialog.Size();
    ink.SetInkFont(font);
    ink.SetInk(dialog.Color());
}

}  // namespace note
