// Another program holding the note for a moment (a virus scanner, an indexer, a sync client) is
// waited out by a save and by the read at start-up; one that holds it for longer fails the save
// as in use. Which refusals are waited for, and the waits themselves, through the file calls.
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "storage/SafeSave.h"
#include "storage/WholeFile.h"
#include "tests/storage/RecordingFiles.h"
#include "tests/storage/StorageTestData.h"
#include "tests/support/Folders.h"

namespace note {
namespace {

// Another program's open of a file, on a thread of its own: open from before the caller goes on
// (the caller waits for the open, not for a while) until `holdMs` have passed or it is released.
class Holder {
public:
    Holder(const std::wstring& path, DWORD access, DWORD share, DWORD holdMs)
        : held_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), release_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        thread_ = std::thread([this, path, access, share, holdMs] {
            HANDLE file = CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr);
            opened_ = file != INVALID_HANDLE_VALUE;
            SetEvent(held_);
            WaitForSingleObject(release_, holdMs);
            if (opened_) CloseHandle(file);
            released_ = true;
        });
    }
    ~Holder() {
        SetEvent(release_);
        thread_.join();
        CloseHandle(held_);
        CloseHandle(release_);
    }
    bool Held() const { return WaitForSingleObject(held_, 10000) == WAIT_OBJECT_0 && opened_; }
    bool Released() const { return released_; }

private:
    HANDLE held_, release_;
    std::atomic<bool> opened_{false}, released_{false};
    std::thread thread_;
};

class BriefLock : public testing::Test {
protected:
    void SetUp() override {
        note_ = dir_.Path() + L"\\note.txt";
        ASSERT_TRUE(test::PutFile(note_, "old note"));
    }
    std::string Content() const { return test::GetFile(note_).value_or("<missing>"); }
    std::vector<std::wstring> Names() const { return test::NamesIn(dir_.Path()); }

    test::ScratchFolder dir_;
    std::wstring note_;
    const Bytes new_ = B("new note");
};

// Sharing modes that refuse a save's open or its rename: no delete sharing, and no write sharing.
struct Hold {
    const char* name;
    DWORD access, share;
};
const Hold kHolds[] = {
    {"reading, sharing reading", GENERIC_READ, FILE_SHARE_READ},
    {"reading, sharing reading and writing", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE},
    {"reading and writing, sharing nothing", GENERIC_READ | GENERIC_WRITE, 0},
};

TEST_F(BriefLock, AProgramThatHoldsTheNoteForThreeHundredMillisecondsDoesNotFailTheSave) {
    for (const Hold& hold : kHolds) {
        SCOPED_TRACE(hold.name);
        ASSERT_TRUE(test::PutFile(note_, "old note"));
        SaveResult result;
        {
            Holder holder(note_, hold.access, hold.share, 300);
            ASSERT_TRUE(holder.Held());
            result = SaveWholeFile(note_, {new_});
        }
        EXPECT_EQ(result, SaveResult::Saved);
        EXPECT_EQ(Content(), "new note");
        EXPECT_EQ(Names(), std::vector<std::wstring>{L"note.txt"});
    }
}

TEST_F(BriefLock, AProgramThatHoldsTheNoteThroughTheWholeWaitFailsTheSaveAsInUse) {
    for (const Hold& hold : kHolds) {
        SCOPED_TRACE(hold.name);
        test::RecordingFiles files;
        SaveResult result;
        bool heldThroughout;
        {
            Holder holder(note_, hold.access, hold.share, 5000);
            ASSERT_TRUE(holder.Held());
            result = SaveWholeFile(note_, {new_}, files);
            heldThroughout = !holder.Released();
        }
        ASSERT_TRUE(heldThroughout) << "the save took the holder's five seconds";
        EXPECT_EQ(result, SaveResult::InUse);
        EXPECT_EQ(Content(), "old note");
        EXPECT_EQ(Names(), std::vector<std::wstring>{L"note.txt"});
        EXPECT_GE(files.Paused(), 900u) << "about a second of waiting";
        EXPECT_LE(files.Paused(), 1100u);
    }
}

TEST_F(BriefLock, TheReadAtStartUpWaitsOutAMomentaryHolderButNotALongOne) {
    {
        Holder holder(note_, GENERIC_READ | GENERIC_WRITE, 0, 300);
        ASSERT_TRUE(holder.Held());
        FileContent content = ReadFileContent(note_);
        EXPECT_EQ(content.Status, ReadStatus::Read);
        EXPECT_EQ(BytesToText(content.Buffer.Data.get(), content.Buffer.Size), "old note");
    }
    Holder holder(note_, GENERIC_READ | GENERIC_WRITE, 0, 5000);
    ASSERT_TRUE(holder.Held());
    EXPECT_EQ(ReadFileContent(note_).Status, ReadStatus::InUse);
    EXPECT_FALSE(holder.Released());
}

TEST_F(BriefLock, TheWaitsGrowFromTenMillisecondsToAboutASecondInAll) {
    test::RecordingFiles files;
    files.sleep = false;
    files.Refuse(L"OpenWrite " + note_, ERROR_SHARING_VIOLATION);
    EXPECT_EQ(SaveWholeFile(note_, {new_}, files), SaveResult::InUse);
    ASSERT_GE(files.pauses.size(), 3u) << testing::PrintToString(files.All());
    EXPECT_EQ(files.pauses[0], 10u);
    for (size_t i = 1; i + 1 < files.pauses.size(); ++i) EXPECT_EQ(files.pauses[i], 2 * files.pauses[i - 1]) << i;
    EXPECT_LE(files.pauses.back(), 2 * files.pauses[files.pauses.size() - 2]);
    EXPECT_GE(files.Paused(), 900u);
    EXPECT_LE(files.Paused(), 1100u);
    EXPECT_EQ(Content(), "old note");
}

TEST_F(BriefLock, OnlyARefusalThatMayPassIsWaitedFor) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::wstring, DWORD>> refusals;  // each refused every time
        int times;                                              // how many times each is refused
        bool refuseNewFiles;
        SaveResult result;
        bool waited;
        int after = 0;  // refusals begin after this many such calls
    };
    const std::wstring note = note_;
    const Case cases[] = {
        {"the note held: sharing violation", {{L"OpenWrite " + note, ERROR_SHARING_VIOLATION}}, 3, false,
         SaveResult::Saved, true},
        {"the note locked: lock violation", {{L"OpenWrite " + note, ERROR_LOCK_VIOLATION}}, 3, false,
         SaveResult::Saved, true},
        {"the note on its way out: no open at all", {{L"OpenWrite " + note, ERROR_ACCESS_DENIED},
                                                     {L"OpenAttributes " + note, ERROR_ACCESS_DENIED}},
         3, false, SaveResult::Saved, true},
        {"no right to write the note", {{L"OpenWrite " + note, ERROR_ACCESS_DENIED}}, 1 << 30, false,
         SaveResult::NoAccess, false},
        {"the rename refused while another program has the note open", {{L"Move ", ERROR_ACCESS_DENIED}}, 3, false,
         SaveResult::Saved, true},
        {"a folder that takes no new file", {}, 0, true, SaveResult::Saved, false},
        {"a folder that takes no new file, the note held as it is written in place",
         {{L"OpenWrite " + note, ERROR_SHARING_VIOLATION}}, 3, true, SaveResult::Saved, true, 1},
        {"the temporary file's creation refused for a moment", {{L"CreateNew ", ERROR_SHARING_VIOLATION}}, 2,
         false, SaveResult::Saved, true},
        {"the folder is missing", {}, 0, false, SaveResult::Failed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(test::PutFile(note_, "old note"));
        test::RecordingFiles files;
        files.sleep = false;
        files.refuseNewFiles = c.refuseNewFiles;
        for (const auto& [call, error] : c.refusals) files.Refuse(call, error, c.times, c.after);
        const std::wstring path = c.result == SaveResult::Failed ? dir_.Path() + L"\\none\\note.txt" : note_;
        EXPECT_EQ(SaveWholeFile(path, {new_}, files), c.result) << testing::PrintToString(files.All());
        EXPECT_EQ(!files.pauses.empty(), c.waited) << testing::PrintToString(files.All());
        EXPECT_EQ(Content(), c.result == SaveResult::Saved ? "new note" : "old note");
        EXPECT_EQ(Names(), std::vector<std::wstring>{L"note.txt"});
    }
}

TEST_F(BriefLock, TheReadWaitsOnlyForAHolder) {
    struct Case {
        const char* name;
        DWORD error;
        int times;
        ReadStatus status;
        bool waited;
    };
    const Case cases[] = {
        {"held for a moment", ERROR_SHARING_VIOLATION, 2, ReadStatus::Read, true},
        {"held for long", ERROR_SHARING_VIOLATION, 1 << 30, ReadStatus::InUse, true},
        {"locked for a moment", ERROR_LOCK_VIOLATION, 2, ReadStatus::Read, true},
        {"no right to read", ERROR_ACCESS_DENIED, 1 << 30, ReadStatus::NoAccess, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingFiles files;
        files.sleep = false;
        files.Refuse(L"OpenRead " + note_, c.error, c.times);
        FileContent content = ReadFileContent(note_, files);
        EXPECT_EQ(content.Status, c.status);
        EXPECT_EQ(!files.pauses.empty(), c.waited);
        if (c.status == ReadStatus::Read) {
            EXPECT_EQ(BytesToText(content.Buffer.Data.get(), content.Buffer.Size), "old note");
        }
    }
}

}  // namespace
}  // namespace note
