// Colours chosen in the colour window and the font dialog, and which one the note ends up with:
// one "修改" applies its own group's colour only, and the font dialog keeps to the colour it last
// confirmed whatever the colour window did in between.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/driver/Driver.h"
#include "tests/e2e/ColorWindowSteps.h"
#include "tests/e2e/NoteScreen.h"
#include "tests/e2e/RunningNote.h"

namespace note::e2e {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class ColorChoice : public RunningNote {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start("WWWW\r\nWWWW"));
        Sleep(200);
    }
    HWND OpenColorWindow() {
        Sleep(GetDoubleClickTime() + 50);  // a second press on "颜" soon after the first is no click
        return color_ = ClickColorButton(note_.Id(), window_);
    }
    // Opens the picker's palette and clicks the cell that shows the colour.
    bool Pick(POINT picker, COLORREF color) {
        ClickClient(color_, picker.x, picker.y);
        HWND palette = WaitForTopLevel(note_.Id(), [](HWND h) { return ClassOf(h) == "NotePaletteWindow"; });
        if (!palette) return false;
        std::optional<POINT> cell;
        if (!WaitUntil([&] { return (cell = CellOf(palette, color)).has_value(); })) return false;
        ClickAt(cell->x, cell->y);
        return WaitUntil([&] { return !IsWindow(palette); });
    }
    bool Apply(POINT button) {
        ClickClient(color_, button.x, button.y);
        return WaitUntil([&] { return !IsWindow(color_); }) &&
               WaitUntil([&] { return IsWindowEnabled(window_) != FALSE; });
    }
    HWND OpenFontDialog() {
        Sleep(GetDoubleClickTime() + 50);
        ClickClient(window_, 179, 11);
        MoveMouse(5, 5);
        HWND dialog = WaitForFontDialog(note_.Id(), window_);
        if (dialog) Sleep(200);  // the dialog fills its lists once it is up
        return dialog;
    }
    bool Confirm(HWND dialog) {
        EndDialogBy(dialog, IDOK);
        return WaitUntil([&] { return !IsWindow(dialog); });
    }
    // The upper part of the text box, where the two lines of text are.
    Shot TextInk() {
        Sleep(150);
        RECT r = WindowRect(text_);
        r.bottom = r.top + 60;
        return Grab(r);
    }
    // Ink pixels of the shot that are blends of the colour with the background rather than of any
    // of the other colours: text drawn in that colour has nearly all its ink counted.
    static int InkInColor(const Shot& shot, COLORREF back, COLORREF color,
                          const std::vector<COLORREF>& others) {
        int n = 0;
        for (COLORREF c : shot.pixels) {
            if (!IsInk(c, back)) continue;
            bool nearest = true;
            for (COLORREF o : others)
                nearest = nearest && DistanceToBlend(c, back, color) < DistanceToBlend(c, back, o);
            n += nearest ? 1 : 0;
        }
        return n;
    }
    COLORREF Paper() { return ClientPixel(window_, 3, 100); }
    COLORREF TextBoxBack() { return ClientPixel(window_, 150, 150); }

    HWND color_ = nullptr;
};

// A colour picked in each picker: each "修改" takes its own group's colour and leaves the other
// one's as the note had it. The rows run in turn on one note.
TEST_F(ColorChoice, BothPickedOneApplied) {
    constexpr COLORREF kGreen = RGB(0, 255, 0);
    const struct {
        const char* which;
        COLORREF upper, lower;
        POINT button;
        COLORREF back, text;  // of the paper and the text box, and of the text, afterwards
        std::vector<COLORREF> notText;
    } cases[] = {
        {"upper 修改", kRed, kBlue, kUpperButton, kRed, kBlack, {kBlue}},
        {"lower 修改", kGreen, kBlue, kLowerButton, kRed, kBlue, {kBlack, kGreen}},
    };
    for (const auto& c : cases) {
        ASSERT_NE(OpenColorWindow(), nullptr) << c.which;
        ASSERT_TRUE(Pick(kUpperPicker, c.upper)) << c.which;
        ASSERT_TRUE(Pick(kLowerPicker, c.lower)) << c.which;
        ASSERT_TRUE(Apply(c.button)) << c.which << " did not end the colour window";
        Sleep(150);
        EXPECT_EQ(Paper(), c.back) << c.which;
        EXPECT_EQ(TextBoxBack(), c.back) << c.which;
        const Shot ink = TextInk();
        const int inked = InkOf(ink, c.back).pixels;
        ASSERT_GT(inked, 50) << c.which << ": the text is on the screen";
        EXPECT_GT(InkInColor(ink, c.back, c.text, c.notText), inked * 3 / 4) << c.which << ": the text's colour";
        ASSERT_TRUE(note_.Running()) << c.which;
    }
}

// The font dialog opens on the colour it last confirmed, not on the one the colour window gave
// the text since, and OK without touching the colour sets that colour again.
TEST_F(ColorChoice, TheFontDialogKeepsItsOwnColorAfterTheColorWindowChangedTheText) {
    HWND dialog = OpenFontDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ChooseText(dialog, kFaceCombo, "DejaVu Sans"));
    ASSERT_TRUE(ChooseText(dialog, kSizeCombo, "20"));
    ASSERT_TRUE(ChooseColor(dialog, kRed));
    ASSERT_TRUE(Confirm(dialog));
    Shot red = TextInk();
    const int inked = InkOf(red, kTextBoxYellow).pixels;
    ASSERT_GT(inked, 50) << "the text is on the screen";
    ASSERT_GT(InkInColor(red, kTextBoxYellow, kRed, {kBlue, kBlack}), inked * 3 / 4) << "the text is red";

    ASSERT_NE(OpenColorWindow(), nullptr);
    ASSERT_TRUE(Pick(kLowerPicker, kBlue));
    ASSERT_TRUE(Apply(kLowerButton));
    Shot blue = TextInk();
    EXPECT_GT(InkInColor(blue, kTextBoxYellow, kBlue, {kRed, kBlack}), InkOf(blue, kTextBoxYellow).pixels * 3 / 4)
        << "the colour window made the text blue";

    dialog = OpenFontDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ChosenColor(dialog), kRed) << "the dialog opens on the colour it confirmed last";
    ASSERT_TRUE(Confirm(dialog));
    Shot again = TextInk();
    const int inkedAgain = InkOf(again, kTextBoxYellow).pixels;
    ASSERT_GT(inkedAgain, 50);
    EXPECT_GT(InkInColor(again, kTextBoxYellow, kRed, {kBlue, kBlack}), inkedAgain * 3 / 4)
        << "OK made the text red again";
}

}  // namespace
}  // namespace note::e2e
