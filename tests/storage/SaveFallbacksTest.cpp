// What a save does when the file system refuses one of its usual steps for good: a second name
// for a new note (no hard links on FAT and some shares), or the rename over the note (a folder that
// lets files be made but not replaced). Through the file calls, on whatever file system the
// scratch folders are on (the FAT run puts them where hard links are refused for real).
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "storage/FileStamp.h"
#include "storage/SafeSave.h"
#include "tests/storage/RecordingFiles.h"
#include "tests/storage/StorageTestData.h"
#include "tests/support/Folders.h"

namespace note {
namespace {

std::string Content(const std::wstring& path) { return test::GetFile(path).value_or("<missing>"); }

TEST(SaveFallbacks, WithoutHardLinksANewNoteStillGetsItsNameByARename) {
    struct Case {
        const char* name;
        DWORD refusal;  // what CreateHardLinkW answers; 0: as the file system at hand answers
    };
    const Case cases[] = {
        {"as this file system answers", 0},
        {"FAT on Windows: incorrect function", ERROR_INVALID_FUNCTION},
        {"a share without links: not supported", ERROR_NOT_SUPPORTED},
        {"exFAT under Wine: access denied", ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder dir;
        const std::wstring note = dir.Path() + L"\\Note\u5185\u5bb9.txt";
        test::RecordingFiles files;
        files.sleep = false;
        if (c.refusal) files.Refuse(L"HardLink " + note + L" <- ", c.refusal);
        const Bytes text = B("a new note");
        EXPECT_EQ(SaveWholeFile(note, {text}, files), SaveResult::Saved) << testing::PrintToString(files.All());
        EXPECT_EQ(Content(note), "a new note");
        EXPECT_EQ(test::NamesIn(dir.Path()), std::vector<std::wstring>{L"Note\u5185\u5bb9.txt"});

        // Recovery gives a missing note its name the same way.
        ASSERT_TRUE(DeleteFileW(note.c_str()));
        ASSERT_TRUE(test::PutFile(note + L".1A.whole", "whole, left by a cut save"));
        EXPECT_TRUE(RecoverMissingFile(note, files)) << testing::PrintToString(files.All());
        EXPECT_EQ(Content(note), "whole, left by a cut save");
        EXPECT_EQ(test::NamesIn(dir.Path()), std::vector<std::wstring>{L"Note\u5185\u5bb9.txt"});
        if (c.refusal) {
            EXPECT_GE(files.IndexOf(L"HardLink " + note + L" <- " + note + L".1A.whole refused"), 0)
                << "the link was tried: " << testing::PrintToString(files.All());
        }
    }
}

TEST(SaveFallbacks, ARenameOverTheNoteRefusedForGoodWritesTheNoteInPlace) {
    struct Case {
        const char* name;
        int refusals;
        bool inPlace;  // the note's own file keeps it, rather than the new file taking its name
    };
    const Case cases[] = {
        {"refused every time (no right to replace files there)", 1 << 30, true},
        {"refused for a moment (another program had the note open)", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder dir;
        const std::wstring note = dir.Path() + L"\\Note\u5185\u5bb9.txt";
        ASSERT_TRUE(test::PutFile(note, "the old note, longer than the new one"));
        const FileStamp before = StampOf(note);
        test::RecordingFiles files;
        files.sleep = false;
        files.ids = {L"AB12"};
        files.Refuse(L"Move " + note + L".AB12.whole -> " + note, ERROR_ACCESS_DENIED, c.refusals);
        const Bytes text = B("the new note");
        EXPECT_EQ(SaveWholeFile(note, {text}, files), SaveResult::Saved) << testing::PrintToString(files.All());
        EXPECT_GE(files.IndexOf(L"Move " + note + L".AB12.whole -> " + note + L" refused"), 0)
            << "the rename was tried: " << testing::PrintToString(files.All());
        EXPECT_EQ(Content(note), "the new note");
        EXPECT_EQ(StampOf(note).Index == before.Index, c.inPlace);
        EXPECT_EQ(test::NamesIn(dir.Path()), std::vector<std::wstring>{L"Note\u5185\u5bb9.txt"})
            << "no temporary file is left";
    }
}

}  // namespace
}  // namespace note
