/*
 * Checks the geometry of a picker's palette: the size of a colour box, the rectangles of the 32
 * cells and the two optional entries, the entry under a point, and the place of the window on the
 * screen. The expected numbers are written out by hand, mostly for a margin of 2, so a changed
 * spacing shows as a plain difference. The hit tests take finished layouts as input and so rest on
 * what the layout tests establish. No window is created and no state is shared between tests.
 */
#include "controls/palette/PaletteLayout.h"

#include <gtest/gtest.h>

namespace note {
namespace {

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }
::testing::AssertionResult RectIs(const RECT& got, RECT want) {
    // A bare EqualRect would only report false; on a mismatch this prints both rectangles, so the
    // wrong side can be read from the log.
    if (Same(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.left << "," << got.top << ")-(" << got.right << ","
                                         << got.bottom << "), want (" << want.left << "," << want.top << ")-("
                                         << want.right << "," << want.bottom << ")";
}

// The braces fill the transparent flag first, then the custom one.
PaletteEntries CustomOnly() { return {false, true}; }
PaletteEntries Both() { return {true, true}; }

// The box is 18 up to margin 5 and then grows by two per pixel of margin. The two larger cases fit
// 2 * margin + 7, giving 19 and 23, where margin 5 would give 17 and so keeps 18.
TEST(PaletteLayout, BoxShrinksOnlyWhenTheEdgesLeaveTooLittleColor) {
    const struct {
        int margin, box;
    } cases[] = {{1, 18}, {2, 18}, {5, 18}, {6, 19}, {8, 23}};
    for (const auto& c : cases) EXPECT_EQ(PaletteBoxSize(c.margin), c.box) << "margin " << c.margin;
}

// Seven boxes of 18 and a margin on both sides make the width: 7 * 18 + 2 * 2 = 130. Cell 31 is
// row 4, column 3, so it starts at 2 + 3 * 18 = 56 and 2 + 4 * 18 = 74.
TEST(PaletteLayout, TheProgramsPaletteWithMarginTwo) {
    const int textHeight = 12;
    PaletteLayout l = LayOutPalette(2, {60, textHeight}, CustomOnly());
    const int th = textHeight + 4 * 2 + 2;
    EXPECT_EQ(l.Box, 18);
    EXPECT_EQ(l.TextHeight, th);
    EXPECT_EQ(l.Width, 130);
    EXPECT_TRUE(RectIs(l.Cell(0), {2, 2, 20, 20}));
    EXPECT_TRUE(RectIs(l.Cell(6), {110, 2, 128, 20}));
    EXPECT_TRUE(RectIs(l.Cell(31), {56, 74, 74, 92})) << "the grid ends at y = 92";
    EXPECT_TRUE(RectIs(l.Custom, {2, 94, 128, 96 + th}));
    EXPECT_EQ(l.Height, 94 + th + 6);
    EXPECT_TRUE(IsRectEmpty(&l.Transparent));
}

// The text competes with the grid's 130 after a margin is added on each side: 126 + 4 only equals
// it, 127 + 4 = 131 exceeds it.
TEST(PaletteLayout, AWiderTextWidensTheWindow) {
    EXPECT_EQ(LayOutPalette(2, {126, 12}, CustomOnly()).Width, 130) << "tw = 130 is not larger";
    EXPECT_EQ(LayOutPalette(2, {127, 12}, CustomOnly()).Width, 131);
    PaletteLayout wide = LayOutPalette(2, {200, 12}, CustomOnly());
    EXPECT_TRUE(RectIs(wide.Custom, {2, 94, 202, 96 + 22}));
    EXPECT_TRUE(RectIs(wide.Cell(0), {2, 2, 20, 20})) << "cells stay at the left";
}

TEST(PaletteLayout, WithoutEntryTextsThereIsNoTextSize) {
    PaletteLayout l = LayOutPalette(2, {500, 40}, {false, false});
    EXPECT_EQ(l.TextWidth, 0);
    EXPECT_EQ(l.TextHeight, 0);
    EXPECT_EQ(l.Width, 130);
    EXPECT_EQ(l.Height, 94);
}

// The two shifts differ with th = 22: the grid moves down by th + 4 = 26, but the custom entry and
// the window's height by th + 6 = 28.
TEST(PaletteLayout, TheTransparentEntryPushesTheGridDown) {
    PaletteLayout l = LayOutPalette(2, {60, 12}, Both());
    const int th = 22;
    EXPECT_TRUE(RectIs(l.Transparent, {2, 2, 128, th + 4}));
    EXPECT_TRUE(RectIs(l.Cell(0), {2, 2 + th + 4, 20, 20 + th + 4}));
    EXPECT_TRUE(RectIs(l.Custom, {2, 94 + th + 6, 128, 94 + th + 6 + 2 + th}));
    EXPECT_EQ(l.Height, 94 + 2 * (th + 6));
}

// The margin is subtracted from the point before it is compared or divided by 18. So (20,2) gives
// 18 / 18 = column 1, and (0,0) gives -2 / 18, which integer division truncates to 0, while
// (-20,2) gives -1 and no cell. The entry rectangles are not shifted back, hence the custom entry
// with its top at 94 answers from y = 96.
TEST(PaletteLayout, HitTestOffsetsThePointByTheMargin) {
    const PaletteLayout custom = LayOutPalette(2, {60, 12}, CustomOnly());  // custom (2,94)-(128,118)
    const PaletteLayout both = LayOutPalette(2, {60, 12}, Both());          // transparent (2,2)-(128,26)
    const struct {
        const char* why;
        const PaletteLayout& layout;
        POINT p;
        PaletteEntry want;
    } cases[] = {
        {"top-left of the first cell", custom, {2, 2}, 0},
        {"the margin strip truncates into the first cell", custom, {0, 0}, 0},
        {"second column starts at x' = 18", custom, {20, 2}, 1},
        {"just before the second column", custom, {19, 2}, 0},
        {"last column", custom, {127, 2}, 6},
        {"past the last column changes nothing", custom, {129, 2}, kNoEntry},
        {"last cell", custom, {57, 76}, 31},
        {"beside the last cell changes nothing", custom, {76, 76}, kNoEntry},
        {"the custom entry, offset by the margin", custom, {10, 96}, kCustomEntry},
        {"just above the offset custom entry changes nothing", custom, {10, 95}, kNoEntry},
        {"far left changes nothing", custom, {-20, 2}, kNoEntry},
        {"far below changes nothing", custom, {10, 300}, kNoEntry},
        {"the transparent entry", both, {10, 4}, kTransparentEntry},
        {"below the transparent entry, the grid is shifted", both, {2, 28}, 0},
        {"second row with the transparent entry", both, {2, 46}, 7},
        {"the custom entry below a shifted grid", both, {10, 124}, kCustomEntry},
    };
    for (const auto& c : cases) EXPECT_EQ(PaletteHitTest(c.layout, c.p), c.want) << c.why;
}

// The excess over the far edge is taken off the corner: 950 + 130 - 1024 = 56, so left becomes
// 894. The clamp to 0 has to win over that shift, or the 1100 wide case would start at -76.
TEST(PaletteLayout, StaysOnTheScreenWithoutFlipping) {
    const SIZE screen{1024, 768};
    const struct {
        const char* why;
        POINT corner;
        int width, height;
        RECT want;
    } cases[] = {
        {"fits as given", {100, 200}, 130, 122, {100, 200, 230, 322}},
        {"shifted left by the excess", {950, 200}, 130, 122, {894, 200, 1024, 322}},
        {"shifted right to the left edge", {-10, 200}, 130, 122, {0, 200, 130, 322}},
        {"shifted up by the excess, not flipped", {100, 700}, 130, 122, {100, 646, 230, 768}},
        {"too wide: the left edge wins", {0, 0}, 1100, 100, {0, 0, 1100, 100}},
        {"both right and bottom", {1000, 760}, 130, 122, {894, 646, 1024, 768}},
    };
    for (const auto& c : cases) EXPECT_TRUE(RectIs(PlacePaletteOnScreen(c.corner, c.width, c.height, screen), c.want))
                                    << c.why;
}

}  // namespace
}  // namespace note
