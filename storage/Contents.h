#pragma once
// A file's bytes told by their number and their SHA-256: what tells one version of the note from
// another whatever their stamps say (`touch` changes a stamp and no byte; a rewrite can put the old
// write time back).
#include <windows.h>

#include "storage/ByteView.h"
#include "storage/FileOperations.h"
#include "storage/Sha256.h"

namespace note {

struct Contents {
    bool Known = false;  // false where the bytes were not read (a bare stamp, a failed read)
    ULONGLONG Length = 0;
    Sha256Digest Digest;
};
// The same bytes, both known.
bool operator==(const Contents& a, const Contents& b);
inline bool operator!=(const Contents& a, const Contents& b) { return !(a == b); }

// The bytes of the buffers, one after another, as a save writes them.
Contents ContentsOf(ByteBuffers buffers);
// The bytes of an open file, read from its start to its end; not Known when a read fails.
Contents ContentsOfOpen(FileOperations& files, HANDLE file);
// Whether every byte of the file `earlier` is in the file `later` too, in the same order (later
// only added to it), both read from their start; `earlierContents` tells what earlier holds.
bool KeptInOrder(FileOperations& files, HANDLE earlier, HANDLE later, Contents& earlierContents);

}  // namespace note
