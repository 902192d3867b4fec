#include "controls/ColorPicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/palette/PaletteColors.h"
#include "controls/palette/PaletteWindow.h"
#include "tests/support/HostWindow.h"

namespace note {
namespace {

using test::HostWindow;

constexpr COLORREF kTender = 0x0000D8D8;  // RGB(216, 216, 0)
constexpr WPARAM kAddCustomColor = 712;   // the colour dialog's "add to custom colours" button

// What the timer does once the colour dialog is up, and what it saw there.
struct DialogScript {
    HWND palette = nullptr;
    bool confirm = false;
    bool addCustom = false;  // "add to custom colours" before OK
    const char* rgb[3] = {"0", "0", "0"};
    int ticks = 0;
    bool found = false;
    std::string initial[3];
    bool dialogFlagSet = false;
    bool survivesDeactivation = false;
};
DialogScript* g_script = nullptr;

BOOL CALLBACK FindDialog(HWND h, LPARAM data) {
    auto* out = reinterpret_cast<HWND*>(data);
    char cls[16] = "";
    GetClassNameA(h, cls, sizeof cls);
    if (lstrcmpA(cls, "#32770") != 0 || GetWindow(h, GW_OWNER) != g_script->palette || !IsWindowVisible(h)) return TRUE;
    *out = h;
    return FALSE;
}

// Runs inside the dialog's own modal loop, which dispatches the thread's timer messages.
VOID CALLBACK OnTick(HWND, UINT, UINT_PTR id, DWORD) {
    DialogScript& s = *g_script;
    if (++s.ticks > 200) {
        KillTimer(nullptr, id);
        return;
    }
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog) return;
    KillTimer(nullptr, id);
    s.found = true;
    for (int i = 0; i < 3; ++i) {
        char text[16] = "";
        GetDlgItemTextA(dialog, 0x2C2 + i, text, sizeof text);
        s.initial[i] = text;
    }
    PaletteWindow* palette = PaletteWindow::FromHandle(s.palette);
    s.dialogFlagSet = palette && palette->DialogOpen();
    SendMessageA(s.palette, WM_ACTIVATEAPP, FALSE, 0);
    s.survivesDeactivation = IsWindow(s.palette) != FALSE;
    if (s.confirm) {
        for (int i = 0; i < 3; ++i) SetDlgItemTextA(dialog, 0x2C2 + i, s.rgb[i]);
        if (s.addCustom) SendMessageA(dialog, WM_COMMAND, kAddCustomColor, 0);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    } else {
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
}

class ColorPickerDialogTest : public testing::Test {
protected:
    void SetUp() override {
        SetCursorPos(1000, 740);  // real mouse moves reach a palette that holds the capture
        MakePicker();
    }
    // A picker of kTender, whose changes are counted from zero.
    void MakePicker() {
        picker_.reset();
        ControlPlace place{host_.Handle(), {20, 20, 120, 42}, 3, WS_VISIBLE};
        picker_ = ColorPicker::Create(place, {kTender, false});
        ASSERT_TRUE(picker_);
        changes_ = 0;
        picker_->SetEventSink([this](Event e) { changes_ += e == Event::Changed; });
        HostWindow::Pump();
    }
    void TearDown() override {
        if (picker_) DestroyWindow(picker_->Handle());
        HostWindow::Pump();
        g_script = nullptr;
    }
    HWND Open() {
        SendMessageA(picker_->Handle(), WM_LBUTTONUP, 0, 0);
        HostWindow::Pump();
        return picker_->PaletteHandle();
    }
    // Enter on the custom entry after a detour over cell 1, so the dialog must start from the
    // colour the picker had, not from the last highlight.
    void ChooseCustom(DialogScript& script) {
        HWND palette = Open();
        ASSERT_TRUE(palette);
        for (UINT vk : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_UP}) SendMessageA(palette, WM_KEYDOWN, vk, 0);
        ASSERT_EQ(PaletteWindow::FromHandle(palette)->Highlighted(), kCustomEntry);
        script.palette = palette;
        g_script = &script;
        SetTimer(nullptr, 0, 30, OnTick);
        SendMessageA(palette, WM_KEYDOWN, VK_RETURN, 0);
        HostWindow::Pump();
        EXPECT_TRUE(script.found) << "the colour dialog, owned by the palette";
        EXPECT_FALSE(IsWindow(palette));
        EXPECT_FALSE(picker_->DroppedDown());
    }

    HostWindow host_{100, 100, 200, 60};
    std::unique_ptr<ColorPicker> picker_;
    int changes_ = 0;
};

TEST_F(ColorPickerDialogTest, OkMakesTheDialogsColorThePickersColor) {
    const struct {
        const char* why;
        const char* rgb[3];
        COLORREF color;
        PaletteEntry chosenNext;
    } cases[] = {
        {"a colour of no cell", {"10", "20", "30"}, RGB(10, 20, 30), kCustomEntry},
        {"a table colour makes its cell the chosen one", {"128", "0", "0"}, kPaletteColors[4].Color, 4},
    };
    for (const auto& c : cases) {
        MakePicker();
        DialogScript script;
        script.confirm = true;
        for (int i = 0; i < 3; ++i) script.rgb[i] = c.rgb[i];
        ChooseCustom(script);
        EXPECT_EQ(script.initial[0], "216") << c.why << ": the dialog opens on the picker's colour";
        EXPECT_EQ(script.initial[1], "216") << c.why;
        EXPECT_EQ(script.initial[2], "0") << c.why;
        EXPECT_TRUE(script.dialogFlagSet) << c.why;
        EXPECT_TRUE(script.survivesDeactivation) << c.why << ": switching away while the dialog shows";
        EXPECT_EQ(picker_->Color(), c.color) << c.why;
        EXPECT_EQ(picker_->ShownColor(), c.color) << c.why;
        EXPECT_EQ(changes_, 1) << c.why;

        HWND again = Open();
        ASSERT_TRUE(again) << c.why;
        EXPECT_EQ(PaletteWindow::FromHandle(again)->Chosen(), c.chosenNext) << c.why;
        SendMessageA(again, WM_KEYDOWN, VK_ESCAPE, 0);
        HostWindow::Pump();
    }
}

TEST_F(ColorPickerDialogTest, CancelEndsThePaletteWithoutAChange) {
    DialogScript script;
    script.confirm = false;
    ChooseCustom(script);
    EXPECT_EQ(picker_->Color(), kTender);
    EXPECT_EQ(picker_->ShownColor(), kTender);
    EXPECT_EQ(changes_, 0);
}

TEST_F(ColorPickerDialogTest, ACustomColorAddedInTheDialogStaysForTheProcess) {
    // The dialog writes into the table it was given: the process's one table, kept after it ends.
    COLORREF* table = PaletteWindow::CustomColors();
    const int slots = 16;
    const std::vector<COLORREF> before(table, table + slots);
    DialogScript script;
    script.confirm = true;
    script.addCustom = true;
    script.rgb[0] = "40";
    script.rgb[1] = "50";
    script.rgb[2] = "60";
    ChooseCustom(script);
    ASSERT_EQ(picker_->Color(), RGB(40, 50, 60));
    int added = 0;
    for (int i = 0; i < slots; ++i) added += table[i] == RGB(40, 50, 60) && before[i] != RGB(40, 50, 60);
    EXPECT_EQ(added, 1) << "the added colour is in the process's table after the dialog has gone";
    std::copy(before.begin(), before.end(), table);
}

}  // namespace
}  // namespace note
