// Whole-file reading and writing as the note uses them, on real files in a scratch directory.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "storage/WholeFile.h"
#include "tests/storage/StorageTestData.h"
#include "tests/support/Folders.h"

namespace note {
namespace {

const Bytes kNew = B("new");

TEST(BytesToText, StopsAtTheFirstZeroByte) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"empty buffer", "", ""},
        {"first byte zero", std::string("\0abc", 4), ""},
        {"zero at offset 10", std::string("0123456789\0tail", 15), "0123456789"},
        {"no zero: all bytes", "ab\x81\xFF\r\n", "ab\x81\xFF\r\n"},
        {"GBK text", "\xC4\xE3\xBA\xC3", "\xC4\xE3\xBA\xC3"},
    };
    for (const Case& c : cases) EXPECT_EQ(BytesToText(B(c.bytes)), c.text) << c.name;
}

TEST(TextBytes, AreTheBytesBeforeTheTerminatingZero) {
    EXPECT_TRUE(TextBytes("").empty());
    EXPECT_EQ(TextBytes("a\x95\\b\r\n"), B("a\x95\\b\r\n"));
    EXPECT_EQ(TextBytes(std::string("ab\0cd", 5)), B("ab"));
}

class WholeFile : public testing::Test {
protected:
    void SetUp() override { path_ = dir_.Path() + L"\\note.txt"; }

    static void Put(const std::wstring& path, const std::string& bytes) { ASSERT_TRUE(test::PutFile(path, bytes)); }
    static std::string Get(const std::wstring& path) { return test::GetFile(path).value_or("<missing>"); }
    static bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    std::string AllBytes() const {
        std::string all;
        for (int i = 1; i < 256; ++i) all += static_cast<char>(i);
        return all + std::string(1, '\0') + "after zero";
    }
    // Nothing but these names in the folder: no temporary file left behind.
    std::vector<std::wstring> Left() const { return test::NamesIn(dir_.Path()); }

    test::ScratchFolder dir_;
    std::wstring path_;
};

TEST_F(WholeFile, ReadsEveryByteOfTheFile) {
    Put(path_, AllBytes());
    FileContent content = ReadFileContent(path_);
    EXPECT_EQ(content.Status, ReadStatus::Read);
    EXPECT_EQ(content.Buffer.Size, AllBytes().size());
    EXPECT_EQ(ReadWholeFile(path_), B(AllBytes()));
}

TEST_F(WholeFile, ReadTellsMissingFromUnreadable) {
    Put(path_ + L".empty", "");
    CreateDirectoryW((dir_.Path() + L"\\sub").c_str(), nullptr);
    struct Case {
        const char* name;
        std::wstring path;
        ReadStatus status;
    };
    const Case cases[] = {
        {"empty path", L"", ReadStatus::Missing},
        {"missing file", dir_.Path() + L"\\none.txt", ReadStatus::Missing},
        {"missing directory", dir_.Path() + L"\\none\\note.txt", ReadStatus::Missing},
        {"zero-length file", path_ + L".empty", ReadStatus::Read},
        {"a directory", dir_.Path() + L"\\sub", ReadStatus::Unreadable},
    };
    for (const Case& c : cases) {
        FileContent content = ReadFileContent(c.path);
        EXPECT_EQ(content.Status, c.status) << c.name;
        EXPECT_EQ(content.Buffer.Size, 0u) << c.name;
    }
}

TEST_F(WholeFile, AFileOpenForWritingElsewhereIsInUseButOneOpenForReadingIsNot) {
    Put(path_, "old");
    HANDLE reader = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadWholeFile(path_), B("old"));
    CloseHandle(reader);

    // Write access held elsewhere, even with all sharing: reading denies others write access.
    HANDLE writer = CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadFileContent(path_).Status, ReadStatus::InUse);
    CloseHandle(writer);

    HANDLE exclusive = CreateFileW(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    FileContent held = ReadFileContent(path_);
    EXPECT_EQ(held.Status, ReadStatus::InUse);
    EXPECT_TRUE(held.Seen.Stamp.Exists);
    EXPECT_EQ(held.Seen.Stamp.Size, 3u);
    CloseHandle(exclusive);
}

TEST_F(WholeFile, AFileWithoutTheRightToReadItIsNoAccessForAnOrdinaryUser) {
    Put(path_, "secret");
    const std::string host = test::UnixPathOf(path_);
    if (host.empty()) GTEST_SKIP() << "needs Wine's host shell to take the file's read permission";
    ASSERT_TRUE(test::RunHostShell("chmod 000 '" + host + "'"));
    if (test::GetFile(path_))
        GTEST_SKIP() << "run as root, who ignores permission bits: ./test runs this test again as an ordinary user";
    FileContent content = ReadFileContent(path_);
    EXPECT_EQ(content.Status, ReadStatus::NoAccess);
    EXPECT_EQ(content.Buffer.Size, 0u);
    EXPECT_TRUE(content.Seen.Stamp.Exists);
}

TEST_F(WholeFile, AFileOverTheSizeLimitIsTooLarge) {
    // Sparse on the host's file system: nothing of this size is written.
    HANDLE f = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(kLargestReadableFile) + 1;
    ASSERT_TRUE(SetFilePointerEx(f, end, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(f));
    CloseHandle(f);
    FileContent content = ReadFileContent(path_);
    EXPECT_EQ(content.Status, ReadStatus::TooLarge);
    EXPECT_EQ(content.Buffer.Size, 0u);
    // Not read, but stamped: a later save can tell whether it is still this file.
    EXPECT_TRUE(content.Seen.Stamp.Exists);
    EXPECT_EQ(content.Seen.Stamp.Size, (64ull << 20) + 1);
}

TEST_F(WholeFile, AShortReadGivesOnlyTheBytesThatArrived) {
    Put(path_, "12345");
    HANDLE f = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    std::optional<FileBuffer> got = ReadOnce(f, 64);
    CloseHandle(f);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got->Data.get()), got->Size), "12345");

    // A read error is no read at all, not an empty success.
    HANDLE writeOnly = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writeOnly, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ReadOnce(writeOnly, 5).has_value());
    CloseHandle(writeOnly);
}

TEST_F(WholeFile, WritesTheBuffersInOrderAndReplacesTheOldContentWhole) {
    Put(path_, std::string(1000, 'x'));
    Bytes first = B("one "), none, second = B("two\r\n");
    EXPECT_TRUE(WriteWholeFile(path_, {first, none, second}));
    EXPECT_EQ(Get(path_), "one two\r\n");
    EXPECT_EQ(Left(), std::vector<std::wstring>{L"note.txt"});

    const Bytes all = B(AllBytes());
    EXPECT_TRUE(WriteWholeFile(path_ + L".new", {all}));
    EXPECT_EQ(Get(path_ + L".new"), AllBytes());
}

TEST_F(WholeFile, AnEmptyNoteIsAFileOfLengthZeroNeverNoFile) {
    Put(path_, "old note");
    const Bytes empty;
    EXPECT_TRUE(WriteWholeFile(path_, {empty}));
    EXPECT_TRUE(Exists(path_));
    EXPECT_EQ(Get(path_), "");
    const std::wstring fresh = dir_.Path() + L"\\fresh.txt";
    EXPECT_TRUE(WriteWholeFile(fresh, {empty}));
    EXPECT_TRUE(Exists(fresh));
    EXPECT_EQ(Get(fresh), "");
}

// An untouched note closed when there was no note file leaves an empty one; whatever is at the
// path by then, such as a note another program made meanwhile, stays as it is.
TEST_F(WholeFile, AMissingFileIsMadeEmptyAndAnythingThereIsLeftAlone) {
    const std::wstring other = dir_.Path() + L"\\other.txt", folder = dir_.Path() + L"\\sub";
    Put(other, "another program's note");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    struct Case {
        const char* name;
        std::wstring path;
        bool made;
        const char* content;  // nullptr: still a folder
    };
    const Case cases[] = {
        {"nothing there", path_, true, ""},
        {"a file there", other, false, "another program's note"},
        {"a folder there", folder, false, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CreateMissingFile(c.path), c.made) << c.name;
        if (c.content) {
            EXPECT_EQ(Get(c.path), c.content) << c.name;
        } else {
            EXPECT_NE(GetFileAttributesW(c.path.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u) << c.name;
        }
    }
    EXPECT_EQ(Left(), (std::vector<std::wstring>{L"note.txt", L"other.txt", L"sub"}));
}

TEST_F(WholeFile, ReplacingKeepsTheOldFilesAttributes) {
    for (DWORD kept : {DWORD(FILE_ATTRIBUTE_HIDDEN), DWORD(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)}) {
        Put(path_, "old");
        ASSERT_TRUE(SetFileAttributesW(path_.c_str(), kept));
        ASSERT_EQ(GetFileAttributesW(path_.c_str()) & kept, kept) << "the attributes did not stick";
        ASSERT_TRUE(WriteWholeFile(path_, {kNew}));
        EXPECT_EQ(Get(path_), "new");
        EXPECT_EQ(GetFileAttributesW(path_.c_str()) & kept, kept) << kept;
        SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST_F(WholeFile, NothingIsWrittenWhereThePathCannotBeWritten) {
    Bytes note = B("new");
    EXPECT_EQ(SaveWholeFile(L"", {note}), SaveResult::Failed);
    const std::wstring inMissingDir = dir_.Path() + L"\\none\\note.txt";
    EXPECT_EQ(SaveWholeFile(inMissingDir, {note}), SaveResult::Failed);
    EXPECT_FALSE(Exists(dir_.Path() + L"\\none"));
    const std::wstring directory = dir_.Path() + L"\\sub";
    ASSERT_TRUE(CreateDirectoryW(directory.c_str(), nullptr));
    EXPECT_EQ(SaveWholeFile(directory, {note}), SaveResult::Failed);
    EXPECT_NE(GetFileAttributesW(directory.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(Left(), std::vector<std::wstring>{L"sub"});
    EXPECT_TRUE(test::NamesIn(directory).empty());
}

TEST_F(WholeFile, AReadOnlyFileIsNotChanged) {
    Put(path_, "old");
    ASSERT_TRUE(SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(SaveWholeFile(path_, {kNew}), SaveResult::ReadOnly);
    EXPECT_EQ(Get(path_), "old");
    EXPECT_NE(GetFileAttributesW(path_.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(Left(), std::vector<std::wstring>{L"note.txt"});
}

TEST_F(WholeFile, AFileHeldOpenElsewhereIsNotChanged) {
    struct Case {
        const char* name;
        DWORD access, share;
    };
    // Even a holder that shares everything: the note is not replaced under another program.
    const Case cases[] = {
        {"held with no sharing", GENERIC_READ, 0},
        {"held for reading, sharing reading", GENERIC_READ, FILE_SHARE_READ},
        {"held sharing everything", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
    };
    for (const Case& c : cases) {
        Put(path_, "old");
        HANDLE holder = CreateFileW(path_.c_str(), c.access, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE) << c.name;
        EXPECT_EQ(SaveWholeFile(path_, {kNew}), SaveResult::InUse) << c.name;
        CloseHandle(holder);
        EXPECT_EQ(Get(path_), "old") << c.name;
        EXPECT_EQ(Left(), std::vector<std::wstring>{L"note.txt"}) << c.name;
    }
}

TEST_F(WholeFile, AFullDiskLeavesTheOldFileAndNoTemporaryFile) {
    const char* tmpfs = std::getenv("NOTE_TMPFS");
    if (!tmpfs || !*tmpfs) GTEST_SKIP() << "NOTE_TMPFS is not set: no small file system to fill";
    std::wstring parent(tmpfs, tmpfs + std::strlen(tmpfs));  // an ASCII path
    test::ScratchFolder dir(parent);
    const std::wstring path = dir.Path() + L"\\note.txt";
    const std::string old = "old note\r\n";
    Put(path, old);
    ULARGE_INTEGER freeBytes{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(dir.Path().c_str(), &freeBytes, nullptr, nullptr));
    Bytes tooLarge(static_cast<size_t>(freeBytes.QuadPart) + (1 << 20), 'n');
    EXPECT_EQ(SaveWholeFile(path, {tooLarge}), SaveResult::DiskFull);
    EXPECT_EQ(Get(path), old);
    EXPECT_EQ(test::NamesIn(dir.Path()), std::vector<std::wstring>{L"note.txt"});
}

}  // namespace
}  // namespace note
