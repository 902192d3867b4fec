#pragma once
// What the note's saving remembers from one of its events to the next: whether the file was there
// and read, what the user chose at a failed close, what was told already, when the autosave is
// due. One per process, as the note is.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "app/storage/LastSeen.h"
#include "app/storage/SaveResult.h"
#include "windows/note/SaveNotices.h"

namespace note {

class NoteKeeper {
public:
    void Load();              // Created: the text box filled from the note file
    void Changed();           // the text box changed: the autosave is due after a pause
    bool ConfirmClose();      // Closing: saves; false keeps the note open (the user went back to it)
    void SaveAtDestroy();     // Destroying: a silent save of what is left
    void SaveAtSessionEnd();  // the session ends: a silent save of a changed note only

private:
    enum class Purpose { Typing, Close, SessionEnd };

    // How the save went; nothing when there was nothing to save (no change, or a note this run
    // never writes).
    std::optional<SaveResult> Save(Purpose purpose);
    void ScheduleSave(DWORD delayMs);
    void SaveDue();
    void Tell(Notice notice);
    void ShowPending(bool evenWhileClosing);
    static void CALLBACK OnSaveTimer(HWND window, UINT, UINT_PTR timer, DWORD);
    static void CALLBACK OnNoticeTimer(HWND window, UINT, UINT_PTR timer, DWORD);

    // The file was missing at load: an orderly close of the untouched note leaves an empty one.
    bool missingAtLoad_ = false;
    // The file was there but not read: this run never writes it, and the box takes no typing.
    bool frozen_ = false;
    // The user closed without the latest changes: nothing is written after that answer.
    bool discarded_ = false;
    // A close is being decided (its box may be up): the autosave does nothing meanwhile.
    bool closing_ = false;
    bool closeBoxUp_ = false;
    // The session ended while the close box was up: the close goes on without asking again.
    bool sessionEnded_ = false;
    // A failed save was told; the next is told only after a save has succeeded again.
    bool warned_ = false;
    // The first change since the last save attempt, which bounds the autosave's wait.
    bool changeSince_ = false;
    DWORD firstChange_ = 0;
    int retriesLeft_ = 0;
    // The note file as this copy last read or wrote it: a save finding another file there keeps it.
    LastSeen seen_;
    std::vector<Notice> pending_;  // told once the note is on screen with nothing over it
};

// The process's one keeper, which the note window's handlers reach.
NoteKeeper& TheNoteKeeper();

}  // namespace note
