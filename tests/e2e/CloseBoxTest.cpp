// A changed note whose save fails at a close: the box owned by the note and its three answers (try
// again, close without the latest changes, back to the note), as a person meets them by "×", Esc
// and Alt+F4, with a second close request or a second key press while the box is up, and with
// the session ending under it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "tests/driver/Driver.h"
#include "tests/e2e/HeldNote.h"
#include "tests/e2e/SaveBoxes.h"

namespace note::e2e {
namespace {

const char kOld[] = "old note\r\n";

struct CloseWay {
    const char* name;
    std::function<void(HWND)> close;
};
const CloseWay kCloseWays[] = {
    {"Esc", [](HWND) { PressKey(VK_ESCAPE); }},
    {"the × button",
     [](HWND window) {
         RECT r = WindowRect(window);
         ClickAt(r.left + 203, r.top + 11);
     }},
    {"Alt+F4", [](HWND) { Chord({VK_MENU}, VK_F4); }},
};

class CloseBox : public HeldNote {
protected:
    // Starts on the old note and types at its end.
    void StartAndType(const std::string& typed) {
        ASSERT_NO_FATAL_FAILURE(Start(kOld));
        CaretToEnd(text_);
        TypeAscii(typed);
    }
    // The close-time box: the note's own, asking Yes, No or Cancel and saying what each does.
    HWND WaitForCloseBox(const char* context) {
        HWND box = WaitForNoteBox(note_, window_);
        if (!box) {
            ADD_FAILURE() << context << ": no box for a save that failed at the close";
            return nullptr;
        }
        const std::wstring texts = DialogTexts(box);
        EXPECT_NE(texts.find(L"便签未能保存"), std::wstring::npos) << context << ": " << Narrowed(texts);
        EXPECT_NE(texts.find(L"“是”：再保存一次。"), std::wstring::npos) << context << ": " << Narrowed(texts);
        EXPECT_NE(texts.find(L"“否”：关闭便签，最近的修改不保存，文件保留原来的内容。"), std::wstring::npos)
            << context << ": " << Narrowed(texts);
        EXPECT_NE(texts.find(L"“取消”：回到便签，文字都还在。"), std::wstring::npos) << context << ": " << Narrowed(texts);
        EXPECT_EQ(ButtonText(box, IDYES).substr(0, 1), L"是") << context;
        EXPECT_EQ(ButtonText(box, IDNO).substr(0, 1), L"否") << context;
        EXPECT_EQ(ButtonText(box, IDCANCEL), L"取消") << context;
        EXPECT_EQ(GetDlgItem(box, IDOK), nullptr) << context;
        return box;
    }
    // Back in the note after the box: enabled, in front, with the focus in its text box.
    bool BackInTheNote() {
        return WaitUntil([&] {
            return !FindBoxes(note_).first && IsWindowEnabled(window_) && FocusOf(window_) == text_;
        });
    }
};

TEST_F(CloseBox, ComesOnEveryWayOfClosingAndBackToTheNoteLetsALaterCloseSave) {
    for (const CloseWay& way : kCloseWays) {
        scratch_ = std::make_unique<Scratch>();
        ASSERT_NO_FATAL_FAILURE(StartAndType("typed"));
        ASSERT_NO_FATAL_FAILURE(Hold());
        way.close(window_);
        HWND box = WaitForCloseBox(way.name);
        ASSERT_NE(box, nullptr) << way.name;
        EXPECT_TRUE(note_.Running()) << way.name;
        EXPECT_EQ(OnDisk(), kOld) << way.name;
        Answer(box, IDCANCEL);
        ASSERT_TRUE(WaitUntil([&] { return !FindBoxes(note_).first && IsWindowEnabled(window_); })) << way.name;
        EXPECT_EQ(WindowText(text_), std::string(kOld) + "typed") << way.name;
        Release();
        // A second click on "×" within the double-click time would be a double click.
        Sleep(GetDoubleClickTime() + 100);
        way.close(window_);
        EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0)) << way.name;
        EXPECT_EQ(OnDisk(), std::string(kOld) + "typed") << way.name;
        note_.Kill();
    }
}

TEST_F(CloseBox, EscOnTheBoxGoesBackToTheNoteWithItsTextAndFocus) {
    ASSERT_NO_FATAL_FAILURE(StartAndType("typed"));
    ASSERT_NO_FATAL_FAILURE(Hold());
    PressKey(VK_ESCAPE);
    ASSERT_NE(WaitForCloseBox("Esc"), nullptr);
    PressKey(VK_ESCAPE);  // a real key, on the box
    ASSERT_TRUE(BackInTheNote()) << "focus " << FocusOf(window_) << ", text box " << text_;
    EXPECT_EQ(ActiveOf(window_), window_);
    EXPECT_EQ(WindowText(text_), std::string(kOld) + "typed");
    // The note takes typing again and saves it as before, and its later close goes through.
    Release();
    TypeAscii(" more");
    EXPECT_TRUE(WaitUntil([&] { return OnDisk() == std::string(kOld) + "typed more"; }, 8000)) << OnDisk();
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    EXPECT_EQ(OnDisk(), std::string(kOld) + "typed more");
}

// Back in the note after the box, with the typing's own retries spent: the save is tried again a
// few seconds later without another key, and while it still fails that is not told again.
TEST_F(CloseBox, BackInTheNoteTheSaveIsTriedAgainWithoutAKeyAndNotToldTwice) {
    ASSERT_NO_FATAL_FAILURE(StartAndType("typed"));
    ASSERT_NO_FATAL_FAILURE(Hold());
    HWND notice = WaitForNotice(note_);
    ASSERT_NE(notice, nullptr) << "the held file's failed save was not told";
    // The autosave and its five tries three seconds apart, each waiting a second for the holder,
    // are over by then: no save of the typing is due any more.
    Sleep(25000);
    PressKey(VK_ESCAPE);
    HWND box = WaitForCloseBox("Esc");
    ASSERT_NE(box, nullptr);
    Answer(box, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return !FindBoxes(note_).first && IsWindowEnabled(window_); }));
    EXPECT_EQ(FindWindowExA(nullptr, nullptr, kNoticeClass, nullptr), notice) << "told again";
    Release();
    EXPECT_TRUE(WaitUntil([&] { return OnDisk() == std::string(kOld) + "typed"; }, 15000))
        << "not saved without another key: " << OnDisk();
    PressKey(VK_ESCAPE);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
}

TEST_F(CloseBox, TheDefaultButtonTriesAgainAndSavesOnceTheCauseIsGone) {
    ASSERT_NO_FATAL_FAILURE(StartAndType("typed"));
    ASSERT_NO_FATAL_FAILURE(Hold());
    PressKey(VK_ESCAPE);
    HWND box = WaitForCloseBox("first close");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(SendMessageA(GetDlgItem(box, IDYES), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
        << "the default button is the one that tries again";
    // Enter while the file is still held: the save fails again and the box asks again.
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    box = WaitForCloseBox("tried again, still held");
    ASSERT_NE(box, nullptr) << "trying again on a held file did not ask again";
    EXPECT_EQ(OnDisk(), kOld);
    Release();
    PressKey(VK_RETURN);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    EXPECT_EQ(OnDisk(), std::string(kOld) + "typed");
}

TEST_F(CloseBox, CloseWithoutChangesLeavesTheOldFileEvenWhenTheCauseGoesAwayMeanwhile) {
    ASSERT_NO_FATAL_FAILURE(StartAndType("typed"));
    ASSERT_NO_FATAL_FAILURE(Hold());
    // Closed at once, while the autosave of the typing is still due.
    PressKey(VK_ESCAPE);
    HWND box = WaitForCloseBox("close");
    ASSERT_NE(box, nullptr);
    Release();
    // Nothing under the box writes the note, not even the autosave once its time has come.
    EXPECT_FALSE(WaitUntil([&] { return OnDisk() != kOld; }, 3500)) << "saved under the box: " << OnDisk();
    Answer(box, IDNO);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    EXPECT_EQ(OnDisk(), kOld);
    EXPECT_EQ(test::NamesIn(Widened(scratch_->Root())),
              (std::vector<std::wstring>{L"Note", L"Note\u5185\u5bb9.txt"}));
}

// The cause as the box tells it, for each cause a person can act on; once it is mended, trying
// again saves. The small file system's rows need root (the test session mounts it then).
TEST_F(CloseBox, NamesTheCauseAsThePersonReadsIt) {
    struct Cause {
        const char* name;
        std::wstring reason;
        bool onSmallFileSystem;
        std::function<bool()> make;  // after the note is up and typed into
        std::function<void()> mend;
    };
    std::string filler;
    std::unique_ptr<ReadOnlyMount> readOnly;
    const Cause causes[] = {
        {"a full disk", L"磁盘已满。", true,
         [&] { return !(filler = FillFileSystem(scratch_->Root(), 0)).empty(); },
         [&] { DeleteFileA(filler.c_str()); }},
        {"no right to write", L"没有在这个位置写入的权限。", true,
         [&] {
             readOnly = std::make_unique<ReadOnlyMount>(SmallFileSystem());
             return readOnly->Done();
         },
         [&] { readOnly.reset(); }},
        {"held by another program", L"便签文件正被另一个程序使用。", false,
         [&] {
             Hold();
             return held_->Held();
         },
         [&] { Release(); }},
        {"anything else: a folder in the note's place", L"便签文件或它所在的文件夹无法写入。", false,
         [&] { return DeleteFileA(NotePath().c_str()) && CreateDirectoryA(NotePath().c_str(), nullptr); },
         [&] { RemoveDirectoryA(NotePath().c_str()); }},
    };
    const std::string small = SmallFileSystem();
    int run = 0;
    for (const Cause& c : causes) {
        if (c.onSmallFileSystem && small.empty()) {
            std::printf("[   SKIP   ] %s: NOTE_TMPFS is not set (the test session mounts it when run as root)\n", c.name);
            continue;
        }
        ++run;
        scratch_ = c.onSmallFileSystem ? std::make_unique<Scratch>("Note", BuiltNoteExe(), small)
                                       : std::make_unique<Scratch>();
        ASSERT_NO_FATAL_FAILURE(StartAndType("typed"));
        ASSERT_TRUE(c.make()) << c.name;
        PressKey(VK_ESCAPE);
        HWND box = WaitForCloseBox(c.name);
        ASSERT_NE(box, nullptr) << c.name;
        const std::wstring texts = DialogTexts(box);
        EXPECT_NE(texts.find(L"原因：" + c.reason), std::wstring::npos) << c.name << ": " << Narrowed(texts);
        for (const Cause& other : causes) {
            if (&other == &c) continue;
            EXPECT_EQ(texts.find(other.reason), std::wstring::npos) << c.name << ": " << other.name;
        }
        EXPECT_NE(texts.find(L"文件：" + Widened(NotePath())), std::wstring::npos)
            << c.name << ": the note's path is not named";
        c.mend();
        Answer(box, IDYES);
        EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0)) << c.name;
        EXPECT_EQ(OnDisk(), std::string(kOld) + "typed") << c.name;
        note_.Kill();
        scratch_.reset();
    }
    EXPECT_GE(run, 2);
}

// A close request while the box is up brings that box forward and opens no other.
TEST_F(CloseBox, ASecondCloseRequestUnderTheBoxOpensNoSecondBox) {
    ASSERT_NO_FATAL_FAILURE(StartAndType("typed"));
    ASSERT_NO_FATAL_FAILURE(Hold());
    PressKey(VK_ESCAPE);
    HWND box = WaitForCloseBox("close");
    ASSERT_NE(box, nullptr);
    // A window of the driver's own takes the front, so the box coming back to it can be seen.
    HWND elsewhere = CreateWindowExA(0, "STATIC", "elsewhere", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(elsewhere, nullptr);
    HWND closeButton = ChildWindowFromPoint(window_, POINT{203, 11});
    ASSERT_NE(closeButton, window_);
    const struct {
        const char* name;
        std::function<void()> request;
    } requests[] = {
        {"a posted close", [&] { PostMessageA(window_, WM_CLOSE, 0, 0); }},
        {"× clicked again", [&] { PostMessageA(closeButton, BM_CLICK, 0, 0); }},
    };
    for (const auto& r : requests) {
        SetForegroundWindow(elsewhere);
        ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == elsewhere; })) << r.name;
        r.request();
        EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == box; })) << r.name << ": the box did not come forward";
        const BoxSearch boxes = FindBoxes(note_);
        EXPECT_EQ(boxes.count, 1) << r.name;
        EXPECT_EQ(boxes.first, box) << r.name;
    }
    DestroyWindow(elsewhere);
    Answer(box, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return !FindBoxes(note_).first; }));
    EXPECT_TRUE(note_.Running());
    EXPECT_EQ(WindowText(text_), std::string(kOld) + "typed");
    Release();
    PostMessageA(window_, WM_CLOSE, 0, 0);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    EXPECT_EQ(OnDisk(), std::string(kOld) + "typed");
}

// The key that closed the note, pressed twice as a person may: the second press reaches the box,
// which never takes it as closing without the changes.
TEST_F(CloseBox, ADoublePressOfTheClosingKeyLeavesTheNoteOpenWithItsText) {
    const CloseWay doubled[] = {
        {"Esc Esc", [](HWND) { PressKey(VK_ESCAPE); }},
        {"Alt+F4 Alt+F4", [](HWND) { Chord({VK_MENU}, VK_F4); }},
    };
    for (const CloseWay& way : doubled) {
        scratch_ = std::make_unique<Scratch>();
        ASSERT_NO_FATAL_FAILURE(StartAndType("typed"));
        ASSERT_NO_FATAL_FAILURE(Hold());
        way.close(window_);
        Sleep(150);
        way.close(window_);
        // A discarding box ends the note within the brief wait for the held file; it must not end.
        EXPECT_EQ(note_.WaitExit(5000), std::nullopt) << way.name << ": the note closed";
        if (HWND box = FindBoxes(note_).first) Answer(box, IDCANCEL);
        ASSERT_TRUE(WaitUntil([&] { return !FindBoxes(note_).first && IsWindowEnabled(window_); })) << way.name;
        EXPECT_EQ(WindowText(text_), std::string(kOld) + "typed") << way.name;
        Release();
        PostMessageA(window_, WM_CLOSE, 0, 0);
        EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0)) << way.name;
        EXPECT_EQ(OnDisk(), std::string(kOld) + "typed") << way.name;
        note_.Kill();
    }
}

TEST_F(CloseBox, TheSessionEndingUnderTheBoxSavesSilentlyAndEndsTheNote) {
    ASSERT_NO_FATAL_FAILURE(StartAndType("typed"));
    ASSERT_NO_FATAL_FAILURE(Hold());
    PressKey(VK_ESCAPE);
    ASSERT_NE(WaitForCloseBox("close"), nullptr);
    Release();
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(window_, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
    EXPECT_EQ(answer, TRUE);
    ASSERT_TRUE(SendMessageTimeoutA(window_, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 5000, &answer));
    EXPECT_EQ(OnDisk(), std::string(kOld) + "typed") << "not saved by the end of the session";
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    EXPECT_EQ(OnDisk(), std::string(kOld) + "typed");
}

}  // namespace
}  // namespace note::e2e
