#include "controls/EditBox.h"

#include "win/Colors.h"

#include <functional>

#include <gtest/gtest.h>

#include "tests/support/HostWindow.h"

namespace note {
namespace {

using test::HostWindow;

class EditBoxTest : public testing::Test {
protected:
    std::unique_ptr<EditBox> Make(const EditBoxSettings& s) {
        ControlPlace place{host_.Handle(), {10, 10, 110, 60}, 1, WS_VISIBLE};
        auto box = EditBox::Create(place, s);
        if (box) box->SetEventSink([this](Event e) { events_.push_back(e); });
        HostWindow::Pump();
        return box;
    }
    HostWindow host_{100, 100, 200, 100};
    std::vector<Event> events_;
};

TEST(EditBoxStyle, FollowsTheSettings) {
    struct Case {
        const char* why;
        EditBoxSettings s;
        DWORD present, absent;
    };
    EditBoxSettings multi;
    multi.MultiLine = true;
    EditBoxSettings both = multi;
    both.ScrollBars = ScrollBars::Both;
    EditBoxSettings single;
    single.ScrollBars = ScrollBars::Both;  // not looked at without MultiLine
    EditBoxSettings special;
    special.HideSelection = false;
    special.HAlign = HAlign::Right;
    special.InputMode = InputMode::Password;
    special.CaseConversion = CaseConversion::Lower;
    const Case cases[] = {
        {"multi-line without bars wraps", multi, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
         WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL},
        {"both bars", both, WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL, 0},
        {"single line scrolls sideways", single, ES_AUTOHSCROLL, WS_HSCROLL | WS_VSCROLL | ES_MULTILINE},
        {"selection, alignment, password, case", special, ES_NOHIDESEL | ES_RIGHT | ES_PASSWORD | ES_LOWERCASE,
         ES_CENTER | ES_READONLY | ES_UPPERCASE},
    };
    for (const Case& c : cases) {
        DWORD style = EditBoxStyle(c.s);
        EXPECT_EQ(style & c.present, c.present) << c.why;
        EXPECT_EQ(style & c.absent, 0u) << c.why;
        EXPECT_EQ(style & (WS_CHILD | WS_CLIPSIBLINGS), static_cast<DWORD>(WS_CHILD | WS_CLIPSIBLINGS)) << c.why;
    }
}

TEST_F(EditBoxTest, ContentComesBackByteForByteWithOneChangeEventPerWrite) {
    EditBoxSettings s;
    s.MultiLine = true;
    auto box = Make(s);
    ASSERT_TRUE(box);
    const std::string texts[] = {"甲\r\n乙\r\n", "a\nb\n", "", ""};
    for (const std::string& text : texts) {
        box->SetContent(text);
        EXPECT_EQ(box->Content(), text);
    }
    EXPECT_EQ(events_.size(), 4u) << "the same text written twice still raises the event twice";
    EXPECT_FALSE(box->Modified());
}

namespace {
// The process's committed private memory in bytes, summed over its address space.
double PrivateBytes() {
    double total = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += static_cast<double>(region.RegionSize);
        if (region.RegionSize == 0) break;
    }
    return total;
}
}  // namespace

TEST_F(EditBoxTest, HoldsNoCopyOfItsContentBesidesTheControls) {
    // 4 MB in short unwrapped lines: the plain EDIT's own cost is the yardstick, a second whole
    // copy in the box would add another 4 MB on top of it.
    constexpr size_t kBytes = 4 * 1024 * 1024;
    EditBoxSettings s;
    s.MultiLine = true;
    s.ScrollBars = ScrollBars::Horizontal;
    auto grow = [&](const std::function<void(const std::string&)>& fill) {
        double before = PrivateBytes();
        {
            std::string text;
            text.reserve(kBytes);
            while (text.size() + 64 <= kBytes) text += std::string(62, 'a') + "\r\n";
            fill(text);
        }
        return PrivateBytes() - before;
    };
    HWND plain = nullptr;
    double plainGrowth = grow([&](const std::string& text) {
        plain = CreateWindowExA(0, "EDIT", "", WS_CHILD | EditBoxStyle(s), 10, 10, 100, 50, host_.Handle(), nullptr,
                                nullptr, nullptr);
        SendMessageA(plain, EM_LIMITTEXT, 0, 0);
        SetWindowTextA(plain, text.c_str());
    });
    DestroyWindow(plain);
    std::unique_ptr<EditBox> box;
    double boxGrowth = grow([&](const std::string& text) {
        box = Make(s);
        box->SetContent(text);
    });
    ASSERT_TRUE(box);
    ASSERT_GT(plainGrowth, 0.5 * kBytes) << "the yardstick did not see the EDIT's own copy";
    EXPECT_LT(boxGrowth, plainGrowth + 0.5 * kBytes) << "plain EDIT " << plainGrowth << " bytes, box " << boxGrowth;
}

TEST_F(EditBoxTest, ASingleLineBoxAlsoRaisesOneChangeEventPerWrite) {
    // A single-line edit control notifies its parent of a text set through its window text too;
    // that notification belongs to the write, which raises its own event.
    auto box = Make(EditBoxSettings{});
    ASSERT_TRUE(box);
    ASSERT_FALSE(GetWindowLongA(box->Handle(), GWL_STYLE) & ES_MULTILINE);
    const std::string texts[] = {"甲乙", "a", "", "", "a"};
    for (const std::string& text : texts) {
        box->SetContent(text);
        EXPECT_EQ(box->Content(), text);
    }
    EXPECT_EQ(events_.size(), 5u);
    // A change the user makes is still told once.
    events_.clear();
    SendMessageA(box->Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("b"));
    HostWindow::Pump();
    EXPECT_EQ(events_.size(), 1u) << "a replaced selection";
}

TEST_F(EditBoxTest, LimitZeroIsTheSystemsLargest) {
    // The system's largest differs by kind: 0x7FFFFFFE for one line, 0xFFFFFFFF for several.
    for (bool multi : {false, true}) {
        EditBoxSettings s;
        s.MultiLine = multi;
        auto box = Make(s);
        EXPECT_EQ(static_cast<DWORD>(SendMessageA(box->Handle(), EM_GETLIMITTEXT, 0, 0)),
                  multi ? 0xFFFFFFFFu : 0x7FFFFFFEu);
    }
}

TEST_F(EditBoxTest, PaintsInItsColorsAndRepaintsOnEveryWrite) {
    EditBoxSettings s;
    s.MultiLine = true;
    s.Border = ControlBorder::None;
    s.BackColor = RGB(216, 216, 0);
    auto box = Make(s);
    EXPECT_EQ(HostWindow::PixelOf(box->Handle(), 50, 40), RGB(216, 216, 0));
    box->SetBackColor(kSystemButtonFace);
    EXPECT_EQ(HostWindow::PixelOf(box->Handle(), 50, 40), GetSysColor(COLOR_BTNFACE));
    box->SetBackColor(RGB(10, 20, 30));
    EXPECT_EQ(HostWindow::PixelOf(box->Handle(), 50, 40), RGB(10, 20, 30));

    // Text colour: a line of full blocks, then look for a text pixel of the new colour.
    box->SetContent("\xA8\x80\xA8\x80\xA8\x80 MMMM");
    box->SetTextColor(RGB(255, 0, 0));
    UpdateWindow(box->Handle());
    HostWindow::Pump();
    bool found = false;
    for (int x = 0; x < 90 && !found; ++x) {
        for (int y = 0; y < 16 && !found; ++y) found = HostWindow::PixelOf(box->Handle(), x, y) == RGB(255, 0, 0);
    }
    EXPECT_TRUE(found) << "existing text takes the new colour";
}

TEST_F(EditBoxTest, FontSpecBecomesTheFontRecord) {
    struct Case {
        const char* why;
        FontSpec fontSpec;
        LONG height;
        const char* face;
        BYTE italic, underline, strikeOut;
        LONG weight;
    };
    // The heights at the screen's resolution; FontSpecTest pins the rounding at 96 and 120 dpi.
    const int dpi = ScreenDpiY();
    FontSpec nine;
    FontSpec zero;
    zero.Size = 0;
    FontSpec negative;
    negative.Size = -4;
    FontSpec longFace;
    longFace.FaceName = std::string(32, 'x');
    FontSpec emptyFace;
    emptyFace.FaceName = "";
    FontSpec underline;
    underline.Underline = 1;
    underline.Bold = 1;
    FontSpec strike;
    strike.StrikeOut = 1;
    FontSpec boldItalic;
    boldItalic.Bold = 1;
    boldItalic.Italic = 1;
    boldItalic.Size = 12;
    const Case cases[] = {
        {"size 9", nine, -MulDiv(9, dpi, 72), "宋体", 0, 0, 0, FW_NORMAL},
        {"size 0 is the default height", zero, 0, "宋体", 0, 0, 0, FW_NORMAL},
        {"negative size counts as 0", negative, 0, "宋体", 0, 0, 0, FW_NORMAL},
        {"a 32-byte face gives 宋体", longFace, -MulDiv(9, dpi, 72), "宋体", 0, 0, 0, FW_NORMAL},
        {"an empty face stays empty", emptyFace, -MulDiv(9, dpi, 72), "", 0, 0, 0, FW_NORMAL},
        {"underline and bold, no strike-out", underline, -MulDiv(9, dpi, 72), "宋体", 0, 1, 0, FW_BOLD},
        {"strike-out, no underline", strike, -MulDiv(9, dpi, 72), "宋体", 0, 0, 1, FW_NORMAL},
        {"bold italic 12-point 宋体", boldItalic, -MulDiv(12, dpi, 72), "宋体", 1, 0, 0, FW_BOLD},
    };
    auto box = Make(EditBoxSettings{});
    for (const Case& c : cases) {
        box->SetFont(c.fontSpec);
        auto font = reinterpret_cast<HFONT>(SendMessageA(box->Handle(), WM_GETFONT, 0, 0));
        LOGFONTA lf{};
        ASSERT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf)) << c.why;
        EXPECT_EQ(lf.lfHeight, c.height) << c.why;
        EXPECT_STREQ(lf.lfFaceName, c.face) << c.why;
        EXPECT_EQ(lf.lfItalic, c.italic) << c.why;
        EXPECT_EQ(lf.lfUnderline, c.underline) << c.why;
        EXPECT_EQ(lf.lfStrikeOut, c.strikeOut) << c.why;
        EXPECT_EQ(lf.lfWeight, c.weight == FW_NORMAL ? 0 : c.weight) << c.why;
        EXPECT_EQ(lf.lfCharSet, DEFAULT_CHARSET) << c.why;
        EXPECT_EQ(lf.lfQuality, PROOF_QUALITY) << c.why;
    }
}

// Typed double-byte characters can arrive as two single-byte WM_CHARs. A lead byte whose trail
// never came before the focus left is dropped: it must not join what is typed after the focus is back.
TEST_F(EditBoxTest, ALeadByteLeftBeforeTheFocusWentJoinsNothingTypedAfterItCameBack) {
    struct Case {
        const char* why;
        bool focusLeft;
        std::string typed;  // after the lone lead byte 0xD6
        std::string expected;
    };
    const Case cases[] = {
        {"the focus stayed: the two halves are one character", false, "\xD0", "\xD6\xD0"},  // 中
        {"then a letter, which is a valid trail byte too", true, "a", "a"},
        {"then a whole double-byte character", true, "\xCE\xC4", "\xCE\xC4"},  // 文
    };
    for (const Case& c : cases) {
        EditBoxSettings s;
        s.MultiLine = true;
        auto box = Make(s);
        ASSERT_TRUE(box);
        HWND other = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 120, 10, 60, 20, host_.Handle(), nullptr,
                                     nullptr, nullptr);
        SetFocus(box->Handle());
        ASSERT_EQ(GetFocus(), box->Handle()) << c.why;
        SendMessageA(box->Handle(), WM_CHAR, 0xD6, 0);
        if (c.focusLeft) {
            SetFocus(other);
            ASSERT_EQ(GetFocus(), other) << c.why;
            SetFocus(box->Handle());
        }
        for (char ch : c.typed) SendMessageA(box->Handle(), WM_CHAR, static_cast<BYTE>(ch), 0);
        EXPECT_EQ(box->Content(), c.expected) << c.why;
        DestroyWindow(other);
    }
}

TEST_F(EditBoxTest, ClaimsEnterOnlyWhenMultiLineAndWritable) {
    struct Case {
        bool multi;
        InputMode mode;
        bool claims;
    };
    const Case cases[] = {{true, InputMode::Normal, true},
                          {true, InputMode::Password, true},
                          {true, InputMode::ReadOnly, false},
                          {false, InputMode::Normal, false}};
    for (const Case& c : cases) {
        EditBoxSettings s;
        s.MultiLine = c.multi;
        s.InputMode = c.mode;
        auto box = Make(s);
        EXPECT_EQ(box->ClaimsKey(VK_RETURN), c.claims) << c.multi << " " << static_cast<int>(c.mode);
        EXPECT_FALSE(box->ClaimsKey(VK_TAB));
    }
}

}  // namespace
}  // namespace note
