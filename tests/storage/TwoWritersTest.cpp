// Two writers saving the same note while a reader looks at it between every single file call
// either writer makes. The three take turns in a fixed order (writer, reader, other writer,
// reader, ...), so each read falls between two steps of a save, at every step, and what the
// reader sees does not depend on how the threads happen to be scheduled.
#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "storage/SafeSave.h"
#include "tests/support/Folders.h"

namespace note {
namespace {

// Turns taken in a fixed order of parties: only the party whose turn it is runs.
class Turns {
public:
    Turns(std::vector<int> order, int parties) : order_(std::move(order)), active_(parties, true) {}

    // Until it is `me`'s turn.
    void Wait(int me) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return order_[at_] == me; });
    }
    // Gives the turn to the next party still taking part, then waits for `me`'s next turn.
    void Pass(int me) {
        std::unique_lock<std::mutex> lock(mutex_);
        Advance();
        changed_.notify_all();
        changed_.wait(lock, [&] { return order_[at_] == me; });
    }
    // Gives the turn on for good.
    void Leave(int me) {
        std::lock_guard<std::mutex> lock(mutex_);
        active_[me] = false;
        if (Anyone()) Advance();
        changed_.notify_all();
    }
    bool Active(int party) {
        std::lock_guard<std::mutex> lock(mutex_);
        return active_[party];
    }

private:
    bool Anyone() const {
        for (bool active : active_)
            if (active) return true;
        return false;
    }
    void Advance() {
        do at_ = (at_ + 1) % order_.size();
        while (!active_[order_[at_]]);
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> order_;
    size_t at_ = 0;
    std::vector<bool> active_;
};

// The system's file calls, each followed by giving the turn on: the other parties take their
// turns between any two calls a save makes. A pause waits for nothing but the others' turns.
class TurnTakingFiles : public FileOperations {
public:
    TurnTakingFiles(Turns& turns, int me) : turns_(turns), me_(me) {}

    HANDLE Create(const std::wstring& path, DWORD access, DWORD share, DWORD disposition) override {
        return Step(FileOperations::Create(path, access, share, disposition));
    }
    HANDLE OpenToLook(const std::wstring& path) override { return Step(FileOperations::OpenToLook(path)); }
    bool Read(HANDLE file, void* data, DWORD size, DWORD& got) override {
        return Step(FileOperations::Read(file, data, size, got));
    }
    bool Write(HANDLE file, const void* data, DWORD size) override {
        return Step(FileOperations::Write(file, data, size));
    }
    bool Seek(HANDLE file, ULONGLONG offset) override { return Step(FileOperations::Seek(file, offset)); }
    bool SizeOf(HANDLE file, ULONGLONG& size) override { return Step(FileOperations::SizeOf(file, size)); }
    bool Flush(HANDLE file) override { return Step(FileOperations::Flush(file)); }
    bool SetEnd(HANDLE file) override { return Step(FileOperations::SetEnd(file)); }
    bool Close(HANDLE file) override { return Step(FileOperations::Close(file)); }
    bool Lock(HANDLE file, ULONGLONG offset, DWORD length) override {
        return Step(FileOperations::Lock(file, offset, length));
    }
    bool DeleteOpen(HANDLE file) override { return Step(FileOperations::DeleteOpen(file)); }
    bool Information(HANDLE file, BY_HANDLE_FILE_INFORMATION& information) override {
        return Step(FileOperations::Information(file, information));
    }
    bool NameOnVolume(HANDLE file, std::wstring& name) override {
        return Step(FileOperations::NameOnVolume(file, name));
    }
    bool FinalPath(HANDLE file, std::wstring& path) override { return Step(FileOperations::FinalPath(file, path)); }
    bool Move(const std::wstring& from, const std::wstring& to, DWORD flags) override {
        return Step(FileOperations::Move(from, to, flags));
    }
    bool HardLink(const std::wstring& link, const std::wstring& existing) override {
        return Step(FileOperations::HardLink(link, existing));
    }
    DWORD Attributes(const std::wstring& path) override { return Step(FileOperations::Attributes(path)); }
    bool AttributeData(const std::wstring& path, WIN32_FILE_ATTRIBUTE_DATA& data) override {
        return Step(FileOperations::AttributeData(path, data));
    }
    std::vector<Found> Find(const std::wstring& pattern) override { return Step(FileOperations::Find(pattern)); }
    bool SetAttributes(const std::wstring& path, DWORD attributes) override {
        return Step(FileOperations::SetAttributes(path, attributes));
    }
    bool Delete(const std::wstring& path) override { return Step(FileOperations::Delete(path)); }
    bool LinkTarget(const std::wstring& path, std::wstring& target) override {
        return Step(FileOperations::LinkTarget(path, target));
    }
    void Pause(DWORD) override { Step(0); }

private:
    template <typename T>
    T Step(T result) {
        DWORD error = GetLastError();
        turns_.Pass(me_);
        SetLastError(error);
        return result;
    }
    Turns& turns_;
    int me_;
};

TEST(TwoWriters, AtOnceNeverLeaveTheNoteMissingOrCut) {
    test::ScratchFolder dir;
    const std::wstring note = dir.Path() + L"\\note.txt";
    // Each save writes its text in two halves, so a note written where it lies would be seen half done.
    const std::string first(64 * 1024, 'a'), second(48 * 1024, 'b'), old = "old";
    ASSERT_TRUE(test::PutFile(note, old));
    enum { A, Reader, B };
    Turns turns({A, Reader, B, Reader}, 3);
    constexpr int kRounds = 24;

    int saved[3] = {0, 0, 0};
    auto writer = [&](int me, const std::string& content) {
        TurnTakingFiles files(turns, me);
        const Bytes half1(content.begin(), content.begin() + content.size() / 2);
        const Bytes half2(content.begin() + content.size() / 2, content.end());
        turns.Wait(me);
        for (int round = 0; round < kRounds; ++round) {
            // B starts each save a few turns later than the last, so the two saves meet at every step.
            if (me == B)
                for (int i = 0; i < round % 7; ++i) turns.Pass(me);
            if (SaveWholeFile(note, {half1, half2}, files) == SaveResult::Saved) ++saved[me];
        }
        turns.Leave(me);
    };

    int missing = 0, cut = 0, held = 0, seen[3] = {0, 0, 0}, seenOld = 0, reads = 0;
    std::wstring firstCut;
    std::thread reader([&] {
        turns.Wait(Reader);
        while (turns.Active(A) || turns.Active(B)) {
            // With every sharing, delete included: this read refuses no rename of either writer.
            HANDLE f = CreateFileW(note.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
            const DWORD error = GetLastError();
            ++reads;
            if (f == INVALID_HANDLE_VALUE) {
                // A writer's own probe of the note shares nothing for one step: the note is there.
                if (error == ERROR_SHARING_VIOLATION) ++held;
                else ++missing;
            } else {
                const std::string now = test::ReadToEnd(f);
                if (now == first) ++seen[A];
                else if (now == second) ++seen[B];
                else if (now == old) ++seenOld;
                else ++cut;
            }
            turns.Pass(Reader);
        }
        turns.Leave(Reader);
    });
    std::thread a(writer, A, first), b(writer, B, second);
    a.join();
    b.join();
    reader.join();

    const std::string tally = "reads " + std::to_string(reads) + ", old " + std::to_string(seenOld) + ", a " +
                              std::to_string(seen[A]) + ", b " + std::to_string(seen[B]) + ", held " +
                              std::to_string(held) + "; saves a " + std::to_string(saved[A]) + ", b " +
                              std::to_string(saved[B]);
    EXPECT_EQ(missing, 0) << tally;
    EXPECT_EQ(cut, 0) << tally;
    // Saves did happen, both writers', and the reader saw them land.
    EXPECT_GT(saved[A], 0) << tally;
    EXPECT_GT(saved[B], 0) << tally;
    EXPECT_GT(seen[A], 0) << tally;
    EXPECT_GT(seen[B], 0) << tally;
    // One last save sweeps whatever the other writer's failed attempts left.
    const Bytes last{'l', 'a', 's', 't'};
    ASSERT_EQ(SaveWholeFile(note, {last}), SaveResult::Saved);
    EXPECT_EQ(test::NamesIn(dir.Path()), std::vector<std::wstring>{L"note.txt"});
}

}  // namespace
}  // namespace note
