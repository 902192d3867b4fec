/*
 * Runs the font dialog of the note window and carries its results over to the note's text box,
 * leaving the box untouched when the dialog is not confirmed.
 */
#include "windows/NoteFontHandler.h"

#include <memory>

#include "app/Application.h"
#include "controls/CommonDlg.h"
#include "controls/EditBox.h"
#include "controls/FontSpec.h"
#include "windows/NoteWindow.h"

namespace note {

namespace {
constexpr int kFontDialog = 2;

CommonDlg& FontDialog() { return Application::Current().ControlOf<CommonDlg>(kNoteWindow, kNoteFontDialog); }
EditBox& NoteText() { return Application::Current().ControlOf<EditBox>(kNoteWindow, kNoteText); }
}  // namespace

// A confirmed choice replaces the whole font (angle 0) and always sets the text colour too.
void ChooseNoteFont() {
    auto spec = std::make_unique<FontSpec>();
    // Set on each call before Open, so a type left from an earlier use cannot decide which dialog
    // appears.
    FontDialog().SetDialogType(kFontDialog);
    if (FontDialog().Open()) {
        spec->Bold = FontDialog().Bold();
        spec->Italic = FontDialog().Italic();
        spec->StrikeOut = FontDialog().StrikeOut();
        spec->Underline = FontDialog().Underline();
        spec->FaceName = FontDialog().FaceName();
        spec->Size = FontDialog().Size();
        // The font is applied in one call after all fields are filled, so the box is never given a
        // half-built one.
        NoteText().SetFont(*spec);
        NoteText().SetTextColor(FontDialog().Color());
    }
}

}  // namespace note
