#pragma once
// Another program holding the note for a moment, and the wait for it to let go.
#include <windows.h>

#include <string>

#include "storage/FileOperations.h"

namespace note {

// Another program holding a file (a virus scanner, an indexer, a sync client reading it right
// after it changed) makes a call on it fail for a moment. This waits such moments out: growing
// pauses through FileOperations::Pause (10, 20, 40, ... ms), about one second in all for
// everything one save or read does.
class BriefLockWait {
public:
    static constexpr DWORD kFirstPauseMs = 10;
    static constexpr DWORD kTotalMs = 1000;

    explicit BriefLockWait(FileOperations& files) : files_(files) {}
    // After a failure with `error`: pauses and returns true when the call is worth another
    // attempt (a sharing or lock violation, or access denied where the caller says it may pass),
    // false once the time is used up or for any other error.
    bool Again(DWORD error, bool accessDeniedMayPass = false);

private:
    FileOperations& files_;
    DWORD waited_ = 0;
    DWORD next_ = kFirstPauseMs;
};

// Whether an error is another program holding the file, not a lasting refusal.
bool IsHeldElsewhere(DWORD error);
// Whether a file that refused an open with access denied is only on its way out (another program
// deleting or replacing it, which on Windows refuses every open), not closed to us for good: an
// open for its attributes alone, which no share mode refuses, is refused too.
bool BeingReplaced(FileOperations& files, const std::wstring& path);

}  // namespace note
