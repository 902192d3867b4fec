// The note as a person sees and handles it: its picture, the strip buttons lighting up and
// pressing, the Tab cycle, the keys on a focused button, and dragging the note about.
#include <gtest/gtest.h>

#include <vector>

#include "tests/driver/Driver.h"
#include "tests/e2e/MouseDrag.h"
#include "tests/e2e/RunningNote.h"
#include "tests/support/ScreenPixels.h"

namespace note::e2e {
namespace {

constexpr COLORREF kPaper = RGB(219, 219, 0), kTextBox = RGB(216, 216, 0), kStrip = RGB(121, 121, 0);
constexpr int kWidth = 217, kHeight = 192;
// Left edges of the three strip buttons, each 24 x 24 at the top of the note.
constexpr int kColorX = 144, kFontX = 168, kCloseX = 192;
// WM_MOUSELEAVE comes 100-200 ms after the cursor has gone; the bound leaves room for a busy machine.
constexpr DWORD kLeaveWait = 3000;

// The note's pixels as the screen shows them, read in one go.
class NoteShot {
public:
    explicit NoteShot(const RECT& at)
        : pixels_(test::ReadScreen(RECT{at.left, at.top, at.left + kWidth, at.top + kHeight})) {}
    COLORREF At(int x, int y) const { return pixels_[static_cast<size_t>(y) * kWidth + x]; }
    // Where anything but the plate shows inside r (text is smoothed, so edges are blends).
    RECT Ink(const RECT& r, COLORREF plate) const {
        RECT ink{r.right, r.bottom, r.left, r.top};
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                if (At(x, y) == plate) continue;
                if (x < ink.left) ink.left = x;
                if (y < ink.top) ink.top = y;
                if (x + 1 > ink.right) ink.right = x + 1;
                if (y + 1 > ink.bottom) ink.bottom = y + 1;
            }
        }
        return ink.right > ink.left ? ink : RECT{0, 0, 0, 0};
    }
    int CountOf(const RECT& r, COLORREF color) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) n += At(x, y) == color;
        }
        return n;
    }

private:
    std::vector<COLORREF> pixels_;
};

struct VisibleCount {
    DWORD pid;
    int n;
};

BOOL CALLBACK CountVisible(HWND hwnd, LPARAM lp) {
    auto* c = reinterpret_cast<VisibleCount*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == c->pid && IsWindowVisible(hwnd)) ++c->n;
    return TRUE;
}

RECT ButtonRect(int x) { return RECT{x, 0, x + 24, 24}; }
RECT Inside(int x) { return RECT{x + 1, 1, x + 23, 23}; }

class NoteWindow : public RunningNote {
protected:
    void SetUp() override {
        MoveMouse(10, 10);  // nowhere near the note
        ASSERT_NO_FATAL_FAILURE(Start());
        close_ = FindWindowExA(window_, nullptr, "Button", "×");
        font_ = FindWindowExA(window_, nullptr, "Button", "字");
        color_ = FindWindowExA(window_, nullptr, "Button", "颜");
        ASSERT_TRUE(close_ && font_ && color_);
        // Judged wherever the note is: only the start-up tests judge its place.
        ASSERT_TRUE(WaitForPixel(3, 100, kPaper) && WaitForPixel(100, 100, kTextBox) && WaitForPixel(216, 12, kStrip) &&
                    WaitUntil([&] { return AtRest(kColorX) && AtRest(kFontX) && AtRest(kCloseX); }))
            << "the note is not painted as it starts";
    }
    void TearDown() override { MouseButton(false); }

    NoteShot Shot() const { return NoteShot(WindowRect(window_)); }
    // Visible top-level windows of the note's process.
    int FindTopLevelCount() const {
        VisibleCount count{note_.Id(), 0};
        EnumWindows(CountVisible, reinterpret_cast<LPARAM>(&count));
        return count.n;
    }
    // Moves onto a point of the note, as a person would, in a few steps.
    void MoveTo(int x, int y) {
        const RECT r = WindowRect(window_);
        MoveMouse(r.left + x, r.top + y);
        Sleep(60);
    }
    bool WaitForPixel(int x, int y, COLORREF color, DWORD timeout = 2000) {
        return WaitUntil([&] { return ScreenPixel(WindowRect(window_).left + x, WindowRect(window_).top + y) == color; },
                         timeout);
    }
    // The button at x shows only the strip's olive at its corners and inside.
    bool AtRest(int x) const {
        const NoteShot s = Shot();
        for (POINT p : {POINT{x, 0}, POINT{x + 23, 0}, POINT{x, 23}, POINT{x + 23, 23}, POINT{x + 1, 1}}) {
            if (s.At(p.x, p.y) != kStrip) return false;
        }
        return true;
    }
    // Paints whatever the note's thread has pending; the message after it comes once the thread is
    // back in its message wait, where Wine puts what was painted on the screen.
    void FlushPaints() const {
        RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
    }
    HWND Capture() const {
        GUITHREADINFO info{sizeof info};
        return GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &info) ? info.hwndCapture : nullptr;
    }
    bool InMoveLoop() const {
        GUITHREADINFO info{sizeof info};
        return GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &info) && (info.flags & GUI_INMOVESIZE);
    }
    // Lit: the light plate inside a raised thin frame.
    void ExpectLit(const NoteShot& s, int x, const char* which) {
        const COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
        EXPECT_EQ(s.At(x + 1, 1), kTextBox) << which;
        EXPECT_EQ(s.At(x, 0), hi) << which << ": highlight top-left";
        EXPECT_EQ(s.At(x + 22, 0), hi) << which << ": top row";
        EXPECT_EQ(s.At(x, 22), hi) << which << ": left column";
        EXPECT_EQ(s.At(x + 23, 0), shadow) << which << ": right column in full";
        EXPECT_EQ(s.At(x + 23, 23), shadow) << which;
        EXPECT_EQ(s.At(x, 23), shadow) << which << ": bottom row in full";
    }
    void ExpectAtRest(const NoteShot& s, int x, const char* which) {
        for (POINT p : {POINT{x, 0}, POINT{x + 23, 0}, POINT{x, 23}, POINT{x + 23, 23}, POINT{x + 1, 1}}) {
            EXPECT_EQ(s.At(p.x, p.y), kStrip) << which << " at " << p.x << "," << p.y;
        }
    }

    HWND close_ = nullptr, font_ = nullptr, color_ = nullptr;
};

TEST_F(NoteWindow, LooksAsDesigned) {
    NoteShot s = Shot();
    for (int y = 24; y < kHeight; ++y) {
        for (int x = 0; x < 8; ++x) ASSERT_EQ(s.At(x, y), kPaper) << "left margin at " << x << "," << y;
    }
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(s.At(x, 191), kPaper) << "bottom margin at " << x;
    // The text box, away from the caret at its top-left corner.
    for (int y = 24; y <= 190; ++y) {
        for (int x = 8; x <= 216; ++x) {
            if (x < 16 && y < 44) continue;
            ASSERT_EQ(s.At(x, y), kTextBox) << "text box at " << x << "," << y;
        }
    }
    // The strip: the caption's ink at its left, then plain olive up to the buttons.
    const RECT caption = s.Ink(RECT{0, 0, kColorX, 24}, kStrip);
    EXPECT_GE(caption.left, 1);
    EXPECT_LE(caption.left, 8);
    EXPECT_LT(caption.right, 110);
    EXPECT_GT(s.CountOf(caption, RGB(0, 0, 0)), 0) << "black caption pixels";
    EXPECT_LE(std::abs((caption.top + caption.bottom) - 24), 3) << "centred in the strip";
    // The buttons blend into the strip: olive all round, only their captions show.
    for (int x : {kColorX, kFontX, kCloseX}) {
        ExpectAtRest(s, x, "button at rest");
        const RECT ink = s.Ink(ButtonRect(x), kStrip);
        EXPECT_GT(ink.right, ink.left) << x << ": a caption";
        EXPECT_LE(std::abs((ink.left + ink.right) - (2 * x + 24)), 3) << x << ": centred across";
    }
    for (int y = 0; y < 24; ++y) EXPECT_EQ(s.At(216, y), kStrip) << "one pixel of strip right of the last button";
}

TEST_F(NoteWindow, HoveringLightsOneButtonAtATime) {
    MoveTo(kCloseX + 12, 12);
    ASSERT_TRUE(WaitForPixel(kCloseX + 1, 1, kTextBox));
    NoteShot lit = Shot();
    ExpectLit(lit, kCloseX, "×");
    ExpectAtRest(lit, kFontX, "字");
    EXPECT_EQ(lit.At(216, 12), kStrip);

    MoveTo(kFontX + 12, 12);
    ASSERT_TRUE(WaitForPixel(kFontX + 1, 1, kTextBox));
    EXPECT_TRUE(WaitUntil([&] { return AtRest(kCloseX); }, kLeaveWait)) << "× goes back to rest";
    NoteShot moved = Shot();
    ExpectLit(moved, kFontX, "字");
    ExpectAtRest(moved, kCloseX, "× after moving onto its neighbour");

    MoveTo(100, 12);  // the strip's plain part
    EXPECT_TRUE(WaitUntil([&] { return AtRest(kColorX) && AtRest(kFontX) && AtRest(kCloseX); }, kLeaveWait));
    NoteShot off = Shot();
    for (int x : {kColorX, kFontX, kCloseX}) ExpectAtRest(off, x, "after moving off");
}

TEST_F(NoteWindow, PressingSinksTheButtonAndShiftsItsCaption) {
    MoveTo(kColorX + 12, 12);
    ASSERT_TRUE(WaitForPixel(kColorX + 1, 1, kTextBox));
    const RECT litCaption = Shot().Ink(Inside(kColorX), kTextBox);
    MouseButton(true);
    const COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    ASSERT_TRUE(WaitForPixel(kColorX, 0, shadow));
    NoteShot pressed = Shot();
    EXPECT_EQ(pressed.At(kColorX + 1, 1), kTextBox);
    EXPECT_EQ(pressed.At(kColorX, 22), shadow) << "sunken: shadow left";
    EXPECT_EQ(pressed.At(kColorX + 23, 0), hi) << "highlight right, in full";
    EXPECT_EQ(pressed.At(kColorX, 23), hi) << "highlight bottom, in full";
    RECT expected = litCaption;
    OffsetRect(&expected, 1, 1);
    const RECT pressedCaption = pressed.Ink(Inside(kColorX), kTextBox);
    EXPECT_TRUE(EqualRect(&pressedCaption, &expected)) << "one pixel right and one down";

    // Released elsewhere: no click, and the button goes back to rest. The note handles input in
    // order, so once a later hover has lit ×, the release is behind it.
    MoveTo(100, 100);
    MouseButton(false);
    MoveTo(kCloseX + 12, 12);
    ASSERT_TRUE(WaitForPixel(kCloseX + 1, 1, kTextBox)) << "× lights when hovered after the release";
    EXPECT_TRUE(note_.Running());
    EXPECT_EQ(FindTopLevelCount(), 1) << "no colour window opened";
    ExpectAtRest(Shot(), kColorX, "颜 after a press released elsewhere");
}

TEST_F(NoteWindow, APressThatBeganElsewhereLightsNothing) {
    // Text to select, so the text box shows when it has followed the press onto the strip.
    TypeAscii("WWWW");
    ASSERT_TRUE(WaitUntil([&] { return WindowText(text_) == "WWWW"; }));
    MoveTo(10, 30);  // before the first letter
    MouseButton(true);
    ASSERT_TRUE(WaitUntil([&] { return Capture() == text_; })) << "the text box takes the press";
    MoveTo(kCloseX + 6, 12);
    MoveTo(kCloseX + 12, 12);
    // Dragged up onto the strip, the selection reaches from the start to the end of the line.
    ASSERT_TRUE(WaitUntil([&] {
        DWORD from = 0, to = 0;
        SendMessageA(text_, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
        return to > from;
    })) << "the moves onto × reached the note";
    FlushPaints();
    ExpectAtRest(Shot(), kCloseX, "× under a press that began in the text box");
    MoveTo(100, 100);
    MouseButton(false);
    EXPECT_TRUE(note_.Running());
}

TEST_F(NoteWindow, TabCyclesTextBoxThenTheButtonsRightToLeft) {
    MoveTo(100, 150);
    const HWND forward[] = {close_, font_, color_, text_};
    for (HWND expected : forward) {
        PressKey(VK_TAB);
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(window_) == expected; }, 1000)) << "Tab";
    }
    const HWND backward[] = {color_, font_, close_, text_};
    for (HWND expected : backward) {
        Chord({VK_SHIFT}, VK_TAB);
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(window_) == expected; }, 1000)) << "Shift+Tab";
    }
    EXPECT_EQ(WindowText(text_), "") << "no tab character was typed";
}

TEST_F(NoteWindow, AFocusedButtonLooksAtRestAndIgnoresEnter) {
    MoveTo(100, 150);
    const NoteShot unfocused = Shot();
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(window_) == close_; }, 1000));
    FlushPaints();
    const NoteShot focused = Shot();
    ExpectAtRest(focused, kCloseX, "focused ×");
    int changed = 0;
    for (int y = 0; y < 24; ++y) {
        for (int x = kCloseX; x < kCloseX + 24; ++x) changed += focused.At(x, y) != unfocused.At(x, y);
    }
    EXPECT_EQ(changed, 0) << "pixels of × that the focus changed: no focus rectangle, no other look";
    PressKey(VK_RETURN);
    // Keys are handled in order: once Tab has moved the focus on from ×, Enter is behind it.
    PressKey(VK_TAB);
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(window_) == font_; })) << "the focus stayed on × after Enter";
    EXPECT_TRUE(note_.Running());
    EXPECT_EQ(WindowText(text_), "");
}

TEST_F(NoteWindow, SpaceOnTheFocusedCloseButtonCloses) {
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(window_) == close_; }, 1000));
    PressKey(VK_SPACE);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
}

TEST_F(NoteWindow, EscFromAFocusedButtonCloses) {
    PressKey(VK_TAB);
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(window_) == font_; }, 1000));
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
}

TEST_F(NoteWindow, ClickingCloseCloses) {
    MoveTo(kCloseX + 12, 12);
    MouseButton(true);
    MouseButton(false);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
}

TEST_F(NoteWindow, DraggingThePaperOrTheStripMovesTheNote) {
    struct Case {
        const char* where;
        int x, y;
        bool moves;
    };
    const Case cases[] = {
        {"the paper's left margin", 3, 120, true},
        {"the strip left of the buttons", 120, 12, true},
        {"the strip's caption", 20, 12, true},
        {"the text box", 100, 100, false},
        {"a button", kColorX + 12, 12, false},
    };
    for (const Case& c : cases) {
        const RECT before = WindowRect(window_);
        MoveTo(c.x, c.y);
        MouseButton(true);
        // A drag runs the system's move loop; a press elsewhere is held by what was pressed.
        EXPECT_TRUE(WaitUntil([&] { return c.moves ? InMoveLoop() : Capture() != nullptr; })) << c.where;
        DragInFiveSteps({before.left + c.x, before.top + c.y}, {8, 6}, [&](int step) {
            if (c.moves) WaitUntil([&] { return WindowRect(window_).left == before.left + 8 * step; }, 2000);
        });
        MouseButton(false);
        // Input is handled in order: once the release has let go of the mouse, every move is behind it.
        EXPECT_TRUE(WaitUntil([&] { return !InMoveLoop() && Capture() == nullptr; })) << c.where;
        const RECT after = WindowRect(window_);
        const int dx = after.left - before.left, dy = after.top - before.top;
        if (c.moves) {
            EXPECT_EQ(dx, 40) << c.where;
            EXPECT_EQ(dy, 30) << c.where;
        } else {
            EXPECT_EQ(dx, 0) << c.where;
            EXPECT_EQ(dy, 0) << c.where;
        }
        EXPECT_EQ(after.right - after.left, kWidth) << c.where;
        ASSERT_TRUE(note_.Running()) << c.where;
    }
}

}  // namespace
}  // namespace note::e2e
