#include "controls/notice/NoticePlacement.h"

#include <gtest/gtest.h>

namespace note {
namespace {

// The note as it starts on a 1024 x 768 screen whose work area is the whole screen.
constexpr RECT kNote{403, 288, 620, 480};
constexpr RECT kScreen{0, 0, 1024, 768};

TEST(NoticeOrigin, StandsBelowItsAnchorOrAboveItAndStaysWhole) {
    struct Case {
        const char* why;
        RECT anchor;
        SIZE size;
        POINT origin;
    };
    const Case cases[] = {
        {"below, left edges together, four pixels apart", kNote, {300, 120}, {403, 484}},
        {"no room below: above, four pixels apart", {403, 600, 620, 760}, {300, 120}, {403, 476}},
        {"room neither below nor above: at the bottom of the work area", {100, 50, 400, 720}, {300, 120}, {100, 648}},
        {"past the right edge: moved in", {900, 100, 1017, 200}, {300, 120}, {724, 204}},
        {"past the left edge: moved in", {-50, 100, 167, 200}, {300, 120}, {0, 204}},
    };
    for (const Case& c : cases) {
        const POINT origin = NoticeOrigin(c.anchor, c.size, kScreen);
        EXPECT_EQ(origin.x, c.origin.x) << c.why;
        EXPECT_EQ(origin.y, c.origin.y) << c.why;
    }
}

}  // namespace
}  // namespace note
