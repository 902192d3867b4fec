#include "windows/note/NoteFontHandler.h"

#include "app/Application.h"
#include "controls/CommonDlg.h"
#include "controls/EditBox.h"
#include "controls/font/FontSpec.h"
#include "windows/note/NoteWindow.h"

namespace note {

namespace {
CommonDlg& FontDialog() { return Application::Current().ControlOf<CommonDlg>(kNoteWindow, kNoteFontDialog); }
}  // namespace

// A confirmed choice replaces the whole font (angle 0) and always sets the text colour too.
void ChooseNoteFont() {
    FontSpec font;  // angle 0, no flags, 9 points, 宋体
    CommonDlg& dialog = FontDialog();
    dialog.SetDialogType(DialogType::Font);
    if (!dialog.Open()) return;
    font.Bold = dialog.Bold();
    font.Italic = dialog.Italic();
    font.StrikeOut = dialog.StrikeOut();
    font.Underline = dialog.Underline();
    font.FaceName = dialog.FaceName();
    font.Size = dialog.Size();
    NoteText().SetFont(font);
    NoteText().SetTextColor(dialog.Color());
}

}  // namespace note
