// How a picker comes back from its palette when the palette goes some other way than by its own
// ending, and what happens to a release on the picker that opens no palette.
#include <gtest/gtest.h>

#include <memory>

#include "controls/ColorPicker.h"
#include "controls/palette/PaletteColors.h"
#include "controls/palette/PaletteWindow.h"
#include "tests/support/HostWindow.h"

namespace note {
namespace {

using test::HostWindow;

constexpr COLORREF kTender = 0x0000D8D8;  // cell 22

class PaletteEndingTest : public testing::Test {
protected:
    // Real mouse moves reach a palette that holds the capture: keep the cursor away from it.
    void SetUp() override { SetCursorPos(1000, 740); }
    void TearDown() override {
        if (picker_ && picker_->PaletteHandle()) SendMessageA(picker_->PaletteHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
        if (picker_ && IsWindow(picker_->Handle())) DestroyWindow(picker_->Handle());
        picker_.reset();
        HostWindow::Pump();
    }
    void Make(HWND parent) {
        if (picker_ && IsWindow(picker_->Handle())) DestroyWindow(picker_->Handle());
        ControlPlace place{parent, {20, 20, 120, 42}, 5, WS_VISIBLE};
        picker_ = ColorPicker::Create(place, {kTender, false});
        ASSERT_TRUE(picker_);
        changes_ = 0;
        picker_->SetEventSink([this](Event e) { changes_ += e == Event::Changed; });
        HostWindow::Pump();
    }
    HWND Open() {
        SendMessageA(picker_->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        HostWindow::Pump();
        return picker_->PaletteHandle();
    }
    // Moves the highlight to cell 1, so a palette that went without telling would leave its colour.
    static void HighlightCell1(HWND palette) {
        for (UINT vk : {VK_DOWN, VK_DOWN, VK_RIGHT}) SendMessageA(palette, WM_KEYDOWN, vk, 0);
        HostWindow::Pump();
    }
    // Back as it was before the palette opened, and ready to open it again.
    void ExpectPickerAtRest(const char* why) {
        EXPECT_FALSE(picker_->DroppedDown()) << why;
        EXPECT_EQ(picker_->PaletteHandle(), nullptr) << why;
        EXPECT_EQ(picker_->Color(), kTender) << why;
        EXPECT_EQ(picker_->ShownColor(), kTender) << why;
        EXPECT_EQ(changes_, 0) << why << ": an ending without a choice raises nothing";
        EXPECT_EQ(GetCapture(), nullptr) << why << ": nobody keeps the mouse";
        HWND again = Open();
        EXPECT_TRUE(again && IsWindow(again)) << why << ": the next click opens the palette again";
        if (again) SendMessageA(again, WM_KEYDOWN, VK_ESCAPE, 0);
        HostWindow::Pump();
    }

    HostWindow host_{100, 100, 200, 60};
    std::unique_ptr<ColorPicker> picker_;
    int changes_ = 0;
};

TEST_F(PaletteEndingTest, ClosedOrDestroyedFromOutsideItEndsWithoutAChoice) {
    const struct {
        const char* why;
        void (*end)(HWND palette);
    } cases[] = {
        {"Alt+F4, the system's close command", [](HWND p) { SendMessageA(p, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"a close request posted to it", [](HWND p) { PostMessageA(p, WM_CLOSE, 0, 0); }},
        {"destroyed by another part of the program", [](HWND p) { DestroyWindow(p); }},
    };
    for (const auto& c : cases) {
        Make(host_.Handle());
        HWND palette = Open();
        ASSERT_TRUE(palette) << c.why;
        HighlightCell1(palette);
        ASSERT_EQ(PaletteWindow::FromHandle(palette)->Highlighted(), 1) << c.why;
        c.end(palette);
        HostWindow::Pump();
        EXPECT_FALSE(IsWindow(palette)) << c.why;
        ExpectPickerAtRest(c.why);
    }
}

TEST_F(PaletteEndingTest, APaletteWhoseOwnerGoesEndsWithoutAChoiceFirst) {
    auto owner = std::make_unique<HostWindow>(100, 200, 200, 60);
    Make(owner->Handle());
    HWND palette = Open();
    ASSERT_TRUE(palette);
    HighlightCell1(palette);
    owner.reset();  // the palette goes with the window that owns it, before the picker does
    EXPECT_FALSE(IsWindow(palette));
    EXPECT_FALSE(picker_->DroppedDown()) << "the picker was told while it still had its window";
    EXPECT_EQ(picker_->PaletteHandle(), nullptr);
    EXPECT_EQ(picker_->Color(), kTender);
    EXPECT_EQ(changes_, 0);
}

// A press and release on the picker as the button sees them: it takes the mouse at the press.
void ClickPicker(HWND picker) {
    SendMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(picker, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

TEST_F(PaletteEndingTest, AReleaseThatOpensNoPaletteLetsGoOfTheMouse) {
    Make(host_.Handle());
    HWND palette = Open();
    ASSERT_TRUE(palette);
    SendMessageA(palette, WM_KILLFOCUS, 0, 0);  // it stays open without the capture
    ASSERT_TRUE(IsWindow(palette));
    ClickPicker(picker_->Handle());
    HostWindow::Pump();
    EXPECT_EQ(picker_->PaletteHandle(), palette) << "already dropped down: no second palette";
    EXPECT_NE(GetCapture(), picker_->Handle()) << "the button lets go of the mouse";
    EXPECT_FALSE(SendMessageA(picker_->Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED) << "and is not left pushed";
}

// The colour dialog of "其它颜色..." is owned by the palette, so the picker's window can still be
// clicked while it shows. What the click did, seen from inside the dialog's loop.
struct ClickDuringDialog {
    HWND palette = nullptr;
    HWND picker = nullptr;
    int ticks = 0;
    bool dialogFound = false;
    HWND captureAfterClick = nullptr;
} g_click;

BOOL CALLBACK FindColorDialog(HWND h, LPARAM data) {
    char cls[16] = "";
    GetClassNameA(h, cls, sizeof cls);
    if (lstrcmpA(cls, "#32770") != 0 || GetWindow(h, GW_OWNER) != g_click.palette || !IsWindowVisible(h)) return TRUE;
    *reinterpret_cast<HWND*>(data) = h;
    return FALSE;
}

VOID CALLBACK ClickPickerThenCancel(HWND, UINT, UINT_PTR id, DWORD) {
    if (++g_click.ticks > 200) {
        KillTimer(nullptr, id);
        return;
    }
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindColorDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    KillTimer(nullptr, id);
    g_click.dialogFound = true;
    ClickPicker(g_click.picker);
    g_click.captureAfterClick = GetCapture();
    ReleaseCapture();  // so that a fault here cannot keep the dialog's Cancel from the test
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(PaletteEndingTest, AClickOnThePickerWhileItsColorDialogShowsLetsGoOfTheMouse) {
    Make(host_.Handle());
    HWND palette = Open();
    ASSERT_TRUE(palette);
    for (UINT vk : {VK_DOWN}) SendMessageA(palette, WM_KEYDOWN, vk, 0);  // from nothing: the custom entry
    ASSERT_EQ(PaletteWindow::FromHandle(palette)->Highlighted(), kCustomEntry);
    g_click = {};
    g_click.palette = palette;
    g_click.picker = picker_->Handle();
    SetTimer(nullptr, 0, 30, ClickPickerThenCancel);
    SendMessageA(palette, WM_KEYDOWN, VK_RETURN, 0);  // returns once the dialog is gone
    HostWindow::Pump();
    ASSERT_TRUE(g_click.dialogFound);
    EXPECT_NE(g_click.captureAfterClick, picker_->Handle()) << "the dialog's buttons can still be clicked";
    EXPECT_FALSE(IsWindow(palette)) << "Cancel ended the palette";
    EXPECT_FALSE(picker_->DroppedDown());
    EXPECT_EQ(picker_->Color(), kTender);
    EXPECT_EQ(changes_, 0);
}

}  // namespace
}  // namespace note
