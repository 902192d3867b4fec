// The note as it starts and ends: place, frame, owner, keyboard, closing.
#include <windows.h>
#include <psapi.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/driver/Driver.h"
#include "tests/e2e/RunningNote.h"

namespace note::e2e {
namespace {

class StartWindow : public RunningNote {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start()); }
};

TEST_F(StartWindow, IsABorderlessUnownedNoteCentredOnTheScreen) {
    RECT r = WindowRect(window_);
    EXPECT_EQ(r.left, 403);
    EXPECT_EQ(r.top, 288);
    EXPECT_EQ(r.right - r.left, 217);
    EXPECT_EQ(r.bottom - r.top, 192);
    LONG style = GetWindowLongA(window_, GWL_STYLE);
    EXPECT_EQ(style & WS_CAPTION, 0);
    EXPECT_EQ(style & WS_THICKFRAME, 0);
    EXPECT_EQ(style & WS_SYSMENU, 0);
    EXPECT_EQ(GetWindow(window_, GW_OWNER), nullptr);
    EXPECT_EQ(WindowText(window_), "");
}

TEST_F(StartWindow, TypingGoesIntoTheTextBoxAndTabInsertsNothing) {
    TypeAscii("ab");
    PressKey(VK_TAB);
    Chord({VK_SHIFT}, VK_TAB);
    ASSERT_EQ(FocusOf(window_), text_);
    PressKey(VK_END);
    PressKey(VK_RETURN);
    TypeAscii("c");
    EXPECT_EQ(WindowText(text_), "ab\r\nc");
}

// The common controls, common dialogs, sounds and gradients cost start-up time and memory; they are
// loaded only when a tooltip, a dialog, a sound or a gradient first needs them.
TEST_F(StartWindow, StartsWithoutTheLibrariesOnlySomeUsesNeed) {
    HMODULE modules[512];
    DWORD needed = 0;
    ASSERT_TRUE(EnumProcessModules(note_.Handle(), modules, sizeof modules, &needed));
    std::set<std::string> loaded;
    for (DWORD i = 0; i < needed / sizeof(HMODULE) && i < 512; ++i) {
        char name[MAX_PATH] = "";
        GetModuleBaseNameA(note_.Handle(), modules[i], name, MAX_PATH);
        CharLowerA(name);
        loaded.insert(name);
    }
    EXPECT_TRUE(loaded.count("user32.dll")) << "the module list was read";
    for (const char* dll : {"comctl32.dll", "comdlg32.dll", "winmm.dll", "msimg32.dll"}) EXPECT_FALSE(loaded.count(dll)) << dll;
}

TEST_F(StartWindow, EscClosesWithExitCodeZero) {
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
}

TEST_F(StartWindow, AltF4ClosesWithExitCodeZero) {
    Chord({VK_MENU}, VK_F4);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
}

}  // namespace
}  // namespace note::e2e
