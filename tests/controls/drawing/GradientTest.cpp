#include "controls/drawing/Gradient.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/controls/ScreenGrab.h"

namespace note {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 255, 0);
constexpr COLORREF kUntouched = RGB(1, 2, 3);
constexpr COLORREF kRedBlueMid = RGB(128, 0, 128);

testing::AssertionResult Near(COLORREF actual, COLORREF expected, int tolerance = 12) {
    const int dr = std::abs(GetRValue(actual) - GetRValue(expected));
    const int dg = std::abs(GetGValue(actual) - GetGValue(expected));
    const int db = std::abs(GetBValue(actual) - GetBValue(expected));
    if (dr <= tolerance && dg <= tolerance && db <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
}

TEST(FilledSlots, SkipsEmptySlotsAndKeepsTheOrder) {
    EXPECT_EQ(FilledSlots({0xFF000000, kRed, kBlue}), (std::vector<COLORREF>{kRed, kBlue}));
    EXPECT_EQ(FilledSlots({kBlue, 0xFF000000, 0}), (std::vector<COLORREF>{kBlue, 0}));
    EXPECT_TRUE(FilledSlots({0xFF000000, 0xFF000000, 0xFF000000}).empty());
}

TEST(BackgroundGradient, EachModeRunsItsWay) {
    struct Probe {
        int x, y;
        COLORREF expected;
    };
    struct Case {
        int mode;  // the setting's number
        const char* why;
        std::vector<Probe> probes;
    };
    // A 101 x 51 canvas: the centre column is x 50, the centre row y 25.
    const Case cases[] = {
        {1, "left to right", {{0, 25, kRed}, {50, 25, kRedBlueMid}, {100, 25, kBlue}}},
        {2, "top to bottom", {{50, 0, kRed}, {50, 25, kRedBlueMid}, {50, 50, kBlue}}},
        {3, "right to left", {{0, 25, kBlue}, {100, 25, kRed}}},
        {4, "bottom to top", {{50, 0, kBlue}, {50, 50, kRed}}},
        {5, "side edges to the centre line", {{0, 25, kRed}, {50, 25, kBlue}, {100, 25, kRed}}},
        {6, "top and bottom edges to the centre line", {{50, 0, kRed}, {50, 25, kBlue}, {50, 50, kRed}}},
        {7, "top-left to bottom-right", {{0, 0, kRed}, {100, 50, kBlue}, {100, 0, kRedBlueMid}, {0, 50, kRedBlueMid}}},
        {8, "top-right to bottom-left", {{100, 0, kRed}, {0, 50, kBlue}, {0, 0, kRedBlueMid}, {100, 50, kRedBlueMid}}},
    };
    for (const Case& c : cases) {
        test::MemoryCanvas canvas(101, 51, kUntouched);
        ASSERT_TRUE(PaintMesh(canvas.Dc(), BackgroundGradient(RECT{0, 0, 101, 51}, static_cast<GradientMode>(c.mode), {kRed, kBlue})))
            << c.why;
        for (const Probe& p : c.probes) {
            EXPECT_TRUE(Near(canvas.At(p.x, p.y), p.expected)) << c.why << " at " << p.x << "," << p.y;
        }
    }
}

TEST(BackgroundGradient, ThreeColorsPassThroughTheMiddleOne) {
    for (GradientMode mode : {GradientMode::LeftToRight, GradientMode::TopLeftToBottomRight}) {
        const int n = static_cast<int>(mode);
        test::MemoryCanvas canvas(101, 51, kUntouched);
        ASSERT_TRUE(PaintMesh(canvas.Dc(), BackgroundGradient(RECT{0, 0, 101, 51}, mode, {kRed, kGreen, kBlue})));
        EXPECT_TRUE(Near(canvas.At(0, 0), kRed)) << n;
        EXPECT_TRUE(Near(canvas.At(100, 50), kBlue)) << n;
        EXPECT_TRUE(Near(canvas.At(50, 25), kGreen, 24)) << n;
    }
}

TEST(BackgroundGradient, NothingToPaintIsAFailure) {
    test::MemoryCanvas canvas(10, 10, kUntouched);
    const RECT r{0, 0, 10, 10};
    const GradientMode across = GradientMode::LeftToRight;
    EXPECT_FALSE(PaintMesh(canvas.Dc(), BackgroundGradient(r, across, {kRed}))) << "one colour";
    EXPECT_FALSE(PaintMesh(canvas.Dc(), BackgroundGradient(r, GradientMode::None, {kRed, kBlue}))) << "mode none";
    EXPECT_FALSE(PaintMesh(canvas.Dc(), BackgroundGradient(r, static_cast<GradientMode>(9), {kRed, kBlue})))
        << "unknown mode";
    EXPECT_FALSE(PaintMesh(canvas.Dc(), BackgroundGradient(RECT{5, 5, 5, 9}, across, {kRed, kBlue}))) << "empty";
    EXPECT_EQ(canvas.At(5, 5), kUntouched);
}

TEST(FrameGradient, RunsFromTheOuterToTheInnerEdgeAndLeavesTheInside) {
    test::MemoryCanvas canvas(40, 30, kUntouched);
    ASSERT_TRUE(PaintMesh(canvas.Dc(), FrameGradient(RECT{0, 0, 40, 30}, 6, {kRed, kBlue})));
    EXPECT_TRUE(Near(canvas.At(0, 15), kRed, 48)) << "outer edge, left";
    EXPECT_TRUE(Near(canvas.At(20, 0), kRed, 48)) << "outer edge, top";
    EXPECT_TRUE(Near(canvas.At(39, 15), kRed, 48)) << "outer edge, right";
    EXPECT_TRUE(Near(canvas.At(20, 29), kRed, 48)) << "outer edge, bottom";
    EXPECT_TRUE(Near(canvas.At(5, 15), kBlue, 48)) << "inner edge, left";
    EXPECT_EQ(canvas.At(6, 15), kUntouched) << "inside the frame";
    EXPECT_EQ(canvas.At(20, 15), kUntouched);
    EXPECT_EQ(canvas.At(33, 15), kUntouched);
}

TEST(FrameGradient, RefusesAFrameThatDoesNotFitOrHasOneColor) {
    EXPECT_TRUE(FrameGradient(RECT{0, 0, 40, 30}, 16, {kRed, kBlue}).Vertices.empty());
    EXPECT_TRUE(FrameGradient(RECT{0, 0, 40, 30}, 5, {kRed}).Vertices.empty());
    EXPECT_FALSE(FrameGradient(RECT{0, 0, 40, 30}, 15, {kRed, kBlue}).Vertices.empty()) << "exactly fills it";
}

}  // namespace
}  // namespace note
