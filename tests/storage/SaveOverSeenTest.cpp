// A save that never overwrites text it has not seen: the stamps of the note file, the conflict
// name another writer's text is set aside under, and the save that sets it aside.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "storage/FileStamp.h"
#include "storage/LastSeen.h"
#include "storage/SafeSave.h"
#include "storage/WholeFile.h"
#include "tests/storage/ReadOnlyFolder.h"
#include "tests/storage/RecordingFiles.h"
#include "tests/storage/StorageTestData.h"
#include "tests/support/Folders.h"

namespace note {
namespace {

SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    return time;
}

TEST(ConflictPathFor, PutsTheMarkAndTheTimeBeforeTheExtension) {
    const SYSTEMTIME late = Time(2026, 12, 18, 23, 59, 1), early = Time(2027, 1, 2, 3, 4, 5);
    struct Case {
        const wchar_t* path;
        SYSTEMTIME time;
        unsigned number;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"D:\\Tools\\Note\u5185\u5bb9.txt", late, 1, L"D:\\Tools\\Note\u5185\u5bb9 (\u51b2\u7a81 2026-12-18 23-59-01).txt"},
        {L"D:\\Tools\\Note\u5185\u5bb9.txt", late, 2, L"D:\\Tools\\Note\u5185\u5bb9 (\u51b2\u7a81 2026-12-18 23-59-01 2).txt"},
        {L"D:\\Tools\\Note\u5185\u5bb9.txt", late, 12, L"D:\\Tools\\Note\u5185\u5bb9 (\u51b2\u7a81 2026-12-18 23-59-01 12).txt"},
        {L"D:\\a\\n.txt", early, 1, L"D:\\a\\n (\u51b2\u7a81 2027-01-02 03-04-05).txt"},
        {L"D:\\a\\note", late, 1, L"D:\\a\\note (\u51b2\u7a81 2026-12-18 23-59-01)"},
        {L"D:\\a.b\\note", late, 1, L"D:\\a.b\\note (\u51b2\u7a81 2026-12-18 23-59-01)"},
        {L"D:\\a\\.note", late, 1, L"D:\\a\\.note (\u51b2\u7a81 2026-12-18 23-59-01)"},
        {L"D:\\a\\x.tar.gz", late, 1, L"D:\\a\\x.tar (\u51b2\u7a81 2026-12-18 23-59-01).gz"},
        {L"C:\u5185\u5bb9.txt", late, 1, L"C:\u5185\u5bb9 (\u51b2\u7a81 2026-12-18 23-59-01).txt"},
        {L"\\\\server\\share\\n.txt", late, 1, L"\\\\server\\share\\n (\u51b2\u7a81 2026-12-18 23-59-01).txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConflictPathFor(c.path, c.time, c.number), c.expected) << testing::PrintToString(c.path) << c.number;
}

class SaveOverSeen : public testing::Test {
protected:
    void SetUp() override {
        note_ = dir_.Path() + L"\\note.txt";
        files_.localTime = Time(2026, 12, 18, 23, 59, 1);
        files_.sleep = false;
    }
    std::string Content(const std::wstring& path) const { return test::GetFile(path).value_or("<missing>"); }
    std::vector<std::wstring> Names() const { return test::NamesIn(dir_.Path()); }
    static void Put(const std::wstring& path, const std::string& bytes) { ASSERT_TRUE(test::PutFile(path, bytes)); }
    SaveReport Save(const std::string& content, const LastSeen& lastSeen) {
        const Bytes first = B(content.substr(0, content.size() / 2)), second = B(content.substr(content.size() / 2));
        return note::SaveOverSeen(note_, {first, second}, lastSeen, files_);
    }
    // The name the design gives the set-aside file at the test's clock.
    std::wstring Conflict(const wchar_t* number = L"") const {
        return dir_.Path() + L"\\note (\u51b2\u7a81 2026-12-18 23-59-01" + number + L").txt";
    }

    test::ScratchFolder dir_;
    std::wstring note_;
    test::RecordingFiles files_;
};

TEST_F(SaveOverSeen, AStampTellsTheFileItWasTakenOfFromOneChangedOrReplaced) {
    EXPECT_FALSE(StampOf(note_).Exists);
    Put(note_, "ours");
    const FileStamp first = StampOf(note_);
    EXPECT_TRUE(first.Exists);
    EXPECT_EQ(first.Size, 4u);
    EXPECT_EQ(StampOf(note_), first) << "the same file, untouched";
    FileContent read = ReadFileContent(note_);
    EXPECT_EQ(read.Seen.Stamp, first) << "the read's stamp is of the file it read";
    EXPECT_FALSE(ReadFileContent(dir_.Path() + L"\\none.txt").Seen.Stamp.Exists);

    HANDLE f = CreateFileW(note_.c_str(), FILE_WRITE_ATTRIBUTES, 7, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    FILETIME later = first.Written;
    later.dwHighDateTime += 1;
    // With the access time too: exFAT through FUSE under Wine takes neither alone.
    ASSERT_TRUE(SetFileTime(f, nullptr, &later, &later));
    CloseHandle(f);
    EXPECT_NE(StampOf(note_), first) << "written later";
}

TEST_F(SaveOverSeen, AnotherWritersTextIsSetAsideByteForByteAndOursTakesThePath) {
    enum Change { RewrittenLonger, RewrittenLater, ReplacedByACopyOfTheSameSizeAndTime };
    const std::pair<const char*, Change> cases[] = {
        {"rewritten in place, longer", RewrittenLonger},
        {"rewritten in place, same length, written later", RewrittenLater},
        {"replaced by another file of the same length and time", ReplacedByACopyOfTheSameSizeAndTime},
    };
    const std::string theirs = std::string("their text\r\n\x81\x40\0after zero", 24);
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        test::ScratchFolder dir;
        note_ = dir.Path() + L"\\note.txt";
        Put(note_, "first of ours");
        const SaveReport first = Save("ours, saved", ReadFileContent(note_).Seen);
        ASSERT_EQ(first.Result, SaveResult::Saved);
        ASSERT_TRUE(first.SetAside.empty());
        ASSERT_EQ(first.Seen.Stamp, StampOf(note_));

        const std::string other = change == RewrittenLonger ? theirs : std::string(theirs.data(), 11);
        switch (change) {
        case RewrittenLonger: Put(note_, other); break;
        case RewrittenLater: {
            Put(note_, other);
            HANDLE f = CreateFileW(note_.c_str(), FILE_WRITE_ATTRIBUTES, 7, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(f, INVALID_HANDLE_VALUE);
            FILETIME later = first.Seen.Stamp.Written;
            later.dwHighDateTime += 1;  // about seven minutes
            ASSERT_TRUE(SetFileTime(f, nullptr, &later, &later));
            CloseHandle(f);
            break;
        }
        case ReplacedByACopyOfTheSameSizeAndTime: {
            const std::wstring copy = dir.Path() + L"\\copy.tmp";
            Put(copy, other);
            HANDLE f = CreateFileW(copy.c_str(), FILE_WRITE_ATTRIBUTES, 7, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(f, INVALID_HANDLE_VALUE);
            ASSERT_TRUE(SetFileTime(f, nullptr, &first.Seen.Stamp.Written, &first.Seen.Stamp.Written));
            CloseHandle(f);
            ASSERT_TRUE(MoveFileExW(copy.c_str(), note_.c_str(), MOVEFILE_REPLACE_EXISTING));
            break;
        }
        }
        ASSERT_EQ(StampOf(note_).Size, first.Seen.Stamp.Size + (change == RewrittenLonger ? 13 : 0));

        const SaveReport second = Save("ours again", first.Seen);
        EXPECT_EQ(second.Result, SaveResult::Saved);
        const std::wstring aside = dir.Path() + L"\\note (\u51b2\u7a81 2026-12-18 23-59-01).txt";
        EXPECT_EQ(second.SetAside, aside);
        EXPECT_EQ(Content(aside), other);
        EXPECT_EQ(Content(note_), "ours again");
        EXPECT_EQ(second.Seen.Stamp, StampOf(note_));
        EXPECT_EQ(test::NamesIn(dir.Path()), (std::vector<std::wstring>{L"note (\u51b2\u7a81 2026-12-18 23-59-01).txt",
                                                                          L"note.txt"}));
    }
}

TEST_F(SaveOverSeen, AnUnchangedNoteIsSavedOverWithNothingSetAside) {
    Put(note_, "read at start");
    LastSeen seen = ReadFileContent(note_).Seen;
    for (const char* text : {"one", "two, longer", "three"}) {
        SaveReport report = Save(text, seen);
        ASSERT_EQ(report.Result, SaveResult::Saved) << text;
        EXPECT_TRUE(report.SetAside.empty()) << text;
        EXPECT_EQ(Content(note_), text);
        seen = report.Seen;
    }
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"note.txt"});
    // A note missing when it was read and still missing is simply made.
    const std::wstring fresh = dir_.Path() + L"\\fresh.txt";
    const Bytes text = B("new note");
    SaveReport made = note::SaveOverSeen(fresh, {text}, ReadFileContent(fresh).Seen, files_);
    EXPECT_EQ(made.Result, SaveResult::Saved);
    EXPECT_TRUE(made.SetAside.empty());
    EXPECT_EQ(Content(fresh), "new note");
}

TEST_F(SaveOverSeen, ANoteThatAppearedSinceItWasSeenMissingIsSetAside) {
    const LastSeen missing = ReadFileContent(note_).Seen;
    ASSERT_FALSE(missing.Stamp.Exists);
    Put(note_, "made by another copy");
    SaveReport report = Save("ours", missing);
    EXPECT_EQ(report.Result, SaveResult::Saved);
    EXPECT_EQ(report.SetAside, Conflict());
    EXPECT_EQ(Content(Conflict()), "made by another copy");
    EXPECT_EQ(Content(note_), "ours");
}

TEST_F(SaveOverSeen, ATakenConflictNameIsNeverOverwritten) {
    Put(note_, "seen");
    const LastSeen seen = ReadFileContent(note_).Seen;
    Put(note_, "theirs, later");
    Put(Conflict(), "an earlier conflict");
    Put(Conflict(L" 2"), "another earlier conflict");
    SaveReport report = Save("ours", seen);
    EXPECT_EQ(report.Result, SaveResult::Saved);
    EXPECT_EQ(report.SetAside, Conflict(L" 3"));
    EXPECT_EQ(Content(Conflict()), "an earlier conflict");
    EXPECT_EQ(Content(Conflict(L" 2")), "another earlier conflict");
    EXPECT_EQ(Content(Conflict(L" 3")), "theirs, later");
    EXPECT_EQ(Content(note_), "ours");
}

TEST_F(SaveOverSeen, WhenTheOtherTextCannotBeMovedAsideNothingIsSaved) {
    Put(note_, "seen");
    const LastSeen seen = ReadFileContent(note_).Seen;
    Put(note_, "theirs, not to be lost");
    files_.Refuse(L"Move " + note_ + L" -> ", ERROR_ACCESS_DENIED);
    SaveReport report = Save("ours", seen);
    EXPECT_EQ(report.Result, SaveResult::NoAccess) << testing::PrintToString(files_.All());
    EXPECT_TRUE(report.SetAside.empty());
    EXPECT_EQ(Content(note_), "theirs, not to be lost");
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"note.txt"}) << "no conflict file, no temporary file";
}

TEST_F(SaveOverSeen, InAFolderThatTakesNoNewFileAnotherWritersTextStaysForAnOrdinaryUser) {
    Put(note_, "seen");
    const LastSeen seen = ReadFileContent(note_).Seen;
    Put(note_, "theirs, not to be lost");
    ASSERT_NO_FATAL_FAILURE(TakeFolderWritePermissionOrSkip(dir_.Path()));
    if (IsSkipped()) return;
    const Bytes ours = B("ours");
    SaveReport report = note::SaveOverSeen(note_, {ours}, seen);
    EXPECT_EQ(report.Result, SaveResult::NoAccess);
    EXPECT_TRUE(report.SetAside.empty());
    EXPECT_EQ(Content(note_), "theirs, not to be lost");
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"note.txt"});
    // The same note, unchanged since it was seen, is written where it lies.
    report = note::SaveOverSeen(note_, {ours}, ReadFileContent(note_).Seen);
    EXPECT_EQ(report.Result, SaveResult::Saved);
    EXPECT_EQ(Content(note_), "ours");
    EXPECT_EQ(report.Seen.Stamp, StampOf(note_));
}

TEST_F(SaveOverSeen, ConflictFilesAreLeftAloneByLaterSavesAndByRecovery) {
    Put(note_, "seen");
    const LastSeen seen = ReadFileContent(note_).Seen;
    Put(note_, "theirs");
    ASSERT_EQ(Save("ours", seen).SetAside, Conflict());
    const Bytes later = B("later");
    ASSERT_EQ(SaveWholeFile(note_, {later}), SaveResult::Saved);
    EXPECT_EQ(Content(Conflict()), "theirs") << "a later save sweeps temporary files only";
    ASSERT_TRUE(DeleteFileW(note_.c_str()));
    EXPECT_FALSE(RecoverMissingFile(note_));
    EXPECT_EQ(GetFileAttributesW(note_.c_str()), INVALID_FILE_ATTRIBUTES) << "a conflict file never becomes the note";
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"note (\u51b2\u7a81 2026-12-18 23-59-01).txt"});
}

TEST_F(SaveOverSeen, AReadOnlyNoteStaysFrozenWhateverChangedIt) {
    Put(note_, "seen");
    const LastSeen seen = ReadFileContent(note_).Seen;
    Put(note_, "theirs");
    ASSERT_TRUE(SetFileAttributesW(note_.c_str(), FILE_ATTRIBUTE_READONLY));
    SaveReport report = Save("ours", seen);
    SetFileAttributesW(note_.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(report.Result, SaveResult::ReadOnly);
    EXPECT_TRUE(report.SetAside.empty());
    EXPECT_EQ(Content(note_), "theirs");
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"note.txt"});
}

}  // namespace
}  // namespace note
