#pragma once
// The note's font button: the standard font dialog, and its choice given to the note's ink.
#include "controls/CommonDlg.h"
#include "windows/note/NoteInk.h"

namespace note {

// On OK the whole font (angle 0) and the text colour are the dialog's.
void ChooseNoteFont(CommonDlg& dialog, NoteInk& ink);

}  // namespace note
