// The group box: its colours on the screen, and the children it holds working as on a window.
#include "controls/GroupBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "controls/Button.h"
#include "controls/EditBox.h"
#include "tests/support/HostWindow.h"

namespace note {
namespace {

using test::HostWindow;

TEST(GroupBoxStyle, IsAChildGroupBoxWithItsCaptionAlignment) {
    const DWORD aligns[] = {BS_LEFT, BS_CENTER, BS_RIGHT};
    for (int align = 0; align < 3; ++align) {
        GroupBoxSettings s;
        s.CaptionAlign = static_cast<HAlign>(align);  // the setting's numbers
        DWORD style = GroupBoxStyle(s);
        EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_GROUPBOX)) << align;
        EXPECT_EQ(style & BS_CENTER, aligns[align]) << align;
        EXPECT_EQ(style & (WS_CHILD | WS_CLIPSIBLINGS), static_cast<DWORD>(WS_CHILD | WS_CLIPSIBLINGS)) << align;
    }
}

class GroupBoxTest : public testing::Test {
protected:
    // The rectangle holds edges, not sizes, so the box is 180 by 100 pixels. Pumping before the
    // return lets the first paint happen before a test reads pixels.
    std::unique_ptr<GroupBox> Make(const GroupBoxSettings& s) {
        ControlPlace place{host_.Handle(), {10, 10, 190, 110}, 1, WS_VISIBLE};
        auto box = GroupBox::Create(place, s);
        HostWindow::Pump();
        return box;
    }
    // How many pixels of a client rectangle of a window pass the test.
    template <typename Test>
    static int Count(HWND hwnd, RECT r, Test test) {
        // Pending paints must be on the screen before the loop reads it, since GetPixel on the
        // screen DC returns whatever is shown there, from any window.
        UpdateWindow(hwnd);
        HostWindow::Pump();
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        HDC screen = GetDC(nullptr);
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) n += test(GetPixel(screen, origin.x + x, origin.y + y)) ? 1 : 0;
        }
        ReleaseDC(nullptr, screen);
        return n;
    }
    static int CountColor(HWND hwnd, RECT r, COLORREF color) {
        return Count(hwnd, r, [color](COLORREF c) { return c == color; });
    }
    // Text is drawn smoothed: its strokes are the pixels nearer the text colour than the back colour.
    static int CountStrokes(HWND hwnd, RECT r, COLORREF text, COLORREF back) {
        // The distance is the sum of the three channel differences, and a tie does not count as a
        // stroke. For red text on (0, 128, 255), the halfway pixel (128, 64, 128) is 319 from both
        // and is left out.
        auto distance = [](COLORREF a, COLORREF b) {
            return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                   std::abs(GetBValue(a) - GetBValue(b));
        };
        return Count(hwnd, r, [&](COLORREF c) { return distance(c, text) < distance(c, back); });
    }
    // Where the caption's text lies: a little right of the frame's corner, as wide as the text.
    static RECT CaptionArea(const char* caption) {
        HDC dc = CreateCompatibleDC(nullptr);
        // The text is measured in the default GUI font, so the area fits only a box whose settings
        // keep that font. The old font goes back before the DC is deleted.
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SIZE size{};
        GetTextExtentPoint32A(dc, caption, lstrlenA(caption), &size);
        SelectObject(dc, old);
        DeleteDC(dc);
        // Right and bottom are exclusive in Count. A text of 24 by 12 gives {9, 0, 31, 11}, 22
        // columns and 11 rows.
        return {9, 0, 7 + size.cx, size.cy - 1};
    }
    HostWindow host_{100, 100, 220, 140};  // white, so anything the box leaves unpainted shows
};

TEST_F(GroupBoxTest, FillsItselfWithItsBackColorAndPaintsTheCaptionInItsTextColor) {
    GroupBoxSettings s;
    s.Caption = "背景";
    s.BackColor = RGB(0, 128, 255);
    s.TextColor = RGB(255, 0, 0);
    auto box = Make(s);
    ASSERT_TRUE(box);
    HWND h = box->Handle();
    const RECT caption = CaptionArea(s.Caption.c_str());
    EXPECT_EQ(HostWindow::PixelOf(h, 90, 60), RGB(0, 128, 255)) << "inside the frame";
    EXPECT_EQ(HostWindow::PixelOf(h, 2, 60), RGB(0, 128, 255)) << "outside the frame line, inside the box";
    EXPECT_EQ(HostWindow::PixelOf(h, 120, 2), RGB(0, 128, 255)) << "beside the caption, above the frame line";
    EXPECT_GT(CountStrokes(h, caption, RGB(255, 0, 0), RGB(0, 128, 255)), 10) << "the caption's strokes";
    // The host is white, so a single white pixel here would mean that the box had skipped the
    // strip behind its caption.
    EXPECT_EQ(CountColor(h, caption, RGB(255, 255, 255)), 0) << "nothing of the host shows behind the caption";
}

TEST_F(GroupBoxTest, ByDefaultTheButtonFaceAndABlackCaption) {
    GroupBoxSettings s;
    s.Caption = "字体";
    auto box = Make(s);
    HWND h = box->Handle();
    const RECT caption = CaptionArea(s.Caption.c_str());
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(HostWindow::PixelOf(h, 90, 60), face) << "0xFF000000 is the button face";
    EXPECT_GT(CountStrokes(h, caption, RGB(0, 0, 0), face), 10) << "a black caption by default";
}

TEST_F(GroupBoxTest, ChildrenInsideWorkAsOnAWindow) {
    GroupBoxSettings s;
    s.Caption = "背景";
    s.BackColor = RGB(0, 128, 255);
    auto box = Make(s);
    ControlPlace place{box->Handle(), {100, 30, 170, 70}, 2, WS_VISIBLE};
    ButtonSettings b;
    b.Caption = "修改";
    auto button = Button::Create(place, b);
    std::vector<Event> events;
    button->SetEventSink([&](Event e) { events.push_back(e); });
    place.rect = {10, 30, 80, 70};
    place.id = 3;
    EditBoxSettings e;
    e.Border = ControlBorder::None;
    e.BackColor = RGB(200, 0, 200);
    auto text = EditBox::Create(place, e);
    ASSERT_TRUE(button && text);
    button->Click();
    HostWindow::Pump();
    EXPECT_EQ(std::count(events.begin(), events.end(), Event::Click), 1) << "the click came back";
    EXPECT_EQ(HostWindow::PixelOf(text->Handle(), 30, 20), RGB(200, 0, 200)) << "the colour request came back";
    // The box's own fill leaves its children alone.
    InvalidateRect(box->Handle(), nullptr, TRUE);
    UpdateWindow(box->Handle());
    HDC screen = GetDC(nullptr);
    POINT p{30, 20};
    ClientToScreen(text->Handle(), &p);
    COLORREF under = GetPixel(screen, p.x, p.y);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(under, RGB(200, 0, 200)) << "the box painted over its child";
}

}  // namespace
}  // namespace note
