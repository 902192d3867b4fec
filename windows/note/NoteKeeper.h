#pragma once
// The note's saving, owned by the note window from its creation to its destruction: it reads the
// note into the text box, saves the user's changes (after a pause in the typing, at a close, at the
// end of the session) on a worker thread, so that typing never waits for the disk, and tells the
// user about the file in notices that never take the keyboard.
//
// Threads: everything here runs on the window's thread, except the save itself (SaveWorker), which
// gets a snapshot of the text and posts its report back to this object's message-only window.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "storage/LastSeen.h"
#include "storage/NoteEncoding.h"
#include "storage/ReadStatus.h"
#include "storage/SaveResult.h"
#include "controls/EditBox.h"
#include "win/BoundWindow.h"
#include "windows/ProgramServices.h"
#include "windows/note/NoteNotices.h"
#include "windows/note/SaveProgress.h"
#include "windows/note/SaveWorker.h"

namespace note {

class NoteKeeper : public BoundWindow<NoteKeeper> {
public:
    static constexpr char kClassName[] = "NoteKeeper";

    // The keeper of the note window `note`, whose text box is `box`, and of the note file at `path`,
    // reached through `files`, in `program`.
    static std::unique_ptr<NoteKeeper> Create(HWND note, EditBox& box, std::wstring path, ProgramServices& program,
                                              FileOperations& files = SystemFileOperations());
    // Waits for a save under way.
    ~NoteKeeper();
    NoteKeeper(const NoteKeeper&) = delete;
    NoteKeeper& operator=(const NoteKeeper&) = delete;

    void Load();              // Created: the text box filled from the note file
    void Changed();           // the text box changed: the autosave is due after a pause
    void Focused();           // the text box got the focus: a note held at the start is read again
    void Moved();             // the note moved: its notices go with it
    bool ConfirmClose();      // Closing: saves; false keeps the note open (the user went back to it)
    void SaveAtDestroy();     // Destroying: a silent save of what is left
    void SaveAtSessionEnd();  // the session ends: a silent save of a changed note only

private:
    friend class BoundWindow<NoteKeeper>;
    enum class Purpose { Typing, Close, SessionEnd };
    // What the note file is to this run.
    enum class FileState {
        Missing,   // not there at the load: an orderly close of the untouched note leaves an empty one
        Writable,  // read, or saved since: saved when changed
        Frozen,    // there but not read, a text the box cannot hold exactly, or read-only: never
                   // written, and the box takes no typing
        Held,      // another program held it at the start: frozen, and read again until it lets go
    };
    // Where the note is in its life.
    enum class Phase {
        Open,          // saved as the user types
        Closing,       // a close is being decided: the autosave waits
        Asking,        // ...and its box is up
        Discarded,     // the user closed without the latest changes: nothing is written after that
        SessionEnded,  // the session ended: nothing is told, a close under way ends without asking
    };
    bool Frozen() const { return file_ == FileState::Frozen || file_ == FileState::Held; }

    NoteKeeper(HWND note, EditBox& box, std::wstring path, ProgramServices& program, FileOperations& files);
    HWND Messages();
    // No handler's work while the program holds handlers back (a runtime error report has begun).
    bool HeldBack() const { return program_.HandlersHeldBack(); }
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR timer);
    void OnSaveDone();

    void Show(ReadStatus status, const DecodedNote& note);
    void ReadAgain();
    bool StartSave();
    // The save under way, if any, waited for and its report taken in.
    void FinishRunning(Purpose purpose);
    // A save of the latest text, waited for; nothing when there was nothing to save (no change, or
    // a note this run never writes).
    std::optional<SaveResult> SaveNow(Purpose purpose);
    SaveResult TakeIn(const SaveDone& done, Purpose purpose);
    void SaveDue();
    void ScheduleSave(DWORD delayMs);
    void TellFailure(SaveResult result);
    void TellSetAside(const std::wstring& setAside, Purpose purpose);
    void ArrangeNotices();

    HWND hwnd_ = nullptr;  // the keeper's message-only window (timers, the worker's reports), once needed
    HWND note_;
    EditBox& box_;
    std::wstring path_;  // the note file: its own path, or where Load found it
    NoteEncoding encoding_ = NoteEncoding::Ansi;  // how its bytes stand for the box's text
    ProgramServices& program_;
    FileOperations& files_;
    SaveWorker worker_;
    SaveProgress progress_;
    NoteNotices notices_;

    FileState file_ = FileState::Missing;
    Phase phase_ = Phase::Open;
    // A failed save was told; the next is told only after a save has succeeded again.
    bool warned_ = false;
    // Where another writer's text went last, while the user may not have read it; whether the
    // user was told of another writer this run.
    std::wstring setAside_;
    bool toldSetAside_ = false;
    // The first change since the last save attempt, which bounds the autosave's wait.
    bool changeSince_ = false;
    DWORD firstChange_ = 0;
    int retriesLeft_ = 0;
    // The note file as this copy last read or wrote it: a save finding another file there keeps it.
    LastSeen seen_;
};

}  // namespace note
