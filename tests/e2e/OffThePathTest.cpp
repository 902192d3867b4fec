// The side doors a careful person finds: a close request that reaches the note while the colour
// window is up, Alt+F4 on an open palette, a click on a picker while its own colour dialog shows,
// and a quick double press on the note's paper or strip.
#include <gtest/gtest.h>

#include <string>

#include "tests/driver/Driver.h"
#include "tests/e2e/ColorWindowSteps.h"
#include "tests/e2e/MouseDrag.h"
#include "tests/e2e/NoteScreen.h"
#include "tests/e2e/RunningNote.h"
#include "tests/support/HostWindow.h"

namespace note::e2e {
namespace {

class OffThePath : public RunningNote {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start("WWWW"));
        Sleep(200);
    }
    HWND OpenColorWindow() { return color_ = ClickColorButton(note_.Id(), window_); }
    // The palette shows before it has its final size; it takes the mouse once sized and placed.
    HWND OpenUpperPalette() {
        ClickClient(color_, kUpperPicker.x, kUpperPicker.y);
        HWND palette = WaitForTopLevel(note_.Id(), [](HWND h) { return ClassOf(h) == "NotePaletteWindow"; }, 3000);
        if (!palette) return nullptr;
        const DWORD thread = GetWindowThreadProcessId(palette, nullptr);
        const bool ready = WaitUntil([&] {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            return GetGUIThreadInfo(thread, &info) && info.hwndCapture == palette;
        }, 3000);
        return ready ? palette : nullptr;
    }
    // The upper "修改" gives the paper the upper picker's colour and ends the colour window.
    void ApplyUpperAndExpectTheNoteToTakeIt() {
        ClickClient(color_, kUpperButton.x, kUpperButton.y);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(color_); })) << "the colour window's 修改 did not end it";
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(window_) != FALSE; }));
        EXPECT_TRUE(WaitUntil([&] { return ClientPixel(window_, 3, 100) == kTextBoxYellow; }))
            << "the paper took the picker's colour";
        EXPECT_TRUE(note_.Running()) << "no runtime error ended the program";
    }

    HWND color_ = nullptr;
};

// As a taskbar's "close window" or another program asks: a posted close request to the note.
TEST_F(OffThePath, ACloseRequestToTheNoteUnderTheColorWindowBringsTheColorWindowForward) {
    TypeAscii("ab");  // the note has something new to save
    ASSERT_TRUE(WaitUntil([&] { return WindowText(FocusOf(window_)) == "abWWWW"; }));
    ASSERT_NE(OpenColorWindow(), nullptr);
    test::HostWindow elsewhere(20, 20, 80, 80);  // another program's window has the front
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == elsewhere.Handle(); }));
    // Wine moves the X focus once this thread has handled its window's activation, and the note's
    // thread sees the colour window lose it on a later turn through its loop. Both go first: taken
    // after the close request, that loss would be the new front window's, handed to the desktop.
    for (int turn = 0; turn < 3; ++turn) {
        elsewhere.Pump();
        Sleep(50);
        SendMessageTimeoutA(color_, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
    }

    PostMessageA(window_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == color_; })) << "the colour window comes forward";
    Sleep(300);
    EXPECT_TRUE(IsWindow(window_) && IsWindowVisible(window_)) << "the note stays";
    EXPECT_TRUE(IsWindow(color_));
    EXPECT_FALSE(IsWindowEnabled(window_)) << "and stays disabled under the colour window";
    EXPECT_EQ(WindowText(text_), "abWWWW") << "the note keeps its text";

    ApplyUpperAndExpectTheNoteToTakeIt();
    PostMessageA(window_, WM_CLOSE, 0, 0);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0)) << "now the close request closes as usual";
    EXPECT_EQ(ReadBytes(scratch_->NotePath()), std::optional<std::string>("abWWWW")) << "and saves";
}

TEST_F(OffThePath, AltF4OnAnOpenPaletteLeavesThePickerReadyToOpenItAgain) {
    ASSERT_NE(OpenColorWindow(), nullptr);
    HWND palette = OpenUpperPalette();
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ActiveOf(palette) == palette; })) << "the palette has the keyboard";
    Chord({VK_MENU}, VK_F4);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(palette); })) << "Alt+F4 closed the palette";
    EXPECT_TRUE(IsWindow(color_)) << "and nothing else";

    HWND again = OpenUpperPalette();
    ASSERT_NE(again, nullptr) << "the next click on the picker opens its palette again";
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(again); }));
    ApplyUpperAndExpectTheNoteToTakeIt();
}

BOOL CALLBACK FindCancel(HWND child, LPARAM out) {
    if (GetDlgCtrlID(child) != IDCANCEL || !IsWindowVisible(child)) return TRUE;
    *reinterpret_cast<HWND*>(out) = child;
    return FALSE;
}

TEST_F(OffThePath, AClickOnThePickerWhileItsColorDialogShowsLeavesTheDialogClickable) {
    ASSERT_NE(OpenColorWindow(), nullptr);
    HWND palette = OpenUpperPalette();
    ASSERT_NE(palette, nullptr);
    RECT client;
    GetClientRect(palette, &client);
    ClickClient(palette, client.right / 2, client.bottom - 12);  // "其它颜色...", the bottom entry
    HWND dialog = WaitForTopLevel(note_.Id(), [&](HWND h) { return ClassOf(h) == "#32770"; });
    ASSERT_NE(dialog, nullptr) << "the colour dialog";
    Sleep(300);
    ASSERT_TRUE(IsWindowEnabled(color_)) << "the dialog belongs to the palette: the colour window takes clicks";

    ClickClient(color_, kUpperPicker.x, kUpperPicker.y);
    Sleep(200);
    HWND cancel = nullptr;
    EnumChildWindows(dialog, FindCancel, reinterpret_cast<LPARAM>(&cancel));
    ASSERT_NE(cancel, nullptr);
    RECT r = WindowRect(cancel);
    ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 3000)) << "the dialog's Cancel took the click";
    if (IsWindow(dialog)) EndDialogBy(dialog, IDCANCEL);  // let the rest of the test go on
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(palette); }));
    ApplyUpperAndExpectTheNoteToTakeIt();
}

// The second press of a quick double press arrives as a double click on the paper and the strip,
// whose classes ask for double clicks; it must drag the note like any press.
TEST_F(OffThePath, TheSecondPressOfADoublePressDragsTheNoteToo) {
    const struct {
        const char* where;
        int x, y;
    } cases[] = {{"the paper's left margin", 3, 120}, {"the strip's caption", 20, 12}};
    for (const auto& c : cases) {
        Sleep(GetDoubleClickTime() + 50);  // the case before is no part of this double press
        const RECT before = WindowRect(window_);
        MoveMouse(before.left + c.x, before.top + c.y);
        MouseButton(true);
        MouseButton(false);
        Sleep(60);
        MouseButton(true);
        Sleep(100);
        DragInFiveSteps({before.left + c.x, before.top + c.y}, {8, 6}, [](int) { Sleep(40); });
        Sleep(100);
        MouseButton(false);
        EXPECT_TRUE(WaitUntil([&] { return WindowRect(window_).left == before.left + 40; }, 2000)) << c.where;
        const RECT after = WindowRect(window_);
        EXPECT_EQ(after.left - before.left, 40) << c.where;
        EXPECT_EQ(after.top - before.top, 30) << c.where;
        ASSERT_TRUE(note_.Running()) << c.where;
    }
}

}  // namespace
}  // namespace note::e2e
