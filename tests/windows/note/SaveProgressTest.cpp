#include "windows/note/SaveProgress.h"

#include <gtest/gtest.h>

namespace note {
namespace {

TEST(SaveProgress, ChangesMadeWhileASaveRunsStayUnsavedForTheNextSave) {
    SaveProgress progress;
    ULONGLONG snapshot = 0;
    EXPECT_FALSE(progress.Begin(snapshot)) << "a save started with nothing to save";
    progress.Changed();
    progress.Changed();
    ASSERT_TRUE(progress.Begin(snapshot));
    progress.Changed();  // typed after the snapshot was taken
    EXPECT_FALSE(progress.End(snapshot, true)) << "no save had fallen due meanwhile";
    EXPECT_TRUE(progress.Unsaved()) << "the change after the snapshot was taken for saved";
    ULONGLONG next = 0;
    ASSERT_TRUE(progress.Begin(next));
    EXPECT_FALSE(progress.End(next, true));
    EXPECT_FALSE(progress.Unsaved());
}

TEST(SaveProgress, AFailedSaveLeavesEveryChangeUnsaved) {
    SaveProgress progress;
    ULONGLONG snapshot = 0;
    progress.Changed();
    ASSERT_TRUE(progress.Begin(snapshot));
    progress.End(snapshot, false);
    EXPECT_TRUE(progress.Unsaved());
}

// One save at a time: one that falls due while another runs does not start, and is due again as
// soon as the running one ends, with the newer text.
TEST(SaveProgress, ASaveDueWhileOneRunsStartsWhenItEnds) {
    struct Case {
        const char* why;
        bool changedMeanwhile;
        bool firstSaved;
        bool startsAgain;
    };
    const Case cases[] = {
        {"typed while it ran, and it saved", true, true, true},
        {"typed while it ran, and it failed", true, false, true},
        {"nothing typed while it ran, and it saved: nothing left to save", false, true, false},
        {"nothing typed while it ran, and it failed: the same text is still unsaved", false, false, true},
    };
    for (const Case& c : cases) {
        SaveProgress progress;
        ULONGLONG first = 0, second = 0;
        progress.Changed();
        ASSERT_TRUE(progress.Begin(first)) << c.why;
        if (c.changedMeanwhile) progress.Changed();
        EXPECT_FALSE(progress.Begin(second)) << c.why << ": two saves at once";
        EXPECT_TRUE(progress.Running()) << c.why;
        EXPECT_EQ(progress.End(first, c.firstSaved), c.startsAgain) << c.why;
        EXPECT_FALSE(progress.Running()) << c.why;
    }
}

}  // namespace
}  // namespace note
