#pragma once
// Saving a file so that it is, at every instant, the whole old file or the whole new one.
//
// A save writes a temporary file of a name of its own beside the file (<name>.<id>.part, made with
// CREATE_NEW so no stale file, folder or link of that name is ever opened or followed, and two
// writers never share one), flushes it, gives it the old file's attributes, renames it to
// <name>.<id>.whole and then puts it in the file's place: renamed over it in one step, or, for a
// save that keeps another writer's text, given the path as a second name where no name is (a hard
// link) once the file there is moved aside. Nothing at the path, not even a link to nothing, is ever
// replaced by a second name. The temporary file stays open and marked (WriterMark.h) until it is
// in place, so no other writer's sweep takes it. The middle rename is what tells a whole temporary
// file from one cut short: only a .whole file is ever taken as the note, by RecoverMissingFile when
// the note itself is missing (a save killed between moving the old note aside and placing its own).
//
// Another program holding the file for a moment is waited out (BriefLockWait, about a second).
#include <windows.h>

#include <string>

#include "storage/BriefLock.h"
#include "storage/FileOperations.h"
#include "storage/FileStamp.h"
#include "storage/InPlaceWrite.h"
#include "storage/LastSeen.h"
#include "storage/SaveNames.h"
#include "storage/SaveResult.h"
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
    // The file as saved and the conflict copy this run made last: what the next save is handed.
    LastSeen Seen;
    // Where another writer's text went (a conflict copy), or empty; Renewed when that is this run's
    // earlier conflict copy, now holding the other writer's later text (all of the earlier in it).
    std::wstring SetAside;
    bool Renewed = false;
};
// SaveWholeFile, but the file at `path` (through links) is first renamed aside in its folder, in
// one step, to <name>.<id>.aside, a name of this save's own; then the new note takes the path where
// no name is. What was moved aside is then this save's alone to judge, wherever other writers are:
// when it holds the bytes `lastSeen` tells (or, for a bare stamp, is the file it stamped), or no
// bytes at all, or the very bytes saved now, it is deleted; otherwise it is another writer's text
// and becomes a conflict copy, ConflictPathFor(the path, the local time) given as a second name
// where no name is, named in the report. It renews this run's earlier conflict copy
// (lastSeen.Conflict) instead of making a second while that copy still holds what was put there
// and every byte of it is in the new text, in order. Another file that takes the path in the
// moment between is moved aside in turn. When nothing can be moved aside nothing is saved and
// Result says why.
SaveReport SaveOverSeen(const std::wstring& path, ByteBuffers buffers, const LastSeen& lastSeen,
                        FileOperations& files = SystemFileOperations());

// At start-up: when nothing is at `path` but whole temporary files of a save whose writer is gone
// lie beside it, the newest of them becomes the file; true when one did. Files such a save had
// moved from the path and not judged (<name>.<id>.aside) become conflict copies (ConflictPathFor),
// whether or not the file was missing: they may hold another writer's text.
bool RecoverMissingFile(const std::wstring& path, FileOperations& files = SystemFileOperations());

}  // namespace note
