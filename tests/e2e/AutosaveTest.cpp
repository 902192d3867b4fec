// The save while typing as a person meets it: steady typing is saved within the bound however
// short its pauses, a failed save is told once (not over the note's own windows) and is tried
// again a few seconds later without another key.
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

const char kOld[] = "old note\r\n";

class Autosave : public HeldNote {
protected:
    void StartHeld() {
        ASSERT_NO_FATAL_FAILURE(Start(kOld));
        CaretToEnd(text_);
        // Held once the note has read it, as a scanner opens a file another program has just used.
        ASSERT_NO_FATAL_FAILURE(Hold());
    }
    // The warning of a failed save while typing: the note's own box, with one button.
    HWND WaitForWarning(DWORD timeoutMs = 10000) {
        HWND box = WaitForNoteBox(note_, window_, timeoutMs);
        if (!box) return nullptr;
        const std::wstring texts = DialogTexts(box);
        EXPECT_NE(texts.find(L"便签的文字还在便签里，但没有存到磁盘上。"), std::wstring::npos) << Narrowed(texts);
        EXPECT_NE(texts.find(L"原因：便签文件正被另一个程序使用。"), std::wstring::npos) << Narrowed(texts);
        EXPECT_NE(texts.find(L"文件：" + Widened(NotePath())), std::wstring::npos) << Narrowed(texts);
        EXPECT_NE(texts.find(L"几秒后会再试，之后每次修改后也会再试。"), std::wstring::npos) << Narrowed(texts);
        EXPECT_NE(GetDlgItem(box, IDOK), nullptr);
        EXPECT_EQ(GetDlgItem(box, IDNO), nullptr);
        return box;
    }
    void Dismiss(HWND box) {
        Answer(box, IDOK);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box) && IsWindowEnabled(window_); }));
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
    EXPECT_EQ(FindBoxes(note_).count, 1);
    ASSERT_NO_FATAL_FAILURE(Dismiss(box));
    // The next failures, of a change and of the tries after it, are not told again.
    TypeAscii("b");
    EXPECT_EQ(WaitForNoteBox(note_, window_, 8000), nullptr) << "told a second time";
    Release();
    ASSERT_TRUE(WaitUntil([&] { return OnDisk() == std::string(kOld) + "ab"; }, 15000)) << OnDisk();
    // Saved once: the next failure is told again.
    ASSERT_NO_FATAL_FAILURE(Hold());
    TypeAscii("c");
    box = WaitForWarning();
    ASSERT_NE(box, nullptr) << "a failure after a successful save was not told";
    ASSERT_NO_FATAL_FAILURE(Dismiss(box));
    Release();
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    EXPECT_EQ(OnDisk(), std::string(kOld) + "abc");
}

// A reader holding the file a while past the first attempt (longer than the save's own brief
// wait for a lock): the note saves after it without another key.
TEST_F(Autosave, AFailedSaveIsTriedAgainWithoutAnotherKey) {
    ASSERT_NO_FATAL_FAILURE(StartHeld());
    TypeAscii("a");
    HWND box = WaitForWarning();
    ASSERT_NE(box, nullptr) << "the first attempt did not fail";
    Sleep(1500);
    Release();
    EXPECT_TRUE(WaitUntil([&] { return OnDisk() == std::string(kOld) + "a"; }, 10000)) << OnDisk();
    ASSERT_NO_FATAL_FAILURE(Dismiss(box));
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
}

// Not over the colour window: the failure then is told at the next one after it has gone.
TEST_F(Autosave, AFailureUnderTheColorWindowIsToldAtTheNextFailureAfterIt) {
    ASSERT_NO_FATAL_FAILURE(StartHeld());
    ClickClient(window_, kColorButton.x, kColorButton.y);
    HWND color = WaitForColorWindow(note_.Id(), window_);
    ASSERT_NE(color, nullptr);
    // A change while the colour window is up (the note takes no keys then, but its text box still
    // takes a character sent to it).
    PostMessageA(text_, WM_CHAR, 'x', 1);
    ASSERT_TRUE(WaitUntil([&] { return WindowText(text_) == std::string(kOld) + "x"; }));
    EXPECT_EQ(WaitForNoteBox(note_, window_, 6000), nullptr) << "told over the colour window";
    PostMessageA(color, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(color); }));
    // The next failure, the try a few seconds after the last, is told.
    HWND box = WaitForWarning(15000);
    ASSERT_NE(box, nullptr) << "not told after the colour window had gone";
    ASSERT_NO_FATAL_FAILURE(Dismiss(box));
    Release();
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    EXPECT_EQ(OnDisk(), std::string(kOld) + "x");
}

}  // namespace
}  // namespace note::e2e
