#include "controls/SuperBtn.h"

#include <commctrl.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/controls/ScreenGrab.h"
#include "tests/controls/drawing/BmpFixture.h"
#include "tests/support/HostWindow.h"

namespace note {
namespace {

using test::HostWindow;
using test::ScreenGrab;

constexpr COLORREF kOlive = RGB(121, 121, 0), kLight = RGB(216, 216, 0), kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);
constexpr int kHostLeft = 300, kHostTop = 300, kSize = 24;

// The strip buttons of the note.
SuperBtnSettings StripButton(const char* caption) {
    SuperBtnSettings s;
    s.Caption = caption;
    s.NormalBackColor = s.FocusBackColor = kOlive;
    s.HotBackColor = kLight;
    return s;
}

bool Empty(const RECT& r) { return r.right <= r.left; }

// Where the caption shows on a plate: inside the frame, anything that is not the plate.
RECT CaptionOn(const ScreenGrab& g, COLORREF plate) { return g.InkBounds(plate, RECT{1, 1, kSize - 1, kSize - 1}); }

class SuperBtnTest : public testing::Test {
protected:
    std::unique_ptr<SuperBtn> Make(const SuperBtnSettings& s, int left = 10, int id = 1) {
        ControlPlace place{host_.Handle(), {left, 10, left + kSize, 10 + kSize}, id, WS_VISIBLE | WS_TABSTOP};
        auto button = SuperBtn::Create(place, s);
        if (button) button->SetEventSink([this](Event e) { events_.push_back(e); });
        HostWindow::Pump();
        return button;
    }
    // Puts the cursor over a point of the host and tells the button the mouse moved there.
    static void MouseOver(const SuperBtn& button, int hostX, int hostY, WPARAM keys = 0) {
        SetCursorPos(kHostLeft + hostX, kHostTop + hostY);
        POINT p{kHostLeft + hostX, kHostTop + hostY};
        ScreenToClient(button.Handle(), &p);
        SendMessageA(button.Handle(), WM_MOUSEMOVE, keys, MAKELPARAM(p.x, p.y));
        HostWindow::Pump();
    }
    static ScreenGrab Grab(const SuperBtn& button) { return ScreenGrab(button.Handle(), kSize, kSize); }

    void SetUp() override { SetCursorPos(5, 5); }
    HostWindow host_{kHostLeft, kHostTop, 120, 60, RGB(0, 128, 0)};
    std::vector<Event> events_;
};

TEST_F(SuperBtnTest, CreationMakesAnOwnerDrawnButtonWithTheCaptionAndFont) {
    auto plain = Make(StripButton("×"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(GetWindowLongA(plain->Handle(), GWL_STYLE) & 0x1F, BS_OWNERDRAW);
    char text[16];
    GetWindowTextA(plain->Handle(), text, sizeof text);
    EXPECT_STREQ(text, "×");
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(plain->Handle(), WM_GETFONT, 0, 0)),
              GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_FALSE(plain->CheckBoxMode());
    EXPECT_FALSE(plain->IsDefaultButton());
    EXPECT_EQ(plain->Tooltip(), nullptr);

    SuperBtnSettings own = StripButton("字");
    own.Font = MakeStoredFont(-12, FW_NORMAL, GB2312_CHARSET, "");
    auto withFont = Make(own, 40, 2);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(withFont->Handle(), WM_GETFONT, 0, 0));
    EXPECT_NE(font, GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTA lf{};
    ASSERT_TRUE(GetObjectA(font, sizeof lf, &lf));
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET) << "the stored charset is replaced";
}

TEST_F(SuperBtnTest, ModesComeFromTheRequestedStyle) {
    SuperBtnSettings check = StripButton("c");
    check.CheckBox = true;
    check.CheckState = true;
    check.DefaultButton = true;  // the check box wins
    auto box = Make(check);
    EXPECT_TRUE(box->CheckBoxMode());
    EXPECT_FALSE(box->IsDefaultButton());
    EXPECT_EQ(SendMessageA(box->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);

    SuperBtnSettings def = StripButton("d");
    def.DefaultButton = true;
    auto button = Make(def, 40, 2);
    EXPECT_TRUE(button->IsDefaultButton());
    EXPECT_EQ(GetWindowLongA(button->Handle(), GWL_STYLE) & 0x1F, BS_OWNERDRAW);
}

TEST_F(SuperBtnTest, DialogCodeAndSetStyleFollowTheDefaultFlag) {
    auto button = Make(StripButton("d"));
    auto code = [&] { return SendMessageA(button->Handle(), WM_GETDLGCODE, 0, 0); };
    EXPECT_TRUE(code() & DLGC_UNDEFPUSHBUTTON);
    EXPECT_FALSE(code() & DLGC_DEFPUSHBUTTON);
    SendMessageA(button->Handle(), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_TRUE(button->IsDefaultButton());
    EXPECT_TRUE(code() & DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLongA(button->Handle(), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW) << "stays owner-drawn";
    SendMessageA(button->Handle(), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_FALSE(button->IsDefaultButton());
    EXPECT_TRUE(code() & DLGC_UNDEFPUSHBUTTON);
}

TEST_F(SuperBtnTest, CheckMessagesWorkOnlyInCheckBoxMode) {
    auto plain = Make(StripButton("p"));
    SendMessageA(plain->Handle(), BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(plain->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);

    SuperBtnSettings s = StripButton("c");
    s.CheckBox = true;
    auto box = Make(s, 40, 2);
    struct Case {
        WPARAM set;
        LRESULT got;
    };
    const Case cases[] = {{BST_INDETERMINATE, BST_CHECKED}, {BST_UNCHECKED, BST_UNCHECKED}, {BST_CHECKED, BST_CHECKED},
                          {7, BST_UNCHECKED}};
    for (const Case& c : cases) {
        SendMessageA(box->Handle(), BM_SETCHECK, c.set, 0);
        EXPECT_EQ(SendMessageA(box->Handle(), BM_GETCHECK, 0, 0), c.got) << c.set;
    }
}

TEST_F(SuperBtnTest, ColorRequestIsAnsweredWithTheHollowBrush) {
    auto button = Make(StripButton("x"));
    HDC dc = GetDC(button->Handle());
    LRESULT brush = SendMessageA(host_.Handle(), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                                 reinterpret_cast<LPARAM>(button->Handle()));
    ReleaseDC(button->Handle(), dc);
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), GetStockObject(HOLLOW_BRUSH));
}

// State -> plate, frame and caption, on the screen's pixels.
TEST_F(SuperBtnTest, EachStateShowsItsPlateFrameAndCaption) {
    const COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    auto button = Make(StripButton("H"));
    auto other = Make(StripButton("o"), 60, 2);
    HWND h = button->Handle();

    ScreenGrab rest = Grab(*button);
    const RECT restText = CaptionOn(rest, kOlive);
    EXPECT_GT(rest.Count(kBlack), 0) << "the caption is black";
    ASSERT_FALSE(Empty(restText));
    EXPECT_LE(std::abs((restText.left + restText.right) - kSize), 3) << "centred across";
    EXPECT_LE(std::abs((restText.top + restText.bottom) - kSize), 3) << "centred down";
    for (POINT p : {POINT{0, 0}, POINT{23, 0}, POINT{0, 23}, POINT{23, 23}, POINT{1, 1}}) {
        EXPECT_EQ(rest.At(p.x, p.y), kOlive) << "at rest: plain olive, no frame, at " << p.x << "," << p.y;
    }

    SetFocus(h);
    ScreenGrab focused = Grab(*button);
    EXPECT_EQ(focused.Count(kOlive), rest.Count(kOlive)) << "focused looks as at rest: no focus rectangle";
    const RECT focusedText = CaptionOn(focused, kOlive);
    EXPECT_TRUE(EqualRect(&focusedText, &restText));
    SetFocus(other->Handle());

    MouseOver(*button, 22, 22);
    ASSERT_TRUE(button->Hot());
    ScreenGrab hot = Grab(*button);
    EXPECT_EQ(hot.At(1, 1), kLight);
    EXPECT_EQ(hot.At(0, 0), hi) << "raised: highlight top-left";
    EXPECT_EQ(hot.At(22, 0), hi) << "top row without its last pixel";
    EXPECT_EQ(hot.At(23, 0), shadow) << "right column in full";
    EXPECT_EQ(hot.At(0, 22), hi);
    EXPECT_EQ(hot.At(0, 23), shadow) << "bottom row in full";
    EXPECT_EQ(hot.At(23, 23), shadow);
    const RECT hotText = CaptionOn(hot, kLight);
    EXPECT_GT(hot.Count(kBlack), 0);
    EXPECT_TRUE(EqualRect(&hotText, &restText)) << "the caption does not move";

    SendMessageA(h, BM_SETSTATE, TRUE, 0);
    ScreenGrab pressed = Grab(*button);
    EXPECT_EQ(pressed.At(1, 1), kLight);
    EXPECT_EQ(pressed.At(0, 0), shadow) << "sunken: shadow top-left";
    EXPECT_EQ(pressed.At(23, 0), hi);
    EXPECT_EQ(pressed.At(0, 23), hi);
    RECT shifted = restText;
    OffsetRect(&shifted, 1, 1);
    const RECT pressedText = CaptionOn(pressed, kLight);
    EXPECT_TRUE(EqualRect(&pressedText, &shifted)) << "one pixel right and one down";
    SendMessageA(h, BM_SETSTATE, FALSE, 0);

    SendMessageA(h, WM_MOUSELEAVE, 0, 0);
    EnableWindow(h, FALSE);
    ScreenGrab disabled = Grab(*button);
    EXPECT_EQ(disabled.At(1, 1), kOlive);
    const RECT embossed = CaptionOn(disabled, kOlive);
    const RECT expected{restText.left, restText.top, restText.right + 1, restText.bottom + 1};
    EXPECT_TRUE(EqualRect(&embossed, &expected)) << "a copy lies one pixel right and one down";
    // Smoothed text blends with the plate: black leaves blue at 0, and only the highlight
    // (white) copy can lift red above the shadow grey.
    const COLORREF shadowGrey = GetSysColor(COLOR_BTNSHADOW);
    bool anyHighlight = false;
    for (int y = embossed.top; y < embossed.bottom; ++y) {
        for (int x = embossed.left; x < embossed.right; ++x) {
            const COLORREF c = disabled.At(x, y);
            if (c == kOlive) continue;
            EXPECT_GT(GetBValue(c), 0) << x << "," << y << ": nothing black when disabled";
            anyHighlight = anyHighlight || GetRValue(c) > GetRValue(shadowGrey);
        }
    }
    EXPECT_TRUE(anyHighlight) << "the highlight copy shows";
    EXPECT_GT(disabled.Count(shadow), 0) << "the caption itself in the shadow colour";
    (void)hi;
}

TEST_F(SuperBtnTest, PressShiftOneMovesTheCaptionTwoDown) {
    SuperBtnSettings s = StripButton("×");
    s.PressShift = PressShift::TwoDown;
    auto button = Make(s);
    const RECT rest = CaptionOn(Grab(*button), kOlive);
    SendMessageA(button->Handle(), BM_SETSTATE, TRUE, 0);
    RECT expected = rest;
    OffsetRect(&expected, 0, 2);
    const RECT pressed = CaptionOn(Grab(*button), kLight);
    EXPECT_TRUE(EqualRect(&pressed, &expected));
}

// Real input, so the messages carry the button state the system keeps.
void SendMouse(int screenX, int screenY, DWORD buttonFlags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    in.mi.dx = (screenX * 65536 + cx - 1) / cx;
    in.mi.dy = (screenY * 65536 + cy - 1) / cy;
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttonFlags;
    SendInput(1, &in, sizeof in);
    const DWORD until = GetTickCount() + 150;
    while (GetTickCount() < until) {
        HostWindow::Pump();
        Sleep(10);
    }
}

TEST_F(SuperBtnTest, HotTrackingFollowsTheWindowUnderTheCursor) {
    auto left = Make(StripButton("a"), 10, 1);
    auto right = Make(StripButton("b"), 34, 2);

    SendMouse(kHostLeft + 100, kHostTop + 50, 0);
    SendMouse(kHostLeft + 100, kHostTop + 50, MOUSEEVENTF_LEFTDOWN);
    SendMouse(kHostLeft + 20, kHostTop + 20, 0);
    EXPECT_FALSE(left->Hot()) << "a press that began elsewhere does not light it up";
    SendMouse(kHostLeft + 20, kHostTop + 20, MOUSEEVENTF_LEFTUP);
    SendMouse(kHostLeft + 21, kHostTop + 21, 0);
    EXPECT_TRUE(left->Hot()) << "once the button is up, moving lights it";

    SendMouse(kHostLeft + 21, kHostTop + 21, MOUSEEVENTF_LEFTDOWN);
    SendMouse(kHostLeft + 22, kHostTop + 22, 0);
    EXPECT_TRUE(left->Hot()) << "pressing on a lit button keeps it lit";
    SendMouse(kHostLeft + 22, kHostTop + 22, MOUSEEVENTF_LEFTUP);

    MouseOver(*left, 40, 20);  // now over the neighbour
    EXPECT_FALSE(left->Hot());
    EXPECT_EQ(Grab(*left).At(1, 1), kOlive);
    MouseOver(*right, 40, 20);
    EXPECT_TRUE(right->Hot());
}

TEST_F(SuperBtnTest, EveryEndOfTheHotStateRestoresTheRestLook) {
    auto button = Make(StripButton("x"));
    auto other = Make(StripButton("o"), 60, 2);
    struct Case {
        const char* why;
        UINT msg;
        WPARAM wParam;
    };
    const Case cases[] = {
        {"mouse left", WM_MOUSELEAVE, 0},
        {"mode cancelled", WM_CANCELMODE, 0},
        {"window deactivated", WM_ACTIVATE, WA_INACTIVE},
        {"focus lost", WM_KILLFOCUS, 0},
        {"disabled", WM_ENABLE, FALSE},
    };
    for (const Case& c : cases) {
        MouseOver(*button, 20, 20);
        ASSERT_TRUE(button->Hot()) << c.why;
        SendMessageA(button->Handle(), c.msg, c.wParam, 0);
        EXPECT_FALSE(button->Hot()) << c.why;
        EXPECT_EQ(Grab(*button).At(1, 1), kOlive) << c.why;
    }
}

TEST_F(SuperBtnTest, LeavingTheButtonEndsTheHotStateThroughTrackMouseEvent) {
    auto button = Make(StripButton("x"));
    MouseOver(*button, 20, 20);
    ASSERT_TRUE(button->Hot());
    SetCursorPos(kHostLeft + 100, kHostTop + 50);
    // The leave notification comes 100-200 ms after the cursor has gone.
    const DWORD until = GetTickCount() + 1500;
    while (button->Hot() && GetTickCount() < until) {
        HostWindow::Pump();
        Sleep(20);
    }
    EXPECT_FALSE(button->Hot());
}

TEST_F(SuperBtnTest, StandardStyleNeverLightsUpAndShowsItsEdge) {
    SuperBtnSettings s = StripButton("s");
    s.ButtonStyle = ButtonStyle::Standard3d;
    auto button = Make(s);
    MouseOver(*button, 20, 20);
    EXPECT_FALSE(button->Hot());
    ScreenGrab g = Grab(*button);
    EXPECT_EQ(g.At(0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(g.At(23, 23), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(g.At(22, 22), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(g.At(2, 2), kOlive);
}

TEST_F(SuperBtnTest, SystemColorsUseTheFaceAndItsLighterShade) {
    SuperBtnSettings s = StripButton("s");
    s.SystemColors = true;
    auto button = Make(s);
    EXPECT_EQ(Grab(*button).At(1, 1), GetSysColor(COLOR_BTNFACE));
    MouseOver(*button, 20, 20);
    EXPECT_EQ(Grab(*button).At(1, 1), LightenForHot(GetSysColor(COLOR_BTNFACE)));
}

TEST_F(SuperBtnTest, ClicksRaiseTheClickEventAndToggleACheckBox) {
    auto button = Make(StripButton("x"));
    SendMessageA(host_.Handle(), WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(button->Handle()));
    EXPECT_EQ(events_, std::vector<Event>{Event::Click});
    events_.clear();
    button->Click();
    EXPECT_EQ(events_, std::vector<Event>{Event::Click}) << "Enter on a default button";
    events_.clear();
    SendMessageA(button->Handle(), BM_CLICK, 0, 0);  // a press and release over the button
    HostWindow::Pump();
    EXPECT_EQ(std::count(events_.begin(), events_.end(), Event::Click), 1);

    SuperBtnSettings s = StripButton("c");
    s.CheckBox = true;
    auto box = Make(s, 40, 2);
    const RECT restText = CaptionOn(Grab(*box), kOlive);
    SendMessageA(host_.Handle(), WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), reinterpret_cast<LPARAM>(box->Handle()));
    EXPECT_TRUE(box->Checked());
    ScreenGrab checked = Grab(*box);
    EXPECT_EQ(checked.At(1, 1), kLight) << "checked shows pressed";
    EXPECT_EQ(checked.At(0, 0), GetSysColor(COLOR_BTNSHADOW));
    const RECT checkedText = CaptionOn(checked, kLight);
    EXPECT_TRUE(EqualRect(&checkedText, &restText)) << "without the press shift";
    SendMessageA(host_.Handle(), WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), reinterpret_cast<LPARAM>(box->Handle()));
    EXPECT_FALSE(box->Checked());
}

TEST_F(SuperBtnTest, FocusEventsAndFocusHandedOnWhenDisabled) {
    auto first = Make(StripButton("1"), 10, 1);
    auto second = Make(StripButton("2"), 40, 2);
    SetFocus(first->Handle());
    EXPECT_EQ(events_, std::vector<Event>{Event::GotFocus});
    events_.clear();
    EnableWindow(first->Handle(), FALSE);
    EXPECT_EQ(GetFocus(), second->Handle()) << "to the next tab stop";
    EXPECT_EQ(events_, (std::vector<Event>{Event::LostFocus, Event::GotFocus}));
    EnableWindow(first->Handle(), TRUE);
    events_.clear();
    SetFocus(first->Handle());
    EnableWindow(second->Handle(), FALSE);
    EnableWindow(first->Handle(), FALSE);
    EXPECT_EQ(GetFocus(), host_.Handle()) << "to the parent when there is no other tab stop";
}

TEST_F(SuperBtnTest, TooltipCarriesTheText) {
    SuperBtnSettings s = StripButton("t");
    s.TooltipText = "提示";
    auto button = Make(s);
    ASSERT_NE(button->Tooltip(), nullptr);
    EXPECT_EQ(SendMessageA(button->Tooltip(), TTM_GETTOOLCOUNT, 0, 0), 1);
    char text[32] = {};
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.hwnd = button->Handle();
    tool.uId = 1;
    tool.lpszText = text;
    SendMessageA(button->Tooltip(), TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, "提示");
    EXPECT_EQ(SendMessageA(button->Tooltip(), TTM_GETMAXTIPWIDTH, 0, 0), 400);
}

TEST_F(SuperBtnTest, ImagesDrawThroughTheirMaskAndFollowTheState) {
    // 8 x 8, white all round a 4 x 4 square; white is taken from the top-left pixel.
    auto square = [](COLORREF inside) {
        std::vector<uint32_t> px(64, kWhite);
        for (int y = 2; y < 6; ++y) {
            for (int x = 2; x < 6; ++x) px[y * 8 + x] = inside;
        }
        return test::MakeBmp(8, 8, 24, px);
    };
    SuperBtnSettings s = StripButton("");
    s.NormalImage.Data = square(kRed);
    s.HotImage.Data = square(kBlue);
    s.DisabledImage.Data = Bytes{'n', 'o'};  // cannot be decoded: dropped
    auto button = Make(s);
    ScreenGrab rest = Grab(*button);
    EXPECT_EQ(rest.Count(kRed), 16);
    EXPECT_EQ(rest.Count(kWhite), 0) << "the transparent colour is not drawn";
    MouseOver(*button, 20, 20);
    ScreenGrab hot = Grab(*button);
    EXPECT_EQ(hot.Count(kBlue), 16);
    EXPECT_EQ(hot.Count(kRed), 0);
    SendMessageA(button->Handle(), WM_MOUSELEAVE, 0, 0);
    EnableWindow(button->Handle(), FALSE);
    EXPECT_EQ(Grab(*button).Count(kBlue), 16) << "disabled without its own image shows the hot one";
}

TEST_F(SuperBtnTest, AnAmpersandUnderlinesTheNextCharacter) {
    auto plain = Make(StripButton("W"), 10, 1);
    auto marked = Make(StripButton("&W"), 40, 2);
    const RECT w = CaptionOn(Grab(*plain), kOlive), underlined = CaptionOn(Grab(*marked), kOlive);
    EXPECT_LE(std::abs((underlined.right - underlined.left) - (w.right - w.left)), 2) << "no & is drawn";
    EXPECT_GT(underlined.bottom, w.bottom) << "a line under the W";
}

}  // namespace
}  // namespace note
