#pragma once
// Plays the steps of a plan against the real note under Wine, as a person and the machine around
// it would, and after each one looks where every mark is. Each wait ends on what can be seen (the
// text box's content, the file's bytes, a window appearing or going); its bound only decides how
// long a broken promise takes to be reported.
#include <windows.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "tests/driver/Driver.h"
#include "tests/promise/Ledger.h"
#include "tests/promise/OtherPrefix.h"
#include "tests/promise/Plan.h"

namespace note::promise {

// What went wrong on the machine rather than in the note (a file the driver could not write, a
// second prefix that never answered) starts with this.
inline constexpr char kMachineTrouble[] = "the test machine: ";

class Player {
public:
    // A fresh folder with its own note.exe, on the small file system when the plan may fill it. A
    // person who reads notices clicks each away before going on; any other types on regardless.
    Player(const Abilities& abilities, OtherPrefix* other, bool readsNotices);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Plays step `number` in the world the plan met it in; what broke the promise, if anything.
    std::optional<std::string> Play(int number, const Step& step, const World& before, const World& after);
    const Ledger& Marks() const { return ledger_; }

private:
    using Verdict = std::optional<std::string>;
    struct Excuse {
        std::set<int> ids;
        Fate fate = Fate::Owed;
    };

    Verdict Do(const Step& step, const World& before, const World& after, Excuse& excuse);
    Verdict Start(const World& after);
    Verdict Enter(const Step& step, const World& before);
    Verdict Delete(const Step& step);
    Verdict Pause(const World& before);
    Verdict Close(Act act, const World& after);
    Verdict Answer(Act act, const World& before, Excuse& excuse);
    Verdict ColorWindow(bool apply);
    Verdict FontDialog(bool ok);
    Verdict CloseNotices();
    Verdict SecondStart();
    Verdict AnotherProgram(const Step& step);
    Verdict Hold();
    Verdict Release(const World& before);
    Verdict Fill();
    Verdict EndSession();
    Verdict OtherPrefixWrites(const Step& step, const World& before);

    Snapshot Look() const;
    std::optional<std::string> FileBytes() const;
    Verdict JudgeCopies(const Snapshot& now);
    // Nothing of the note's own stands between the person and the note.
    Verdict NoteFree();
    // As the person makes sure the caret is in the text box, at its end.
    Verdict ReadyToType();
    Verdict AwaitText(const std::string& expected, const char* what) const;
    Verdict AwaitExit(const std::string& after);
    void Ended();
    std::string KeyboardAt() const;
    // A click that a click just before it cannot turn into a double click.
    void Click(HWND window, int x, int y);
    std::string NotePath() const { return scratch_->NotePath(); }
    // The note has told of another writer this run: later set-asides go without a word.
    bool toldOtherWriter_ = false;

    Abilities abilities_;
    OtherPrefix* other_;
    bool readsNotices_;
    std::unique_ptr<e2e::Scratch> scratch_;
    e2e::Process note_;
    HWND window_ = nullptr;
    HWND text_ = nullptr;
    std::unique_ptr<e2e::HeldFile> hold_;
    std::string filler_;
    Ledger ledger_;
    Snapshot last_;
    int step_ = 0;
    // Another program changed the note's bytes since the running note last read or wrote them:
    // its next save may move them aside, once.
    std::optional<std::string> foreignText_;
    // Conflict copies two writers at once may make, whatever they hold.
    int copiesAllowed_ = 0;
    int lastTouch_ = 0;
    DWORD lastClick_ = 0;
};

}  // namespace note::promise
