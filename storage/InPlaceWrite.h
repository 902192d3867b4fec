#pragma once
// Writing a file's new bytes over its old ones, for a folder that takes no new file beside it.
#include <windows.h>

#include <string>

#include "storage/ByteView.h"
#include "storage/FileHandle.h"
#include "storage/BriefLock.h"
#include "storage/FileOperations.h"

namespace note {

// The total length of the buffers written one after another.
ULONGLONG LengthOf(ByteBuffers buffers);

// Writes bytes [from, to) of the buffers, taken one after another, at the file's current position;
// `written` (when given) counts the bytes written, also when a write fails.
bool WriteRange(FileOperations& files, HANDLE file, ByteBuffers buffers, ULONGLONG from, ULONGLONG to,
                ULONGLONG* written = nullptr);

// The file at `path` opened to be read and written over, shared with no other open and marked as
// a live writer's (storage/WriterMark.h), so another copy writing it in place waits; a holder
// that refuses the open or the mark for a moment is waited out. When it cannot be opened, `error`
// is why.
FileHandle OpenToOverwrite(FileOperations& files, BriefLockWait& wait, const std::wstring& path, DWORD& error);

// Overwrites the open file with the buffers. It is grown first: the bytes beyond its old length are
// written and flushed before any old byte is touched, so a full disk stops the write while the old
// bytes are all there, and the file is set back to its old length (as it is when the first write
// over the old bytes fails). Only a failure or a kill in the middle of the overwrite itself leaves a
// mix. 0 when written, else the Win32 error.
DWORD WriteOver(FileOperations& files, HANDLE file, ByteBuffers buffers);

}  // namespace note
