#include "windows/note/NoteHandlers.h"

#include "app/Application.h"
#include "app/storage/NotePath.h"
#include "windows/color/ColorWindow.h"
#include "windows/note/NoteKeeper.h"
#include "windows/note/NoteWindow.h"

namespace note {

std::string ProgramDirectory() { return Application::Current().ProgramDirectory(); }

std::wstring NoteFilePathW() { return NoteFilePathIn(Application::Current().ProgramDirectoryW()); }

void LoadNote() { TheNoteKeeper().Load(); }
bool SaveNoteAtClose() { return TheNoteKeeper().ConfirmClose(); }
void SaveNote() { TheNoteKeeper().SaveAtDestroy(); }
void SaveNoteAtSessionEnd() { TheNoteKeeper().SaveAtSessionEnd(); }
void NoteChanged() { TheNoteKeeper().Changed(); }

void CloseNote() { Application::Current().RequestDestroy(kNoteWindow); }

void OpenColorWindow() { Application::Current().LoadWindow(kColorWindow, nullptr, true); }

}  // namespace note
