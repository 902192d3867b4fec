/*
 * Drives a real palette window without a picker: a recorder window takes the picker's place and
 * stores the messages the palette sends. The tests open the palette on an initial colour, send it
 * keys and mouse moves, and then look at its pixels, its highlighted and chosen entries, the
 * recorded messages or its tooltip. The message queue is pumped after opening and after each mouse
 * move, so that painting is done before pixels are read. The record is global and is emptied
 * before each test.
 */
#include "controls/palette/PaletteWindow.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "controls/palette/PaletteColors.h"
#include "tests/controls/palette/PaletteDriving.h"
#include "tests/support/HostWindow.h"

namespace note {
namespace {

using test::HostWindow;

// The order of the questions matters: no colour at all, then the transparent marker, then the 32
// cells, and the custom entry for whatever is left. All ones yields nothing even where a custom
// entry is offered, and the transparent marker falls through to the custom entry when its own is
// missing.
TEST(PaletteChosen, MatchesTheInitialColor) {
    const PaletteEntries custom{false, true}, both{true, true}, neither{false, false};
    const struct {
        const char* why;
        COLORREF initial;
        PaletteEntries entries;
        PaletteEntry want;
    } cases[] = {
        {"all ones means no colour at all", 0xFFFFFFFF, both, kNoEntry},
        {"transparent when the entry is offered", kTransparentColor, both, kTransparentEntry},
        {"transparent without the entry is some other colour", kTransparentColor, custom, kCustomEntry},
        {"black is the first cell", 0x00000000, custom, 0},
        {"the first picker's colour", 0x0000D8D8, custom, 22},
        {"white", 0x00FFFFFF, custom, 15},
        {"the last cell", 0x00606060, custom, 31},
        {"a colour of no cell is the custom entry's", RGB(1, 2, 3), custom, kCustomEntry},
        {"without a custom entry nothing is chosen", RGB(1, 2, 3), neither, kNoEntry},
    };
    for (const auto& c : cases) EXPECT_EQ(ChosenEntry(c.initial, c.entries), c.want) << c.why;
}

// Dark means an average channel below 128, that is a sum below 384. Smoothed text has grey pixels,
// so a comparison with pure black would miss part of it.
bool IsDark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 0x80; }

// Stands in for the picker: records what the palette sends it.
struct Sent {
    // The message and the colour it carried in wParam.
    UINT msg;
    COLORREF color;
};
// Global because a window procedure is a plain function that has no access to the fixture.
std::vector<Sent> g_sent;

LRESULT CALLBACK RecorderProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The test takes in the whole range between these two messages, the ending with a choice
    // included. A new palette message numbered outside it would not be recorded.
    if (msg >= kPaletteHighlightChanged && msg <= kPaletteEndedWithoutChoice)
        g_sent.push_back({msg, static_cast<COLORREF>(wParam)});
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Owns the host and the recorder that stands on it. The palette is kept as a handle, since several
// tests end it themselves and then ask whether the window still exists.
class PaletteWindowTest : public testing::Test {
protected:
    void SetUp() override {
        SetCursorPos(1000, 740);  // real mouse moves reach a palette that holds the capture
        g_sent.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecorderProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "NoteTestPaletteRecorder";
        // The class outlives the test that registers it. Later registrations in the same process
        // fail because the name is taken, and the window is then created from the existing class,
        // so the result is not looked at.
        RegisterClassA(&wc);
        recorder_ = CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, host_.Handle(),
                                    nullptr, wc.hInstance, nullptr);
    }
    void TearDown() override {
        // Only a palette that the test left open still needs Esc.
        if (palette_ && IsWindow(palette_)) SendMessageA(palette_, WM_KEYDOWN, VK_ESCAPE, 0);
        HostWindow::Pump();
    }
    // Opens a palette that reports to the recorder. The custom entry is always offered; a test
    // that needs the transparent one passes its text.
    PaletteWindow* Open(COLORREF initial, const char* transparent = "") {
        PaletteRequest request;
        request.Picker = recorder_;
        request.Corner = {100, 130};
        request.InitialColor = initial;
        request.TransparentText = transparent;
        request.CustomText = "其它颜色...";
        palette_ = PaletteWindow::Open(request);
        HostWindow::Pump();
        return PaletteWindow::FromHandle(palette_);
    }
    COLORREF Pixel(int x, int y) const { return HostWindow::PixelOf(palette_, x, y); }
    // The point is in client coordinates, the same as the layout's rectangles, so a cell's centre
    // can be passed as it is.
    void Move(POINT p) {
        SendMessageA(palette_, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        HostWindow::Pump();
    }
    static POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    HostWindow host_{100, 100, 200, 30};
    HWND recorder_ = nullptr;
    HWND palette_ = nullptr;
};

// Chosen and highlighted are separate states with opposite edges: sunken for the chosen cell,
// raised for the highlighted one. A cell that is both shows the highlighted look.
TEST_F(PaletteWindowTest, CellsShowChosenAndHighlightedLooks) {
    PaletteWindow* p = Open(0x0000D8D8);
    ASSERT_TRUE(p);
    const int m = p->Layout().Margin;
    const RECT chosen = p->Layout().Cell(22);
    const RECT other = p->Layout().Cell(21);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Two pixels in is past the edge but, with a margin of 2, still before the colour outline,
    // which lies at margin + 1 = 3. Only the ground is seen there.
    EXPECT_EQ(Pixel(chosen.left + 2, chosen.top + 2), GetSysColor(COLOR_3DHIGHLIGHT)) << "chosen: light ground";
    EXPECT_EQ(Pixel(chosen.left, chosen.top), GetSysColor(COLOR_BTNSHADOW)) << "chosen: sunken edge";
    // The right and bottom of a RECT lie outside it, so the last pixel is one less.
    EXPECT_EQ(Pixel(chosen.right - 1, chosen.bottom - 1), GetSysColor(COLOR_BTNHIGHLIGHT)) << "chosen: sunken edge";
    EXPECT_EQ(Pixel(other.left + 2, other.top + 2), face) << "plain cell";
    EXPECT_EQ(Pixel(other.left, other.top), face) << "plain cell has no edge";
    EXPECT_EQ(Pixel(other.left + m + 1, Centre(other).y), GetSysColor(COLOR_BTNSHADOW)) << "colour outline";
    // The colour itself is the same in either state; cell 22 is the chosen one here.
    for (int i : {0, 17, 22, 31}) {
        EXPECT_EQ(Pixel(Centre(p->Layout().Cell(i)).x, Centre(p->Layout().Cell(i)).y), kPaletteColors[i].Color)
            << "cell " << i;
    }

    Move(Centre(chosen));
    EXPECT_EQ(p->Highlighted(), 22);
    EXPECT_EQ(Pixel(chosen.left + 2, chosen.top + 2), face) << "highlighted and chosen: plain ground";
    EXPECT_EQ(Pixel(chosen.left, chosen.top), GetSysColor(COLOR_BTNHIGHLIGHT)) << "highlighted: raised edge";
    EXPECT_EQ(Pixel(chosen.right - 1, chosen.bottom - 1), GetSysColor(COLOR_BTNSHADOW)) << "highlighted: raised edge";

    // Moving on must repaint both cells: the new one gets the raised edge, and the old one has to
    // return to its chosen look.
    Move(Centre(other));
    EXPECT_EQ(p->Highlighted(), 21);
    EXPECT_EQ(Pixel(other.left, other.top), GetSysColor(COLOR_BTNHIGHLIGHT)) << "the new highlight";
    EXPECT_EQ(Pixel(chosen.left + 2, chosen.top + 2), GetSysColor(COLOR_3DHIGHLIGHT)) << "the old one is chosen again";
    EXPECT_EQ(Pixel(chosen.left, chosen.top), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(PaletteWindowTest, CustomEntryAndOuterEdge) {
    // No cell has this colour, so the custom entry is the chosen one.
    PaletteWindow* p = Open(RGB(1, 2, 3));
    ASSERT_TRUE(p);
    ASSERT_EQ(p->Chosen(), kCustomEntry);
    const int m = p->Layout().Margin;
    const RECT k = p->Layout().Custom;
    EXPECT_EQ(Pixel(k.left + 2 * m, k.top), GetSysColor(COLOR_BTNSHADOW)) << "separator, dark line";
    EXPECT_EQ(Pixel(k.left + 2 * m, k.top + 1), GetSysColor(COLOR_BTNHIGHLIGHT)) << "separator, light line";
    EXPECT_EQ(Pixel(k.right - 2 * m, k.top), GetSysColor(COLOR_BTNFACE)) << "the separator stops short";
    // The separator takes up the top of the entry's rectangle. The part that is framed and filled
    // begins 2 * margin lower, at y = 98 for a top of 94 and a margin of 2.
    const RECT box{k.left, k.top + 2 * m, k.right, k.bottom};
    EXPECT_EQ(Pixel(box.left, box.top), GetSysColor(COLOR_BTNSHADOW)) << "chosen: sunken edge";
    // The ground differs from that of a chosen cell, which uses COLOR_3DHIGHLIGHT.
    EXPECT_EQ(Pixel(box.left + 1, box.top + 1), GetSysColor(COLOR_3DLIGHT)) << "chosen: light ground";
    // Counts the dark pixels inside the one-pixel edge. The exact shapes depend on font and
    // smoothing, so the test only asks for more than a few.
    int text = 0;
    for (int y = box.top + 1; y < box.bottom - 1; ++y)
        for (int x = box.left + 1; x < box.right - 1; ++x) text += IsDark(Pixel(x, y));
    EXPECT_GT(text, 10) << "\"其它颜色...\" in black (smoothed: dark, not only black)";
    RECT client;
    GetClientRect(palette_, &client);
    EXPECT_EQ(Pixel(0, 0), GetSysColor(COLOR_3DLIGHT)) << "raised outer edge";
    EXPECT_EQ(Pixel(client.right - 1, client.bottom - 1), GetSysColor(COLOR_3DDKSHADOW)) << "raised outer edge";
}

// The highlight starts at nothing although cell 22 is chosen, so the first Up goes to the
// transparent entry. Each of the four keys and the mouse move changes the highlight and must send
// exactly one message.
TEST_F(PaletteWindowTest, HighlightChangesAreToldWithTheirColor) {
    PaletteWindow* p = Open(0x0000D8D8, "透明");
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->Layout().Entries.Transparent);
    const UINT keys[] = {VK_UP, VK_DOWN, VK_RIGHT, VK_UP};  // transparent, cell 0, cell 1, transparent
    for (UINT vk : keys) SendMessageA(palette_, WM_KEYDOWN, vk, 0);
    Move(Centre(p->Layout().Custom));  // the hit test offsets by the margin; the centre is inside either way
    const COLORREF want[] = {kTransparentColor, kPaletteColors[0].Color, kPaletteColors[1].Color, kTransparentColor,
                             0x0000D8D8};
    // Fatal, because the loop below indexes five elements.
    ASSERT_EQ(g_sent.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(g_sent[i].msg, kPaletteHighlightChanged) << i;
        EXPECT_EQ(g_sent[i].color, want[i]) << i << ": the custom entry carries the initial colour";
    }
    EXPECT_EQ(p->Highlighted(), kCustomEntry);
    SendMessageA(palette_, WM_KEYDOWN, VK_UP, 0);  // the last cell
    SendMessageA(palette_, WM_KEYDOWN, VK_ESCAPE, 0);
    HostWindow::Pump();
    // Up adds the sixth message and Esc the seventh. Esc therefore sends its ending alone, with no
    // further highlight change before it.
    ASSERT_EQ(g_sent.size(), 7u);
    EXPECT_EQ(g_sent[6].msg, kPaletteEndedWithoutChoice);
    EXPECT_EQ(g_sent[6].color, 0x0000D8D8u) << "Esc restores the initial colour";
    EXPECT_FALSE(IsWindow(palette_));
}

TEST_F(PaletteWindowTest, TransparentEntryConfirmsTheMarker) {
    PaletteWindow* p = Open(kTransparentColor, "透明");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Chosen(), kTransparentEntry);
    const RECT t = p->Layout().Transparent;
    EXPECT_EQ(Pixel(t.left, t.top), GetSysColor(COLOR_BTNSHADOW)) << "chosen: sunken edge";
    // The inner frame begins 2 * margin inside the one-pixel edge, which is 5 pixels from the left
    // for a margin of 2.
    EXPECT_EQ(Pixel(t.left + 1 + 2 * p->Layout().Margin, Centre(t).y), GetSysColor(COLOR_BTNSHADOW)) << "inner frame";
    SendMessageA(palette_, WM_KEYDOWN, VK_UP, 0);    // from nothing: transparent
    SendMessageA(palette_, WM_KEYDOWN, VK_DOWN, 0);  // cell 0
    SendMessageA(palette_, WM_KEYDOWN, VK_LEFT, 0);  // back to transparent
    SendMessageA(palette_, WM_KEYDOWN, VK_RETURN, 0);
    HostWindow::Pump();
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // recorded. Only the last message counts; the highlight changes come before it.
    ASSERT_FALSE(g_sent.empty());
    EXPECT_EQ(g_sent.back().msg, kPaletteEndedWithChoice);
    EXPECT_EQ(g_sent.back().color, kTransparentColor);
}

// A window that repainted on its own WM_PALETTECHANGED could realise its palette again and so
// cause the next one without end. The wParam names the window that caused the change, and that
// decides.
TEST_F(PaletteWindowTest, PaletteChangesRepaintUnlessCausedByItself) {
    ASSERT_TRUE(Open(0));
    const struct {
        const char* why;
        UINT msg;
        WPARAM from;
        bool repaint;
    } cases[] = {
        {"another window realised a palette", WM_PALETTECHANGED, reinterpret_cast<WPARAM>(host_.Handle()), true},
        {"its own realisation", WM_PALETTECHANGED, reinterpret_cast<WPARAM>(palette_), false},
        {"about to be activated", WM_QUERYNEWPALETTE, 0, true},
    };
    for (const auto& c : cases) {
        // Paints whatever is pending first, so that an update region found afterwards can only
        // come from the message. Pumping between the two would paint it away again.
        UpdateWindow(palette_);
        SendMessageA(palette_, c.msg, c.from, 0);
        RECT update{};
        EXPECT_EQ(GetUpdateRect(palette_, &update, FALSE) != FALSE, c.repaint) << c.why;
    }
}

// Its class erases with the button-face system colour and gives the palette no cursor of its own.
TEST_F(PaletteWindowTest, TheClassHasTheButtonFaceBackgroundAndNoCursor) {
    ASSERT_TRUE(Open(0));
    // A class brush may be a system colour index plus one; the addition keeps index 0 apart from a
    // null brush.
    EXPECT_EQ(GetClassLongPtrA(palette_, GCLP_HBRBACKGROUND), static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));
    EXPECT_EQ(GetClassLongPtrA(palette_, GCLP_HCURSOR), 0u);
}

TEST_F(PaletteWindowTest, OneTooltipToolPerCellWithTheColorsName) {
    PaletteWindow* p = Open(0);
    ASSERT_TRUE(p);
    // Fetched while the palette is open, because the last check needs the handle after the palette
    // has gone.
    const HWND tooltip = test::PaletteTooltip(palette_);
    ASSERT_TRUE(tooltip);
    ASSERT_EQ(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0), 32);
    for (int i : {0, 22, 31}) {
        char text[80] = "";
        TTTOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.lpszText = text;
        ASSERT_TRUE(SendMessageA(tooltip, TTM_ENUMTOOLSA, i, reinterpret_cast<LPARAM>(&tool))) << i;
        EXPECT_STREQ(text, kPaletteColors[i].Name) << i;
        // The checked tools share one id, so they are told apart by their rectangles and not by
        // uId.
        EXPECT_EQ(tool.uId, 1u) << i;
        const RECT cell = p->Layout().Cell(i);
        EXPECT_TRUE(EqualRect(&tool.rect, &cell)) << i;
    }
    SendMessageA(palette_, WM_KEYDOWN, VK_ESCAPE, 0);
    HostWindow::Pump();
    EXPECT_FALSE(IsWindow(tooltip)) << "the tooltip goes with the palette";
}

}  // namespace
}  // namespace note
