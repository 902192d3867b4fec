// The plain push button: styles from its settings, its events, its picture and its font.
#include "controls/Button.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/HostWindow.h"

namespace note {
namespace {

using test::HostWindow;

// A BMP file of one colour, 24 bits per pixel, bottom-up.
Bytes SolidBmp(int width, int height, COLORREF color) {
    int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + stride * height;
    Bytes bytes(file.bfSize, 0);
    memcpy(bytes.data(), &file, sizeof file);
    memcpy(bytes.data() + sizeof file, &info, sizeof info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* p = bytes.data() + file.bfOffBits + y * stride + x * 3;
            p[0] = GetBValue(color);
            p[1] = GetGValue(color);
            p[2] = GetRValue(color);
        }
    }
    return bytes;
}

TEST(ButtonWindowStyle, FollowsTheSettings) {
    struct Case {
        const char* why;
        ButtonKind kind;
        HAlign h;
        VAlign v;
        DWORD present;
    };
    const Case cases[] = {
        {"an ordinary button centred both ways", ButtonKind::Ordinary, HAlign::Centre, VAlign::Centre,
         BS_PUSHBUTTON | BS_CENTER | BS_VCENTER},
        {"the default button", ButtonKind::Default, HAlign::Centre, VAlign::Centre,
         BS_DEFPUSHBUTTON | BS_CENTER | BS_VCENTER},
        {"top left", ButtonKind::Ordinary, HAlign::Left, VAlign::Top, BS_PUSHBUTTON | BS_LEFT | BS_TOP},
        {"bottom right", ButtonKind::Ordinary, HAlign::Right, VAlign::Bottom, BS_PUSHBUTTON | BS_RIGHT | BS_BOTTOM},
        {"out of range: centred", ButtonKind::Ordinary, static_cast<HAlign>(3), static_cast<VAlign>(-1),
         BS_PUSHBUTTON | BS_CENTER | BS_VCENTER},
    };
    for (const Case& c : cases) {
        ButtonSettings s;
        s.Kind = c.kind;
        s.HAlign = c.h;
        s.VAlign = c.v;
        DWORD style = ButtonWindowStyle(s);
        EXPECT_EQ(style & BS_TYPEMASK, c.present & BS_TYPEMASK) << c.why;
        EXPECT_EQ(style & (BS_CENTER | BS_VCENTER), c.present & (BS_CENTER | BS_VCENTER)) << c.why;
        const DWORD always = WS_CHILD | WS_CLIPSIBLINGS | BS_MULTILINE | BS_NOTIFY;
        EXPECT_EQ(style & always, always) << c.why;
    }
}

class ButtonTest : public testing::Test {
protected:
    std::unique_ptr<Button> Make(const ButtonSettings& s) {
        ControlPlace place{host_.Handle(), {10, 10, 90, 50}, 1, WS_VISIBLE | WS_TABSTOP};
        auto button = Button::Create(place, s);
        if (button) button->SetEventSink([this](Event e) { events_.push_back(e); });
        HostWindow::Pump();
        return button;
    }
    HostWindow host_{100, 100, 200, 100};
    std::vector<Event> events_;
};

TEST_F(ButtonTest, SpaceClicksAndFocusChangesAreEvents) {
    ButtonSettings s;
    s.Caption = "修改";
    auto button = Make(s);
    ASSERT_TRUE(button);
    SetFocus(button->Handle());
    SendMessageA(button->Handle(), WM_KEYDOWN, VK_SPACE, 0);
    SendMessageA(button->Handle(), WM_KEYUP, VK_SPACE, 0xC0000000);
    SetFocus(host_.Handle());
    HostWindow::Pump();
    std::vector<Event> expected{Event::GotFocus, Event::Click, Event::LostFocus};
    EXPECT_EQ(events_, expected);
    char caption[16] = "";
    GetWindowTextA(button->Handle(), caption, sizeof caption);
    EXPECT_STREQ(caption, "修改");
}

TEST_F(ButtonTest, OnlyKindOneIsTheDefaultButtonAndClickRaisesTheEvent) {
    ButtonSettings s;
    auto ordinary = Make(s);
    s.Kind = ButtonKind::Default;
    auto byDefault = Make(s);
    EXPECT_FALSE(ordinary->IsDefaultButton());
    EXPECT_TRUE(byDefault->IsDefaultButton());
    events_.clear();
    byDefault->Click();
    HostWindow::Pump();
    EXPECT_EQ(std::count(events_.begin(), events_.end(), Event::Click), 1);
}

TEST_F(ButtonTest, ABmpPictureShowsInsteadOfTheCaption) {
    ButtonSettings s;
    s.Caption = "ab";
    s.Picture = SolidBmp(16, 12, RGB(255, 0, 0));
    auto button = Make(s);
    ASSERT_TRUE(button);
    EXPECT_TRUE(GetWindowLongA(button->Handle(), GWL_STYLE) & BS_BITMAP);
    EXPECT_NE(SendMessageA(button->Handle(), BM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    EXPECT_EQ(HostWindow::PixelOf(button->Handle(), 40, 20), RGB(255, 0, 0)) << "the middle of the button";
}

TEST_F(ButtonTest, APictureThatDoesNotDecodeLeavesTheCaption) {
    Bytes cutShort = SolidBmp(16, 12, RGB(255, 0, 0));
    cutShort.resize(cutShort.size() - 48 * 6);  // the headers whole, half of the rows gone
    const struct {
        const char* why;
        Bytes picture;
    } cases[] = {
        {"no BMP file at all", {'B', 'M', 1, 2, 3}},
        {"pixels cut short: nothing is read past the file's end", cutShort},
    };
    for (const auto& c : cases) {
        ButtonSettings s;
        s.Caption = "ab";
        s.Picture = c.picture;
        auto button = Make(s);
        ASSERT_TRUE(button) << c.why;
        EXPECT_FALSE(GetWindowLongA(button->Handle(), GWL_STYLE) & (BS_BITMAP | BS_ICON)) << c.why;
        EXPECT_EQ(SendMessageA(button->Handle(), BM_GETIMAGE, IMAGE_BITMAP, 0), 0) << c.why;
    }
}

TEST_F(ButtonTest, TheCaptionFontComesFromTheStoredRecord) {
    ButtonSettings s;
    auto plain = Make(s);
    s.Font = MakeStoredFont(-20, FW_BOLD, DEFAULT_CHARSET, "");
    auto own = Make(s);
    auto stock = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(plain->Handle(), WM_GETFONT, 0, 0)), stock);
    auto font = reinterpret_cast<HFONT>(SendMessageA(own->Handle(), WM_GETFONT, 0, 0));
    LOGFONTA lf{};
    ASSERT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfHeight, -20);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
}

}  // namespace
}  // namespace note
