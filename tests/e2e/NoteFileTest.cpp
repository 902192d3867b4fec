// The note file as a person meets it: what the note shows at start-up, and the bytes on disk
// after the note is closed (Esc), killed, or the session ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "tests/e2e/driver/Driver.h"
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

class NoteFile : public testing::Test {
protected:
    // Starts note.exe and waits until the note is up with the focus in its text box.
    void Start() {
        NoteUp up = StartNote(note_, *scratch_);
        ASSERT_NE(up.text, nullptr) << "the note did not come up with the focus in its text box";
        window_ = up.window;
        text_ = up.text;
    }
    void CloseByEsc() {
        PressKey(VK_ESCAPE);
        EXPECT_EQ(note_.WaitExit(), std::optional<DWORD>(0));
    }
    std::string NotePath() const { return scratch_->NotePath(); }
    std::string OnDisk() const { return ReadBytes(NotePath()).value_or("<no note file>"); }
    void PutNote(const std::string& bytes) const { ASSERT_TRUE(WriteBytes(NotePath(), bytes)); }
    bool TemporaryFileLeft() const {
        for (const std::string& name : Names(scratch_->Root()))
            if (name != "Note" && name != "Note内容.txt") return true;
        return false;
    }

    std::unique_ptr<Scratch> scratch_ = std::make_unique<Scratch>();
    Process note_;
    HWND window_ = nullptr;
    HWND text_ = nullptr;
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

TEST_F(NoteFile, AnUntouchedNoteIsWrittenBackByteForByte) {
    struct Case {
        const char* name;
        std::string bytes;
        bool editShowsItExactly;  // Wine's edit control turns malformed double-byte pairs into "?"
    };
    const Case cases[] = {
        {"GBK text with CR LF", "第一行\r\n第二行：便签\r\n", true},
        {"bare LF", "one\ntwo\n", true},
        {"no final line break", "one\r\ntwo", true},
        {"trailing line breaks", "one\r\n\r\n\r\n", true},
        {"bytes 0x80 and 0xFF", "a\x80 b\xFF", true},
        {"0x5C as a trail byte", "\x95\\\x95\\", true},
        {"a lone lead byte at the end", "ab\x81", false},
        {"a lead byte before a space", "\x81 ", false},
    };
    for (const Case& c : cases) {
        scratch_ = std::make_unique<Scratch>();
        PutNote(c.bytes);
        Start();
        if (c.editShowsItExactly) {
            EXPECT_EQ(WindowText(text_), c.bytes) << c.name;
        }
        CloseByEsc();
        EXPECT_EQ(OnDisk(), c.bytes) << c.name;
        note_.Kill();
    }
}

TEST_F(NoteFile, TheNoteEndsAtItsFirstZeroByte) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string note;
    };
    const Case cases[] = {
        {"zero byte at offset 10", std::string("0123456789\0after zero", 21), "0123456789"},
        {"first byte zero", std::string("\0note", 5), ""},
    };
    for (const Case& c : cases) {
        scratch_ = std::make_unique<Scratch>();
        PutNote(c.bytes);
        Start();
        EXPECT_EQ(WindowText(text_), c.note) << c.name;
        CloseByEsc();
        EXPECT_EQ(OnDisk(), c.note) << c.name;
        note_.Kill();
    }
}

TEST_F(NoteFile, ChineseTypedIsSavedAsGbk) {
    Start();
    TypeUnicode(L"你好，便签");
    EXPECT_EQ(WindowText(text_), "你好，便签");
    CloseByEsc();
    EXPECT_EQ(OnDisk(), "\xC4\xE3\xBA\xC3\xA3\xAC\xB1\xE3\xC7\xA9");
}

TEST_F(NoteFile, AReadOnlyNoteLoadsAndIsNotChanged) {
    PutNote(kOld);
    ASSERT_TRUE(SetFileAttributesA(NotePath().c_str(), FILE_ATTRIBUTE_READONLY));
    Start();
    EXPECT_EQ(WindowText(text_), kOld);
    TypeAscii("x");
    CloseByEsc();
    EXPECT_EQ(OnDisk(), kOld);
    EXPECT_NE(GetFileAttributesA(NotePath().c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_FALSE(TemporaryFileLeft());
}

TEST_F(NoteFile, ANoteHeldOpenAtStartUpIsNeverOverwrittenByTheEmptyBox) {
    struct Case {
        const char* name;
        bool type;
        bool releaseBeforeClose;
        std::string saved;
    };
    const Case cases[] = {
        {"nothing typed, released before closing: unchanged", false, true, kOld},
        {"nothing typed, still held: unchanged", false, false, kOld},
        {"typed, released before closing: the typed note", true, true, "typed"},
        {"typed, still held at closing: the save fails", true, false, kOld},
    };
    for (const Case& c : cases) {
        scratch_ = std::make_unique<Scratch>();
        PutNote(kOld);
        HANDLE holder = CreateFileA(NotePath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE) << c.name;
        Start();
        EXPECT_EQ(WindowText(text_), "") << c.name;
        if (c.type) TypeAscii("typed");
        if (c.releaseBeforeClose) CloseHandle(holder);
        CloseByEsc();
        if (!c.releaseBeforeClose) CloseHandle(holder);
        EXPECT_EQ(OnDisk(), c.saved) << c.name;
        EXPECT_FALSE(TemporaryFileLeft()) << c.name;
        note_.Kill();
    }
}

TEST_F(NoteFile, ANotePathThatIsADirectoryIsLeftAlone) {
    ASSERT_TRUE(CreateDirectoryA(NotePath().c_str(), nullptr));
    Start();
    EXPECT_EQ(WindowText(text_), "");
    TypeAscii("x");
    CloseByEsc();
    EXPECT_TRUE(IsDirectory(NotePath()));
    EXPECT_TRUE(Names(NotePath()).empty());
    EXPECT_FALSE(TemporaryFileLeft());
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

TEST_F(NoteFile, TheEndOfTheSessionSavesTheNote) {
    Start();
    TypeAscii("session note");
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(window_, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
    EXPECT_EQ(answer, TRUE);
    ASSERT_TRUE(SendMessageTimeoutA(window_, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 5000, &answer));
    // On disk while the program still runs: the system may end it now without destroying the window.
    EXPECT_TRUE(note_.Running());
    EXPECT_EQ(OnDisk(), "session note");
    note_.Kill();
}

TEST_F(NoteFile, AFullDiskLosesTheSaveButNotTheOldNote) {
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
    CloseByEsc();
    EXPECT_EQ(ReadBytes(NotePath()), std::optional<std::string>(old));
    EXPECT_EQ(Names(scratch_->Root()), (std::vector<std::string>{"Note", "Note-filler", "Note内容.txt"}));
    note_.Kill();
    scratch_.reset();
}

// Killed at varied moments while saving an edited 1 MB note, the note file is always the whole
// old note or the whole new one. In three parts of interleaved moments, to keep each test short.
class KilledDuringSave : public NoteFile, public testing::WithParamInterface<int> {};
constexpr int kParts = 3;

TEST_P(KilledDuringSave, LeavesTheOldNoteOrTheNewOneWhole) {
    // Eight loads of a 1 MB note: ~20 s here, more on a small machine.
    test::ExtendWatchdog(150);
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

    int oldKept = 0, newSaved = 0;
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
        if (now == old) ++oldKept;
        if (now == edited) ++newSaved;
        if (now == old || now == edited) continue;
        ADD_FAILURE() << "round " << round << ", killed " << delay << " ms after Esc: the note file holds "
                      << (now ? std::to_string(now->size()) + " bytes" : std::string("nothing"));
    }
    std::printf("closing took %lu ms; old note kept %d, new note saved %d\n", static_cast<unsigned long>(closing),
                oldKept, newSaved);
}

INSTANTIATE_TEST_SUITE_P(Parts, KilledDuringSave, testing::Range(0, kParts));

}  // namespace
}  // namespace note::e2e
