// A second start while the running copy does not answer (its thread stopped, as a hung or
// suspended process is): after its wait the second start says so in a box of its own, with how long
// it waited and the note's file, instead of ending without a word; the stopped copy, once it goes
// on, keeps its note as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/driver/Driver.h"
#include "tests/e2e/RunningNote.h"
#include "tests/e2e/SaveBoxes.h"
#include "tests/support/Watchdog.h"

namespace note::e2e {
namespace {

class UnansweredStart : public RunningNote {};

TEST_F(UnansweredStart, ASecondStartAgainstAStoppedCopySaysSoAndHowLongItWaited) {
    ASSERT_NO_FATAL_FAILURE(Start("the note\r\n"));
    ASSERT_NE(SuspendThread(note_.MainThread()), static_cast<DWORD>(-1)) << "the running copy could not be stopped";
    Process second;
    ASSERT_TRUE(second.Start(scratch_->Exe()));
    const DWORD started = GetTickCount();
    // The design's wait is 30 s; a busy machine adds to it, never takes from it.
    test::ExtendWatchdog(180);
    HWND box = nullptr;
    WaitUntil([&] { return (box = WaitForMessageBox(second, 0)) != nullptr || !second.Running(); }, 90000, 100);
    const DWORD waited = GetTickCount() - started;
    ResumeThread(note_.MainThread());
    ASSERT_NE(box, nullptr) << "the second start " << (second.Running() ? "showed nothing" : "ended without a word");
    EXPECT_GE(waited, 29000u) << "it did not wait for the running copy";
    EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr) << "the second start has no window to own its box";
    const std::wstring texts = DialogTexts(box);
    EXPECT_NE(texts.find(L"没有回应"), std::wstring::npos) << Narrowed(texts);
    EXPECT_NE(texts.find(L"等了 30 秒"), std::wstring::npos) << "how long it waited: " << Narrowed(texts);
    EXPECT_NE(texts.find(L"文件：" + Widened(scratch_->NotePath())), std::wstring::npos) << Narrowed(texts);
    Answer(box, IDOK);
    EXPECT_EQ(second.WaitExit(), std::optional<DWORD>(0));

    // Going on, the running copy is as it was, and the second start touched nothing.
    EXPECT_EQ(WindowText(text_), "the note\r\n");
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    EXPECT_EQ(ReadBytes(scratch_->NotePath()), std::optional<std::string>("the note\r\n"));
}

}  // namespace
}  // namespace note::e2e
