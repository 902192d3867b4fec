#include "windows/note/NoteHandlers.h"

#include "app/Application.h"
#include "app/storage/NotePath.h"
#include "windows/color/ColorWindow.h"
#include "windows/note/NoteKeeper.h"
#include "windows/note/NoteWindow.h"

namespace note {

std::wstring NoteFilePathW() { return NoteFilePathIn(Application::Current().ProgramDirectoryW()); }

NoteHandlers::NoteHandlers() = default;
NoteHandlers::~NoteHandlers() = default;

void NoteHandlers::LoadNote() {
    keeper_ = NoteKeeper::Create(Application::Current().WindowHandle(kNoteWindow), NoteText(), NoteFilePathW());
    if (!keeper_) Application::Current().ReportRuntimeError("创建便签的保存窗口失败", 0);
    keeper_->Load();
}

bool NoteHandlers::SaveNoteAtClose() { return !keeper_ || keeper_->ConfirmClose(); }

void NoteHandlers::SaveNote() {
    if (keeper_) keeper_->SaveAtDestroy();
    keeper_.reset();  // its save finished, its notices gone with the window
}

void NoteHandlers::SaveNoteAtSessionEnd() {
    if (keeper_) keeper_->SaveAtSessionEnd();
}

void NoteHandlers::NoteChanged() {
    if (keeper_) keeper_->Changed();
}

void NoteHandlers::NoteFocused() {
    if (keeper_) keeper_->Focused();
}

void NoteHandlers::NoteMoved() {
    if (keeper_) keeper_->Moved();
}

void CloseNote() { Application::Current().RequestDestroy(kNoteWindow); }

void OpenColorWindow() { Application::Current().LoadWindow(kColorWindow, nullptr, true); }

}  // namespace note
