// A note that is a symbolic link to nothing (a removed stick, an unmounted share) stays a link:
// the save goes to the file the link names, or fails; it never puts a plain file in the link's
// place. Wine 8 shows such a link to no call but a creation of its name and reads no link, so
// the link's target is supplied through the file calls where a test needs it, as Windows reads it.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "storage/LinkData.h"
#include "storage/ResolvedPath.h"
#include "storage/SafeSave.h"
#include "storage/WholeFile.h"
#include "tests/storage/RecordingFiles.h"
#include "tests/storage/StorageTestData.h"
#include "tests/support/Folders.h"

namespace note {
namespace {

// A symbolic link's reparse data as the documented layout has it (REPARSE_DATA_BUFFER).
std::vector<unsigned char> SymbolicLinkData(const std::wstring& substitute, const std::wstring& print, ULONG flags,
                                            DWORD tag = IO_REPARSE_TAG_SYMLINK) {
    const WORD subBytes = static_cast<WORD>(substitute.size() * 2), printBytes = static_cast<WORD>(print.size() * 2);
    std::vector<unsigned char> data(20 + subBytes + printBytes);
    auto put16 = [&](size_t at, WORD value) { std::memcpy(&data[at], &value, 2); };
    std::memcpy(&data[0], &tag, 4);
    put16(4, static_cast<WORD>(data.size() - 8));
    put16(8, 0);
    put16(10, subBytes);
    put16(12, subBytes);
    put16(14, printBytes);
    std::memcpy(&data[16], &flags, 4);
    std::memcpy(&data[20], substitute.data(), subBytes);
    std::memcpy(&data[20 + subBytes], print.data(), printBytes);
    return data;
}

TEST(LinkTargetFromReparseData, ReadsWhereASymbolicLinkLeads) {
    const std::wstring link = L"D:\\Tools\\Note\u5185\u5bb9.txt";
    struct Case {
        const char* name;
        std::vector<unsigned char> data;
        const wchar_t* target;  // nullptr: not read
    };
    const Case cases[] = {
        {"absolute", SymbolicLinkData(L"\\??\\E:\\notes\\n.txt", L"E:\\notes\\n.txt", 0), L"E:\\notes\\n.txt"},
        {"on a share", SymbolicLinkData(L"\\??\\UNC\\srv\\share\\n.txt", L"\\\\srv\\share\\n.txt", 0),
         L"\\\\srv\\share\\n.txt"},
        {"beside the link", SymbolicLinkData(L"n.txt", L"n.txt", SYMLINK_FLAG_RELATIVE), L"D:\\Tools\\n.txt"},
        {"up and down from the link", SymbolicLinkData(L"..\\Sync\\.\\n.txt", L"..\\Sync\\n.txt", SYMLINK_FLAG_RELATIVE),
         L"D:\\Sync\\n.txt"},
        {"from the link's drive root", SymbolicLinkData(L"\\Sync\\n.txt", L"\\Sync\\n.txt", SYMLINK_FLAG_RELATIVE),
         L"D:\\Sync\\n.txt"},
        {"a junction, not a file's link", SymbolicLinkData(L"\\??\\E:\\dir", L"E:\\dir", 0, IO_REPARSE_TAG_MOUNT_POINT),
         nullptr},
        {"an absolute name without its NT prefix", SymbolicLinkData(L"E:\\n.txt", L"E:\\n.txt", 0), nullptr},
        {"cut short", std::vector<unsigned char>(12, 0), nullptr},
    };
    for (const Case& c : cases) {
        std::wstring target;
        const bool read = LinkTargetFromReparseData(c.data.data(), c.data.size(), link, target);
        EXPECT_EQ(read, c.target != nullptr) << c.name;
        if (c.target) {
            EXPECT_EQ(target, c.target) << c.name;
        }
    }
    // The length of the substitute name must lie inside the data.
    std::vector<unsigned char> overlong = SymbolicLinkData(L"\\??\\E:\\n.txt", L"", 0);
    overlong.resize(overlong.size() - 4);
    std::wstring target;
    EXPECT_FALSE(LinkTargetFromReparseData(overlong.data(), overlong.size(), link, target));
}

class DanglingLink : public testing::Test {
protected:
    void SetUp() override {
        note_ = dir_.Path() + L"\\note.txt";
        away_ = dir_.Path() + L"\\away";
        ASSERT_TRUE(CreateDirectoryW(away_.c_str(), nullptr));
        target_ = away_ + L"\\real.txt";
        ASSERT_TRUE(test::MakeHostSymlink(target_, note_)) << "the host could not make the link";
        linkText_ = test::HostLinkText(note_).value_or("");
        ASSERT_FALSE(linkText_.empty());
        ASSERT_EQ(ReadFileContent(note_).Status, ReadStatus::Missing) << "a link to nothing reads as no note";
        files_.sleep = false;
    }
    // The note is still the same link, and nothing else lies beside it (Wine lists a link to
    // nothing in no folder listing, Windows does).
    void ExpectTheLinkKept() {
        EXPECT_EQ(test::HostLinkText(note_).value_or("<no link>"), linkText_);
        for (const std::wstring& name : test::NamesIn(dir_.Path()))
            EXPECT_TRUE(name == L"away" || name == L"note.txt") << testing::PrintToString(name);
    }

    test::ScratchFolder dir_;
    std::wstring note_, away_, target_;
    std::string linkText_;
    test::RecordingFiles files_;
    const Bytes text_ = B("typed into a note whose file is gone");
};

TEST_F(DanglingLink, WhenWhereItLeadsCannotBeReadTheSaveFailsAndTheLinkStays) {
    EXPECT_EQ(SaveWholeFile(note_, {text_}, files_), SaveResult::Failed) << testing::PrintToString(files_.All());
    ExpectTheLinkKept();
    EXPECT_TRUE(test::NamesIn(away_).empty()) << "nothing is made where the target cannot be found out";
    const SaveReport report = SaveOverSeen(note_, {text_}, LastSeen{}, files_);
    EXPECT_EQ(report.Result, SaveResult::Failed);
    EXPECT_TRUE(report.SetAside.empty());
    ExpectTheLinkKept();
}

TEST_F(DanglingLink, ASaveMakesTheFileTheLinkNamesAndTheLinkStays) {
    struct Case {
        const char* name;
        bool reparsePointShown;  // Windows shows the link itself; Wine shows nothing
    };
    const Case cases[] = {{"as Wine shows it", false}, {"as Windows shows it", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileW(target_.c_str());  // the link's target, not the link
        ASSERT_EQ(test::HostLinkText(note_).value_or(""), linkText_);
        test::RecordingFiles files;
        files.sleep = false;
        files.linkTarget = target_;
        if (c.reparsePointShown) files.reparsePoint = note_;
        EXPECT_EQ(SaveWholeFile(note_, {text_}, files), SaveResult::Saved) << testing::PrintToString(files.All());
        EXPECT_EQ(test::GetFile(target_).value_or("<missing>"), "typed into a note whose file is gone");
        EXPECT_EQ(test::GetFile(note_).value_or("<missing>"), "typed into a note whose file is gone")
            << "read through the link";
        ExpectTheLinkKept();
        EXPECT_EQ(test::NamesIn(away_), std::vector<std::wstring>{L"real.txt"});
    }
}

TEST_F(DanglingLink, WhereItLeadsIntoAMissingFolderTheSaveFails) {
    files_.linkTarget = dir_.Path() + L"\\unplugged\\real.txt";
    EXPECT_EQ(SaveWholeFile(note_, {text_}, files_), SaveResult::Failed);
    ExpectTheLinkKept();
    EXPECT_TRUE(test::NamesIn(away_).empty());
}

TEST_F(DanglingLink, IsNeverReplacedByALeftoverAtStartUp) {
    ASSERT_TRUE(test::PutFile(note_ + L".1A.whole", "a save cut short"));
    EXPECT_FALSE(RecoverMissingFile(note_));
    EXPECT_EQ(test::HostLinkText(note_).value_or("<no link>"), linkText_);
    EXPECT_EQ(test::GetFile(note_ + L".1A.whole").value_or("<missing>"), "a save cut short");
}

}  // namespace
}  // namespace note
