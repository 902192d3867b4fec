#include "controls/Label.h"

#include <gtest/gtest.h>

#include "tests/controls/ScreenGrab.h"
#include "tests/controls/drawing/BmpFixture.h"
#include "tests/support/HostWindow.h"

namespace note {
namespace {

using test::HostWindow;
using test::ScreenGrab;

constexpr COLORREF kOlive = RGB(121, 121, 0), kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);
constexpr int kW = 100, kH = 30;

// The tolerance holds for each channel by itself. With 40, (230, 0, 20) is near red, but (200, 0,
// 20) is not, because its red is off by 55.
bool Near(COLORREF a, COLORREF b, int tolerance = 40) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

class LabelTest : public testing::Test {
protected:
    // Width and height are added to the corner at (10, 10), as the place wants edges. A test that
    // changes the size must hand the same size to Grab.
    std::unique_ptr<Label> Make(const LabelSettings& s, int width = kW, int height = kH) {
        ControlPlace place{host_.Handle(), {10, 10, 10 + width, 10 + height}, 1, WS_VISIBLE};
        auto label = Label::Create(place, s);
        HostWindow::Pump();
        return label;
    }
    ScreenGrab Grab(const Label& label, int width = kW, int height = kH) {
        return ScreenGrab(label.Handle(), width, height);
    }
    // The host is a green that no label here uses as its background, so a part left unpainted does
    // not pass for a painted one.
    HostWindow host_{100, 100, 240, 120, RGB(0, 128, 0)};
};

LabelSettings Strip(const std::string& caption) {
    LabelSettings s;
    s.Caption = caption;
    s.BackColor = kOlive;
    s.TextColor = kBlack;
    s.VAlign = VAlign::Centre;
    return s;
}

TEST(LabelTextFormat, NeverAPrefixAlignedOneLineUnlessWrapping) {
    struct Case {
        int h, v;  // the settings' numbers
        bool wrap;
        UINT expected;
    };
    const Case cases[] = {
        {0, 0, false, DT_NOPREFIX | DT_LEFT | DT_SINGLELINE},
        {1, 1, false, DT_NOPREFIX | DT_CENTER | DT_SINGLELINE | DT_VCENTER},
        {2, 2, false, DT_NOPREFIX | DT_RIGHT | DT_SINGLELINE | DT_BOTTOM},
        {7, -1, false, DT_NOPREFIX | DT_LEFT | DT_SINGLELINE},  // out of range: left and top
        {1, 2, true, DT_NOPREFIX | DT_CENTER | DT_WORDBREAK | DT_VCENTER},  // VAlign ignored
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LabelTextFormat(static_cast<HAlign>(c.h), static_cast<VAlign>(c.v), c.wrap), c.expected)
            << c.h << c.v << c.wrap;
    }
}

TEST(PassesFor, TextEffectTable) {
    struct Case {
        int effect;  // the setting's number
        bool extra;
        COLORREF color;
        POINT extraShift, captionShift;
    };
    const Case cases[] = {
        {0, false, 0, {0, 0}, {0, 0}},
        {1, true, kWhite, {1, 1}, {0, 0}},
        {2, true, kWhite, {0, 0}, {1, 1}},
        {3, true, kBlack, {2, 2}, {0, 0}},
        {4, false, 0, {0, 0}, {0, 0}},  // out of range: none
    };
    for (const Case& c : cases) {
        const TextEffectPasses p = PassesFor(static_cast<TextEffect>(c.effect));
        EXPECT_EQ(p.Extra, c.extra) << c.effect;
        if (c.extra) {
            EXPECT_EQ(p.ExtraColor, c.color) << c.effect;
        }
        EXPECT_EQ(p.ExtraShift.x, c.extraShift.x) << c.effect;
        EXPECT_EQ(p.ExtraShift.y, c.extraShift.y) << c.effect;
        EXPECT_EQ(p.CaptionShift.x, c.captionShift.x) << c.effect;
        EXPECT_EQ(p.CaptionShift.y, c.captionShift.y) << c.effect;
    }
}

TEST(PictureRect, TopLeftOrCentredWithTruncation) {
    // The rectangle starts at 5 rather than 0, so a result that forgets to add the corner fails.
    const RECT r{5, 5, 105, 35};
    const RECT topLeft = PictureRect(r, SIZE{7, 4}, PicturePlacement::TopLeft);
    EXPECT_EQ(topLeft.left, 5);
    EXPECT_EQ(topLeft.top, 5);
    const RECT centred = PictureRect(r, SIZE{7, 4}, PicturePlacement::Centred);
    EXPECT_EQ(centred.left, 5 + 46);  // (100 - 7) / 2
    EXPECT_EQ(centred.top, 5 + 13);   // (30 - 4) / 2
    // The picture is larger than the rectangle by 3 each way. Division rounds towards zero and
    // gives -1, where a right shift would give -2 and move the picture by a pixel.
    const RECT bigger = PictureRect(r, SIZE{103, 33}, PicturePlacement::Centred);
    EXPECT_EQ(bigger.left, 5 - 1);  // -3 / 2 truncates to -1
    EXPECT_EQ(bigger.top, 5 - 1);
}

TEST_F(LabelTest, IsADragHandleThatRaisesNothing) {
    auto label = Make(LabelSettings{});
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->IsDragHandle());
    EXPECT_FALSE(label->RaisesEvents());
    EXPECT_EQ(Control::FromHandle(label->Handle()), label.get());
}

TEST_F(LabelTest, BorderSetsTheFrameStyles) {
    const struct {
        ControlBorder border;
        LONG style, exStyle;
    } cases[] = {
        {ControlBorder::None, 0, 0},
        {ControlBorder::Sunken, 0, WS_EX_CLIENTEDGE},
        {ControlBorder::Raised, 0, WS_EX_DLGMODALFRAME},
        {ControlBorder::ShallowSunken, 0, WS_EX_STATICEDGE},
        {ControlBorder::Framed, 0, WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME},
        {ControlBorder::SingleLine, WS_BORDER, 0},
        {ControlBorder::GradientFrame, 0, 0},  // painted, not a frame of the system's
    };
    for (const auto& c : cases) {
        LabelSettings s;
        s.Border = c.border;
        auto label = Make(s);
        const int n = static_cast<int>(c.border);
        EXPECT_EQ(GetWindowLongA(label->Handle(), GWL_STYLE) & WS_BORDER, c.style) << n;
        EXPECT_EQ(GetWindowLongA(label->Handle(), GWL_EXSTYLE) & (WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME | WS_EX_STATICEDGE),
                  c.exStyle)
            << n;
    }
}

TEST_F(LabelTest, TheStripPaintsItsColorAndABlackLeftAlignedCentredCaption) {
    auto label = Make(Strip(" Vantrel 的便签"));
    ScreenGrab g = Grab(*label);
    const RECT text = g.InkBounds(kOlive);
    ASSERT_LT(text.left, text.right);
    EXPECT_GT(g.Count(kBlack), 0) << "the caption is black";
    EXPECT_LE(text.left, 8) << "left-aligned after the leading blank";
    EXPECT_GE(text.left, 1) << "the leading blank keeps it off the edge";
    EXPECT_LE(std::abs((text.top + text.bottom) - kH), 3) << "centred vertically";
    // Smoothed black on olive: every pixel is a blend of the two, so no text background was filled.
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const COLORREF c = g.At(x, y);
            ASSERT_TRUE(GetRValue(c) == GetGValue(c) && GetBValue(c) == 0 && GetRValue(c) <= 121) << x << "," << y;
        }
    }
    char text2[64];
    GetWindowTextA(label->Handle(), text2, sizeof text2);
    EXPECT_STREQ(text2, " Vantrel 的便签");
}

TEST_F(LabelTest, AlignmentAndWrappingPlaceTheCaption) {
    const std::string words = "word word word word word word";
    struct Case {
        const char* why;
        int h, v;
        bool wrap;
        std::string caption;
    };
    auto boundsFor = [&](const Case& c) {
        LabelSettings s = Strip(c.caption);
        s.HAlign = static_cast<HAlign>(c.h);
        s.VAlign = static_cast<VAlign>(c.v);
        s.WordWrap = c.wrap;
        auto label = Make(s, kW, 60);
        return Grab(*label, kW, 60).InkBounds(kOlive);
    };
    const RECT topLeft = boundsFor({"top-left", 0, 0, false, "Ab"});
    const RECT bottomRight = boundsFor({"bottom-right", 2, 2, false, "Ab"});
    const RECT centre = boundsFor({"centre", 1, 1, false, "Ab"});
    EXPECT_LE(topLeft.left, 3);
    EXPECT_LE(topLeft.top, 4);
    EXPECT_GE(bottomRight.right, kW - 2);
    EXPECT_GE(bottomRight.bottom, 60 - 5);
    EXPECT_LE(std::abs((centre.left + centre.right) - kW), 3);
    EXPECT_LE(std::abs((centre.top + centre.bottom) - 60), 3);

    const RECT oneLine = boundsFor({"cut at the edge", 0, 0, false, words});
    const RECT wrapped = boundsFor({"wrapped, from the top", 0, 2, true, words});
    EXPECT_GE(oneLine.right, kW - 1) << "a long single line runs to the edge";
    EXPECT_GT(wrapped.bottom - wrapped.top, 2 * (oneLine.bottom - oneLine.top)) << "several lines";
    EXPECT_LE(wrapped.top, 4) << "VAlign bottom is ignored while wrapping";
}

TEST_F(LabelTest, AnAmpersandIsDrawnLiterally) {
    auto plain = Make(Strip("ab"));
    const RECT ab = Grab(*plain).InkBounds(kOlive);
    // Both labels take the same place in the host, so the first must go before the second is
    // grabbed.
    plain.reset();
    auto amp = Make(Strip("a&b"));
    const RECT withAmp = Grab(*amp).InkBounds(kOlive);
    // Read as a prefix, the ampersand would vanish and underline the b, leaving the width as it
    // was for "ab".
    EXPECT_GT(withAmp.right - withAmp.left, ab.right - ab.left + 3) << "the & takes room of its own";
}

TEST_F(LabelTest, SystemFaceMarkerAndEmptyCaptionPaintOnlyTheBackground) {
    LabelSettings s;
    s.BackColor = kSystemButtonFace;
    auto label = Make(s);
    ScreenGrab g = Grab(*label);
    // All 3000 pixels must be the button face colour, so a stray frame or text pixel would fail
    // the test.
    EXPECT_EQ(g.Count(GetSysColor(COLOR_BTNFACE)), kW * kH);
}

TEST_F(LabelTest, BackColorWriteRepaintsOnlyWhatIsInvalid) {
    LabelSettings s;
    s.BackColor = kRed;
    auto label = Make(s);
    ASSERT_EQ(Grab(*label).Count(kRed), kW * kH);
    label->SetBackColor(kRed);
    RECT pending;
    EXPECT_TRUE(GetUpdateRect(label->Handle(), &pending, FALSE)) << "the same colour again still repaints";
    HostWindow::Pump();
    label->SetBackColor(kBlue);
    const RECT leftHalf{0, 0, kW / 2, kH};
    ValidateRect(label->Handle(), &leftHalf);
    ScreenGrab g = Grab(*label);
    EXPECT_EQ(g.At(0, 0), kRed) << "outside the area to be painted nothing changes";
    EXPECT_EQ(g.At(kW / 2 - 1, kH - 1), kRed);
    EXPECT_EQ(g.At(kW / 2, 0), kBlue);
    EXPECT_EQ(g.At(kW - 1, kH - 1), kBlue);
}

TEST_F(LabelTest, TextEffectsDrawTheirCopyAtTheirOffset) {
    // Red on blue, copies in white or black. Smoothed text blends with what is below it, so
    // green shows only where the white copy is, and red only where the caption is.
    auto render = [&](int effect) {
        LabelSettings s = Strip("HHH");
        s.BackColor = kBlue;
        s.TextColor = kRed;
        s.TextEffect = static_cast<TextEffect>(effect);
        auto label = Make(s);
        return Grab(*label);
    };
    const ScreenGrab plain = render(0);
    const RECT caption = plain.InkBounds(kBlue);
    const int y = (caption.top + caption.bottom) / 2;
    ASSERT_GT(GetRValue(plain.At(caption.left, y)), 0) << "the left stem of the first H";
    struct Case {
        int effect;
        int grow;         // how far the copy reaches right and down beyond the caption
        bool whiteFirst;  // the leftmost column is the white copy's rather than the caption's
        COLORREF copy;
    };
    const Case cases[] = {{1, 1, false, kWhite}, {2, 1, true, kWhite}, {3, 2, false, kBlack}};
    for (const Case& c : cases) {
        const ScreenGrab g = render(c.effect);
        const RECT ink = g.InkBounds(kBlue);
        const RECT expected{caption.left, caption.top, caption.right + c.grow, caption.bottom + c.grow};
        EXPECT_TRUE(EqualRect(&ink, &expected)) << c.effect;
        const COLORREF left = g.At(caption.left, y);
        EXPECT_EQ(GetGValue(left) > 0, c.whiteFirst) << c.effect;
        EXPECT_EQ(GetRValue(left) > GetGValue(left), !c.whiteFirst) << c.effect;
        // White is the only source of green; black alone darkens the blue without adding red.
        auto showsCopy = [&c](COLORREF p) {
            return c.copy == kWhite ? GetGValue(p) > 0 : GetRValue(p) == 0 && GetGValue(p) == 0 && GetBValue(p) < 250;
        };
        EXPECT_GT(g.BoundsWhere(showsCopy).right, 0) << c.effect << ": the copy shows somewhere";
    }
}

TEST_F(LabelTest, FontIsMadeForEachPaintAndDeletedAfterIt) {
    LabelSettings s = Strip("Ab");
    s.Font = MakeStoredFont(-24, FW_BOLD, DEFAULT_CHARSET, "");
    auto label = Make(s);
    const long before = HandleCount::Live();
    const RECT big = Grab(*label).InkBounds(kOlive);
    EXPECT_EQ(HandleCount::Live(), before) << "nothing of the font outlives the paint";
    label.reset();
    s.Font = Bytes(59, 0);  // not a 60-byte record: the default GUI font
    label = Make(s);
    const RECT normal = Grab(*label).InkBounds(kOlive);
    EXPECT_GT(big.bottom - big.top, normal.bottom - normal.top + 4);
}

TEST_F(LabelTest, GradientBackgroundNeedsTwoColors) {
    LabelSettings s;
    s.BackColor = kOlive;
    s.GradientMode = GradientMode::LeftToRight;
    s.GradientColors = {kRed, kSystemButtonFace, kBlue};
    auto label = Make(s);
    ScreenGrab g = Grab(*label);
    EXPECT_TRUE(Near(g.At(0, 10), kRed));
    EXPECT_TRUE(Near(g.At(kW - 1, 10), kBlue));
    EXPECT_EQ(g.Count(kOlive), 0) << "nothing is left for the background colour";
    label.reset();
    s.GradientColors = {kRed, kSystemButtonFace, kSystemButtonFace};
    label = Make(s);
    EXPECT_EQ(Grab(*label).Count(kOlive), kW * kH) << "one colour: the plain background";
}

TEST_F(LabelTest, GradientFrameIsPaintedAndShrinksTheRest) {
    LabelSettings s = Strip("");
    s.Border = ControlBorder::GradientFrame;
    s.FrameWidth = 5;
    s.FrameColors = {kRed, kBlue, kSystemButtonFace};
    auto label = Make(s);
    ScreenGrab g = Grab(*label);
    EXPECT_TRUE(Near(g.At(0, 15), kRed, 60));
    EXPECT_TRUE(Near(g.At(50, 0), kRed, 60));
    EXPECT_EQ(g.At(5, 15), kOlive);
    EXPECT_EQ(g.At(94, 24), kOlive);
    EXPECT_NE(g.At(95, 15), kOlive) << "the frame's right side";
    label.reset();
    s.FrameColors = {kRed, kSystemButtonFace, kSystemButtonFace};
    label = Make(s);
    EXPECT_EQ(Grab(*label).Count(kOlive), kW * kH) << "one colour: no frame";
}

TEST_F(LabelTest, PictureIsDrawnByModeAndAnUndecodableOneIsDropped) {
    // A 2 x 2 checker of red and blue.
    const Bytes checker = test::MakeBmp(2, 2, 24, {kRed, kBlue, kBlue, kRed});
    // A label of its own for each: nothing changes a label's picture once it is made.
    auto paint = [&](const Bytes& picture, PicturePlacement mode) {
        LabelSettings s;
        s.BackColor = kOlive;
        s.Picture = picture;
        s.PictureMode = mode;
        auto label = Make(s);
        return Grab(*label);
    };
    const ScreenGrab topLeft = paint(checker, PicturePlacement::TopLeft);
    EXPECT_EQ(topLeft.At(0, 0), kRed);
    EXPECT_EQ(topLeft.At(1, 0), kBlue);
    EXPECT_EQ(topLeft.At(1, 1), kRed);
    EXPECT_EQ(topLeft.At(2, 0), kOlive);
    EXPECT_EQ(topLeft.Count(kOlive), kW * kH - 4);

    const ScreenGrab tiled = paint(checker, PicturePlacement::Tiled);
    EXPECT_EQ(tiled.At(98, 28), kRed);
    EXPECT_EQ(tiled.At(99, 28), kBlue);
    EXPECT_EQ(tiled.Count(kOlive), 0);

    const ScreenGrab centred = paint(checker, PicturePlacement::Centred);
    EXPECT_EQ(centred.At(49, 14), kRed);
    EXPECT_EQ(centred.At(50, 14), kBlue);
    EXPECT_EQ(centred.At(0, 0), kOlive);

    EXPECT_EQ(paint(Bytes{'B', 'M', 1, 2, 3}, PicturePlacement::TopLeft).Count(kOlive), kW * kH)
        << "a picture that cannot be decoded is dropped";
}

}  // namespace
}  // namespace note
