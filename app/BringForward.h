#pragma once
// What a running copy does when a later start asks for its note: the note comes to the front.
#include <windows.h>

namespace note {

// Which of a thread's windows comes forward for a note: the note itself, or, while a modal
// window or dialog has disabled it, the topmost visible and enabled window of its thread.
HWND WindowToBringForward(HWND note);
// Restores the note if minimised and activates it, or the window in front of it. False when
// there is no note window, or it is no longer shown (it is going: its copy is ending).
bool BringForward(HWND note);

}  // namespace note
