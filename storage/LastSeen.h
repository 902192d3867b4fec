#pragma once
// What a save of the note is handed by the read at start-up or by the save before it, one value
// the note keeps between them: the file as this copy last read or wrote it, by its stamp and by its
// bytes, and the conflict copy this run made last. A save tells another writer's text from this
// copy's own by it.
#include <string>

#include "storage/Contents.h"
#include "storage/FileStamp.h"

namespace note {

// A conflict copy as this copy made or last renewed it: where it is and what it held then.
struct ConflictCopy {
    std::wstring Path;  // empty: none this run
    Contents Content;
};

struct LastSeen {
    FileStamp Stamp;   // Exists false: there was no file
    Contents Content;  // not Known for a bare stamp, which then tells alone
    ConflictCopy Conflict;
};

}  // namespace note
