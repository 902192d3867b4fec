/*
 * Pins down where an arrow key takes the highlight of a palette, for palettes with the custom
 * entry, the transparent entry, both or neither. A table gives one key press per row, a second
 * test feeds each answer back in as the next starting point, and a third checks the mapping from
 * row and column to cell index. The functions under test get all they need as arguments, so the
 * rows are independent and can be reordered or extended freely.
 */
#include "controls/palette/PaletteNavigation.h"

#include <gtest/gtest.h>

namespace note {
namespace {

// Short names keep each row of the table below on one line.
constexpr PaletteEntry T = kTransparentEntry;
constexpr PaletteEntry C = kCustomEntry;
constexpr PaletteEntry None = kNoEntry;

// One key press: the entries the palette offers, the key, the entry highlighted before it and the
// one expected after it. The why text is printed on failure and is the only thing that tells the
// rows apart there.
struct Move {
    const char* why;
    bool transparent;
    bool custom;
    UINT vk;
    PaletteEntry from;
    PaletteEntry to;
};

// Inside the grid, up and down change the index by 7 and left and right by 1: 24 goes down to 31,
// but 25 + 7 = 32 is past the last cell and leaves the grid. Leaving it downwards or rightwards
// tries the custom entry, then the transparent one, then cell 0; upwards or leftwards it tries
// transparent, then custom, then the last cell. Starting from nothing gives the same results as
// leaving the grid.
TEST(PaletteNavigation, ArrowKeysFollowTheTable) {
    const Move moves[] = {
        // The palettes of the program: custom entry only.
        {"down from nothing goes to the custom entry", false, true, VK_DOWN, None, C},
        {"up from nothing goes to the custom entry", false, true, VK_UP, None, C},
        {"right from nothing goes to the custom entry", false, true, VK_RIGHT, None, C},
        {"left from nothing goes to the custom entry", false, true, VK_LEFT, None, C},
        {"down from the custom entry wraps to the first cell", false, true, VK_DOWN, C, 0},
        {"right from the custom entry wraps to the first cell", false, true, VK_RIGHT, C, 0},
        {"up from the custom entry goes to the last cell", false, true, VK_UP, C, kLastCell},
        {"left from the custom entry goes to the last cell", false, true, VK_LEFT, C, kLastCell},
        {"down one row", false, true, VK_DOWN, 3, 10},
        {"down into the short last row", false, true, VK_DOWN, 24, 31},
        {"down past the short last row", false, true, VK_DOWN, 25, C},
        {"down from cell 28 leaves the grid", false, true, VK_DOWN, 28, C},
        {"up one row", false, true, VK_UP, 9, 2},
        {"up from the last cell", false, true, VK_UP, 31, 24},
        {"up from cell 2 leaves the grid", false, true, VK_UP, 2, C},
        {"right one column", false, true, VK_RIGHT, 0, 1},
        {"right from a row's end goes to the next row", false, true, VK_RIGHT, 6, 7},
        {"right from the end of row 3", false, true, VK_RIGHT, 27, 28},
        {"right from cell 31 leaves the grid", false, true, VK_RIGHT, 31, C},
        {"left one column", false, true, VK_LEFT, 1, 0},
        {"left from cell 7 goes to cell 6", false, true, VK_LEFT, 7, 6},
        {"left from cell 0 leaves the grid", false, true, VK_LEFT, 0, C},
        // With the transparent entry as well.
        {"down from transparent", true, true, VK_DOWN, T, 0},
        {"right from transparent", true, true, VK_RIGHT, T, 0},
        {"up from transparent goes to the custom entry", true, true, VK_UP, T, C},
        {"left from transparent goes to the custom entry", true, true, VK_LEFT, T, C},
        {"down from the custom entry goes to transparent", true, true, VK_DOWN, C, T},
        {"right from the custom entry goes to transparent", true, true, VK_RIGHT, C, T},
        {"up from the custom entry still goes to the last cell", true, true, VK_UP, C, kLastCell},
        {"left from the custom entry still goes to the last cell", true, true, VK_LEFT, C, kLastCell},
        {"down from nothing prefers the custom entry", true, true, VK_DOWN, None, C},
        {"right from nothing prefers the custom entry", true, true, VK_RIGHT, None, C},
        {"up from nothing prefers transparent", true, true, VK_UP, None, T},
        {"left from nothing prefers transparent", true, true, VK_LEFT, None, T},
        {"up from row 0 goes to transparent", true, true, VK_UP, 2, T},
        {"left from cell 0 goes to transparent", true, true, VK_LEFT, 0, T},
        {"down from the last row goes to the custom entry", true, true, VK_DOWN, 28, C},
        {"right from cell 31 goes to the custom entry", true, true, VK_RIGHT, 31, C},
        // Palettes without a custom entry fall back further.
        {"up from transparent without custom", true, false, VK_UP, T, kLastCell},
        {"left from transparent without custom", true, false, VK_LEFT, T, kLastCell},
        {"down from the last row without custom", true, false, VK_DOWN, 28, T},
        {"right from cell 31 without custom", true, false, VK_RIGHT, 31, T},
        {"down from the last row with neither entry", false, false, VK_DOWN, 28, 0},
        {"right from cell 31 with neither entry", false, false, VK_RIGHT, 31, 0},
        {"up from row 0 with neither entry", false, false, VK_UP, 2, kLastCell},
        {"left from cell 0 with neither entry", false, false, VK_LEFT, 0, kLastCell},
        {"up from nothing with neither entry", false, false, VK_UP, None, kLastCell},
        {"down from nothing with neither entry", false, false, VK_DOWN, None, 0},
        // Not an arrow key.
        {"tab moves nothing", false, true, VK_TAB, 5, None},
        {"home moves nothing", true, true, VK_HOME, C, None},
    };
    // For the keys that are no arrows the expected kNoEntry means that there is no move, even
    // though an entry was highlighted before.
    for (const Move& m : moves) {
        PaletteEntries entries;
        entries.Transparent = m.transparent;
        entries.Custom = m.custom;
        EXPECT_EQ(NextEntry(m.vk, m.from, entries), m.to) << m.why;
    }
}

// Default entries stand for a palette with the custom entry alone, which the first step confirms
// by landing on it. From there 32 presses of the right key visit cells 0 to 31, and one more
// returns to the start.
TEST(PaletteNavigation, RightWalksEveryCellInOrderThenLeavesTheGrid) {
    PaletteEntries entries;
    PaletteEntry e = kNoEntry;
    e = NextEntry(VK_DOWN, e, entries);
    ASSERT_EQ(e, C);
    e = NextEntry(VK_RIGHT, e, entries);
    // Each answer is the next input, so the loop stops at the first wrong step instead of
    // reporting every later cell as well.
    for (int i = 0; i <= kLastCell; ++i) {
        ASSERT_EQ(e, i);
        e = NextEntry(VK_RIGHT, e, entries);
    }
    EXPECT_EQ(e, C);
}

// The index is row * 7 + column, so (4,3) is 31, the last cell, and (4,4) would be 32. The column
// needs its own range check: (0,7) works out as 7, which is a real cell, but of the next row.
TEST(PaletteNavigation, CellAtKnowsTheShortLastRow) {
    EXPECT_EQ(CellAt(0, 0), 0);
    EXPECT_EQ(CellAt(4, 3), 31);
    EXPECT_EQ(CellAt(4, 4), kNoEntry);
    EXPECT_EQ(CellAt(5, 0), kNoEntry);
    EXPECT_EQ(CellAt(0, 7), kNoEntry);
    EXPECT_EQ(CellAt(-1, 0), kNoEntry);
    EXPECT_EQ(CellAt(0, -1), kNoEntry);
}

}  // namespace
}  // namespace note
