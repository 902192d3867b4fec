#pragma once
// Saving a file so that its path holds, at every instant, the whole old file or the whole new one.
//
// A save writes a temporary file of a name of its own beside the file (<name>.<id>.part, made with
// CREATE_NEW so no stale file, folder or link of that name is ever opened or followed, and two
// writers never share one), flushes and closes it, gives it the old file's attributes, renames it
// to <name>.<id>.whole and then renames that over the file in one step. The middle rename is what
// tells a whole temporary file from one cut short: only a .whole file is ever taken as the note,
// by RecoverMissingFile when the note itself is missing.
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "app/FileOperations.h"
#include "controls/Bytes.h"

namespace note {

// Why a save failed. ReadOnly is the note's read-only attribute, a deliberate way to freeze it.
enum class SaveResult { Saved, ReadOnly, DiskFull, NoAccess, InUse, Failed };

// The reason a Win32 error code stands for.
SaveResult SaveResultFor(DWORD error);

using ByteBuffers = std::initializer_list<std::reference_wrapper<const Bytes>>;

// Writes the buffers in order as the whole file at `path` (a symbolic link is saved through to the
// file it points to and stays a link). When the folder takes no new file but the file itself is
// writable, the file is written in place instead. On any failure the file is left as it was.
// Leftover temporary files of earlier saves beside it are removed once it is saved.
SaveResult SaveWholeFile(const std::wstring& path, ByteBuffers buffers,
                         FileOperations& files = SystemFileOperations());

// At start-up: when nothing is at `path` but whole temporary files of a save lie beside it, the
// newest of them becomes the file. True when one did.
bool RecoverMissingFile(const std::wstring& path, FileOperations& files = SystemFileOperations());

// What a name in the folder is to a save of the file named `fileName`.
enum class TemporaryKind { None, Part, Whole };
TemporaryKind TemporaryKindOf(const std::wstring& fileName, const std::wstring& name);

}  // namespace note
