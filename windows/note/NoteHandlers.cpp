#include "windows/note/NoteHandlers.h"

#include <utility>

#include "storage/NotePath.h"
#include "windows/note/NoteControls.h"
#include "windows/note/NoteFontHandler.h"
#include "windows/note/NoteKeeper.h"

namespace note {

NoteHandlers::NoteHandlers(ProgramServices& program, std::string colorWindow)
    : program_(program), colorWindow_(std::move(colorWindow)) {}

NoteHandlers::~NoteHandlers() = default;

void NoteHandlers::LoadNote() {
    text_ = &program_.ControlOf<EditBox>(kNoteWindow, kNoteText);
    paper_ = &program_.ControlOf<Label>(kNoteWindow, kNotePaper);
    fontDialog_ = &program_.ControlOf<CommonDlg>(kNoteWindow, kNoteFontDialog);
    keeper_ = NoteKeeper::Create(program_.WindowHandle(kNoteWindow), *text_, NoteFilePathIn(program_.ProgramDirectoryW()),
                                 program_);
    keeper_->Load();
}

bool NoteHandlers::SaveNoteAtClose() { return !keeper_ || keeper_->ConfirmClose(); }

void NoteHandlers::SaveNote() {
    if (keeper_) keeper_->SaveAtDestroy();
    keeper_.reset();  // its save finished, its notices gone with the window
    text_ = nullptr;
    paper_ = nullptr;
    fontDialog_ = nullptr;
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

void NoteHandlers::ChooseNoteFont() {
    if (fontDialog_) note::ChooseNoteFont(*fontDialog_, *this);
}

void NoteHandlers::OpenColorWindow() { program_.LoadWindow(colorWindow_, nullptr, true); }

void NoteHandlers::CloseNote() { program_.RequestDestroy(kNoteWindow); }

void NoteHandlers::SetPaper(COLORREF color) {
    if (!text_ || !paper_) return;
    text_->SetBackColor(color);
    paper_->SetBackColor(color);
}

void NoteHandlers::SetInk(COLORREF color) {
    if (text_) text_->SetTextColor(color);
}

void NoteHandlers::SetInkFont(const FontSpec& font) {
    if (text_) text_->SetFont(font);
}

}  // namespace note
