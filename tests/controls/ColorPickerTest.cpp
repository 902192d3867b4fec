#include "controls/ColorPicker.h"

#include <gtest/gtest.h>

#include <vector>

#include "controls/palette/PaletteColors.h"
#include "controls/palette/PaletteWindow.h"
#include "tests/support/HostWindow.h"
#include "tests/support/SystemObjects.h"
#include "win/GdiObject.h"

namespace note {
namespace {

using test::HostWindow;

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kTender = 0x0000D8D8;  // cell 22, the first picker's colour

// A picker whose window goes with it, as the window holding it would destroy it, so that the next
// picker made at the same place is the one on the screen.
class MadePicker {
public:
    explicit MadePicker(std::unique_ptr<ColorPicker> picker) : picker_(std::move(picker)) {}
    MadePicker(MadePicker&&) = default;
    ~MadePicker() { reset(); }
    void reset() {
        if (picker_ && IsWindow(picker_->Handle())) DestroyWindow(picker_->Handle());
        picker_.reset();
        HostWindow::Pump();
    }
    ColorPicker* operator->() const { return picker_.get(); }
    ColorPicker& operator*() const { return *picker_; }
    explicit operator bool() const { return picker_ != nullptr; }

private:
    std::unique_ptr<ColorPicker> picker_;
};

class ColorPickerTest : public testing::Test {
protected:
    // Real mouse moves reach a palette that holds the capture: keep the cursor away from it.
    void SetUp() override { SetCursorPos(1000, 740); }
    MadePicker Make(ColorPickerSettings s, DWORD styles = WS_VISIBLE) {
        ControlPlace place{host_.Handle(), kPlace, 7, styles};
        auto picker = ColorPicker::Create(place, s);
        if (picker) picker->SetEventSink([this](Event e) { events_.push_back(e); });
        HostWindow::Pump();
        return MadePicker(std::move(picker));
    }
    int Changes() const {
        int n = 0;
        for (Event e : events_) n += e == Event::Changed;
        return n;
    }
    // Opens the palette the way a click does: the release reaches the picker.
    HWND Open(ColorPicker& picker) {
        SendMessageA(picker.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        HostWindow::Pump();
        return picker.PaletteHandle();
    }
    static void Key(HWND palette, UINT vk) {
        SendMessageA(palette, WM_KEYDOWN, vk, 0);
        HostWindow::Pump();
    }
    // Mouse messages as they arrive from the system: the cursor is where the message says.
    static void Mouse(HWND palette, UINT msg, POINT client) {
        POINT screen = client;
        ClientToScreen(palette, &screen);
        SetCursorPos(screen.x, screen.y);
        PostMessageA(palette, msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(client.x, client.y));
        HostWindow::Pump();
    }
    static std::vector<COLORREF> ArrowPixels(const ColorPicker& picker) {
        const RECT item{0, 0, kPlace.right - kPlace.left, kPlace.bottom - kPlace.top};
        const RECT a = PickerPartsOf(item, GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE), PickerArrowWidth()).Arrow;
        std::vector<COLORREF> pixels;
        for (int y = a.top; y < a.bottom; ++y)
            for (int x = a.left; x < a.right; ++x) pixels.push_back(HostWindow::PixelOf(picker.Handle(), x, y));
        return pixels;
    }
    static void Button(DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        SendInput(1, &input, sizeof input);
        Sleep(30);
        HostWindow::Pump();
    }
    static POINT CentreOf(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    static constexpr RECT kPlace{20, 20, 120, 42};
    HostWindow host_{100, 100, 300, 80};
    std::vector<Event> events_;
};

struct Look {
    const char* why;
    COLORREF color;
    bool allowTransparent;
    DWORD styles;
    COLORREF swatch;  // expected inside the swatch, away from any caption
};

TEST_F(ColorPickerTest, DrawsWhiteGroundSwatchOutlineAndArrow) {
    const Look looks[] = {
        {"a colour", kTender, false, WS_VISIBLE, kTender},
        {"transparent is drawn white", kTransparentColor, true, WS_VISIBLE, kWhite},
        {"transparent without permission becomes black", kTransparentColor, false, WS_VISIBLE, 0},
        {"disabled shows the button face", kTender, false, WS_VISIBLE | WS_DISABLED, GetSysColor(COLOR_BTNFACE)},
    };
    const int ex = GetSystemMetrics(SM_CXEDGE), ey = GetSystemMetrics(SM_CYEDGE);
    const int arrow = PickerArrowWidth();
    const RECT item{0, 0, kPlace.right - kPlace.left, kPlace.bottom - kPlace.top};
    const PickerParts parts = PickerPartsOf(item, ex, ey, arrow);
    const RECT s = parts.Swatch;
    const int midY = (s.top + s.bottom) / 2;
    for (const Look& look : looks) {
        ColorPickerSettings settings;
        settings.Color = look.color;
        settings.AllowTransparent = look.allowTransparent;
        auto picker = Make(settings, look.styles);
        ASSERT_TRUE(picker) << look.why;
        HWND h = picker->Handle();
        EXPECT_EQ(HostWindow::PixelOf(h, ex, midY), kWhite) << look.why << ": ground left of the swatch";
        EXPECT_EQ(HostWindow::PixelOf(h, s.right, midY), kWhite) << look.why << ": ground between swatch and arrow";
        EXPECT_EQ(HostWindow::PixelOf(h, s.left, midY), 0u) << look.why << ": black outline";
        EXPECT_EQ(HostWindow::PixelOf(h, s.right - 1, s.top), 0u) << look.why << ": black outline";
        EXPECT_EQ(HostWindow::PixelOf(h, s.left + 2, s.top + 2), look.swatch) << look.why;
        // The arrow is a scroll button: button face around a dark glyph.
        const RECT& a = parts.Arrow;
        int dark = 0, face = 0;
        for (int y = a.top; y < a.bottom; ++y) {
            for (int x = a.left; x < a.right; ++x) {
                COLORREF c = HostWindow::PixelOf(h, x, y);
                dark += c == 0 || c == GetSysColor(COLOR_BTNSHADOW) || c == GetSysColor(COLOR_GRAYTEXT);
                face += c == GetSysColor(COLOR_BTNFACE);
            }
        }
        EXPECT_GT(face, 0) << look.why;
        EXPECT_GT(dark, 0) << look.why;
        EXPECT_EQ(HostWindow::PixelOf(h, a.left - 1, midY), kWhite) << look.why << ": the arrow starts where it should";
    }
}

TEST_F(ColorPickerTest, TransparentShowsItsCaptionInTheSwatch) {
    auto count_dark = [](HWND h, const RECT& s) {
        int dark = 0;
        for (int y = s.top + 1; y < s.bottom - 1; ++y)
            for (int x = s.left + 1; x < s.right - 1; ++x) dark += HostWindow::PixelOf(h, x, y) != kWhite;
        return dark;
    };
    const RECT item{0, 0, kPlace.right - kPlace.left, kPlace.bottom - kPlace.top};
    const RECT s = PickerPartsOf(item, GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE), PickerArrowWidth()).Swatch;
    ColorPickerSettings transparent{kTransparentColor, true};
    auto withCaption = Make(transparent);
    EXPECT_GT(count_dark(withCaption->Handle(), s), 10) << "\"透明\" is written into the white swatch";
    withCaption.reset();
    ColorPickerSettings white{kWhite, true};
    auto plain = Make(white);
    EXPECT_EQ(count_dark(plain->Handle(), s), 0) << "a white colour has no caption";
}

TEST_F(ColorPickerTest, TransparentRuleAtCreation) {
    {
        auto refused = Make(ColorPickerSettings{kTransparentColor, false});
        EXPECT_EQ(refused->Color(), 0u) << "stored as black";
        EXPECT_EQ(refused->ShownColor(), 0u) << "and shown black";
    }
    auto allowed = Make(ColorPickerSettings{kTransparentColor, true});
    EXPECT_EQ(allowed->Color(), kTransparentColor);
    EXPECT_EQ(allowed->ShownColor(), kTransparentColor);
    EXPECT_EQ(Changes(), 0) << "creation raises no colour-changed event";
}

TEST_F(ColorPickerTest, IsAnOwnerDrawnButtonWithoutText) {
    auto picker = Make({});
    char cls[16] = "";
    GetClassNameA(picker->Handle(), cls, sizeof cls);
    EXPECT_STREQ(cls, "Button");
    LONG_PTR style = GetWindowLongPtrA(picker->Handle(), GWL_STYLE);
    EXPECT_EQ(style & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_TRUE(style & WS_CLIPSIBLINGS);
    EXPECT_EQ(GetWindowTextLengthA(picker->Handle()), 0);
}

TEST_F(ColorPickerTest, ReleaseOpensThePaletteBelowThePicker) {
    ColorPickerSettings s{kTender, false};
    auto picker = Make(s);
    RECT pickerRect;
    GetWindowRect(picker->Handle(), &pickerRect);
    const std::vector<COLORREF> closedArrow = ArrowPixels(*picker);
    HWND palette = Open(*picker);
    ASSERT_TRUE(palette && IsWindow(palette));
    EXPECT_TRUE(picker->DroppedDown());
    InvalidateRect(picker->Handle(), nullptr, TRUE);
    EXPECT_NE(ArrowPixels(*picker), closedArrow) << "the arrow looks pushed while dropped down";
    EXPECT_EQ(GetWindowLongPtrA(palette, GWL_STYLE) & (WS_POPUP | WS_VISIBLE | WS_CHILD),
              static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE));
    EXPECT_EQ(GetWindowLongPtrA(palette, GWL_EXSTYLE) & ~static_cast<LONG_PTR>(WS_EX_TOPMOST), 0);
    EXPECT_EQ(GetClassLongPtrA(palette, GCL_STYLE), static_cast<ULONG_PTR>(CS_CLASSDC | CS_SAVEBITS | CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(GetAncestor(GetWindow(palette, GW_OWNER), GA_ROOT), host_.Handle());
    EXPECT_EQ(GetCapture(), palette);

    // The size, worked out from the message font's measure of "其它颜色...".
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0));
    Font font(CreateFontIndirectA(&metrics.lfMessageFont));
    SIZE text{};
    {
        WindowDc dc(palette);
        SelectScope sel(dc.Get(), font.Get());
        const char custom[] = "其它颜色...";
        GetTextExtentPoint32A(dc.Get(), custom, sizeof custom - 1, &text);
    }
    const int m = GetSystemMetrics(SM_CXEDGE);
    const int box = 18;  // for the usual edge widths
    const int th = text.cy + 4 * m + 2;
    const int width = std::max(7 * box + 2 * m, static_cast<int>(text.cx) + 2 * m);
    const int height = 5 * box + 2 * m + th + 3 * m;
    RECT got;
    GetWindowRect(palette, &got);
    EXPECT_EQ(got.left, pickerRect.left);
    EXPECT_EQ(got.top, pickerRect.bottom);
    EXPECT_EQ(got.right - got.left, width);
    EXPECT_EQ(got.bottom - got.top, height);

    Key(palette, VK_ESCAPE);
    EXPECT_FALSE(IsWindow(palette));
}

TEST_F(ColorPickerTest, KeyboardDoesNotOpenThePalette) {
    auto picker = Make({});
    SetFocus(picker->Handle());
    for (UINT msg : {WM_KEYDOWN, WM_KEYUP}) SendMessageA(picker->Handle(), msg, VK_SPACE, 0);
    HostWindow::Pump();
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(picker->PaletteHandle(), nullptr);
}

TEST_F(ColorPickerTest, OpeningMarksTheChosenCellOnly) {
    const struct {
        COLORREF color;
        PaletteEntry chosen;
    } cases[] = {{kTender, 22}, {0, 0}, {RGB(1, 2, 3), kCustomEntry}};
    for (const auto& c : cases) {
        auto picker = Make({c.color, false});
        HWND palette = Open(*picker);
        PaletteWindow* window = PaletteWindow::FromHandle(palette);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->Chosen(), c.chosen) << std::hex << c.color;
        EXPECT_EQ(window->Highlighted(), kNoEntry);
        Key(palette, VK_ESCAPE);
    }
}

TEST_F(ColorPickerTest, EnterConfirmsTheHighlightedCellEscRestores) {
    const struct {
        const char* why;
        std::vector<UINT> keys;
        COLORREF color;
        int changes;
    } cases[] = {
        {"enter on cell 1", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN}, kPaletteColors[1].Color, 1},
        {"space on cell 0", {VK_DOWN, VK_DOWN, VK_SPACE}, kPaletteColors[0].Color, 1},
        {"esc after moving keeps the colour", {VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE}, kTender, 0},
        {"enter with nothing highlighted confirms the initial colour", {VK_RETURN}, kTender, 1},
    };
    for (const auto& c : cases) {
        events_.clear();
        auto picker = Make({kTender, false});
        const long liveBefore = HandleCount::Live();
        HWND palette = Open(*picker);
        ASSERT_TRUE(palette) << c.why;
        for (UINT vk : c.keys) Key(palette, vk);
        EXPECT_FALSE(IsWindow(palette)) << c.why;
        EXPECT_FALSE(picker->DroppedDown()) << c.why;
        EXPECT_EQ(picker->Color(), c.color) << c.why;
        EXPECT_EQ(picker->ShownColor(), c.color) << c.why;
        EXPECT_EQ(Changes(), c.changes) << c.why;
        EXPECT_EQ(HandleCount::Live(), liveBefore) << c.why << ": the palette's font, palette, pen and brushes are gone";
        const RECT s = PickerPartsOf({0, 0, 100, 22}, GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE),
                                     PickerArrowWidth()).Swatch;
        EXPECT_EQ(HostWindow::PixelOf(picker->Handle(), s.left + 2, s.top + 2), c.color) << c.why << ": swatch";
    }
}

TEST_F(ColorPickerTest, SwatchDoesNotFollowTheHighlight) {
    auto picker = Make({kTender, false});
    HWND palette = Open(*picker);
    PaletteWindow* window = PaletteWindow::FromHandle(palette);
    ASSERT_TRUE(window);
    Mouse(palette, WM_MOUSEMOVE, CentreOf(window->Layout().Cell(12)));
    EXPECT_EQ(window->Highlighted(), 12);
    const RECT s = PickerPartsOf({0, 0, 100, 22}, GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE),
                                 PickerArrowWidth()).Swatch;
    EXPECT_EQ(HostWindow::PixelOf(picker->Handle(), s.left + 2, s.top + 2), kTender);
    EXPECT_EQ(picker->ShownColor(), kTender);
    EXPECT_EQ(picker->Color(), kTender);
    Key(palette, VK_ESCAPE);
}

TEST_F(ColorPickerTest, ClickOnACellChoosesIt) {
    auto picker = Make({kTender, false});
    HWND palette = Open(*picker);
    PaletteWindow* window = PaletteWindow::FromHandle(palette);
    ASSERT_TRUE(window);
    const POINT cell = CentreOf(window->Layout().Cell(12));
    Mouse(palette, WM_MOUSEMOVE, cell);
    Mouse(palette, WM_LBUTTONUP, cell);
    ASSERT_TRUE(IsWindow(palette)) << "a release without a press in the palette does nothing";
    Mouse(palette, WM_LBUTTONDOWN, cell);
    Mouse(palette, WM_LBUTTONUP, cell);
    EXPECT_FALSE(IsWindow(palette));
    EXPECT_EQ(picker->Color(), kPaletteColors[12].Color);
    EXPECT_EQ(Changes(), 1);
}

TEST_F(ColorPickerTest, ReleaseOutsideEndsWithoutAChoice) {
    auto picker = Make({kTender, false});
    HWND palette = Open(*picker);
    PaletteWindow* window = PaletteWindow::FromHandle(palette);
    ASSERT_TRUE(window);
    Mouse(palette, WM_MOUSEMOVE, CentreOf(window->Layout().Cell(12)));
    RECT r;
    GetClientRect(palette, &r);
    const POINT outside{r.right + 40, r.bottom + 40};
    Mouse(palette, WM_LBUTTONDOWN, outside);
    Mouse(palette, WM_LBUTTONUP, outside);
    EXPECT_FALSE(IsWindow(palette));
    EXPECT_FALSE(picker->DroppedDown());
    EXPECT_EQ(picker->Color(), kTender);
    EXPECT_EQ(picker->ShownColor(), kTender) << "the highlighted red is not kept";
    EXPECT_EQ(Changes(), 0);
}

TEST_F(ColorPickerTest, LosingTheFocusKeepsThePaletteOpenDeactivationEndsIt) {
    auto picker = Make({kTender, false});
    HWND palette = Open(*picker);
    ASSERT_TRUE(palette);
    SendMessageA(palette, WM_KILLFOCUS, 0, 0);
    EXPECT_NE(GetCapture(), palette);
    EXPECT_TRUE(IsWindow(palette));
    Key(palette, VK_DOWN);
    Key(palette, VK_DOWN);
    SendMessageA(palette, WM_ACTIVATEAPP, FALSE, 0);
    HostWindow::Pump();
    EXPECT_FALSE(IsWindow(palette));
    EXPECT_EQ(picker->Color(), kTender);
    EXPECT_EQ(Changes(), 0);
}

TEST_F(ColorPickerTest, FocusDrawsAFocusRectangleInsideTheSwatch) {
    auto picker = Make({kTender, false});
    const RECT item{0, 0, kPlace.right - kPlace.left, kPlace.bottom - kPlace.top};
    const RECT s = PickerPartsOf(item, GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE), PickerArrowWidth()).Swatch;
    auto marked = [&] {
        int n = 0;
        for (int x = s.left + 1; x < s.right - 1; ++x) n += HostWindow::PixelOf(picker->Handle(), x, s.top + 1) != kTender;
        return n;
    };
    EXPECT_EQ(marked(), 0);
    SetFocus(picker->Handle());
    HostWindow::Pump();
    ASSERT_EQ(GetFocus(), picker->Handle());
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_.back(), Event::GotFocus);
    EXPECT_GT(marked(), (s.right - s.left) / 4) << "a dotted line one pixel inside the outline";
    EXPECT_EQ(HostWindow::PixelOf(picker->Handle(), s.left + 3, s.top + 3), kTender) << "and nothing further in";
}

// A person's click: the button holds the mouse from the press, so a release away from it still
// reaches the picker; then a click on a cell chooses it.
TEST_F(ColorPickerTest, RealClicksOpenAndChoose) {
    auto picker = Make({kTender, false});
    RECT r;
    GetWindowRect(picker->Handle(), &r);
    SetCursorPos(r.left + 10, r.top + 5);
    Button(MOUSEEVENTF_LEFTDOWN);
    SetCursorPos(r.right + 60, r.top - 10);
    Sleep(30);
    HostWindow::Pump();
    Button(MOUSEEVENTF_LEFTUP);
    HWND palette = picker->PaletteHandle();
    ASSERT_TRUE(palette && IsWindow(palette)) << "the release away from the picker opened it";
    EXPECT_FALSE(SendMessageA(picker->Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED) << "the button is not left pushed";
    PaletteWindow* window = PaletteWindow::FromHandle(palette);
    POINT cell = CentreOf(window->Layout().Cell(9));
    ClientToScreen(palette, &cell);
    SetCursorPos(cell.x, cell.y);
    Sleep(30);
    HostWindow::Pump();
    EXPECT_EQ(window->Highlighted(), 9) << "the move alone highlights the cell";
    Button(MOUSEEVENTF_LEFTDOWN);
    Button(MOUSEEVENTF_LEFTUP);
    EXPECT_FALSE(IsWindow(palette));
    EXPECT_EQ(picker->Color(), kPaletteColors[9].Color);
    EXPECT_EQ(Changes(), 1);
}

TEST_F(ColorPickerTest, NearTheScreensCornerThePaletteShiftsOntoIt) {
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    HostWindow corner(cx - 64, cy - 40, 64, 40);
    ControlPlace place{corner.Handle(), {0, 0, 60, 22}, 1, WS_VISIBLE};
    MadePicker picker(ColorPicker::Create(place, {kTender, false}));
    ASSERT_TRUE(picker);
    RECT pickerRect;
    GetWindowRect(picker->Handle(), &pickerRect);
    HWND palette = Open(*picker);
    ASSERT_TRUE(palette);
    RECT r;
    GetWindowRect(palette, &r);
    EXPECT_EQ(r.right, cx) << "shifted left by the excess";
    EXPECT_EQ(r.bottom, cy) << "shifted up by the excess";
    EXPECT_LT(r.top, pickerRect.bottom) << "not flipped above the picker: it overlaps it";
    EXPECT_GT(r.bottom, pickerRect.top);
    Key(palette, VK_ESCAPE);
}

TEST_F(ColorPickerTest, PickerGoneBeforeTheEndingIsNotTold) {
    // Nothing can be told to a window that is gone; what shows is that the palette still ends and
    // frees all it made, whether or not it had someone to tell.
    auto picker = Make({kTender, false});
    const test::SystemObjects before = test::LiveSystemObjects();
    HWND palette = Open(*picker);
    ASSERT_TRUE(palette);
    EXPECT_NE(test::GrowthSince(before), "") << "an open palette holds its font and palette";
    DestroyWindow(picker->Handle());
    HostWindow::Pump();
    ASSERT_TRUE(IsWindow(palette)) << "the palette belongs to the top-level window, not to the picker";
    Key(palette, VK_RETURN);
    EXPECT_FALSE(IsWindow(palette));
    EXPECT_EQ(test::GrowthSince(before), "");
}

}  // namespace
}  // namespace note
