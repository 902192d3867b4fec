#pragma once
// The note window's handlers, which its description binds. The note is read into the text box
// when the note window is created and written whenever the user's changes are to be kept: after a
// pause in the typing (and at least every ten seconds of it), at a close and at the end of the
// session. A note nobody changed is never written. The controls they work on are found once, when
// the window is created, and forgotten when it goes.
#include <memory>
#include <string>

#include "controls/CommonDlg.h"
#include "controls/EditBox.h"
#include "controls/Label.h"
#include "windows/ProgramServices.h"
#include "windows/note/NoteInk.h"

namespace note {

class NoteKeeper;

class NoteHandlers final : public NoteInk {
public:
    // `colorWindow` names the window "颜" opens.
    NoteHandlers(ProgramServices& program, std::string colorWindow);
    ~NoteHandlers();
    NoteHandlers(const NoteHandlers&) = delete;
    NoteHandlers& operator=(const NoteHandlers&) = delete;

    // The note's keeper (windows/note/NoteKeeper.h), which reads and saves the note, is made when
    // the note window is created and goes with it.
    void LoadNote();             // Created: fill the text box from the note file
    bool SaveNoteAtClose();      // Closing (a close by the user): a failed save asks; false keeps the note
    void SaveNote();             // Destroying: a silent save, then the keeper goes
    void SaveNoteAtSessionEnd(); // the end of the session: a silent save of a changed note
    void NoteChanged();          // the text box changed: the autosave waits for a pause
    void NoteFocused();          // the text box got the focus
    void NoteMoved();            // the note window moved

    void ChooseNoteFont();   // "字"
    void OpenColorWindow();  // "颜"
    void CloseNote();        // "×"

    // NoteInk
    void SetPaper(COLORREF color) override;
    void SetInk(COLORREF color) override;
    void SetInkFont(const FontSpec& font) override;

private:
    ProgramServices& program_;
    const std::string colorWindow_;
    // The loaded note window's controls, from its creation to its destruction.
    EditBox* text_ = nullptr;
    Label* paper_ = nullptr;
    CommonDlg* fontDialog_ = nullptr;
    std::unique_ptr<NoteKeeper> keeper_;
};

}  // namespace note
