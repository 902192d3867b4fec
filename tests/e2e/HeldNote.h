#pragma once
// A running note whose file the test may hold open with no sharing, as a scanner or another program
// does for a moment, so the note's saves fail until the test lets go.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/driver/Driver.h"
#include "tests/e2e/RunningNote.h"
#include "tests/e2e/SaveBoxes.h"

namespace note::e2e {

class HeldNote : public RunningNote {
protected:
    std::string NotePath() const { return scratch_->NotePath(); }
    // Read through the hold while the test holds the file: no other open gets past it.
    std::string OnDisk() const {
        if (held_ && held_->Held()) return held_->Content();
        return ReadBytes(NotePath()).value_or("<no note file>");
    }
    // The note's own save may still have the file open a moment after its bytes are there (the
    // stamp of what it saved): the hold is taken once that open is gone.
    void Hold() {
        ASSERT_TRUE(WaitUntil([&] {
            held_ = std::make_unique<HeldFile>(NotePath());
            return held_->Held();
        }, 5000)) << "the note file could not be held";
    }
    void Release() { held_.reset(); }

    std::unique_ptr<HeldFile> held_;
};

}  // namespace note::e2e
