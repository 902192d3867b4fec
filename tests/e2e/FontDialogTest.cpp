// The note's "字" button: the standard font dialog, owned by the note, and what its choice does
// to the text on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "tests/driver/Driver.h"
#include "tests/e2e/NoteScreen.h"
#include "tests/e2e/RunningNote.h"

namespace note::e2e {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
// A face this test machine has; the dialog lists only installed faces.
const char kFace[] = "DejaVu Sans";

class FontDialog : public RunningNote {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start("WWWW\r\nWWWW"));
        POINT button = OnScreen(window_, 179, 11);
        fontButton_ = WindowFromPoint(button);
        ASSERT_NE(fontButton_, text_);
        Sleep(200);
    }
    // Clicks "字" and takes the mouse away, so nothing under it changes while the dialog is up.
    HWND Open() {
        ClickClient(window_, 179, 11);
        MoveMouse(5, 5);
        HWND dialog = WaitForFontDialog(note_.Id(), window_);
        // The dialog fills its lists once it is up.
        if (dialog && !WaitUntil([&] { return ListsFilled(dialog); })) return nullptr;
        return dialog;
    }
    bool WaitClosed(HWND dialog) { return WaitUntil([&] { return !IsWindow(dialog); }); }
    Shot TextBox() {
        Sleep(150);
        return Grab(WindowRect(text_));
    }
    HWND fontButton_ = nullptr;
};

TEST_F(FontDialog, IsOwnedByTheDisabledNoteAndLeavesTheButtonFocusedAtRest) {
    HWND dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), window_);
    EXPECT_FALSE(IsWindowEnabled(window_));
    EndDialogBy(dialog, IDCANCEL);
    ASSERT_TRUE(WaitClosed(dialog));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(window_) != FALSE; }));
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(window_) == fontButton_; }));
    Sleep(200);
    EXPECT_EQ(ClientPixel(window_, 171, 4), kStripOlive) << "the plate is at rest, not lit";
    EXPECT_EQ(ClientPixel(window_, 189, 21), kStripOlive) << "and has no frame";
}

TEST_F(FontDialog, FirstUseStartsFromNoFaceSizeAndBlack) {
    HWND dialog = Open();
    ASSERT_NE(dialog, nullptr);
    // With no face, height 0 and charset 0 the dialog falls back to a face and size of its own;
    // what must hold is that the colour starts black, not the text box's own colour.
    EXPECT_EQ(ChosenColor(dialog), RGB(0, 0, 0));
    EndDialogBy(dialog, IDCANCEL);
    ASSERT_TRUE(WaitClosed(dialog));
}

TEST_F(FontDialog, AConfirmedChoiceShowsInTheTextAndIsWhereTheNextOpeningStarts) {
    Shot before = TextBox();
    Ink designed = InkOf(before, kTextBoxYellow);
    ASSERT_GT(designed.pixels, 50) << "the note's text is on the screen";

    HWND dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ChooseText(dialog, kFaceCombo, kFace));
    ASSERT_TRUE(ChooseText(dialog, kStyleCombo, "粗斜体"));
    ASSERT_TRUE(ChooseText(dialog, kSizeCombo, "28"));
    ASSERT_TRUE(ChooseColor(dialog, kRed));
    EndDialogBy(dialog, IDOK);
    ASSERT_TRUE(WaitClosed(dialog));
    Shot bold = TextBox();
    Ink boldInk = InkOf(bold, kTextBoxYellow);
    EXPECT_GT(boldInk.Height(), designed.Height() * 2) << "28 points against the designed 14 pixels";
    EXPECT_GT(InkNearer(bold, kTextBoxYellow, kRed, RGB(0, 0, 0)), boldInk.pixels * 3 / 4) << "red text";

    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(WindowText(GetDlgItem(dialog, kFaceCombo)), kFace);
    EXPECT_EQ(WindowText(GetDlgItem(dialog, kStyleCombo)), "粗斜体");
    EXPECT_EQ(WindowText(GetDlgItem(dialog, kSizeCombo)), "28");
    EXPECT_EQ(ChosenColor(dialog), kRed);
    ASSERT_TRUE(ChooseText(dialog, kStyleCombo, "常规"));
    EndDialogBy(dialog, IDOK);
    ASSERT_TRUE(WaitClosed(dialog));
    Ink regular = InkOf(TextBox(), kTextBoxYellow);
    EXPECT_GT(boldInk.pixels, regular.pixels * 115 / 100) << "bold has heavier strokes than regular";
    EXPECT_NEAR(regular.Height(), boldInk.Height(), 4) << "the size stayed";
}

TEST_F(FontDialog, CancelChangesNothingAndTheNextOpeningStartsFromTheLastConfirmedChoice) {
    HWND dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ChooseText(dialog, kFaceCombo, kFace));
    ASSERT_TRUE(ChooseText(dialog, kSizeCombo, "20"));
    ASSERT_TRUE(ChooseColor(dialog, kRed));
    EndDialogBy(dialog, IDOK);
    ASSERT_TRUE(WaitClosed(dialog));
    Shot confirmed = TextBox();

    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ChooseText(dialog, kSizeCombo, "36"));
    ASSERT_TRUE(ChooseColor(dialog, kBlue));
    EndDialogBy(dialog, IDCANCEL);
    ASSERT_TRUE(WaitClosed(dialog));
    EXPECT_TRUE(TextBox().pixels == confirmed.pixels) << "the text looks as before the cancelled choice";

    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(WindowText(GetDlgItem(dialog, kSizeCombo)), "20");
    EXPECT_EQ(ChosenColor(dialog), kRed);
    EndDialogBy(dialog, IDCANCEL);
    ASSERT_TRUE(WaitClosed(dialog));
}

// Rows of the first text line whose ink runs across most of the text: lines drawn through or under
// it. "W" itself has no such rows.
struct LineBand {
    int top = -1, bottom = -1;  // rows of the first line's letters
    std::vector<int> longRows;  // rows down to a little below the letters
};

LineBand FirstLine(const Shot& shot) {
    LineBand band;
    int left = shot.width, right = -1;
    for (int y = 0; y < shot.height; ++y) {
        bool any = false;
        for (int x = 0; x < shot.width; ++x) {
            if (!IsInk(shot.At(x, y), kTextBoxYellow)) continue;
            any = true;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (any && band.top < 0) band.top = y;
        if (any) band.bottom = y;
        if (!any && band.top >= 0) break;
    }
    for (int y = 0; band.top >= 0 && y < std::min(shot.height, band.bottom + 8); ++y) {
        int n = 0;
        for (int x = left; x <= right; ++x) n += IsInk(shot.At(x, y), kTextBoxYellow) ? 1 : 0;
        if (n * 10 >= (right - left + 1) * 8) band.longRows.push_back(y);
    }
    return band;
}

TEST_F(FontDialog, UnderlineAndStrikeOutArriveAsSuch) {
    constexpr int kStrikeOut = 0x410, kUnderline = 0x411;
    auto confirm = [&](bool strike, bool underline) {
        HWND dialog = Open();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(ChooseText(dialog, kFaceCombo, kFace));
        ASSERT_TRUE(ChooseText(dialog, kSizeCombo, "20"));
        for (auto [id, on] : {std::pair{kStrikeOut, strike}, std::pair{kUnderline, underline}}) {
            HWND box = GetDlgItem(dialog, id);
            SendMessageA(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(box));
        }
        Sleep(100);
        EndDialogBy(dialog, IDOK);
        ASSERT_TRUE(WaitClosed(dialog));
    };
    confirm(false, false);
    LineBand plain = FirstLine(TextBox());
    ASSERT_GT(plain.bottom - plain.top, 8);
    ASSERT_TRUE(plain.longRows.empty());

    confirm(true, false);
    LineBand struck = FirstLine(TextBox());
    ASSERT_FALSE(struck.longRows.empty()) << "no line through the text";
    for (int y : struck.longRows) {
        EXPECT_GT(y, plain.top + 1) << "strike-out runs through the letters";
        EXPECT_LT(y, plain.bottom - 1) << "strike-out runs through the letters";
    }

    confirm(false, true);
    LineBand underlined = FirstLine(TextBox());
    ASSERT_FALSE(underlined.longRows.empty()) << "no line under the text";
    for (int y : underlined.longRows) EXPECT_GE(y, plain.bottom - 1) << "underline runs under the letters";
}

}  // namespace
}  // namespace note::e2e

namespace note::e2e {
namespace {

// How far right the upper part of the first text line's ink lies against its lower part, in
// pixels: near 0 for upright letters, clearly more for slanted ones.
double SlantOf(const Shot& shot) {
    LineBand band = FirstLine(shot);
    if (band.top < 0 || band.bottom - band.top < 6) return 0;
    const int third = (band.bottom - band.top + 1) / 3;
    auto meanX = [&](int from, int to) {
        double sum = 0;
        int n = 0;
        for (int y = from; y <= to; ++y)
            for (int x = 0; x < shot.width; ++x)
                if (IsInk(shot.At(x, y), kTextBoxYellow)) sum += x, ++n;
        return n ? sum / n : 0.0;
    };
    return meanX(band.top, band.top + third - 1) - meanX(band.bottom - third + 1, band.bottom);
}

// The design's "bold italic 12-point 宋体 in red"; this machine has no 宋体 to list, so the face is
// one it has: the style, size and colour are what travel from the dialog to the text box.
TEST_F(FontDialog, BoldItalicTwelvePointInRedArrivesSlantedBoldAndRed) {
    auto confirm = [&](const char* style) {
        HWND dialog = Open();
        if (!dialog) return false;
        bool chosen = ChooseText(dialog, kFaceCombo, kFace) && ChooseText(dialog, kStyleCombo, style) &&
                      ChooseText(dialog, kSizeCombo, "12") && ChooseColor(dialog, kRed);
        EndDialogBy(dialog, chosen ? IDOK : IDCANCEL);
        return WaitClosed(dialog) && chosen;
    };
    ASSERT_TRUE(confirm("粗体"));
    const Shot bold = TextBox();
    ASSERT_TRUE(confirm("粗斜体"));
    const Shot boldItalic = TextBox();
    const Ink ink = InkOf(boldItalic, kTextBoxYellow);
    ASSERT_GT(ink.pixels, 50) << "the text is on the screen";
    // 12 points at 96 dpi are 16 pixels a line: two lines of "WWWW".
    EXPECT_LE(ink.Height(), 2 * 16 + 4) << "two lines of 12-point text";
    EXPECT_GT(InkNearer(boldItalic, kTextBoxYellow, kRed, RGB(0, 0, 0)), ink.pixels * 3 / 4) << "red text";
    std::printf("[   INFO   ] slant upright %.2f px, italic %.2f px\n", SlantOf(bold), SlantOf(boldItalic));
    EXPECT_GT(SlantOf(boldItalic) - SlantOf(bold), 1.0) << "italic letters lean right";
}

}  // namespace
}  // namespace note::e2e
