// What telling another writer's text by its bytes costs a save, on a thread of its own as the
// note's saves run: the hash of the bytes saved, the read and hash of the note it replaces, and
// the whole save that keeps another writer's text against the plain whole-file save beside it
// (medians of five), for notes of 1, 10 and 64 MiB (or the sizes given).
//   save_check.exe [MiB ...]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "storage/Contents.h"
#include "storage/FileHandle.h"
#include "storage/SafeSave.h"
#include "storage/WholeFile.h"
#include "bench/driver/BigNote.h"
#include "bench/driver/Clock.h"

namespace {

using note::bench::Stopwatch;

constexpr int kTimes = 5;

// The median of kTimes runs of `step`, each timed alone.
double Median(const std::function<bool()>& step, bool& allWent) {
    std::vector<double> times;
    for (int i = 0; i < kTimes; ++i) {
        Stopwatch clock;
        allWent = step() && allWent;
        times.push_back(clock.ElapsedMs());
    }
    std::sort(times.begin(), times.end());
    return times[kTimes / 2];
}

void Row(const char* step, double ms, double mib, bool went) {
    std::printf("  %-58s %9.1f ms  %6.2f ms/MiB%s\n", step, ms, ms / mib, went ? "" : "  (FAILED)");
}

void Measure(int mebibytes, const std::wstring& folder) {
    const std::string text = note::bench::MakeBigNote(static_cast<size_t>(mebibytes) * note::bench::kMegabyte);
    const double mib = static_cast<double>(text.size()) / note::bench::kMegabyte;
    const std::wstring path = folder + L"\\note-" + std::to_wstring(mebibytes) + L".txt";
    std::printf("%d MiB note (%zu bytes)\n", mebibytes, text.size());
    note::WriteWholeFile(path, {text});
    note::LastSeen seen = note::ReadFileContent(path).Seen;
    bool went = true;

    Row("hash of the bytes saved (ContentsOf)", Median([&] { return note::ContentsOf({text}).Known; }, went), mib, went);
    went = true;
    const double judge = Median(
        [&] {
            note::FileHandle file(note::SystemFileOperations(),
                                  note::SystemFileOperations().Create(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
            return file.Valid() && note::ContentsOfOpen(note::SystemFileOperations(), file.Get()).Known;
        },
        went);
    Row("read and hash of the note at the path (ContentsOfOpen)", judge, mib, went);
    went = true;
    Row("SaveWholeFile: write, flush, one rename over the note",
        Median([&] { return note::SaveWholeFile(path, {text}) == note::SaveResult::Saved; }, went), mib, went);
    went = true;
    const double over = Median(
        [&] {
            const note::SaveReport report = note::SaveOverSeen(path, {text}, seen);
            seen = report.Seen;
            return report.Result == note::SaveResult::Saved && report.SetAside.empty();
        },
        went);
    Row("SaveOverSeen, the note as last saved: moved aside, judged", over, mib, went);
    went = true;
    const double touched = Median(
        [&] {
            // Touched by another program: a new write time on the same bytes.
            HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 7, nullptr, OPEN_EXISTING, 0, nullptr);
            FILETIME now;
            GetSystemTimeAsFileTime(&now);
            SetFileTime(file, nullptr, nullptr, &now);
            CloseHandle(file);
            const note::SaveReport report = note::SaveOverSeen(path, {text}, seen);
            seen = report.Seen;
            return report.Result == note::SaveResult::Saved && report.SetAside.empty();
        },
        went);
    Row("SaveOverSeen, the note touched since (no conflict copy)", touched, mib, went);
    DeleteFileW(path.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {1, 10, 64};
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"note-save-check-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    // The note's saves run on a worker thread: measured there, not on the thread that started.
    std::thread saves([&] {
        for (int size : sizes) Measure(size, folder);
    });
    saves.join();
    RemoveDirectoryW(folder.c_str());
    return 0;
}
