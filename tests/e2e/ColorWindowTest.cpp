// The colour window as the note's "颜" button opens it: place, frame, owner, the four ways it
// ends, what each "修改" does to the note at once, and its keyboard order.
#include <gtest/gtest.h>

#include <string>

#include "tests/driver/Driver.h"
#include "tests/e2e/ColorWindowSteps.h"
#include "tests/e2e/MouseDrag.h"
#include "tests/e2e/NoteScreen.h"
#include "tests/e2e/RunningNote.h"

namespace note::e2e {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
// The window title counts in bytes of a double-byte code page: five characters make 10, the
// padding 51 and the suffix 8, which gives the 69 that the title test expects from GetWindowTextA.
const std::string kTitle = "请选择颜色" + std::string(51, ' ') + "-Vantrel";

// Each test starts a fresh note, brings up the colour window with Open and drives it by mouse and
// keys, then reads the result from pixels of the note. Open stores the handle in color_, which
// WaitGone, ControlAt, Click and ClickCloseBox all use, so it has to come before them.
class ColorWindow : public RunningNote {
protected:
    void SetUp() override { StartNote(); }
    // Kept apart from SetUp so that a test can start the note a second time after the first run
    // has ended.
    void StartNote() {
        ASSERT_NO_FATAL_FAILURE(Start("WWWW\r\nWWWW"));
        Sleep(200);
    }
    HWND Open() { return color_ = ClickColorButton(note_.Id(), window_); }
    // IsWindow is false for null too, so a colour window that never opened would count as gone:
    // assert the result of Open first.
    bool WaitGone() { return WaitUntil([&] { return !IsWindow(color_); }); }
    // WindowFromPoint takes screen coordinates and returns whatever window is on top there, so
    // nothing may cover the colour window.
    HWND ControlAt(POINT p) { return WindowFromPoint(OnScreen(color_, p.x, p.y)); }
    void Click(POINT p) { ClickClient(color_, p.x, p.y); }
    // Finds the close box by asking the window itself. The scan runs along the middle of the title
    // bar from the right edge inwards and clicks the first point reported as HTCLOSE; with the
    // right edge at 702 it tries x from 700 down to 643. If none answers, the failure is recorded
    // without ending the test, and the caller's WaitGone then stops it.
    void ClickCloseBox() {
        RECT r = WindowRect(color_);
        int y = r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
        for (int x = r.right - 2; x > r.right - 60; --x) {
            if (SendMessageA(color_, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
                ClickAt(x, y);
                return;
            }
        }
        ADD_FAILURE() << "no close box in the title bar";
    }
    COLORREF Paper() { return ClientPixel(window_, 3, 100); }
    COLORREF TextBoxBack() { return ClientPixel(window_, 150, 150); }
    COLORREF Strip() { return ClientPixel(window_, 135, 21); }
    // The pause lets the note repaint before the screen is read. Ink counts and heights cover just
    // this 60-pixel band, so they compare only with shots cut the same way.
    Shot TextInk() {
        Sleep(150);
        RECT r = WindowRect(text_);
        r.bottom = r.top + 60;
        return Grab(r);
    }
    // Gives the text a red colour through the font dialog, so a change to black can be seen.
    void MakeTextRed() {
        ClickClient(window_, 179, 11);
        HWND dialog = WaitForFontDialog(note_.Id(), window_);
        ASSERT_NE(dialog, nullptr);
        Sleep(200);
        // The face and size change along with the colour, so ink measured after this does not
        // match the designed font.
        ASSERT_TRUE(ChooseText(dialog, kFaceCombo, "DejaVu Sans"));
        ASSERT_TRUE(ChooseText(dialog, kSizeCombo, "20"));
        ASSERT_TRUE(ChooseColor(dialog, kRed));
        EndDialogBy(dialog, IDOK);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    }
    HWND color_ = nullptr;
};

TEST_F(ColorWindow, IsCentredWhateverTheNotesPlaceWithItsTitleFrameAndHiddenOwner) {
    // Drag the note by its paper to the top left first.
    POINT paper = OnScreen(window_, 3, 100);
    MoveMouse(paper.x, paper.y);
    MouseButton(true);
    DragInFiveSteps(paper, {-60, -40});
    MouseButton(false);
    // Without a note that has really moved, a colour window centred on the note could pass for one
    // centred on the screen.
    ASSERT_TRUE(WaitUntil([&] { return WindowRect(window_).left < 300; })) << "the note did not move";
    ASSERT_NE(Open(), nullptr);
    RECT r = WindowRect(color_);
    // The centre is 322 + 380 / 2 = 512 across and 259 + 250 / 2 = 384 down, the middle of a 1024
    // by 768 screen.
    EXPECT_EQ(r.left, 322);
    EXPECT_EQ(r.top, 259);
    EXPECT_EQ(r.right - r.left, 380);
    EXPECT_EQ(r.bottom - r.top, 250);
    char title[128] = "";
    EXPECT_EQ(GetWindowTextA(color_, title, sizeof title), 69) << "bytes in the title bar";
    EXPECT_EQ(std::string(title), kTitle);
    LONG style = GetWindowLongA(color_, GWL_STYLE);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a plain
    // non-zero test would accept either one alone.
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    HWND owner = GetWindow(color_, GW_OWNER);
    // An unowned window gives null here, which would also pass the comparison with the note below.
    ASSERT_NE(owner, nullptr);
    EXPECT_NE(owner, window_);
    EXPECT_TRUE(GetWindowLongA(owner, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(IsWindowVisible(owner));
    EXPECT_FALSE(IsWindowEnabled(window_)) << "the note takes no input while the colour window is up";
}

// The ways to end the colour window, shared by both table-driven tests; the one about closing
// without applying uses the first three.
enum class Ending { CloseBox, Esc, AltF4, LowerButton, UpperButton };

TEST_F(ColorWindow, EachEndingEnablesTheNoteAgainAndOnlyTheUpperButtonRecolorsThePaper) {
    struct Case {
        const char* how;
        Ending ending;
        COLORREF paper;
    };
    // The upper button last: it is the one that changes the paper.
    const Case cases[] = {
        {"close box", Ending::CloseBox, kPaperYellow},
        {"Esc", Ending::Esc, kPaperYellow},
        {"Alt+F4", Ending::AltF4, kPaperYellow},
        {"lower 修改", Ending::LowerButton, kPaperYellow},
        {"upper 修改", Ending::UpperButton, kTextBoxYellow},
    };
    for (const Case& c : cases) {
        // Two presses on "颜" within the double-click time are a double-click, which an owner-drawn
        // button does not report as a click: a person's second opening comes later.
        Sleep(GetDoubleClickTime() + 50);
        ASSERT_NE(Open(), nullptr) << c.how;
        EXPECT_FALSE(IsWindowEnabled(window_)) << c.how;
        switch (c.ending) {
        case Ending::CloseBox: ClickCloseBox(); break;
        // Esc also closes the note when the note has the focus, so the Running check at the end of
        // the row matters here.
        case Ending::Esc: PressKey(VK_ESCAPE); break;
        case Ending::AltF4: Chord({VK_MENU}, VK_F4); break;
        case Ending::LowerButton: Click(kLowerButton); break;
        // With nothing picked, this button gives the paper the text box's own yellow, so the
        // change shows on the paper and not in the text box.
        case Ending::UpperButton: Click(kUpperButton); break;
        }
        ASSERT_TRUE(WaitGone()) << c.how;
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(window_) != FALSE; })) << c.how;
        Sleep(150);
        EXPECT_EQ(Paper(), c.paper) << c.how;
        EXPECT_EQ(TextBoxBack(), kTextBoxYellow) << c.how;
        EXPECT_EQ(Strip(), kStripOlive) << c.how << ": the strip keeps its olive";
        EXPECT_TRUE(note_.Running()) << c.how;
    }
}

TEST_F(ColorWindow, TheLowerButtonMakesTheTextBlackAtOnce) {
    MakeTextRed();
    Shot red = TextInk();
    ASSERT_GT(InkNearer(red, kTextBoxYellow, kRed, RGB(0, 0, 0)), 50) << "the text is red to begin with";
    ASSERT_NE(Open(), nullptr);
    Click(kLowerButton);
    ASSERT_TRUE(WaitGone());
    Shot black = TextInk();
    EXPECT_EQ(InkNearer(black, kTextBoxYellow, kRed, RGB(0, 0, 0)), 0);
    // Zero red pixels would also be true of an empty text box; this shows that the text is still
    // drawn, in black.
    EXPECT_GT(InkNearer(black, kTextBoxYellow, RGB(0, 0, 0), kRed), 50);
    EXPECT_EQ(Paper(), kPaperYellow) << "the text colour alone changed";
}

TEST_F(ColorWindow, TabCyclesUpperPickerUpperButtonLowerPickerLowerButton) {
    ASSERT_NE(Open(), nullptr);
    const HWND cycle[] = {ControlAt(kUpperPicker), ControlAt(kUpperButton), ControlAt(kLowerPicker),
                          ControlAt(kLowerButton)};
    for (HWND h : cycle) ASSERT_NE(h, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(color_) == cycle[0]; })) << "the upper picker starts with the focus";
    for (int i = 1; i <= 4; ++i) {
        PressKey(VK_TAB);
        // The remainder wraps the fourth Tab back to the start: i = 4 gives cycle[0], the upper
        // picker.
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(color_) == cycle[i % 4]; })) << "after Tab " << i;
    }
}

TEST_F(ColorWindow, SpaceOpensNoPaletteOnAPickerAndClicksAButton) {
    ASSERT_NE(Open(), nullptr);
    HWND picker = ControlAt(kUpperPicker);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(color_) == picker; }));
    PressKey(VK_SPACE);
    // There is no event to wait for when nothing should happen, so a palette gets a fixed time to
    // appear.
    Sleep(400);
    EXPECT_EQ(FindTopLevel(note_.Id(), [&](HWND h) { return h != window_ && h != color_; }), nullptr)
        << "a window opened on Space";
    EXPECT_TRUE(IsWindow(color_));
    PressKey(VK_TAB);
    // Space goes to whichever control has the focus; sent too early it would reach the picker and
    // leave the window open.
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(color_) == ControlAt(kUpperButton); }));
    PressKey(VK_SPACE);
    ASSERT_TRUE(WaitGone());
    Sleep(150);
    EXPECT_EQ(Paper(), kTextBoxYellow);
}

TEST_F(ColorWindow, AWholeRunLeavesNothingForTheNextRunButTheText) {
    // Measured before anything is changed, as the baseline for the second run.
    Ink designed = InkOf(TextInk(), kTextBoxYellow);
    ASSERT_NE(Open(), nullptr);
    Click(kUpperButton);
    ASSERT_TRUE(WaitGone());
    MakeTextRed();
    Sleep(150);
    // Proves that the first run did recolour the paper; otherwise the default yellow in the second
    // run would say nothing.
    ASSERT_EQ(Paper(), kTextBoxYellow);
    PressKey(VK_ESCAPE);
    ASSERT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    note_.Kill();

    StartNote();
    EXPECT_EQ(WindowText(text_), "WWWW\r\nWWWW");
    EXPECT_EQ(Paper(), kPaperYellow);
    EXPECT_EQ(TextBoxBack(), kTextBoxYellow);
    EXPECT_EQ(Strip(), kStripOlive);
    Shot again = TextInk();
    Ink ink = InkOf(again, kTextBoxYellow);
    EXPECT_EQ(ink.Height(), designed.Height()) << "the designed font";
    // The same text in the same font must give exactly the same ink, so no tolerance is allowed.
    EXPECT_EQ(ink.pixels, designed.pixels);
    EXPECT_EQ(InkNearer(again, kTextBoxYellow, kRed, RGB(0, 0, 0)), 0) << "black text";
}

}  // namespace
}  // namespace note::e2e

namespace note::e2e {
namespace {

// A colour chosen in both pickers and then the window closed without "修改": nothing changes.
TEST_F(ColorWindow, ColorsChosenAndThenClosedWithoutApplyingChangeNothing) {
    // Both "修改" buttons are left out because they would apply the picked colours.
    const struct {
        const char* how;
        Ending ending;
    } cases[] = {{"close box", Ending::CloseBox}, {"Esc", Ending::Esc}, {"Alt+F4", Ending::AltF4}};
    for (const auto& c : cases) {
        Sleep(GetDoubleClickTime() + 50);
        ASSERT_NE(Open(), nullptr) << c.how;
        for (POINT picker : {kUpperPicker, kLowerPicker}) {
            Click(picker);
            HWND palette = WaitForTopLevel(note_.Id(), [](HWND h) { return ClassOf(h) == "NotePaletteWindow"; });
            ASSERT_NE(palette, nullptr) << c.how;
            std::optional<POINT> cell;
            // The palette may exist before its cells are drawn, so the search repeats until one
            // shows red; the last result stays in cell for the click.
            ASSERT_TRUE(WaitUntil([&] { return (cell = CellOf(palette, kRed)).has_value(); })) << c.how;
            ClickAt(cell->x, cell->y);
            // The palette has to be gone before the next picker is clicked or the ending is sent,
            // so that the input reaches the colour window.
            ASSERT_TRUE(WaitUntil([&] { return !IsWindow(palette); })) << c.how;
        }
        switch (c.ending) {
        case Ending::CloseBox: ClickCloseBox(); break;
        case Ending::Esc: PressKey(VK_ESCAPE); break;
        case Ending::AltF4: Chord({VK_MENU}, VK_F4); break;
        default: break;
        }
        ASSERT_TRUE(WaitGone()) << c.how;
        ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(window_) != FALSE; })) << c.how;
        Sleep(150);
        // Red differs from the paper, the text box and the black text, so a pick applied by
        // mistake would show in one of these three checks.
        EXPECT_EQ(Paper(), kPaperYellow) << c.how;
        EXPECT_EQ(TextBoxBack(), kTextBoxYellow) << c.how;
        EXPECT_EQ(InkNearer(TextInk(), kTextBoxYellow, kRed, RGB(0, 0, 0)), 0) << c.how << ": the text stays black";
    }
}

}  // namespace
}  // namespace note::e2e
