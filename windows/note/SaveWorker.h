#pragma once
// The note's saves on a thread of their own, so that the window's thread never waits for the disk
// while the user types: one save at a time, of a snapshot the window's thread took, its report
// posted back to a window. Nothing but the job crosses to the worker, and nothing but the report
// comes back; the worker touches no window but the one it posts to.
#include <windows.h>

#include <optional>
#include <string>

#include "storage/FileOperations.h"
#include "storage/NoteEncoding.h"
#include "storage/SafeSave.h"

namespace note {

struct SaveJob {
    std::wstring path;
    std::string text;    // the snapshot of the text box, up to a first zero byte
    NoteEncoding encoding = NoteEncoding::Ansi;  // the file's bytes for it (EncodeNote)
    LastSeen lastSeen;  // the note file as this copy last read or wrote it
    ULONGLONG changes = 0;  // the changes the snapshot holds
};

struct SaveDone {
    SaveReport report;
    ULONGLONG changes = 0;
};

class SaveWorker {
public:
    // Each save's end is posted to `notify` as `message`.
    SaveWorker(HWND notify, UINT message, FileOperations& files = SystemFileOperations())
        : notify_(notify), message_(message), files_(files) {}
    // Waits for a save under way: the process never ends in the middle of one of its own.
    ~SaveWorker();
    SaveWorker(const SaveWorker&) = delete;
    SaveWorker& operator=(const SaveWorker&) = delete;

    // Starts saving `job` on a new thread; false while a save runs. Where no thread can be made,
    // the save runs here and now, and its end is posted all the same.
    bool Start(SaveJob job);
    void SetNotify(HWND notify) { notify_ = notify; }
    bool Running() const { return thread_ != nullptr; }
    // The report of the save that was started last, once it has ended: waits for it. Nothing when
    // no save is under way or its report was taken already, or when its thread ended without one.
    std::optional<SaveDone> Finish();

private:
    static DWORD WINAPI ThreadMain(void* worker);
    void Run();

    HWND notify_;
    UINT message_;
    FileOperations& files_;
    HANDLE thread_ = nullptr;
    // Touched by the worker only while its thread runs; by the window's thread only after it ended.
    SaveJob job_;
    std::optional<SaveDone> done_;
};

}  // namespace note
