#pragma once
// When the note saves itself while it is being typed into.
#include <windows.h>

namespace note {

// Saved this long after the last change...
inline constexpr DWORD kAutosavePauseMs = 2000;
// ...and no later than this after the first change since the last attempt, so typing that never
// pauses is saved all the same: a kill, a crash or a power cut loses at most this much.
inline constexpr DWORD kAutosaveBoundMs = 10000;
// A failed save while typing is tried again this long after, this many times, silently.
inline constexpr DWORD kRetryDelayMs = 3000;
inline constexpr int kRetries = 5;

// The wait before the next save, given how long ago the first change since the last attempt was.
inline DWORD AutosaveWait(DWORD sinceFirstChangeMs) {
    if (sinceFirstChangeMs >= kAutosaveBoundMs) return 0;
    const DWORD left = kAutosaveBoundMs - sinceFirstChangeMs;
    return left < kAutosavePauseMs ? left : kAutosavePauseMs;
}

}  // namespace note
