// The save while typing as a person meets it: steady typing is saved within the bound however
// short its pauses; a failed save is told once, in a notice at the note that never takes the
// keyboard, and is tried again a few seconds later without another key.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/driver/Driver.h"
#include "tests/e2e/ColorWindowSteps.h"
#include "tests/e2e/HeldNote.h"
#include "tests/e2e/NoteScreen.h"
#include "tests/e2e/SaveBoxes.h"

namespace note::e2e {
namespace {

const std::string kOld = "old note\r\n";

class Autosave : public HeldNote {
protected:
    void StartHeld() {
        ASSERT_NO_FATAL_FAILURE(Start(kOld));
        CaretToEnd(text_);
        // Held once the note has read it, as a scanner opens a file another program has just used.
        ASSERT_NO_FATAL_FAILURE(Hold());
    }
    // The warning of a failed save while typing: a notice of the note, which leaves the keyboard
    // where it was.
    HWND WaitForWarning(DWORD timeoutMs = 10000) {
        HWND box = WaitForNotice(note_, timeoutMs);
        if (!box) return nullptr;
        const std::wstring texts = NoticeText(box);
        EXPECT_NE(texts.find(L"便签的文字还在便签里，但没有存到磁盘上。"), std::wstring::npos) << Narrowed(texts);
        EXPECT_NE(texts.find(L"原因：便签文件正被另一个程序使用。"), std::wstring::npos) << Narrowed(texts);
        EXPECT_NE(texts.find(L"文件：" + Widened(NotePath())), std::wstring::npos) << Narrowed(texts);
        EXPECT_NE(texts.find(L"几秒后会再试，之后每次修改后也会再试。"), std::wstring::npos) << Narrowed(texts);
        EXPECT_EQ(GetWindow(box, GW_OWNER), window_);
        return box;
    }
    // Closed by a click on its "×", which leaves the focus where it was.
    void Dismiss(HWND box) {
        const HWND focus = FocusOf(window_);
        const POINT mark = NoticeCloseMark(box);
        ClickAt(mark.x, mark.y);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
        EXPECT_EQ(FocusOf(window_), focus);
        EXPECT_EQ(GetForegroundWindow(), window_);
    }
};

// Keys a second apart never pause two seconds; the bound saves them all the same.
TEST_F(Autosave, SteadyTypingIsSavedWithinTenSecondsOfItsFirstKey) {
    Start();
    const std::string keys = "abcdefghijklmn";
    for (char key : keys) {
        TypeAscii(std::string(1, key));
        Sleep(1000);
    }
    TerminateProcess(note_.Handle(), 99);
    ASSERT_EQ(note_.WaitExit(), std::optional<DWORD>(99));
    const std::string saved = OnDisk();
    // Saved by ten seconds after the first key: the first keys at least, and only what was typed.
    EXPECT_EQ(saved.compare(0, 6, "abcdef"), 0) << saved;
    EXPECT_EQ(keys.compare(0, saved.size(), saved), 0) << saved;
}

TEST_F(Autosave, AFailedSaveIsToldOnceAndAgainOnlyAfterASaveHasSucceeded) {
    ASSERT_NO_FATAL_FAILURE(StartHeld());
    TypeAscii("a");
    HWND box = WaitForWarning();
    ASSERT_NE(box, nullptr) << "a failed save while typing was not told";
    EXPECT_EQ(FindBoxes(note_).count, 0);
    ASSERT_NO_FATAL_FAILURE(Dismiss(box));
    // The next failures, of a change and of the tries after it, are not told again.
    TypeAscii("b");
    EXPECT_EQ(WaitForNotice(note_, 8000), nullptr) << "told a second time";
    Release();
    ASSERT_TRUE(WaitUntil([&] { return OnDisk() == kOld + "ab"; }, 15000)) << OnDisk();
    // Saved once: the next failure is told again.
    ASSERT_NO_FATAL_FAILURE(Hold());
    TypeAscii("c");
    box = WaitForWarning();
    ASSERT_NE(box, nullptr) << "a failure after a successful save was not told";
    ASSERT_NO_FATAL_FAILURE(Dismiss(box));
    Release();
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    EXPECT_EQ(OnDisk(), kOld + "abc");
}

// A reader holding the file a while past the first attempt (longer than the save's own brief
// wait for a lock): the note saves after it without another key.
TEST_F(Autosave, AFailedSaveIsTriedAgainWithoutAnotherKey) {
    ASSERT_NO_FATAL_FAILURE(StartHeld());
    TypeAscii("a");
    HWND box = WaitForWarning();
    ASSERT_NE(box, nullptr) << "the first attempt did not fail";
    Release();
    EXPECT_TRUE(WaitUntil([&] { return OnDisk() == kOld + "a"; }, 10000)) << OnDisk();
    // Once saved, the warning is no longer true and goes by itself.
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(box); })) << "the warning stayed after the save";
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
}

// Over the colour window too: the warning shows at the note at once and leaves the keyboard with
// the colour window.
TEST_F(Autosave, AFailureUnderTheColorWindowIsToldWithoutTakingItsKeyboard) {
    ASSERT_NO_FATAL_FAILURE(StartHeld());
    ClickClient(window_, kColorButton.x, kColorButton.y);
    HWND color = WaitForColorWindow(note_.Id(), window_);
    ASSERT_NE(color, nullptr);
    const HWND colorFocus = FocusOf(color);
    // A change while the colour window is up (the note takes no keys then, but its text box still
    // takes a character sent to it).
    PostMessageA(text_, WM_CHAR, 'x', 1);
    ASSERT_TRUE(WaitUntil([&] { return WindowText(text_) == kOld + "x"; }));
    HWND box = WaitForWarning(15000);
    ASSERT_NE(box, nullptr) << "not told while the colour window was up";
    EXPECT_EQ(GetForegroundWindow(), color);
    EXPECT_EQ(FocusOf(color), colorFocus);
    PostMessageA(color, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(color) && GetForegroundWindow() == window_; }));
    ASSERT_NO_FATAL_FAILURE(Dismiss(box));
    Release();
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    EXPECT_EQ(OnDisk(), kOld + "x");
}

// Keys typed through the first failed save and the moment it is told all reach the note, in order:
// the save's wait for the holder runs beside the typing, and the warning takes no key.
TEST_F(Autosave, EveryKeyTypedWhileTheFileIsHeldReachesTheNote) {
    ASSERT_NO_FATAL_FAILURE(StartHeld());
    std::string typed;
    HWND box = nullptr;
    int afterTold = 0;
    const DWORD start = GetTickCount();
    // A key about every tenth of a second, as a person types: the save falls due by its bound.
    for (char key = 'a'; afterTold < 8; key = key == 'z' ? 'a' : static_cast<char>(key + 1)) {
        Sleep(100);
        TypeAscii(std::string(1, key));
        typed += key;
        ASSERT_TRUE(WaitUntil([&] { return WindowText(text_) == kOld + typed; }, 5000))
            << "typed " << typed << ", the note has " << WindowText(text_);
        if (!box) box = FindWindowExA(nullptr, nullptr, kNoticeClass, nullptr);
        if (box) ++afterTold;
        ASSERT_LT(GetTickCount() - start, 40000u) << "the failed save was never told";
    }
    EXPECT_EQ(FocusOf(window_), text_);
    EXPECT_EQ(GetForegroundWindow(), window_);
    EXPECT_EQ(FindBoxes(note_).count, 0);
    // Saved once the holder lets go, without another key.
    Release();
    EXPECT_TRUE(WaitUntil([&] { return OnDisk() == kOld + typed; }, 15000)) << OnDisk();
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    EXPECT_EQ(OnDisk(), kOld + typed);
}

}  // namespace
}  // namespace note::e2e
