#include "controls/notice/NoticePlacement.h"

#include <gtest/gtest.h>

#include <vector>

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

namespace note {
namespace {

// Notices stack below the note while they fit, then above it: none covers the note while the
// screen has room for it.
TEST(NoticeColumn, StacksBelowThenAboveTheWindow) {
    constexpr RECT kNoteAtCentre{403, 288, 620, 480};
    constexpr RECT kWholeScreen{0, 0, 1024, 768};
    struct Case {
        const char* why;
        std::vector<SIZE> sizes;
        std::vector<POINT> origins;
    };
    const Case cases[] = {
        {"two that fit below, one under the other", {{300, 120}, {300, 120}}, {{403, 484}, {403, 608}}},
        {"the second has no room below: above the note", {{300, 200}, {300, 200}}, {{403, 484}, {403, 84}}},
        {"a third with room neither below nor above: beside the last below", {{300, 200}, {300, 200}, {300, 200}},
         {{403, 484}, {403, 84}, {403, 280}}},
    };
    for (const Case& c : cases) {
        const std::vector<POINT> origins = NoticeColumn(kNoteAtCentre, c.sizes, kWholeScreen);
        ASSERT_EQ(origins.size(), c.origins.size()) << c.why;
        for (size_t i = 0; i < origins.size(); ++i) {
            EXPECT_EQ(origins[i].x, c.origins[i].x) << c.why << ", notice " << i;
            EXPECT_EQ(origins[i].y, c.origins[i].y) << c.why << ", notice " << i;
        }
    }
}

}  // namespace
}  // namespace note
