#pragma once
// Which of the user's changes are on disk, counted rather than flagged: a save takes its snapshot
// of the text at one count, and when it succeeds only the changes up to that count are saved;
// those made while it ran wait for the next save. One save at a time: a save that falls due while
// another runs waits for it and then saves the newer text.
#include <windows.h>

namespace note {

class SaveProgress {
public:
    void Changed() { ++changes_; }
    bool Unsaved() const { return saved_ != changes_; }
    bool Running() const { return running_; }

    // A save falls due. True when it starts now, its snapshot holding the changes up to `snapshot`;
    // false when one runs already (this one is then due when that ends) or nothing is unsaved.
    bool Begin(ULONGLONG& snapshot) {
        if (running_) {
            dueAgain_ = true;
            return false;
        }
        if (!Unsaved()) return false;
        running_ = true;
        snapshot = changes_;
        return true;
    }

    // The save of the snapshot taken at `snapshot` ended. True when another save should start at
    // once: one fell due while it ran and something is still unsaved.
    bool End(ULONGLONG snapshot, bool saved) {
        running_ = false;
        if (saved) saved_ = snapshot;
        const bool again = dueAgain_ && Unsaved();
        dueAgain_ = false;
        return again;
    }

private:
    ULONGLONG changes_ = 0;
    ULONGLONG saved_ = 0;
    bool running_ = false;
    bool dueAgain_ = false;
};

}  // namespace note
