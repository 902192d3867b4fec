#pragma once
// What every end-to-end test of the running note starts from: a scratch folder with its own copy of
// note.exe, the note's process, and its window and text box once it is up with the focus in the box.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/driver/Driver.h"

namespace note::e2e {

class RunningNote : public testing::Test {
protected:
    // Starts note.exe from the scratch folder and waits until its text box has the focus. The
    // assertion ends only this call: callers in SetUp wrap it in ASSERT_NO_FATAL_FAILURE.
    void Start() {
        NoteUp up = StartNote(note_, *scratch_);
        ASSERT_NE(up.text, nullptr) << "the note did not come up with the focus in its text box";
        window_ = up.window;
        text_ = up.text;
    }
    // The same with the note file holding these bytes first.
    void Start(const std::string& noteBytes) {
        ASSERT_TRUE(WriteBytes(scratch_->NotePath(), noteBytes));
        Start();
    }

    // Declared before the process, so the process is ended before its folder goes. A test may put
    // a fresh folder in its place between runs of the note.
    std::unique_ptr<Scratch> scratch_ = std::make_unique<Scratch>();
    Process note_;
    HWND window_ = nullptr;
    HWND text_ = nullptr;
};

}  // namespace note::e2e
