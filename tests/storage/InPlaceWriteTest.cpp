// A note written where it lies (its folder takes no new file) is grown before any old byte is
// overwritten, so a full disk leaves the old note whole rather than cut.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "storage/SafeSave.h"
#include "tests/storage/RecordingFiles.h"
#include "tests/support/Folders.h"

namespace note {
namespace {

// Text of a given length that shows where each part came from: no two 10-byte runs alike.
std::string Text(size_t length, char tag) {
    std::string text;
    for (size_t i = 0; text.size() < length; ++i) text += tag + std::to_string(1000000000 + i);
    text.resize(length);
    return text;
}

// "" when the file holds exactly `expected`, else its length and where it first differs.
std::string Differs(const std::wstring& path, const std::string& expected) {
    const std::optional<std::string> actual = test::GetFile(path);
    if (!actual) return "missing";
    if (*actual == expected) return "";
    size_t at = 0;
    while (at < actual->size() && at < expected.size() && (*actual)[at] == expected[at]) ++at;
    return std::to_string(actual->size()) + " bytes instead of " + std::to_string(expected.size()) +
           ", first difference at byte " + std::to_string(at);
}

SaveResult SaveInTwoHalves(const std::wstring& path, const std::string& text, FileOperations& files) {
    const Bytes first(text.begin(), text.begin() + text.size() / 2), second(text.begin() + text.size() / 2, text.end());
    return SaveWholeFile(path, {first, second}, files);
}

TEST(InPlaceWrite, ANoteThatGrowsGetsItsNewEndWrittenBeforeItsStartIsOverwritten) {
    test::ScratchFolder dir;
    const std::wstring note = dir.Path() + L"\\note.txt";
    const std::string old = Text(300000, 'o'), longer = Text(600000, 'n');
    ASSERT_TRUE(test::PutFile(note, old));
    test::RecordingFiles files;
    files.refuseNewFiles = true;
    ASSERT_EQ(SaveInTwoHalves(note, longer, files), SaveResult::Saved);
    EXPECT_EQ(Differs(note, longer), "");

    std::vector<test::RecordingFiles::WriteAt> writes;
    for (const auto& write : files.writes)
        if (write.path == note) writes.push_back(write);
    ASSERT_FALSE(writes.empty()) << testing::PrintToString(files.All());
    EXPECT_EQ(writes.front().offset, old.size()) << "the first write is at the old end";
    // Every byte beyond the old end is written, and flushed, before the first byte of the old note.
    ULONGLONG grown = 0;
    size_t i = 0;
    for (; i < writes.size() && writes[i].offset >= old.size(); ++i) grown += writes[i].size;
    EXPECT_EQ(grown, longer.size() - old.size());
    ASSERT_LT(i, writes.size());
    EXPECT_EQ(writes[i].offset, 0u);
    const int flushedGrowth = files.IndexOf(L"Flush " + note);
    EXPECT_GE(flushedGrowth, 0);
    int overwrite = -1;
    for (size_t c = 0, seen = 0; c < files.calls.size(); ++c)
        if (files.calls[c] == L"Write " + note && ++seen == i + 1) overwrite = static_cast<int>(c);
    EXPECT_LT(flushedGrowth, overwrite) << "the growth is on disk before the old note is touched";
}

TEST(InPlaceWrite, ANoteThatCannotGrowIsLeftWholeAtItsOldLength) {
    struct Case {
        const char* name;
        DWORD error;
        int after;  // writes to the note that go through first
        SaveResult result;
    };
    // The new text's growth lies in both of its halves: two writes, then the overwrite's first.
    const Case cases[] = {
        {"the first write of the growth refused", ERROR_DISK_FULL, 0, SaveResult::DiskFull},
        {"the growth refused part way", ERROR_DISK_FULL, 1, SaveResult::DiskFull},
        {"the growth refused by the handle's disk", ERROR_HANDLE_DISK_FULL, 0, SaveResult::DiskFull},
        {"the overwrite's first write refused (a disk that places every write anew)", ERROR_DISK_FULL, 2,
         SaveResult::DiskFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder dir;
        const std::wstring note = dir.Path() + L"\\note.txt";
        const std::string old = Text(300000, 'o');
        ASSERT_TRUE(test::PutFile(note, old));
        test::RecordingFiles files;
        files.refuseNewFiles = true;
        files.Refuse(L"Write " + note, c.error, 1, c.after);
        EXPECT_EQ(SaveInTwoHalves(note, Text(700000, 'n'), files), c.result);
        EXPECT_EQ(Differs(note, old), "") << "every byte of the old note, and nothing after it";
        EXPECT_EQ(test::NamesIn(dir.Path()), std::vector<std::wstring>{L"note.txt"});
    }
}

TEST(InPlaceWrite, AShorterNoteIsWrittenFromTheStartAndCutToItsLength) {
    test::ScratchFolder dir;
    const std::wstring note = dir.Path() + L"\\note.txt";
    ASSERT_TRUE(test::PutFile(note, Text(600000, 'o')));
    test::RecordingFiles files;
    files.refuseNewFiles = true;
    const std::string shorter = Text(300000, 'n');
    ASSERT_EQ(SaveInTwoHalves(note, shorter, files), SaveResult::Saved);
    EXPECT_EQ(Differs(note, shorter), "");
}

// A file system of 4 MiB (./test mounts one when run as root): the disk really fills.
class InPlaceOnASmallDisk : public testing::Test {
protected:
    void SetUp() override {
        const char* tmpfs = std::getenv("NOTE_TMPFS");
        if (!tmpfs || !*tmpfs) GTEST_SKIP() << "NOTE_TMPFS is not set (scripts/wine-session.sh mounts it when run as root)";
        dir_.emplace(std::wstring(tmpfs, tmpfs + std::strlen(tmpfs)));  // an ASCII path
        note_ = dir_->Path() + L"\\note.txt";
    }
    // Fills the disk until `room` bytes are left.
    void LeaveRoom(ULONGLONG room) {
        ULARGE_INTEGER free{};
        ASSERT_TRUE(GetDiskFreeSpaceExW(dir_->Path().c_str(), &free, nullptr, nullptr));
        ASSERT_GT(free.QuadPart, room);
        ASSERT_TRUE(test::PutFile(dir_->Path() + L"\\filler", std::string(free.QuadPart - room, 'f')));
    }
    std::optional<test::ScratchFolder> dir_;
    std::wstring note_;
};

TEST_F(InPlaceOnASmallDisk, ANoteThatDoesNotFitLeavesTheOldNoteWholeAndOneThatFitsIsSaved) {
    const std::string old = Text(300000, 'o');
    ASSERT_TRUE(test::PutFile(note_, old));
    LeaveRoom(150000);
    test::RecordingFiles files;
    files.refuseNewFiles = true;  // the folder takes no new file: the note is written where it lies
    files.sleep = false;
    EXPECT_EQ(SaveInTwoHalves(note_, Text(600000, 'n'), files), SaveResult::DiskFull);
    EXPECT_EQ(Differs(note_, old), "") << "the old note, whole, at its old length";

    const std::string fits = Text(400000, 'm');
    EXPECT_EQ(SaveInTwoHalves(note_, fits, files), SaveResult::Saved);
    EXPECT_EQ(Differs(note_, fits), "");
    EXPECT_EQ(test::NamesIn(dir_->Path()), (std::vector<std::wstring>{L"filler", L"note.txt"}));
}

}  // namespace
}  // namespace note
