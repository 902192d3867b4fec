#pragma once
// Saving a file so that its path holds, at every instant, the whole old file or the whole new one.
//
// A save writes a temporary file of a name of its own beside the file (<name>.<id>.part, made with
// CREATE_NEW so no stale file, folder or link of that name is ever opened or followed, and two
// writers never share one), flushes and closes it, gives it the old file's attributes, renames it
// to <name>.<id>.whole and then renames that over the file in one step (a file not there yet gets
// the whole file as a second name, which is made only where no name is, so nothing at the path,
// not even a link to nothing, is ever replaced by it). The middle rename is what tells a whole
// temporary file from one cut short: only a .whole file is ever taken as the note, by
// RecoverMissingFile when the note itself is missing.
//
// Another program holding the file for a moment is waited out (BriefLockWait, about a second).
#include <windows.h>

#include <string>

#include "app/storage/FileOperations.h"
#include "app/storage/FileStamp.h"
#include "app/storage/InPlaceWrite.h"
#include "app/storage/SaveNames.h"
#include "app/storage/SaveResult.h"
#include "win/Bytes.h"

namespace note {

// The reason a Win32 error code stands for.
SaveResult SaveResultFor(DWORD error);

// Writes the buffers in order as the whole file at `path` (a symbolic link is saved through to the
// file it points to and stays a link; a link to nothing is saved to the file it names, made new,
// or the save fails when that cannot be found out). When the folder takes no new file but the file
// itself is writable, the file is written in place instead, grown first so a full disk leaves it
// whole. On any failure the file is left as it was. Leftover temporary files of earlier saves
// beside it are removed once it is saved.
SaveResult SaveWholeFile(const std::wstring& path, ByteBuffers buffers,
                         FileOperations& files = SystemFileOperations());

// A save that never overwrites text it has not seen.
struct SaveReport {
    SaveResult Result = SaveResult::Failed;
    FileStamp Stamp;       // the file as saved, taken after the save; the next save's lastSeen
    std::wstring SetAside;  // where another writer's text went, or empty
};
// SaveWholeFile, but when the file now at `path` (through links) is not the one `lastSeen` stamped
// (it is there while lastSeen says missing, or another file, size or last-write time), that file
// is first renamed aside in its folder to ConflictPathFor(its path, the local time), a name no
// file has yet. When it cannot be moved aside nothing is saved and Result is why the move failed.
SaveReport SaveOverSeen(const std::wstring& path, ByteBuffers buffers, const FileStamp& lastSeen,
                        FileOperations& files = SystemFileOperations());

// At start-up: when nothing is at `path` but whole temporary files of a save lie beside it, the
// newest of them becomes the file. True when one did.
bool RecoverMissingFile(const std::wstring& path, FileOperations& files = SystemFileOperations());

}  // namespace note
