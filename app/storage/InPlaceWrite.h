#pragma once
// Writing a file's new bytes over its old ones, for a folder that takes no new file beside it.
#include <windows.h>

#include <string>

#include "app/storage/ByteView.h"
#include "app/storage/FileOperations.h"

namespace note {

// The total length of the buffers written one after another.
ULONGLONG LengthOf(ByteBuffers buffers);

// Writes bytes [from, to) of the buffers, taken one after another, at the file's current position;
// `written` (when given) counts the bytes written, also when a write fails.
bool WriteRange(FileOperations& files, HANDLE file, ByteBuffers buffers, ULONGLONG from, ULONGLONG to,
                ULONGLONG* written = nullptr);

// Overwrites the file at `path` with the buffers. It is grown first: the bytes beyond its old
// length are written and flushed before any old byte is touched, so a full disk stops the write
// while the old bytes are all there, and the file is set back to its old length (as it is when
// the first write over the old bytes fails). Only a failure or a kill in the middle of the
// overwrite itself leaves a mix. 0 when written, else the Win32 error; a holder that refuses the
// open for a moment is waited out.
DWORD WriteInPlace(FileOperations& files, BriefLockWait& wait, const std::wstring& path, ByteBuffers buffers);

}  // namespace note
