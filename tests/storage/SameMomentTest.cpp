// Two writers of one note at one moment, the moment made certain through the file calls: a save is
// held at the step where its new note is about to take the note's name (it has looked at what is
// there and judged it), and meanwhile another copy saves or another program writes the note. Every
// version is kept: the held save's at the path, the other in the conflict copy its report names.
// Beside a live writer, another save's sweep of leftovers and the recovery at start-up take nothing
// of its files.
#include <windows.h>

#include <functional>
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

bool StartsWith(const std::wstring& text, const std::wstring& start) { return text.compare(0, start.size(), start) == 0; }
bool EndsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The call that gives a save's new note the note's name: its whole temporary file renamed over or
// onto the note, or given the note's name as a second one.
std::function<bool(const std::wstring&)> Placing(const std::wstring& note) {
    return [note](const std::wstring& call) {
        return StartsWith(call, L"HardLink " + note + L" <- ") ||
               (StartsWith(call, L"Move ") && EndsWith(call, L".whole -> " + note));
    };
}

// A save on a thread of its own, held before the first file call `at` picks until released.
class HeldSave {
public:
    explicit HeldSave(std::function<bool(const std::wstring&)> at) {
        files_.localTime = TestClock();
        files_.beforeCall = [this, at](const std::wstring& call) {
            if (held_ || !at(call)) return;
            held_ = true;
            SetEvent(reached_);
            WaitForSingleObject(release_, 30000);
        };
    }
    ~HeldSave() {
        SetEvent(release_);
        if (thread_.joinable()) thread_.join();
        CloseHandle(reached_);
        CloseHandle(release_);
    }
    HeldSave(const HeldSave&) = delete;
    HeldSave& operator=(const HeldSave&) = delete;

    void Start(std::function<void(FileOperations&)> save) {
        thread_ = std::thread([this, save] { save(files_); });
    }
    // Whether the save came to the step it is held at.
    bool Reached() { return WaitForSingleObject(reached_, 20000) == WAIT_OBJECT_0; }
    // Lets the save go on and waits for its end.
    void Finish() {
        SetEvent(release_);
        thread_.join();
    }
    std::wstring Calls() const { return files_.All(); }

private:
    test::RecordingFiles files_;
    bool held_ = false;  // only the save's thread looks at it
    HANDLE reached_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread thread_;
};

// What another program does to the note: true when it wrote it (an open or a rename it makes may
// be refused while a save holds the note).
bool RewriteInPlace(const std::wstring& note, const std::string& text) {
    HANDLE f = CreateFileW(note.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
    return CloseHandle(f) && ok;
}
// Where the design puts another writer's text at the test's clock: beside the note (the folder as
// the save resolved it), with " 2" and on after the first name.
bool IsConflictPath(const std::wstring& folder, const std::wstring& path) {
    const size_t name = path.rfind(L'\\') + 1;
    return test::NamesIn(folder) == test::NamesIn(path.substr(0, name)) &&
           StartsWith(path.substr(name), L"note (\u51b2\u7a81 2026-12-18 23-59-01") && EndsWith(path, L").txt");
}
bool ReplaceByRename(const std::wstring& note, const std::string& text) {
    const std::wstring temporary = note + L".other-program.tmp";
    return test::PutFile(temporary, text) &&
           MoveFileExW(temporary.c_str(), note.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

class SameMoment : public testing::Test {
protected:
    void SetUp() override { note_ = dir_.Path() + L"\\note.txt"; }
    std::string Content(const std::wstring& path) const { return test::GetFile(path).value_or("<missing>"); }
    std::vector<std::wstring> Names() const { return test::NamesIn(dir_.Path()); }

    test::ScratchFolder dir_;
    std::wstring note_;
};

TEST_F(SameMoment, AnotherWriterBetweenTheCheckAndTheReplaceLosesNothing) {
    const std::string theirs = "theirs, written at the same moment";
    struct Case {
        const char* name;
        std::function<bool(const std::wstring& note, const LastSeen& seenAtStart)> write;
    };
    const Case cases[] = {
        {"another copy of the note saving what was typed in it",
         [&](const std::wstring& note, const LastSeen& seen) {
             const Bytes bytes = B(theirs);
             test::RecordingFiles files;
             files.localTime = TestClock();
             return SaveOverSeen(note, {bytes}, seen, files).Result == SaveResult::Saved;
         }},
        {"another program replacing the note by a rename",
         [&](const std::wstring& note, const LastSeen&) { return ReplaceByRename(note, theirs); }},
        {"another program rewriting the note where it lies",
         [&](const std::wstring& note, const LastSeen&) { return RewriteInPlace(note, theirs); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder dir;
        const std::wstring note = dir.Path() + L"\\note.txt";
        ASSERT_TRUE(test::PutFile(note, "the note both copies read"));
        const LastSeen seen = ReadFileContent(note).Seen;
        HeldSave held(Placing(note));
        SaveReport ours;
        const Bytes typed = B("ours, typed in the held copy");
        held.Start([&](FileOperations& files) { ours = SaveOverSeen(note, {typed}, seen, files); });
        ASSERT_TRUE(held.Reached()) << "the save never came to put its note in place";
        EXPECT_TRUE(c.write(note, seen)) << "the other writer could not write";
        held.Finish();

        EXPECT_EQ(ours.Result, SaveResult::Saved) << testing::PrintToString(held.Calls());
        EXPECT_EQ(Content(note), "ours, typed in the held copy");
        EXPECT_TRUE(IsConflictPath(dir.Path(), ours.SetAside)) << testing::PrintToString(ours.SetAside);
        EXPECT_EQ(Content(ours.SetAside), theirs) << "the other writer's text is not where the report says";
        const std::vector<std::wstring> names = test::NamesIn(dir.Path());
        EXPECT_EQ(names.size(), 2u) << "the note and one conflict copy, nothing else";
        EXPECT_EQ(names.back(), L"note.txt");
    }
}

TEST_F(SameMoment, AWriterThatFollowsASaveAtOnceIsNeverOverwrittenUnseen) {
    const std::pair<const char*, bool (*)(const std::wstring&, const std::string&)> followers[] = {
        {"rewriting the note where it lies", RewriteInPlace},
        {"replacing the note by a rename", ReplaceByRename},
    };
    for (const auto& [name, follow] : followers) {
        SCOPED_TRACE(name);
        test::ScratchFolder dir;
        const std::wstring note = dir.Path() + L"\\note.txt";
        ASSERT_TRUE(test::PutFile(note, "read at start"));
        test::RecordingFiles files;
        files.localTime = TestClock();
        // From the moment the new note takes the path, the other program writes it between any two
        // of the save's file calls, as soon as it is let.
        bool placed = false, followed = false;
        const auto placing = Placing(note);
        files.beforeCall = [&](const std::wstring& call) {
            if (placing(call)) placed = true;
            else if (placed && !followed) followed = follow(note, "theirs, right after our save");
        };
        const Bytes first = B("ours, first save");
        const SaveReport saved = SaveOverSeen(note, {first}, ReadFileContent(note).Seen, files);
        ASSERT_EQ(saved.Result, SaveResult::Saved);
        ASSERT_TRUE(followed) << "the other program never wrote during the save";
        EXPECT_TRUE(saved.SetAside.empty()) << "it wrote after this save took the path";
        files.beforeCall = nullptr;

        const Bytes second = B("ours, second save");
        const SaveReport next = SaveOverSeen(note, {second}, saved.Seen, files);
        EXPECT_EQ(next.Result, SaveResult::Saved);
        EXPECT_EQ(test::GetFile(note).value_or("<missing>"), "ours, second save");
        EXPECT_EQ(test::GetFile(next.SetAside).value_or("<missing>"), "theirs, right after our save")
            << "the follower's text was overwritten unseen";
        EXPECT_EQ(test::NamesIn(dir.Path()).size(), 2u);
    }
}

TEST_F(SameMoment, AnotherSavesSweepLeavesALiveWritersTemporaryFilesAlone) {
    struct Case {
        const char* name;
        bool noteThere;
        std::function<bool(const std::wstring&)> holdAt;  // of the live writer's calls
        std::function<bool(const std::wstring&)> other;   // what the other copy does meanwhile
        bool otherTakesAnything;
    };
    const auto partToWhole = [](const std::wstring& call) { return StartsWith(call, L"Move ") && EndsWith(call, L".whole"); };
    test::RecordingFiles otherFiles;
    const auto otherSaves = [&](const std::wstring& note) {
        const Bytes theirs = B("saved by another copy meanwhile");
        return SaveWholeFile(note, {theirs}, otherFiles) == SaveResult::Saved;
    };
    const Case cases[] = {
        {"its part file, before it is named whole", true, partToWhole, otherSaves, true},
        {"its whole file, before it replaces the note", true, Placing(note_), otherSaves, true},
        {"a new note's whole file, before it takes the name, beside the recovery at start-up", false,
         Placing(note_), [&](const std::wstring& note) { return RecoverMissingFile(note, otherFiles); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::wstring& name : Names()) ASSERT_TRUE(DeleteFileW((dir_.Path() + L"\\" + name).c_str()));
        if (c.noteThere) {
            ASSERT_TRUE(test::PutFile(note_, "old note"));
        }
        HeldSave held(c.holdAt);
        SaveResult ours = SaveResult::Failed;
        const Bytes typed = B("the live writer's note");
        held.Start([&](FileOperations& files) { ours = SaveWholeFile(note_, {typed}, files); });
        ASSERT_TRUE(held.Reached()) << "the live writer never came to the step it is held at";
        const std::vector<std::wstring> before = Names();
        otherFiles.calls.clear();
        EXPECT_EQ(c.other(note_), c.otherTakesAnything);
        // Not even tried: a deletion that waits for the writer's handle here is immediate from another prefix.
        for (const std::wstring& name : before) {
            const std::wstring path = dir_.Path() + L"\\" + name;
            EXPECT_EQ(otherFiles.IndexOf(L"Delete " + path), -1) << testing::PrintToString(otherFiles.All());
            EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES)
                << testing::PrintToString(name) << " went while its writer lived";
        }
        held.Finish();
        EXPECT_EQ(ours, SaveResult::Saved) << testing::PrintToString(held.Calls());
        EXPECT_EQ(Content(note_), "the live writer's note");
        EXPECT_EQ(Names(), std::vector<std::wstring>{L"note.txt"});
    }
}

// A save killed after it moved the note aside leaves that file under a name of its own: it may be
// another writer's text, and the next start makes it a conflict copy, beside the note recovered or
// not; the file a live save has moved aside is its own until it has judged it.
TEST_F(SameMoment, AFileMovedAsideByASaveThatDiedBecomesAConflictCopyAtTheNextStart) {
    struct Case {
        const char* name;
        bool noteThere;
    };
    const Case cases[] = {{"killed before its note took the path", false}, {"killed after its note took the path", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::wstring& name : Names()) ASSERT_TRUE(DeleteFileW((dir_.Path() + L"\\" + name).c_str()));
        const std::wstring aside = note_ + L".01DB0000000000AA-2A-0.aside";
        ASSERT_TRUE(test::PutFile(aside, "another writer's text"));
        if (c.noteThere) {
            ASSERT_TRUE(test::PutFile(note_, "the dead save's note"));
        } else {
            ASSERT_TRUE(test::PutFile(note_ + L".01DB0000000000AA-2A-0.whole", "the dead save's note"));
        }
        test::RecordingFiles files;
        files.localTime = TestClock();
        EXPECT_EQ(RecoverMissingFile(note_, files), !c.noteThere);
        EXPECT_EQ(Content(note_), "the dead save's note");
        const std::wstring conflict = dir_.Path() + L"\\note (\u51b2\u7a81 2026-12-18 23-59-01).txt";
        EXPECT_EQ(Content(conflict), "another writer's text");
        EXPECT_EQ(Names(), (std::vector<std::wstring>{L"note (\u51b2\u7a81 2026-12-18 23-59-01).txt", L"note.txt"}));
    }
}

TEST_F(SameMoment, TheStartUpBesideALiveSaveLeavesTheNoteItMovedAsideToIt) {
    ASSERT_TRUE(test::PutFile(note_, "read by both"));
    const LastSeen seen = ReadFileContent(note_).Seen;
    // Held with the note moved aside and its own not yet in place: the path is empty for a moment.
    HeldSave held(Placing(note_));
    SaveReport ours;
    const Bytes typed = B("the live writer's note");
    held.Start([&](FileOperations& files) { ours = SaveOverSeen(note_, {typed}, seen, files); });
    ASSERT_TRUE(held.Reached());
    const std::vector<std::wstring> during = Names();
    EXPECT_FALSE(RecoverMissingFile(note_)) << "the start-up took a live save's file as the note";
    EXPECT_EQ(Names(), during) << "the start-up renamed a live save's file";
    held.Finish();
    EXPECT_EQ(ours.Result, SaveResult::Saved);
    EXPECT_TRUE(ours.SetAside.empty()) << "its own last version, moved aside, is nothing to keep";
    EXPECT_EQ(Content(note_), "the live writer's note");
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"note.txt"});
}

// Another Wine prefix's sweep (or another machine's) is not kept out by sharing modes: it may
// remove a temporary file in the moment between its creation and its mark. The writer sees its
// file has lost its name and takes another.
TEST_F(SameMoment, ATemporaryFileSweptBeforeItIsMarkedIsGivenUpForAnotherName) {
    if (!test::RunningUnderWine()) GTEST_SKIP() << "needs the host's shell to remove an open file";
    test::RecordingFiles files;
    files.ids = {L"AA", L"BB"};
    const std::wstring first = note_ + L".AA.part";
    bool removed = false;
    files.beforeCall = [&](const std::wstring& call) {
        if (removed || call != L"Lock " + first) return;
        removed = test::RunHostShell("rm -f '" + test::UnixPathOf(first) + "'");
    };
    ASSERT_TRUE(test::PutFile(note_, "old note"));
    const Bytes typed = B("new note");
    EXPECT_EQ(SaveWholeFile(note_, {typed}, files), SaveResult::Saved) << testing::PrintToString(files.All());
    ASSERT_TRUE(removed) << "the host did not remove the file";
    EXPECT_EQ(Content(note_), "new note");
    EXPECT_GE(files.IndexOf(L"Create " + note_ + L".BB.part"), 0) << "no other name was taken";
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"note.txt"});
}

}  // namespace
}  // namespace note
