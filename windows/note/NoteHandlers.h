#pragma once
// The note window's handlers, which its description binds. The note is read into the text box
// when the note window is created and written whenever the user's changes are to be kept: after a
// pause in the typing (and at least every ten seconds of it), at a close and at the end of the
// session. A note nobody changed is never written.
#include <memory>
#include <string>

namespace note {

class NoteKeeper;

// The note file: the program directory with 内容.txt appended, no separator between them, in
// UTF-16, which every file call on the note uses.
std::wstring NoteFilePathW();

// Reading and saving the note. The note's keeper (windows/note/NoteKeeper.h), which does the
// work, is made when the note window is created and goes with it: one per note window.
class NoteHandlers {
public:
    NoteHandlers();
    ~NoteHandlers();
    NoteHandlers(const NoteHandlers&) = delete;
    NoteHandlers& operator=(const NoteHandlers&) = delete;

    void LoadNote();             // Created: fill the text box from the note file
    bool SaveNoteAtClose();      // Closing (a close by the user): a failed save asks; false keeps the note
    void SaveNote();             // Destroying: a silent save, then the keeper goes
    void SaveNoteAtSessionEnd(); // the end of the session: a silent save of a changed note
    void NoteChanged();          // the text box changed: the autosave waits for a pause
    void NoteFocused();          // the text box got the focus
    void NoteMoved();            // the note window moved

private:
    std::unique_ptr<NoteKeeper> keeper_;
};

void CloseNote();        // "×"
void OpenColorWindow();  // "颜"

}  // namespace note
