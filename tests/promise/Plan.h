#pragma once
// The steps of a run and the seeded plan that chooses them. The plan knows the machine only
// through the steps it chose (World), never through what the note did, so a seed names the same
// steps on every run.
#include <cstdint>
#include <deque>
#include <string>

#include "tests/promise/Seeded.h"

namespace note::promise {

enum class Act {
    Start, Type, Paste, Delete, Pause,
    CloseByEsc, CloseByX, CloseByAltF4,
    YesByEnter, YesByClick, NoByClick, CancelByEsc, CancelByClick,
    ColorWindow, FontDialog, CloseNotices, SecondStart,
    Rewrite, Append, Touch, Hold, Release, FillDisk, FreeDisk,
    Kill, SessionEnd, OtherPrefix,
};

struct Step {
    Act act = Act::Start;
    int firstMark = 0;  // the first new mark (Type, Paste, Rewrite, Append, OtherPrefix) and how many
    int marks = 0;
    // Delete: the part of the text, in thousandths; `to` 0: Backspace `from` times at the end.
    int from = 0, to = 0;
    // Type, Paste: Enter before the text (else a blank); Delete: by Backspace (else Delete);
    // Rewrite: a new file renamed over the note (else in place); ColorWindow: the upper apply
    // button (else Esc); FontDialog: OK by Enter (else Esc).
    bool variant = false;

    // What the step puts into the note or its file: its marks with their separators.
    std::string Text() const;
    std::string Describe() const;
};

// The machine as the steps so far have left it.
enum class Phase { Closed, Up, CloseBox, Unread };
enum class Fault { None, Held, DiskFull };
struct World {
    Phase phase = Phase::Closed;
    Fault fault = Fault::None;
    bool dirty = false;       // the note was changed since its last save
    bool typedInBox = false;  // something typed or pasted since the start and not all deleted since
    bool fileKnown = false;   // the note file is there for certain
    bool toldFault = false;   // the note has told that its saves fail since the fault began
    int editsInRow = 0;
    bool Running() const { return phase != Phase::Closed; }
};

// What this machine offers: a small file system to fill, a second Wine prefix.
struct Abilities {
    bool smallDisk = false;
    bool otherPrefix = false;
};

class Planner {
public:
    Planner(uint64_t seed, Abilities abilities) : rng_(seed), abilities_(abilities) {}
    // The next step, already applied to Now(); Before() is the world it is played in.
    Step Next();
    const World& Before() const { return before_; }
    const World& Now() const { return world_; }

private:
    Act Choose();
    Step Make(Act act);
    void Apply(const Step& step);

    Seeded rng_;
    Abilities abilities_;
    World world_, before_;
    std::deque<Act> forced_;
    int nextMark_ = 1;
    int planned_ = 0;
};

}  // namespace note::promise
