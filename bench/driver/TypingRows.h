#pragma once
// Typing beside the note's saves, as the person typing feels it: keys typed at a steady pace while
// the note saves, each program's window thread watched from this process (ThreadWatch), and every
// key looked for in the text afterwards; and the stall one autosave of a big note costs, against
// notepad's Ctrl+S of the same text and against the snapshot alone.
#include <windows.h>

#include <string>

#include "bench/driver/Runs.h"
#include "bench/driver/Verdicts.h"

namespace note::bench {

// The programs of these rows: the note (judged against the targets), optionally an earlier build of
// it (measured the same way, for comparison) and bare_edit, which never saves: the control, typed
// into in the same run, that shows what the machine and Wine cost at that moment.
struct TypingCast {
    TextProgram note;
    std::string earlierExe;  // empty: none
    TextProgram bareEdit;
};

struct TypingPace {
    int trials = 3;
    DWORD typingMs = 36000;
    DWORD keyEveryMs = 150;
};

// Another program (this one) holds the note file, opened with no sharing, from just after the note
// read it until the trial's figures are taken.
void HeldFileRow(const TypingCast& cast, const TypingPace& pace, Verdicts& verdicts);
// The programs' folders on a disk whose flush takes a second (slowDisk, a Windows path; run-bench.sh
// mounts it). With none, whyNot says why, and the row is not measured.
void SlowDiskRow(const TypingCast& cast, const TypingPace& pace, const std::string& slowDisk,
                 const std::string& whyNot, Verdicts& verdicts);
// One autosave of a note of the given size after one key, `saves` times per program, beside
// notepad saving the same text with Ctrl+S and bare_edit taking the snapshot alone.
void AutosaveStallRow(const TypingCast& cast, NotepadSize notepad, int megabytes, int saves, Verdicts& verdicts);

}  // namespace note::bench
