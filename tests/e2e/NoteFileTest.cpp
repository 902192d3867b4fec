// The note file as a person meets it: what the note shows at start-up, and the bytes on disk
// after the note is closed (Esc), killed, or the session ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "tests/driver/Driver.h"
#include "tests/e2e/RunningNote.h"
#include "tests/e2e/SaveBoxes.h"
#include "tests/support/Watchdog.h"

namespace note::e2e {
namespace {

const char kOld[] = "old note\r\n";

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        std::string name = fd.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(find, &fd));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

bool IsDirectory(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Lines of 72 characters and CR LF, as a long note of ordinary lines (a long single paragraph
// would make the word-wrapped edit control very slow to fill).
std::string LinesNote(size_t bytes) {
    std::string note;
    for (int line = 0; note.size() + 74 <= bytes; ++line) {
        std::string text = "line " + std::to_string(line) + " ";
        note += text + std::string(72 - text.size(), 'a' + line % 26) + "\r\n";
    }
    return note;
}

class NoteFile : public RunningNote {
protected:
    void CloseByEsc() {
        PressKey(VK_ESCAPE);
        EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    }
    std::string NotePath() const { return scratch_->NotePath(); }
    std::string OnDisk() const { return ReadBytes(NotePath()).value_or("<no note file>"); }
    void PutNote(const std::string& bytes) const { ASSERT_TRUE(WriteBytes(NotePath(), bytes)); }
    // The box a close shows when the changed note cannot be saved: the note's own, asking Yes (save
    // again), No (close without the changes) or Cancel (back to the note), naming the reason.
    // Null when none comes up.
    HWND SaveFailedBox(const std::wstring& reason) {
        HWND box = WaitForNoteBox(note_, window_);
        if (!box) return nullptr;
        EXPECT_NE(GetDlgItem(box, IDYES), nullptr);
        EXPECT_NE(GetDlgItem(box, IDNO), nullptr);
        EXPECT_NE(GetDlgItem(box, IDCANCEL), nullptr);
        const std::wstring texts = DialogTexts(box);
        EXPECT_NE(texts.find(L"便签未能保存"), std::wstring::npos);
        EXPECT_NE(texts.find(L"原因：" + reason), std::wstring::npos) << "the reason is not named: " << Narrowed(texts);
        return box;
    }
    bool TemporaryFileLeft() const {
        for (const std::string& name : Names(scratch_->Root()))
            if (name != "Note" && name != "Note内容.txt") return true;
        return false;
    }
};

TEST_F(NoteFile, WithoutANoteFileTheNoteStartsEmptyAndClosingWritesExactlyWhatWasTyped) {
    struct Case {
        const char* name;
        std::function<void()> type;
        std::string saved;
    };
    const Case cases[] = {
        {"nothing typed: a file of length 0", [] {}, ""},
        {"two lines typed",
         [] {
             TypeAscii("Hello, note!");
             PressKey(VK_RETURN);
             TypeAscii("2nd");
         },
         "Hello, note!\r\n2nd"},
    };
    for (const Case& c : cases) {
        note_.Kill();
        scratch_ = std::make_unique<Scratch>();
        ASSERT_FALSE(FileExists(NotePath()));
        Start();
        EXPECT_EQ(WindowText(text_), "") << c.name;
        c.type();
        CloseByEsc();
        EXPECT_EQ(OnDisk(), c.saved) << c.name;
        // The note lies beside the program's directory; nothing is written inside it.
        EXPECT_EQ(Names(scratch_->Root()), (std::vector<std::string>{"Note", "Note内容.txt"})) << c.name;
        EXPECT_EQ(Names(scratch_->ProgramDir()), std::vector<std::string>{"note.exe"}) << c.name;
    }
}

// Notes the box holds exactly; those it does not (a zero byte, bytes that are no text) say so and
// are the matter of the encoding tests (NoteEncodingsTest.cpp).
TEST_F(NoteFile, AnUntouchedNoteIsLeftByteForByte) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string shown;  // what the box holds
    };
    const std::string utf16 = std::string("\xFF\xFE", 2) + std::string("n\0o\0t\0e\0\r\0\n\0", 12);
    const Case cases[] = {
        {"GBK text with CR LF", "第一行\r\n第二行：便签\r\n", "第一行\r\n第二行：便签\r\n"},
        {"bare LF", "one\ntwo\n", "one\ntwo\n"},
        {"no final line break", "one\r\ntwo", "one\r\ntwo"},
        {"trailing line breaks", "one\r\n\r\n\r\n", "one\r\n\r\n\r\n"},
        {"bytes 0x80 and 0xFF", "a\x80 b\xFF", "a\x80 b\xFF"},
        {"0x5C as a trail byte", "\x95\\\x95\\", "\x95\\\x95\\"},
        {"UTF-16 with a byte-order mark, shown converted", utf16, "note\r\n"},
    };
    for (const Case& c : cases) {
        scratch_ = std::make_unique<Scratch>();
        PutNote(c.bytes);
        Start();
        EXPECT_EQ(WindowText(text_), c.shown) << c.name;
        CloseByEsc();
        EXPECT_EQ(OnDisk(), c.bytes) << c.name;
        note_.Kill();
    }
}

TEST_F(NoteFile, ANoteChangedByAnotherProgramWhileOpenIsKeptWhenTheNoteIsClosedUntouched) {
    PutNote(kOld);
    Start();
    EXPECT_EQ(WindowText(text_), kOld);
    PutNote("written by another program");
    CloseByEsc();
    EXPECT_EQ(OnDisk(), "written by another program");
}

TEST_F(NoteFile, ChineseTypedIsSavedAsGbk) {
    Start();
    TypeUnicode(L"你好，便签");
    EXPECT_EQ(WindowText(text_), "你好，便签");
    CloseByEsc();
    EXPECT_EQ(OnDisk(), "\xC4\xE3\xBA\xC3\xA3\xAC\xB1\xE3\xC7\xA9");
}

// A read-only note is a deliberate freeze: it loads, takes no typing (so nothing typed can be
// thrown away at the close) and closes without a word.
TEST_F(NoteFile, AReadOnlyNoteLoadsTakesNoTypingAndIsNotChanged) {
    PutNote(kOld);
    ASSERT_TRUE(SetFileAttributesA(NotePath().c_str(), FILE_ATTRIBUTE_READONLY));
    Start();
    EXPECT_EQ(WindowText(text_), kOld);
    CaretToEnd(text_);
    TypeAscii("x");
    Chord({VK_CONTROL}, 'V');
    EXPECT_EQ(WindowText(text_), kOld);
    EXPECT_EQ(WaitForNotice(note_, 3000), nullptr) << "a read-only note said something";
    CloseByEsc();
    EXPECT_EQ(OnDisk(), kOld);
    EXPECT_NE(GetFileAttributesA(NotePath().c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_FALSE(TemporaryFileLeft());
}

// Made read-only while typing is unsaved: that save fails as any other, and the close asks.
TEST_F(NoteFile, ANoteMadeReadOnlyWhileOpenFailsItsSaveAndTheCloseAsks) {
    PutNote(kOld);
    Start();
    ASSERT_TRUE(SetFileAttributesA(NotePath().c_str(), FILE_ATTRIBUTE_READONLY));
    CaretToEnd(text_);
    TypeAscii("x");
    HWND notice = WaitForNotice(note_);
    ASSERT_NE(notice, nullptr) << "the failed save was not told";
    EXPECT_NE(NoticeText(notice).find(L"原因：便签文件被设成了只读。"), std::wstring::npos) << Narrowed(NoticeText(notice));
    PressKey(VK_ESCAPE);
    HWND box = SaveFailedBox(L"便签文件被设成了只读。");
    ASSERT_NE(box, nullptr) << "the close threw the typing away without a word";
    // Made writable again, "是" saves it.
    ASSERT_TRUE(SetFileAttributesA(NotePath().c_str(), FILE_ATTRIBUTE_NORMAL));
    Answer(box, IDYES);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    EXPECT_EQ(OnDisk(), std::string(kOld) + "x");
}

TEST_F(NoteFile, AProgramDirectoryEndingInA5cTrailByteGivesTheRightNotePath) {
    // 0x95 0x5C is one double-byte character: the directory is "a?b", not "a\x95" and "b".
    const std::string dirName = "a\x95\\b";
    scratch_ = std::make_unique<Scratch>(dirName);
    ASSERT_TRUE(IsDirectory(scratch_->Root() + "\\" + dirName));
    PutNote("from a 0x5C directory");
    Start();
    EXPECT_EQ(WindowText(text_), "from a 0x5C directory");
    PressKey(VK_END);
    TypeAscii("!");
    CloseByEsc();
    EXPECT_EQ(OnDisk(), "from a 0x5C directory!");
    EXPECT_EQ(Names(scratch_->Root()), (std::vector<std::string>{dirName, dirName + "内容.txt"}));
    EXPECT_EQ(Names(scratch_->ProgramDir()), std::vector<std::string>{"note.exe"});
}

std::optional<FILETIME> LastWrite(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return data.ftLastWriteTime;
}

bool SameTime(const std::optional<FILETIME>& a, const std::optional<FILETIME>& b) {
    if (!a || !b) return !a && !b;
    return CompareFileTime(&*a, &*b) == 0;
}

// The end of the session writes a changed note, silently, and nothing else: an untouched note is
// never written then, whether its file was there or not.
TEST_F(NoteFile, TheEndOfTheSessionSavesOnlyAChangedNoteAndNeverAsksAnything) {
    struct Case {
        const char* name;
        bool fileAtStart;
        bool type;
        bool held;  // held open elsewhere at the end: the save fails
        std::optional<std::string> onDisk;
        bool otherWrote = false;  // another program rewrote the file: its text is set aside, untold
    };
    const Case cases[] = {
        {"changed: saved", true, true, false, std::string(kOld) + "session note"},
        {"changed, the save fails: no box", true, true, true, std::string(kOld)},
        {"untouched: not written", true, false, false, std::string(kOld)},
        {"untouched without a file: no file made", false, false, false, std::nullopt},
        {"changed after another program wrote: saved, the other text set aside without a word", true, true, false,
         std::string(kOld) + "session note", true},
    };
    for (const Case& c : cases) {
        scratch_ = std::make_unique<Scratch>();
        if (c.fileAtStart) PutNote(kOld);
        const std::optional<FILETIME> before = LastWrite(NotePath());
        Start();
        HANDLE holder = c.held ? CreateFileA(NotePath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                               : INVALID_HANDLE_VALUE;
        if (c.type) {
            CaretToEnd(text_);
            TypeAscii("session note");
            ASSERT_TRUE(WaitUntil([&] { return WindowText(text_) == std::string(kOld) + "session note"; })) << c.name;
        }
        if (c.otherWrote) PutNote("written by another program");
        DWORD_PTR answer = 0;
        ASSERT_TRUE(SendMessageTimeoutA(window_, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer)) << c.name;
        EXPECT_EQ(answer, TRUE) << c.name;
        EXPECT_TRUE(SendMessageTimeoutA(window_, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 5000, &answer)) << c.name;
        EXPECT_EQ(WaitForMessageBox(note_, 500), nullptr) << c.name;
        EXPECT_EQ(WaitForNotice(note_, 0), nullptr) << c.name << ": told after the end of the session";
        if (c.otherWrote) {
            bool setAside = false;
            for (const std::string& name : Names(scratch_->Root()))
                setAside = setAside || ReadBytes(scratch_->Root() + "\\" + name) == std::optional<std::string>("written by another program");
            EXPECT_TRUE(setAside) << c.name << ": the other program's text is gone";
        }
        if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
        // On disk while the program still runs: the system may end it now without destroying the window.
        EXPECT_TRUE(note_.Running()) << c.name;
        EXPECT_EQ(ReadBytes(NotePath()), c.onDisk) << c.name;
        if (!c.type) {
            EXPECT_TRUE(SameTime(LastWrite(NotePath()), before)) << c.name << ": written";
        }
        note_.Kill();
    }
}

// With no note file at the start, an untouched note's close leaves an empty one, but never over a
// file another program made meanwhile.
TEST_F(NoteFile, AnUntouchedNoteClosedAfterAnotherProgramMadeItsFileLeavesThatFile) {
    ASSERT_FALSE(FileExists(NotePath()));
    Start();
    PutNote("made by another program");
    CloseByEsc();
    EXPECT_EQ(OnDisk(), "made by another program");
}

TEST_F(NoteFile, AFullDiskKeepsTheOldNoteAndTheCloseOffersToSaveAgainWhichSavesOnceThereIsRoom) {
    const char* tmpfs = std::getenv("NOTE_TMPFS");
    if (!tmpfs || !*tmpfs)
        GTEST_SKIP() << "NOTE_TMPFS is not set (scripts/wine-session.sh mounts it when run as root)";
    scratch_ = std::make_unique<Scratch>("Note", BuiltNoteExe(), tmpfs);
    ASSERT_TRUE(FileExists(scratch_->Exe()));
    const std::string old = LinesNote(600 * 1024);
    PutNote(old);
    // Fill the file system so the new note cannot be written, while the old one stays.
    ULARGE_INTEGER freeBytes{};
    ASSERT_TRUE(GetDiskFreeSpaceExA(scratch_->Root().c_str(), &freeBytes, nullptr, nullptr));
    ASSERT_GT(freeBytes.QuadPart, 200u * 1024);
    const std::string filler = scratch_->Root() + "\\Note-filler";
    ASSERT_TRUE(WriteBytes(filler, std::string(static_cast<size_t>(freeBytes.QuadPart) - 100 * 1024, 'f')));
    Start();
    TypeAscii("x");
    PressKey(VK_ESCAPE);
    HWND box = SaveFailedBox(L"磁盘已满。");
    ASSERT_NE(box, nullptr) << "no box for a save that failed";
    EXPECT_TRUE(note_.Running());
    EXPECT_EQ(ReadBytes(NotePath()), std::optional<std::string>(old));
    EXPECT_EQ(Names(scratch_->Root()), (std::vector<std::string>{"Note", "Note-filler", "Note内容.txt"}));
    // Trying again while the disk is still full: the save fails again and asks again.
    Answer(box, IDYES);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    box = SaveFailedBox(L"磁盘已满。");
    ASSERT_NE(box, nullptr) << "Retry on a full disk did not ask again";
    // Room again: trying again saves and the close goes on.
    ASSERT_TRUE(DeleteFileA(filler.c_str()));
    Answer(box, IDYES);
    EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    EXPECT_EQ(ReadBytes(NotePath()), std::optional<std::string>("x" + old));
    EXPECT_EQ(Names(scratch_->Root()), (std::vector<std::string>{"Note", "Note内容.txt"}));
    note_.Kill();
    scratch_.reset();
}

// Killed at varied moments while saving an edited 1 MB note, the note file is always the whole
// old note or the whole new one: at its path, or, killed in the moment between the old note moved
// aside and the new one placed, brought back by the next start. In three parts of interleaved
// moments, to keep each test short.
class KilledDuringSave : public NoteFile, public testing::WithParamInterface<int> {};
constexpr int kParts = 3;

TEST_P(KilledDuringSave, LeavesTheOldNoteOrTheNewOneWhole) {
    // Eight loads of a 1 MB note: ~20 s here, several times that on a small or busy machine.
    test::ExtendWatchdog(600);
    const std::string old = LinesNote(1 << 20);
    const int kRounds = 7;
    auto startEdited = [&] {
        PutNote(old);
        Start();
        PressKey(VK_HOME);
        TypeAscii("x");
    };
    // A first close unhindered: the new note, and how long closing takes.
    startEdited();
    DWORD begin = GetTickCount();
    PressKey(VK_ESCAPE);
    ASSERT_EQ(note_.WaitExit(20000), std::optional<DWORD>(0));
    const DWORD closing = GetTickCount() - begin;
    const std::string edited = OnDisk();
    ASSERT_EQ(edited, "x" + old);
    note_.Kill();

    int oldKept = 0, newSaved = 0, recovered = 0;
    for (int round = 0; round < kRounds; ++round) {
        startEdited();
        const DWORD delay = closing * static_cast<DWORD>(kParts * round + GetParam()) / (kParts * kRounds);
        KeyDown(VK_ESCAPE);
        KeyUp(VK_ESCAPE);
        Sleep(delay);
        TerminateProcess(note_.Handle(), 99);
        ASSERT_EQ(WaitForSingleObject(note_.Handle(), 5000), WAIT_OBJECT_0);
        note_.Kill();
        std::optional<std::string> now = ReadBytes(NotePath());
        if (!now) {
            Start();
            now = WindowText(text_);
            note_.Kill();
            ++recovered;
        }
        if (now == old) ++oldKept;
        if (now == edited) ++newSaved;
        if (now == old || now == edited) continue;
        ADD_FAILURE() << "round " << round << ", killed " << delay << " ms after Esc: the note file holds "
                      << (now ? std::to_string(now->size()) + " bytes" : std::string("nothing"));
    }
    std::printf("closing took %lu ms; old note kept %d, new note saved %d, recovered at the next start %d\n",
                static_cast<unsigned long>(closing), oldKept, newSaved, recovered);
}

INSTANTIATE_TEST_SUITE_P(Parts, KilledDuringSave, testing::Range(0, kParts));

}  // namespace
}  // namespace note::e2e

namespace note::e2e {
namespace {

// 0x95 0x5C is one double-byte character. With it in the program's file name, the last 0x5C byte
// of the path is no separator: a split at that byte would look for the note inside the program's
// directory, as "x?内容.txt", instead of beside it.
TEST_F(NoteFile, AProgramNamedWithA5cTrailByteFindsItsNoteBesideItsDirectory) {
    const std::string dirName = "a\x95\\b";
    const std::string exeName = "x\x95\\.exe";
    scratch_ = std::make_unique<Scratch>(dirName);
    const std::string exe = scratch_->ProgramDir() + "\\" + exeName;
    ASSERT_TRUE(MoveFileA(scratch_->Exe().c_str(), exe.c_str()));
    PutNote("beside the directory");
    NoteUp up = StartNoteAt(note_, exe);
    ASSERT_NE(up.text, nullptr) << "the note did not come up with the focus in its text box";
    text_ = up.text;
    EXPECT_EQ(WindowText(text_), "beside the directory");
    PressKey(VK_END);
    TypeAscii("!");
    CloseByEsc();
    EXPECT_EQ(OnDisk(), "beside the directory!");
    EXPECT_EQ(Names(scratch_->Root()), (std::vector<std::string>{dirName, dirName + "内容.txt"}));
    EXPECT_EQ(Names(scratch_->ProgramDir()), std::vector<std::string>{exeName});
}

}  // namespace
}  // namespace note::e2e

namespace note::e2e {
namespace {

// Every way a person closes the note writes what was typed, and the program ends with 0.
TEST_F(NoteFile, EachWayOfClosingSavesTheNote) {
    const struct {
        const char* name;
        std::string typed;
        std::function<void(HWND)> close;
    } ways[] = {
        {"Esc", "by Esc", [](HWND) { PressKey(VK_ESCAPE); }},
        {"the × button", "by the close button",
         [](HWND window) {
             RECT r = WindowRect(window);
             ClickAt(r.left + 203, r.top + 11);
         }},
        {"Alt+F4", "by Alt+F4", [](HWND) { Chord({VK_MENU}, VK_F4); }},
    };
    for (const auto& way : ways) {
        scratch_ = std::make_unique<Scratch>();
        PutNote(kOld);
        Start();
        CaretToEnd(text_);
        TypeAscii(way.typed);
        way.close(window_);
        EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0)) << way.name;
        EXPECT_EQ(OnDisk(), kOld + way.typed) << way.name;
        EXPECT_FALSE(TemporaryFileLeft()) << way.name;
        note_.Kill();
    }
}

}  // namespace
}  // namespace note::e2e
