// Another writer's text is told by the note's bytes, not by its stamp alone: the read and every save
// hand on the length and SHA-256 of the bytes, so `touch`, a copy of the same bytes or a rewrite of
// the same bytes make no conflict copy, and a rewrite that puts the old write time back is still
// seen. Conflict copies stay few: a later set-aside renews this run's earlier one while the other
// writer only adds.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "storage/SafeSave.h"
#include "storage/WholeFile.h"
#include "tests/storage/RecordingFiles.h"
#include "tests/storage/StorageTestData.h"
#include "tests/support/Folders.h"

namespace note {
namespace {

FILETIME WriteTimeOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}
bool SetWriteTime(const std::wstring& path, const FILETIME& time) {
    HANDLE f = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 7, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    const bool set = SetFileTime(f, nullptr, nullptr, &time) != 0;
    return CloseHandle(f) && set;
}
FILETIME Later(FILETIME time) {
    time.dwHighDateTime += 1;  // about seven minutes
    return time;
}
// The note's bytes replaced where they lie (the same file), as an editor writing in place does.
bool Overwrite(const std::wstring& path, const std::string& bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = bytes.empty() || WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    return CloseHandle(f) && ok;
}

class ConflictCopy : public testing::Test {
protected:
    void SetUp() override {
        note_ = dir_.Path() + L"\\note.txt";
        files_.localTime = TestClock();
    }
    std::string Content(const std::wstring& path) const { return test::GetFile(path).value_or("<missing>"); }
    std::vector<std::wstring> Names() const { return test::NamesIn(dir_.Path()); }
    SaveReport Save(const std::string& text, const LastSeen& seen) {
        const Bytes bytes = B(text);
        return SaveOverSeen(note_, {bytes}, seen, files_);
    }

    test::ScratchFolder dir_;
    std::wstring note_;
    test::RecordingFiles files_;
};

TEST_F(ConflictCopy, TheReadAndEachSaveHandOnTheLengthAndHashOfTheBytes) {
    // sha256sum of "abc" and of nothing.
    const char* const kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    const char* const kNothing = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    auto hex = [](const Contents& contents) {
        std::string text;
        for (unsigned char byte : contents.Digest.Bytes) {
            text += "0123456789abcdef"[byte >> 4];
            text += "0123456789abcdef"[byte & 15];
        }
        return text;
    };
    EXPECT_FALSE(ReadFileContent(note_).Seen.Content.Known) << "a missing note has no bytes to tell";
    ASSERT_TRUE(test::PutFile(note_, "abc"));
    const LastSeen read = ReadFileContent(note_).Seen;
    ASSERT_TRUE(read.Content.Known);
    EXPECT_EQ(read.Content.Length, 3u);
    EXPECT_EQ(hex(read.Content), kAbc);

    const Bytes a = B("a"), bc = B("bc");
    const SaveReport saved = SaveOverSeen(note_, {a, bc}, read, files_);
    ASSERT_EQ(saved.Result, SaveResult::Saved);
    EXPECT_EQ(saved.Seen.Content.Length, 3u);
    EXPECT_EQ(hex(saved.Seen.Content), kAbc) << "the bytes saved, in two buffers";
    const SaveReport emptied = SaveOverSeen(note_, {}, saved.Seen, files_);
    ASSERT_EQ(emptied.Result, SaveResult::Saved);
    EXPECT_EQ(emptied.Seen.Content.Length, 0u);
    EXPECT_EQ(hex(emptied.Seen.Content), kNothing);
}

TEST_F(ConflictCopy, ANewStampOnTheSameBytesIsNoConflictButOtherBytesAreWhateverTheStampSays) {
    const std::string read = "the note as this copy read it";
    const std::string other = "THE NOTE AS ANOTHER WROTE IT!";  // the same length
    ASSERT_EQ(read.size(), other.size());
    struct Case {
        const char* name;
        std::function<void(const std::wstring& note)> change;
        bool folderTakesNoNewFile;
        std::string keptAside;  // empty: nothing set aside
        SaveResult result = SaveResult::Saved;
    };
    const Case cases[] = {
        {"touched: a later write time, the same bytes",
         [](const std::wstring& note) { ASSERT_TRUE(SetWriteTime(note, Later(WriteTimeOf(note)))); }, false, ""},
        {"replaced by a copy of the same bytes (a new file, written later)",
         [&](const std::wstring& note) {
             const std::wstring copy = note + L".copy";
             ASSERT_TRUE(test::PutFile(copy, read));
             ASSERT_TRUE(SetWriteTime(copy, Later(WriteTimeOf(note))));
             ASSERT_TRUE(MoveFileExW(copy.c_str(), note.c_str(), MOVEFILE_REPLACE_EXISTING));
         },
         false, ""},
        {"rewritten where it lies with the same bytes",
         [&](const std::wstring& note) {
             ASSERT_TRUE(Overwrite(note, read));
             ASSERT_TRUE(SetWriteTime(note, Later(WriteTimeOf(note))));
         },
         false, ""},
        {"emptied by another program", [](const std::wstring& note) { ASSERT_TRUE(Overwrite(note, "")); }, false, ""},
        {"given by another program the very text this copy saves",
         [](const std::wstring& note) { ASSERT_TRUE(Overwrite(note, "ours")); }, false, ""},
        {"rewritten where it lies, the same length, its old write time put back",
         [&](const std::wstring& note) {
             const FileStamp before = StampOf(note);
             ASSERT_TRUE(Overwrite(note, other));
             ASSERT_TRUE(SetWriteTime(note, before.Written));
             ASSERT_EQ(StampOf(note), before) << "the stamp alone cannot tell this rewrite";
         },
         false, other},
        {"rewritten with other bytes", [&](const std::wstring& note) { ASSERT_TRUE(Overwrite(note, other + "!")); },
         false, other + "!"},
        {"touched, in a folder that takes no new file: written where it lies",
         [](const std::wstring& note) { ASSERT_TRUE(SetWriteTime(note, Later(WriteTimeOf(note)))); }, true, ""},
        {"rewritten with its old write time put back, in a folder that takes no new file: left alone",
         [&](const std::wstring& note) {
             const FILETIME before = WriteTimeOf(note);
             ASSERT_TRUE(Overwrite(note, other));
             ASSERT_TRUE(SetWriteTime(note, before));
         },
         true, "", SaveResult::NoAccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::wstring& name : Names()) ASSERT_TRUE(DeleteFileW((dir_.Path() + L"\\" + name).c_str()));
        ASSERT_TRUE(test::PutFile(note_, read));
        const LastSeen seen = ReadFileContent(note_).Seen;
        c.change(note_);
        if (HasFatalFailure()) return;
        files_.refuseNewFiles = c.folderTakesNoNewFile;
        const SaveReport report = Save("ours", seen);
        EXPECT_EQ(report.Result, c.result) << testing::PrintToString(files_.All());
        if (c.keptAside.empty()) {
            EXPECT_TRUE(report.SetAside.empty()) << testing::PrintToString(report.SetAside);
            EXPECT_EQ(Names(), std::vector<std::wstring>{L"note.txt"}) << "a conflict copy without cause";
        } else {
            EXPECT_EQ(Content(report.SetAside), c.keptAside) << "the other writer's text was not kept";
            EXPECT_EQ(Names().size(), 2u);
        }
        if (c.result == SaveResult::Saved) {
            EXPECT_EQ(Content(note_), "ours");
        } else {
            EXPECT_EQ(Content(note_), other) << "another writer's text overwritten in place";
        }
    }
}

TEST_F(ConflictCopy, TwoCopiesTypingInTurnKeepOneConflictCopyEachWhileTheOtherOnlyAdds) {
    ASSERT_TRUE(test::PutFile(note_, "old"));
    struct Copy {
        std::string text = "old";
        LastSeen seen;
        std::wstring copy;       // the conflict copy its first set-aside made
        std::string keptLast;  // what its last set-aside kept
    } copies[2];
    copies[0].seen = copies[1].seen = ReadFileContent(note_).Seen;
    const char typed[2] = {'a', 'b'};
    for (int round = 0; round < 5; ++round) {
        for (int who = 0; who < 2; ++who) {
            SCOPED_TRACE("round " + std::to_string(round) + ", copy " + std::to_string(who));
            Copy& copy = copies[who];
            copy.text += typed[who];
            const std::string onDisk = Content(note_);
            const SaveReport report = Save(copy.text, copy.seen);
            ASSERT_EQ(report.Result, SaveResult::Saved);
            copy.seen = report.Seen;
            EXPECT_EQ(Content(note_), copy.text);
            if (round == 0 && who == 0) {
                EXPECT_TRUE(report.SetAside.empty()) << "nobody else had written yet";
                continue;
            }
            ASSERT_FALSE(report.SetAside.empty()) << "the other copy's text was not kept";
            EXPECT_EQ(Content(report.SetAside), onDisk);
            if (copy.copy.empty()) {
                EXPECT_FALSE(report.Renewed) << "its first conflict copy is made, not renewed";
                copy.copy = report.SetAside;
            } else {
                EXPECT_TRUE(report.Renewed) << "the other copy only added, yet a new conflict copy was made";
                EXPECT_EQ(report.SetAside, copy.copy);
            }
            copy.keptLast = onDisk;
        }
    }
    EXPECT_EQ(Names().size(), 3u) << "the note and one conflict copy of each copy's";
    for (const Copy& copy : copies) EXPECT_EQ(Content(copy.copy), copy.keptLast);
}

TEST_F(ConflictCopy, AnEarlierConflictCopyIsRenewedOnlyWhileItHoldsWhatThisCopyPutThereAndAllOfItIsKept) {
    struct Case {
        const char* name;
        std::string theirsNext;                                    // the other writer's next note
        std::function<void(const std::wstring& copy)> meanwhile;  // done to the earlier copy
        bool renewed;
        std::string earlierAfter;  // what the earlier copy holds afterwards, "<missing>" when gone
    };
    const std::string first = "base, theirs 1", added = "base, theirs 1 and 2";
    const Case cases[] = {
        {"the other writer only added", added, nullptr, true, added},
        {"the other writer only added, and the earlier copy was touched", added,
         [](const std::wstring& copy) { ASSERT_TRUE(SetWriteTime(copy, Later(WriteTimeOf(copy)))); }, true, added},
        {"the other writer took something out", "base, 1 and 2", nullptr, false, first},
        {"the other writer moved something to the front", "1 and 2: base, theirs", nullptr, false, first},
        {"the earlier copy was edited since", added,
         [](const std::wstring& copy) { ASSERT_TRUE(Overwrite(copy, "base, theirs")); }, false, "base, theirs"},
        {"the earlier copy was deleted", added, [](const std::wstring& copy) { ASSERT_TRUE(DeleteFileW(copy.c_str())); },
         false, "<missing>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::wstring& name : Names()) ASSERT_TRUE(DeleteFileW((dir_.Path() + L"\\" + name).c_str()));
        ASSERT_TRUE(test::PutFile(note_, "base"));
        files_.localTime = TestClock();
        const LastSeen seen = ReadFileContent(note_).Seen;
        ASSERT_TRUE(Overwrite(note_, first));
        const SaveReport made = Save("base, ours 1", seen);
        ASSERT_EQ(made.Result, SaveResult::Saved);
        ASSERT_EQ(Content(made.SetAside), first);
        ASSERT_FALSE(made.Renewed);

        ASSERT_TRUE(Overwrite(note_, c.theirsNext));
        if (c.meanwhile) c.meanwhile(made.SetAside);
        files_.localTime.wSecond = 2;  // a later save: a new conflict copy gets a name of its own
        if (HasFatalFailure()) return;
        const SaveReport next = Save("base, ours 2", made.Seen);
        ASSERT_EQ(next.Result, SaveResult::Saved);
        EXPECT_EQ(Content(note_), "base, ours 2");
        EXPECT_EQ(next.Renewed, c.renewed);
        EXPECT_EQ(Content(next.SetAside), c.theirsNext) << "the other writer's later text was not kept";
        EXPECT_EQ(Content(made.SetAside), c.earlierAfter);
        const size_t copies = c.renewed || c.earlierAfter == "<missing>" ? 1 : 2;
        EXPECT_EQ(Names().size(), 1 + copies);
        EXPECT_EQ(next.Seen.Conflict.Path, next.SetAside) << "the next save is handed the copy to renew";
    }
}

}  // namespace
}  // namespace note
