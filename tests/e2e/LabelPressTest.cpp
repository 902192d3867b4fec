// A press on the note's paper or strip, released where it was made: the note stays where it is,
// the keyboard focus stays where it was, and the label under the press reacts to nothing.
#include <gtest/gtest.h>

#include "tests/driver/Driver.h"
#include "tests/e2e/NoteScreen.h"
#include "tests/e2e/RunningNote.h"

namespace note::e2e {
namespace {

class LabelPress : public RunningNote {
protected:
    void SetUp() override {
        MoveMouse(5, 5);
        ASSERT_NO_FATAL_FAILURE(Start("WWWW"));
        font_ = FindWindowExA(window_, nullptr, "Button", "字");
        ASSERT_NE(font_, nullptr);
        Sleep(200);
    }
    void TearDown() override { MouseButton(false); }
    // A press and a release at one point, with a pause between, as a person's click. One row's
    // point is far from the row's before, so no two presses make a double press.
    void PressAndRelease(int x, int y) {
        POINT p = OnScreen(window_, x, y);
        MoveMouse(p.x, p.y);
        Sleep(60);
        MouseButton(true);
        Sleep(150);
        MouseButton(false);
        Sleep(300);
    }
    // Any other window of the program: a runtime error box (a label raised an event), a dialog.
    HWND OtherWindow() const { return FindTopLevel(note_.Id(), [&](HWND h) { return h != window_; }); }

    HWND font_ = nullptr;
};

TEST_F(LabelPress, LeavesTheFocusWhereItWasAndRaisesNothing) {
    const struct {
        const char* where;
        int x, y;
    } labels[] = {{"the paper's left margin", 3, 120}, {"the paper's bottom margin", 100, 191},
                  {"the strip's caption", 20, 12}, {"the strip left of the buttons", 120, 12}};
    const RECT at = WindowRect(window_);

    // The text box keeps the focus, and its caret: what is typed next lands at the start.
    std::string typed;
    for (const auto& l : labels) {
        PressAndRelease(l.x, l.y);
        EXPECT_EQ(OtherWindow(), nullptr) << l.where << ": another window showed";
        EXPECT_EQ(FocusOf(window_), text_) << l.where << ": the focus left the text box";
        TypeAscii("x");
        typed += "x";
        EXPECT_TRUE(WaitUntil([&] { return WindowText(text_) == typed + "WWWW"; }, 2000))
            << l.where << ": the text box reads \"" << WindowText(text_) << "\"";
        ASSERT_TRUE(note_.Running()) << l.where;
    }

    // A strip button keeps it as well.
    PressKey(VK_TAB);
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(window_) == font_; }));
    for (const auto& l : labels) {
        PressAndRelease(l.x, l.y);
        EXPECT_EQ(OtherWindow(), nullptr) << l.where << ": another window showed";
        EXPECT_EQ(FocusOf(window_), font_) << l.where << ": the focus left the 字 button";
        ASSERT_TRUE(note_.Running()) << l.where;
    }

    const RECT now = WindowRect(window_);
    EXPECT_TRUE(EqualRect(&now, &at)) << "the note did not move";
    EXPECT_TRUE(note_.Running());
}

}  // namespace
}  // namespace note::e2e
