// The 32 colours and names a picker's palette offers, written out here cell by cell as the design
// gives them, and compared with what the palette shows, names and confirms.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/ColorPicker.h"
#include "controls/palette/PaletteWindow.h"
#include "tests/controls/palette/PaletteDriving.h"
#include "tests/support/HostWindow.h"

namespace note {
namespace {

using test::HostWindow;

// One cell as designed. The channels are kept apart so that the table reads as red, green, blue,
// and the name is compared byte for byte with the text the tooltip returns.
struct Cell {
    int row, column;
    BYTE red, green, blue;
    const char* name;
};

// In grid order: index = row * 7 + column.
const Cell kDesigned[32] = {
    {0, 0, 0, 0, 0, "黑色"},         {0, 1, 0, 0, 128, "藏青"},       {0, 2, 0, 128, 0, "墨绿"},
    {0, 3, 0, 128, 128, "深青"},     {0, 4, 128, 0, 0, "红褐"},       {0, 5, 128, 0, 128, "紫红"},
    {0, 6, 128, 128, 0, "褐绿"},     {1, 0, 192, 192, 192, "浅灰"},   {1, 1, 128, 128, 128, "灰色"},
    {1, 2, 0, 0, 255, "蓝色"},       {1, 3, 0, 255, 0, "绿色"},       {1, 4, 0, 255, 255, "艳青"},
    {1, 5, 255, 0, 0, "红色"},       {1, 6, 255, 0, 255, "品红"},     {2, 0, 255, 255, 0, "黄色"},
    {2, 1, 255, 255, 255, "白色"},   {2, 2, 128, 128, 255, "蓝灰"},   {2, 3, 88, 48, 224, "藏蓝"},
    {2, 4, 128, 224, 0, "嫩绿"},     {2, 5, 0, 224, 128, "青绿"},     {2, 6, 192, 96, 0, "黄褐"},
    {3, 0, 255, 168, 255, "粉红"},   {3, 1, 216, 216, 0, "嫩黄"},     {3, 2, 236, 236, 236, "银白"},
    {3, 3, 144, 0, 255, "紫色"},     {3, 4, 0, 136, 255, "天蓝"},     {3, 5, 128, 160, 128, "灰绿"},
    {3, 6, 0, 96, 192, "青蓝"},      {4, 0, 255, 128, 0, "橙黄"},     {4, 1, 255, 80, 128, "桃红"},
    {4, 2, 255, 128, 192, "芙红"},   {4, 3, 96, 96, 96, "深灰"},
};

// A COLORREF holds red in its lowest byte, so cell 22 with 216, 216, 0 becomes 0x0000D8D8, the
// colour the picker starts with below.
COLORREF ColorOf(const Cell& c) { return RGB(c.red, c.green, c.blue); }


// The tooltip text of the tool whose rectangle is the given one, or "<none>".
std::string TipFor(HWND tooltip, const RECT& rect) {
    // The search goes by rectangle, so it does not depend on the order in which the tools were
    // added.
    const int tools = static_cast<int>(SendMessageA(tooltip, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < tools; ++i) {
        char text[80] = "";
        TTTOOLINFOA tool{};
        // This size leaves out the last field, lpReserved; older common controls refuse a
        // structure that includes it.
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        // The tooltip copies the text into the caller's buffer, so the pointer must be set before
        // the message is sent.
        tool.lpszText = text;
        if (SendMessageA(tooltip, TTM_ENUMTOOLSA, i, reinterpret_cast<LPARAM>(&tool)) && EqualRect(&tool.rect, &rect))
            return text;
    }
    return "<none>";
}

// Gives each test a fresh picker on a host window. SetUp does not check the creation, so the tests
// assert picker_ first and TearDown allows for a null one.
class PaletteTable : public testing::Test {
protected:
    // Real mouse moves reach a palette that holds the capture: keep the cursor away from it.
    void SetUp() override {
        SetCursorPos(1000, 740);
        ControlPlace place{host_.Handle(), {10, 5, 150, 25}, 3, WS_VISIBLE};
        picker_ = ColorPicker::Create(place, {0x0000D8D8, false});
        HostWindow::Pump();
    }
    void TearDown() override {
        // An open palette is ended before its picker's window goes, and the picker object outlives
        // its window, so messages sent during the destruction still find it alive.
        if (picker_ && picker_->PaletteHandle()) SendMessageA(picker_->PaletteHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
        HostWindow::Pump();
        if (picker_) DestroyWindow(picker_->Handle());
        picker_.reset();
        HostWindow::Pump();
        SetCursorPos(1000, 740);
    }
    // Opened as a click opens it: the release reaches the picker.
    HWND Open() {
        // The release alone opens the palette; no press is needed. A null result means that none
        // opened, which the callers assert.
        SendMessageA(picker_->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        HostWindow::Pump();
        return picker_->PaletteHandle();
    }
    static POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    HostWindow host_{100, 100, 200, 30};
    std::unique_ptr<ColorPicker> picker_;
};

// Places are compared relative to cell 0, which keeps the margin out of the design table: cell 31
// must lie 3 boxes right of it and 4 below.
TEST_F(PaletteTable, EachCellShowsItsColorAndNamesIt) {
    ASSERT_TRUE(picker_);
    HWND palette = Open();
    ASSERT_TRUE(palette);
    PaletteWindow* window = PaletteWindow::FromHandle(palette);
    ASSERT_TRUE(window);
    const HWND tooltip = test::PaletteTooltip(palette);
    ASSERT_TRUE(tooltip);
    const int box = window->Layout().Box;
    const RECT first = window->Layout().Cell(0);
    for (int i = 0; i < 32; ++i) {
        const Cell& c = kDesigned[i];
        // The index comes from the designed row and column, not from i, so an entry out of grid
        // order in the table shows up as a failure.
        const RECT r = window->Layout().Cell(c.row * 7 + c.column);
        EXPECT_EQ(r.left - first.left, c.column * box) << "cell " << i << " " << c.name;
        EXPECT_EQ(r.top - first.top, c.row * box) << "cell " << i << " " << c.name;
        // The centre lies well inside the colour, away from the cell's edge and outline.
        const POINT p = Centre(r);
        EXPECT_EQ(HostWindow::PixelOf(palette, p.x, p.y), ColorOf(c)) << "cell " << i << " " << c.name;
        EXPECT_EQ(TipFor(tooltip, r), c.name) << "cell " << i;
    }
}

// One picker serves all 32 clicks, so each starts from the colour the previous one confirmed. That
// matters for cell 22, the picker's first colour: by then the picker holds cell 21's, and a click
// that did nothing would be noticed.
TEST_F(PaletteTable, AClickOnEachCellConfirmsItsColor) {
    ASSERT_TRUE(picker_);
    for (int i = 0; i < 32; ++i) {
        HWND palette = Open();
        ASSERT_TRUE(palette) << "cell " << i;
        // A fatal assertion inside a helper only leaves the helper; this wrapper ends the test as
        // well.
        ASSERT_NO_FATAL_FAILURE(test::ClickPaletteCell(palette, i)) << "cell " << i;
        // The old palette must be gone before the next round, because a picker that is still
        // dropped down opens no second one.
        ASSERT_FALSE(IsWindow(palette)) << "cell " << i << ": the click did not end the palette";
        EXPECT_EQ(picker_->Color(), ColorOf(kDesigned[i])) << "cell " << i << " " << kDesigned[i].name;
    }
}

}  // namespace
}  // namespace note
