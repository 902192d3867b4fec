#include "app/BringForward.h"

#include <gtest/gtest.h>

#include "tests/support/HostWindow.h"

namespace note {
namespace {

TEST(BringForward, RestoresAShownNoteAndRefusesOneThatIsGoing) {
    test::HostWindow note(100, 100, 217, 192);
    ShowWindow(note.Handle(), SW_MINIMIZE);
    EXPECT_TRUE(BringForward(note.Handle()));
    EXPECT_FALSE(IsIconic(note.Handle())) << "a minimised note was not restored";
    // DestroyWindow hides a window before it goes: a note in that state belongs to a copy that is ending.
    ShowWindow(note.Handle(), SW_HIDE);
    EXPECT_FALSE(BringForward(note.Handle())) << "a note that is going answered that it came forward";
    EXPECT_FALSE(IsWindowVisible(note.Handle()));
    EXPECT_FALSE(BringForward(nullptr));
}

}  // namespace
}  // namespace note
