#include "controls/SuperBtnLook.h"

#include <gtest/gtest.h>

namespace note {
namespace {

constexpr COLORREF kOlive = RGB(121, 121, 0), kLight = RGB(216, 216, 0);

ButtonColors NoteColors() {
    ButtonColors c;
    c.NormalBack = c.FocusBack = kOlive;
    c.HotBack = kLight;
    c.NormalText = RGB(1, 0, 0);
    c.HotText = RGB(2, 0, 0);
    c.FocusText = RGB(3, 0, 0);
    return c;
}

TEST(LightenForHot, RaisesAllThreeByTheSameAmountUpTo255) {
    struct Case {
        COLORREF face, expected;
    };
    const Case cases[] = {
        {RGB(192, 192, 192), RGB(224, 224, 224)},  // room for the whole 32
        {RGB(240, 100, 0), RGB(255, 115, 15)},     // red has only 15 to go: all rise by 15
        {RGB(255, 0, 0), RGB(255, 0, 0)},          // one channel full: nothing rises
        {RGB(0, 0, 0), RGB(32, 32, 32)},
    };
    for (const Case& c : cases) EXPECT_EQ(LightenForHot(c.face), c.expected) << std::hex << c.face;
}

TEST(SystemButtonColors, FaceForRestAndFocusLightenedFaceForHotTextForAll) {
    const ButtonColors c = SystemButtonColors(RGB(200, 200, 200), RGB(5, 6, 7));
    EXPECT_EQ(c.NormalBack, RGB(200, 200, 200));
    EXPECT_EQ(c.FocusBack, RGB(200, 200, 200));
    EXPECT_EQ(c.HotBack, RGB(232, 232, 232));
    EXPECT_EQ(c.NormalText, RGB(5, 6, 7));
    EXPECT_EQ(c.HotText, RGB(5, 6, 7));
    EXPECT_EQ(c.FocusText, RGB(5, 6, 7));
}

TEST(LookFor, FlatButtonWithBorderInEachState) {
    const SuperBtnLookSettings flat{ButtonStyle::Flat, true, false, PressShift::RightAndDown, false};
    struct Case {
        const char* state;
        ButtonState s;
        COLORREF plate;
        ButtonFrame frame;
        COLORREF text;
        POINT shift;
    };
    const Case cases[] = {
        {"at rest", {}, kOlive, ButtonFrame::None, RGB(1, 0, 0), {0, 0}},
        {"focused", {false, false, true, false, false}, kOlive, ButtonFrame::None, RGB(3, 0, 0), {0, 0}},
        {"hot", {true, false, false, false, false}, kLight, ButtonFrame::Raised3d, RGB(2, 0, 0), {0, 0}},
        {"hot and focused", {true, false, true, false, false}, kLight, ButtonFrame::Raised3d, RGB(2, 0, 0), {0, 0}},
        {"pressed", {true, true, true, false, false}, kLight, ButtonFrame::Sunken3d, RGB(2, 0, 0), {1, 1}},
        {"pressed, mouse gone", {false, true, false, false, false}, kLight, ButtonFrame::Sunken3d, RGB(2, 0, 0), {1, 1}},
    };
    for (const Case& c : cases) {
        const SuperBtnLook look = LookFor(flat, NoteColors(), c.s);
        EXPECT_EQ(look.Plate, c.plate) << c.state;
        EXPECT_EQ(look.Frame, c.frame) << c.state;
        EXPECT_EQ(look.Text, c.text) << c.state;
        EXPECT_EQ(look.Shift.x, c.shift.x) << c.state;
        EXPECT_EQ(look.Shift.y, c.shift.y) << c.state;
        EXPECT_FALSE(look.FocusRect) << c.state << ": FlatFocus is off";
        EXPECT_FALSE(look.BlackFrame) << c.state;
        EXPECT_FALSE(look.Embossed) << c.state;
    }
}

TEST(LookFor, StylesBorderFocusShiftAndCheckBox) {
    const ButtonState pressed{false, true, false, false, false};
    const ButtonState focusedDefault{false, false, true, false, true};
    const ButtonState defaultOnly{false, false, false, false, true};

    const SuperBtnLook noBorder = LookFor({ButtonStyle::Flat, false, false, PressShift::RightAndDown, false}, NoteColors(),
                                          {true, false, false, false, false});
    EXPECT_EQ(noBorder.Frame, ButtonFrame::None) << "flat without DrawBorder never gets a frame";

    const SuperBtnLook standardRest = LookFor({ButtonStyle::Standard3d, true, false, PressShift::RightAndDown, false}, NoteColors(),
                                              defaultOnly);
    EXPECT_EQ(standardRest.Frame, ButtonFrame::RaisedEdge);
    EXPECT_TRUE(standardRest.BlackFrame) << "a default standard button is framed in black";
    EXPECT_FALSE(standardRest.FocusRect);

    const SuperBtnLook standardFocus = LookFor({ButtonStyle::Standard3d, true, false, PressShift::RightAndDown, false}, NoteColors(),
                                               focusedDefault);
    EXPECT_TRUE(standardFocus.FocusRect) << "the standard style always shows the focus";

    const SuperBtnLook standardPressed = LookFor({ButtonStyle::Standard3d, true, false, PressShift::RightAndDown, false}, NoteColors(),
                                                 pressed);
    EXPECT_EQ(standardPressed.Frame, ButtonFrame::Shadow1px);

    const SuperBtnLook rounded = LookFor({ButtonStyle::RoundedPlate, true, true, PressShift::RightAndDown, false}, NoteColors(),
                                         {true, false, true, false, false});
    EXPECT_TRUE(rounded.RoundedPlate);
    EXPECT_EQ(rounded.Frame, ButtonFrame::None) << "the rounded style draws no frame";
    EXPECT_TRUE(rounded.FocusRect) << "FlatFocus on";

    const SuperBtnLook twoDown = LookFor({ButtonStyle::Flat, true, false, PressShift::TwoDown, false}, NoteColors(), pressed);
    EXPECT_EQ(twoDown.Shift.x, 0);
    EXPECT_EQ(twoDown.Shift.y, 2);

    const SuperBtnLook checked = LookFor({ButtonStyle::Flat, true, false, PressShift::RightAndDown, true}, NoteColors(), pressed);
    EXPECT_EQ(checked.Shift.x, 0) << "a check box does not shift its caption";
    EXPECT_EQ(checked.Shift.y, 0);
    EXPECT_EQ(checked.Frame, ButtonFrame::Sunken3d);

    const SuperBtnLook disabled = LookFor({ButtonStyle::Flat, true, false, PressShift::RightAndDown, false}, NoteColors(),
                                          {false, false, false, true, false});
    EXPECT_TRUE(disabled.Embossed);
    EXPECT_EQ(disabled.Plate, kOlive);
}

TEST(CentredIn, MovesByHalfTheDifferenceTruncatedTowardZero) {
    struct Case {
        RECT c, m, expected;
    };
    const Case cases[] = {
        {{0, 0, 24, 24}, {0, 0, 7, 12}, {8, 6, 15, 18}},      // (24-7)/2 = 8
        {{1, 1, 25, 25}, {1, 1, 8, 13}, {9, 7, 16, 19}},      // same inside a shifted rectangle
        {{0, 0, 10, 10}, {0, 0, 13, 15}, {-1, -2, 12, 13}},   // wider than C: -3/2 = -1, -5/2 = -2
    };
    for (const Case& c : cases) {
        const RECT r = CentredIn(c.c, c.m);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

TEST(PickImage, FollowsTheStateAndFallsBackToTheOtherImage) {
    const ButtonState rest{}, hot{true, false, false, false, false}, pressed{false, true, false, false, false};
    const ButtonState disabled{false, false, false, true, false};
    struct Case {
        const char* why;
        bool normal, hotImage, disabledImage, checkBox;
        ButtonState state;
        ImagePick expected;
    };
    const Case cases[] = {
        {"no normal and no hot image: none", false, false, true, false, disabled, ImagePick::None},
        {"at rest", true, true, true, false, rest, ImagePick::Normal},
        {"hot", true, true, false, false, hot, ImagePick::Hot},
        {"hot in check-box mode stays normal", true, true, false, true, hot, ImagePick::Normal},
        {"pressed", true, true, false, false, pressed, ImagePick::Hot},
        {"disabled with its image", true, true, true, false, disabled, ImagePick::Disabled},
        {"disabled without its image", true, true, false, false, disabled, ImagePick::Hot},
        {"hot missing: normal", true, false, false, false, hot, ImagePick::Normal},
        {"normal missing: hot", false, true, false, false, rest, ImagePick::Hot},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PickImage(c.normal, c.hotImage, c.disabledImage, c.checkBox, c.state), c.expected) << c.why;
    }
}

TEST(PlaceImage, PutsTheImageBesideTheCaption) {
    const RECT c{0, 0, 60, 40};
    const SIZE image{16, 10};
    struct Case {
        ImageAlign align;
        POINT at;
        RECT caption;
    };
    const Case cases[] = {
        {ImageAlign::Left, {2, 15}, {18, 0, 60, 40}},
        {ImageAlign::Right, {42, 15}, {0, 0, 42, 40}},
        {ImageAlign::Above, {22, 2}, {0, 12, 60, 40}},
        {ImageAlign::Below, {22, 28}, {0, 0, 60, 28}},
        {static_cast<ImageAlign>(7), {2, 15}, {18, 0, 60, 40}},  // out of range: left of the caption
    };
    for (const Case& k : cases) {
        const int n = static_cast<int>(k.align);
        const ImagePlacement p = PlaceImage(c, image, k.align);
        EXPECT_EQ(p.At.x, k.at.x) << n;
        EXPECT_EQ(p.At.y, k.at.y) << n;
        EXPECT_TRUE(EqualRect(&p.Caption, &k.caption)) << n;
    }
}

}  // namespace
}  // namespace note
