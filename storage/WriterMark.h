#pragma once
// The mark a save keeps on its temporary files while it lives, so that another save's sweep of
// leftovers (in this copy, another copy, another Wine prefix or another machine) and the recovery at
// start-up leave them alone: an exclusive lock on one byte far beyond any note's end. It keeps
// nobody from reading the file, and the system drops it with the writer's handle, however the
// writer ends. Locks reach across Wine prefixes (Wine takes them on the host file too), where
// sharing modes do not.
#include <windows.h>

#include <string>

#include "storage/FileOperations.h"

namespace note {

// Marks a file just made and open for writing. False when it is no longer the writer's own: a
// sweep reached it between its creation and the mark (the sweep holds the lock, or the file has lost
// its name), and the writer takes another name. On a file system that keeps no locks it goes on
// unmarked: true.
bool MarkLive(FileOperations& files, HANDLE file);

// Whether the writer of the temporary file at `path` is gone: the file opens for reading (a live
// writer shares no reading) and takes the mark (a live writer holds it). False while it lives or
// when the file cannot be opened.
bool WriterGone(FileOperations& files, const std::wstring& path);

}  // namespace note
