// The note's save on real files: the order of its calls, temporary names that are taken already,
// links, recovery of a save cut short, and a folder that takes no new file.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "storage/ResolvedPath.h"
#include "storage/SafeSave.h"
#include "storage/WholeFile.h"
#include "tests/storage/ReadOnlyFolder.h"
#include "tests/storage/RecordingFiles.h"
#include "tests/storage/StorageTestData.h"
#include "tests/support/Folders.h"

namespace note {
namespace {

SaveResult Save(const std::wstring& path, const std::string& content, FileOperations& files = SystemFileOperations()) {
    const Bytes bytes = B(content);
    return SaveWholeFile(path, {bytes}, files);
}

using test::RecordingFiles;

class SafeSave : public testing::Test {
protected:
    void SetUp() override { note_ = dir_.Path() + L"\\note.txt"; }
    std::string Content(const std::wstring& path) const { return test::GetFile(path).value_or("<missing>"); }
    std::vector<std::wstring> Names() const { return test::NamesIn(dir_.Path()); }
    static void Put(const std::wstring& path, const std::string& bytes) { ASSERT_TRUE(test::PutFile(path, bytes)); }
    static void SetTime(const std::wstring& path, ULONGLONG minutesAgo) {
        HANDLE f = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 7, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
        t.QuadPart -= minutesAgo * 60ull * 10000000ull;
        FILETIME when{t.LowPart, t.HighPart};
        // With the access time too: exFAT through FUSE under Wine takes neither alone.
        ASSERT_TRUE(SetFileTime(f, nullptr, &when, &when));
        CloseHandle(f);
    }

    test::ScratchFolder dir_;
    std::wstring note_;
};

TEST_F(SafeSave, TheTemporaryFileIsMarkedWrittenAndFlushedBeforeItIsRenamedOverTheNoteAndClosedOnceThere) {
    Put(note_, "old note");
    ASSERT_TRUE(SetFileAttributesW(note_.c_str(), FILE_ATTRIBUTE_HIDDEN));
    RecordingFiles files;
    files.ids = {L"AB12"};
    const Bytes a = B("new "), b = B("note");
    ASSERT_EQ(SaveWholeFile(note_, {a, b}, files), SaveResult::Saved);
    EXPECT_EQ(Content(note_), "new note");

    const std::wstring part = note_ + L".AB12.part", whole = note_ + L".AB12.whole";
    const int created = files.IndexOf(L"Create " + part);
    const int marked = files.IndexOf(L"Lock " + part);
    const int wrote = files.IndexOf(L"Write " + part);
    const int flushed = files.IndexOf(L"Flush " + part);
    const int attributes = files.IndexOf(L"SetAttributes " + part);
    const int madeWhole = files.IndexOf(L"Move " + part + L" -> " + whole);
    const int replaced = files.IndexOf(L"Move " + whole + L" -> " + note_);
    const int closed = files.IndexOf(L"Close " + part);
    ASSERT_GE(created, 0) << testing::PrintToString(files.All());
    EXPECT_LT(created, marked) << "marked as a live writer's file";
    EXPECT_LT(marked, wrote) << "marked before anything is written";
    EXPECT_LT(wrote, flushed) << "written, then flushed";
    EXPECT_LT(flushed, attributes) << "flushed before it takes the old note's attributes";
    EXPECT_LT(attributes, madeWhole);
    EXPECT_LT(madeWhole, replaced) << "marked whole before it replaces the note";
    // Held open, so marked, until it is the note: no other writer's sweep takes it on the way.
    EXPECT_EQ(closed, replaced + 1) << testing::PrintToString(files.All());
    EXPECT_EQ(closed, static_cast<int>(files.calls.size()) - 1) << "closing is the last call";
    EXPECT_NE(GetFileAttributesW(note_.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"note.txt"});
}

TEST_F(SafeSave, TemporaryNamesTakenAlreadyNeitherBlockNorMisdirectTheSave) {
    const std::wstring victim = dir_.Path() + L"\\victim.txt";
    const std::wstring victimDir = dir_.Path() + L"\\victim-dir";
    struct Case {
        const char* name;
        const wchar_t* suffix;  // after "note.txt."
        enum { File, ReadOnlyFile, Folder, LinkToFile, LinkToFolder, DanglingLink } kind;
        bool removedAfterSave;
    };
    const Case cases[] = {
        {"stale part file", L"BAD.part", Case::File, true},
        {"stale read-only part file", L"BAD.part", Case::ReadOnlyFile, true},
        {"folder named as the part file", L"BAD.part", Case::Folder, false},
        {"link to a file named as the part file", L"BAD.part", Case::LinkToFile, false},
        {"dangling link named as the part file", L"BAD.part", Case::DanglingLink, false},
        {"stale whole file", L"BAD.whole", Case::File, true},
        {"folder named as the whole file", L"BAD.whole", Case::Folder, false},
        {"link to a folder named as the whole file", L"BAD.whole", Case::LinkToFolder, false},
        {"link to a file named as the whole file", L"BAD.whole", Case::LinkToFile, false},
        {"the fixed name of earlier versions as a link", L"tmp", Case::LinkToFile, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder dir;
        const std::wstring note = dir.Path() + L"\\note.txt";
        const std::wstring victimFile = dir.Path() + L"\\victim.txt", victimFolder = dir.Path() + L"\\victim-dir";
        const std::wstring stale = note + L"." + c.suffix;
        Put(note, "old");
        Put(victimFile, "victim");
        ASSERT_TRUE(CreateDirectoryW(victimFolder.c_str(), nullptr));
        Put(victimFolder + L"\\inside.txt", "inside");
        switch (c.kind) {
        case Case::File: Put(stale, "stale"); break;
        case Case::ReadOnlyFile:
            Put(stale, "stale");
            ASSERT_TRUE(SetFileAttributesW(stale.c_str(), FILE_ATTRIBUTE_READONLY));
            break;
        case Case::Folder: ASSERT_TRUE(CreateDirectoryW(stale.c_str(), nullptr)); break;
        case Case::LinkToFile: ASSERT_TRUE(test::MakeHostSymlink(victimFile, stale)); break;
        case Case::LinkToFolder: ASSERT_TRUE(test::MakeHostSymlink(victimFolder, stale)); break;
        case Case::DanglingLink: ASSERT_TRUE(test::MakeHostSymlink(dir.Path() + L"\\nothing", stale)); break;
        }
        RecordingFiles files;
        files.ids = {L"BAD"};
        ASSERT_EQ(Save(note, "new", files), SaveResult::Saved);
        EXPECT_EQ(Content(note), "new");
        EXPECT_EQ(Content(victimFile), "victim");
        EXPECT_EQ(Content(victimFolder + L"\\inside.txt"), "inside");
        EXPECT_EQ(test::NamesIn(victimFolder), std::vector<std::wstring>{L"inside.txt"});
        EXPECT_EQ(ResolvedPath(note), note) << "the note is a file of its own";
        const bool staleLeft = GetFileAttributesW(stale.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (c.kind != Case::DanglingLink) {
            EXPECT_EQ(staleLeft, !c.removedAfterSave);
        }
        // Nothing else is left behind: only the note, the victims and what may not be removed.
        std::vector<std::wstring> expected = {L"note.txt", L"victim-dir", L"victim.txt"};
        if (!c.removedAfterSave && c.kind != Case::DanglingLink) expected.push_back(stale.substr(dir.Path().size() + 1));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(test::NamesIn(dir.Path()), expected);
    }
}

TEST_F(SafeSave, ALinkedNoteIsSavedThroughToItsFileAndStaysALink) {
    const std::wstring realDir = dir_.Path() + L"\\real";
    ASSERT_TRUE(CreateDirectoryW(realDir.c_str(), nullptr));
    const std::wstring real = realDir + L"\\kept.txt";
    Put(real, "old");
    ASSERT_TRUE(test::MakeHostSymlink(real, note_));
    ASSERT_EQ(Content(note_), "old");
    ASSERT_EQ(ResolvedPath(note_), ResolvedPath(real));
    EXPECT_EQ(Save(note_, "new through the link"), SaveResult::Saved);
    EXPECT_EQ(Content(real), "new through the link");
    EXPECT_EQ(ResolvedPath(note_), ResolvedPath(real)) << "the note is still a link to the same file";
    EXPECT_EQ(test::NamesIn(realDir), std::vector<std::wstring>{L"kept.txt"});
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"note.txt", L"real"}));
}

TEST_F(SafeSave, AMissingNoteIsTakenFromTheNewestWholeTemporaryFileButNeverFromAPartOne) {
    struct Temp {
        const wchar_t* suffix;
        const char* content;
        ULONGLONG minutesAgo;
    };
    struct Case {
        const char* name;
        std::vector<Temp> temps;
        std::string recovered;  // empty: nothing taken
    };
    const Case cases[] = {
        {"one whole file", {{L"1A.whole", "whole", 5}}, "whole"},
        {"the newest of three whole files",
         {{L"1A.whole", "oldest", 30}, {L"3C.whole", "newest", 1}, {L"2B.whole", "middle", 10}},
         "newest"},
        {"a part file only", {{L"1A.part", "cut sh", 1}}, ""},
        {"a part file newer than the whole one", {{L"1A.whole", "whole", 10}, {L"2B.part", "cut", 1}}, "whole"},
        {"names that are not a save's", {{L"whole", "x", 1}, {L"1A.whole.bak", "y", 1}, {L"ZZ.whole", "z", 1}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder dir;
        const std::wstring note = dir.Path() + L"\\note.txt";
        for (const Temp& t : c.temps) {
            Put(note + L"." + t.suffix, t.content);
            SetTime(note + L"." + t.suffix, t.minutesAgo);
        }
        EXPECT_EQ(RecoverMissingFile(note), !c.recovered.empty());
        EXPECT_EQ(test::GetFile(note).value_or(""), c.recovered);
        if (c.recovered.empty()) {
            EXPECT_EQ(GetFileAttributesW(note.c_str()), INVALID_FILE_ATTRIBUTES);
        }
    }
}

TEST_F(SafeSave, ANoteThatIsThereOrALinkedTemporaryFileIsNeverReplacedAtStartUp) {
    Put(note_ + L".1A.whole", "temporary");
    Put(note_, "the note");
    EXPECT_FALSE(RecoverMissingFile(note_));
    EXPECT_EQ(Content(note_), "the note");

    test::ScratchFolder dir;
    const std::wstring note = dir.Path() + L"\\note.txt", elsewhere = dir.Path() + L"\\elsewhere.txt";
    Put(elsewhere, "elsewhere");
    ASSERT_TRUE(test::MakeHostSymlink(elsewhere, note + L".1A.whole"));
    EXPECT_FALSE(RecoverMissingFile(note));
    EXPECT_EQ(GetFileAttributesW(note.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Content(elsewhere), "elsewhere");
}

TEST_F(SafeSave, AFolderThatTakesNoNewFileGetsTheNoteWrittenInPlace) {
    Put(note_, std::string(100, 'o'));
    RecordingFiles files;
    files.refuseNewFiles = true;
    EXPECT_EQ(Save(note_, "shorter", files), SaveResult::Saved);
    EXPECT_EQ(Content(note_), "shorter");
    EXPECT_LT(files.IndexOf(L"SetEnd " + note_), files.IndexOf(L"Flush " + note_));
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"note.txt"});
    // No note yet: nothing to write in place.
    const std::wstring fresh = dir_.Path() + L"\\fresh.txt";
    EXPECT_EQ(Save(fresh, "x", files), SaveResult::NoAccess);
    EXPECT_EQ(GetFileAttributesW(fresh.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(SafeSave, AReadOnlyFolderWithAWritableNoteStillSavesForAnOrdinaryUser) {
    Put(note_, "old");
    ASSERT_NO_FATAL_FAILURE(TakeFolderWritePermissionOrSkip(dir_.Path()));
    if (IsSkipped()) return;
    EXPECT_EQ(Save(note_, "new in place"), SaveResult::Saved);
    EXPECT_EQ(Content(note_), "new in place");
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"note.txt"});
    ASSERT_TRUE(SetFileAttributesW(note_.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(Save(note_, "frozen"), SaveResult::ReadOnly);
    EXPECT_EQ(Content(note_), "new in place");
}

TEST_F(SafeSave, ANoteOverTwoHundredSixtyCharactersIsSavedReadAndRecovered) {
    std::wstring folder = dir_.Path();
    for (int i = 0; i < 5; ++i) {
        folder += L"\\" + std::wstring(50, static_cast<wchar_t>(0x4E00 + i));
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr));
    }
    const std::wstring note = folder + L"\\\u5185\u5bb9.txt";
    ASSERT_GT(note.size(), 260u);
    ASSERT_EQ(Save(note, "long"), SaveResult::Saved);
    EXPECT_EQ(test::GetFile(L"\\\\?\\" + note).value_or("<missing>"), "long");
    FileContent read = ReadFileContent(note);
    EXPECT_EQ(read.Status, ReadStatus::Read);
    EXPECT_EQ(BytesToText(read.Buffer.Data.get(), read.Buffer.Size), "long");

    ASSERT_TRUE(DeleteFileW((L"\\\\?\\" + note).c_str()));
    Put(L"\\\\?\\" + note + L".1A.whole", "recovered");
    EXPECT_TRUE(RecoverMissingFile(note));
    EXPECT_EQ(test::GetFile(L"\\\\?\\" + note).value_or("<missing>"), "recovered");
    Put(L"\\\\?\\" + note + L".2B.part", "left over");
    ASSERT_EQ(Save(note, "again"), SaveResult::Saved);
    EXPECT_EQ(test::NamesIn(L"\\\\?\\" + folder), std::vector<std::wstring>{L"\u5185\u5bb9.txt"});
}

TEST(SaveResultFor, NamesTheReasonAUserCanActOn) {
    const std::pair<DWORD, SaveResult> cases[] = {
        {ERROR_DISK_FULL, SaveResult::DiskFull},        {ERROR_HANDLE_DISK_FULL, SaveResult::DiskFull},
        {ERROR_ACCESS_DENIED, SaveResult::NoAccess},    {ERROR_WRITE_PROTECT, SaveResult::NoAccess},
        {ERROR_SHARING_VIOLATION, SaveResult::InUse},   {ERROR_LOCK_VIOLATION, SaveResult::InUse},
        {ERROR_PATH_NOT_FOUND, SaveResult::Failed},     {ERROR_FILE_EXISTS, SaveResult::Failed},
        {ERROR_GEN_FAILURE, SaveResult::Failed},
    };
    for (const auto& [error, reason] : cases) EXPECT_EQ(SaveResultFor(error), reason) << error;
}

TEST(TemporaryKindOf, KnowsOnlyTheNamesASaveMakes) {
    const std::wstring note = L"Note\u5185\u5bb9.txt";
    const std::pair<std::wstring, TemporaryKind> cases[] = {
        {note + L".01DA2B3C4D5E6F70-1A4-0.part", TemporaryKind::Part},
        {note + L".01da-ff.whole", TemporaryKind::Whole},
        {note + L".01DA2B3C4D5E6F70-1A4-0.aside", TemporaryKind::Aside},
        {note, TemporaryKind::None},
        {note + L".tmp", TemporaryKind::None},
        {note + L"..part", TemporaryKind::None},
        {note + L".part", TemporaryKind::None},
        {note + L".1A.part.txt", TemporaryKind::None},
        {note + L".1G.whole", TemporaryKind::None},
        {L"Other.txt.1A.whole", TemporaryKind::None},
        {note + L"x.1A.whole", TemporaryKind::None},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(TemporaryKindOf(note, name), kind) << testing::PrintToString(name);
}

}  // namespace
}  // namespace note
