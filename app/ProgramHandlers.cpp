#include "app/ProgramHandlers.h"

#include "app/Application.h"
#include "windows/ColorWindow.h"
#include "windows/NoteWindow.h"

namespace note {

void CloseNote() { Application::Current().RequestDestroy(kNoteWindow); }

void OpenColorWindow() { Application::Current().LoadWindow(kColorWindow, nullptr, true); }

}  // namespace note
