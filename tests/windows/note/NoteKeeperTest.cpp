// The note's saving with its save held on the worker at a chosen step (the file calls' seam): what
// is typed meanwhile stays in the note and is saved by the next save, and a close waits for the
// save under way and then writes the newest text. Handshakes, not waits: the save stops at the
// flush of its temporary file until the test lets it go.
#include "windows/note/NoteKeeper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <atomic>
#include <cstdlib>

#include "tests/support/Folders.h"
#include "tests/support/HostWindow.h"

namespace note {
namespace {

using test::HostWindow;

// The system's file calls, with every flush of a save's temporary file held until Go.
class GatedFiles : public FileOperations {
public:
    GatedFiles() : reached_(CreateEventA(nullptr, TRUE, FALSE, nullptr)), go_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~GatedFiles() override {
        Go();
        CloseHandle(reached_);
        CloseHandle(go_);
    }
    bool Flush(HANDLE file) override {
        SetEvent(reached_);
        WaitForSingleObject(go_, INFINITE);
        return FileOperations::Flush(file);
    }
    bool Reached() const { return WaitForSingleObject(reached_, 0) == WAIT_OBJECT_0; }
    void Go() { SetEvent(go_); }

private:
    HANDLE reached_;
    HANDLE go_;
};

// Answers any box of this thread's host with Cancel, so that a close that asks fails the test
// instead of waiting for a person.
class BoxAnswerer {
public:
    explicit BoxAnswerer(DWORD process) : thread_([this, process] {
        while (!stop_) {
            HWND box = FindWindowA("#32770", nullptr);
            DWORD owner = 0;
            if (box) GetWindowThreadProcessId(box, &owner);
            if (box && owner == process && IsWindowVisible(box)) {
                asked_ = true;
                PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
            }
            Sleep(20);
        }
    }) {}
    ~BoxAnswerer() {
        stop_ = true;
        thread_.join();
    }
    bool Asked() const { return asked_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> asked_{false};
    std::thread thread_;
};

// A program that holds no handler back, with no windows of its own.
class NoProgram : public ProgramServices {
public:
    bool LoadWindow(const std::string&, HWND, bool) override { return false; }
    void RequestDestroy(const std::string&) override {}
    HWND WindowHandle(const std::string&) const override { return nullptr; }
    Control& LoadedControl(const std::string&, const std::string&) override { std::abort(); }
    bool HandlersHeldBack() const override { return false; }
    const std::wstring& ProgramDirectoryW() const override { return directory_; }
    [[noreturn]] void ReportRuntimeError(const char*, int) override { std::abort(); }

private:
    std::wstring directory_;
};

class NoteKeeperTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::PutFile(path_, "old"));
        EditBoxSettings s;
        s.MultiLine = true;
        box_ = EditBox::Create(ControlPlace{host_.Handle(), {0, 0, 200, 100}, 1, WS_VISIBLE}, s);
        ASSERT_NE(box_, nullptr);
        keeper_ = NoteKeeper::Create(host_.Handle(), *box_, path_, program_, files_);
        ASSERT_NE(keeper_, nullptr);
        keeper_->Load();
        ASSERT_EQ(box_->Content(), "old");
    }
    // A key at the end of the text, as the box reports it to the keeper.
    void Type(const char* text) {
        const LRESULT end = SendMessageA(box_->Handle(), WM_GETTEXTLENGTH, 0, 0);
        SendMessageA(box_->Handle(), EM_SETSEL, static_cast<WPARAM>(end), end);
        SendMessageA(box_->Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
        keeper_->Changed();
    }
    // Runs this thread's messages (the keeper's timers and the worker's reports) until `done`.
    template <typename Condition>
    bool PumpUntil(Condition done, DWORD timeoutMs = 15000) {
        const DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > timeoutMs) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            HostWindow::Pump();
        }
        return true;
    }
    std::string OnDisk() const { return test::GetFile(path_).value_or("<none>"); }

    test::ScratchFolder folder_;
    std::wstring path_ = folder_.Path() + L"\\note.txt";
    HostWindow host_{100, 100, 220, 120};
    GatedFiles files_;
    NoProgram program_;
    std::unique_ptr<EditBox> box_;
    std::unique_ptr<NoteKeeper> keeper_;
};

TEST_F(NoteKeeperTest, WhatIsTypedWhileASaveRunsIsSavedByTheNextSave) {
    Type("a");
    ASSERT_TRUE(PumpUntil([&] { return files_.Reached(); })) << "the autosave did not start";
    // The window's thread is free while the save waits on the worker: the key goes in at once.
    Type("b");
    EXPECT_EQ(box_->Content(), "oldab");
    files_.Go();
    EXPECT_TRUE(PumpUntil([&] { return OnDisk() == "oldab"; })) << OnDisk();
    keeper_.reset();
    EXPECT_EQ(OnDisk(), "oldab");
}

TEST_F(NoteKeeperTest, ACloseWhileASaveRunsWaitsForItAndWritesTheNewestText) {
    Type("a");
    ASSERT_TRUE(PumpUntil([&] { return files_.Reached(); })) << "the autosave did not start";
    Type("b");
    BoxAnswerer answerer(GetCurrentProcessId());
    files_.Go();
    EXPECT_TRUE(keeper_->ConfirmClose()) << "the close did not go on";
    EXPECT_FALSE(answerer.Asked()) << "the close asked, as if its save had failed";
    EXPECT_EQ(OnDisk(), "oldab");
    keeper_->SaveAtDestroy();
    keeper_.reset();
    EXPECT_EQ(OnDisk(), "oldab");
}

}  // namespace
}  // namespace note
