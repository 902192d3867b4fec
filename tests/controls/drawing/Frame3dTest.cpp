/*
 * Draws edges on small memory canvases and checks them pixel by pixel, above all which side owns a
 * shared corner. Draw3dRect is given its two colours, so its result can be compared as a text
 * picture; DrawRaisedEdge uses system colours and is probed at single points.
 */
#include "controls/drawing/Frame3d.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/controls/ScreenGrab.h"

namespace note {
namespace {

constexpr COLORREF kFirst = RGB(255, 255, 255), kSecond = RGB(128, 128, 128), kInside = RGB(0, 0, 255);

// Any colour but the three known ones becomes '?', so a stray colour shows up in the comparison.
std::string Picture(const test::MemoryCanvas& canvas, int width, int height) {
    std::string rows;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            COLORREF c = canvas.At(x, y);
            rows += c == kFirst ? '1' : c == kSecond ? '2' : c == kInside ? '.' : '?';
        }
        rows += '\n';
    }
    return rows;
}

TEST(Draw3dRect, TopAndLeftWithoutTheirLastPixelThenRightAndBottomInFull) {
    test::MemoryCanvas canvas(5, 4, kInside);
    Draw3dRect(canvas.Dc(), RECT{0, 0, 5, 4}, kFirst, kSecond);
    EXPECT_EQ(Picture(canvas, 5, 4),
              "11112\n"
              "1...2\n"
              "1...2\n"
              "22222\n");
}

// The single row is both top and bottom, and the bottom line, which runs in full, wins.
TEST(Draw3dRect, OnePixelHighRectangleIsAllSecondColor) {
    test::MemoryCanvas canvas(3, 1, kInside);
    Draw3dRect(canvas.Dc(), RECT{0, 0, 3, 1}, kFirst, kSecond);
    EXPECT_EQ(Picture(canvas, 3, 1), "222\n");
}

// The outer ring lies at 0 and 5 and the inner one at 1 and 4, so 2,2 is the first pixel inside.
TEST(DrawRaisedEdge, TwoPixelsOfHighlightLightDarkShadowAndShadow) {
    test::MemoryCanvas canvas(6, 6, kInside);
    DrawRaisedEdge(canvas.Dc(), RECT{0, 0, 6, 6});
    EXPECT_EQ(canvas.At(0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.At(1, 1), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(canvas.At(5, 5), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(canvas.At(4, 4), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(5, 0), GetSysColor(COLOR_3DDKSHADOW)) << "the right column runs in full";
    EXPECT_EQ(canvas.At(2, 2), kInside);
}

}  // namespace
}  // namespace note
