// One of two copies of the note's saving, each in a Wine prefix of its own, saving the same note
// at the same instant round after round (bench/save_race/run-save-race.sh starts both and gives
// each round's signal): every round adds "<tag><round>;" to this copy's text and saves it with what
// the last save handed on, as the note does. A line per round tells how the save went.
//   save_race.exe <folder> <tag> <rounds>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "storage/SafeSave.h"
#include "storage/WholeFile.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const std::string folder = argv[1], tag = argv[2];
    const int rounds = std::atoi(argv[3]);
    const std::wstring note = std::wstring(folder.begin(), folder.end()) + L"\\note.txt";
    note::LastSeen seen = note::ReadFileContent(note).Seen;
    std::string text = "start;";
    FILE* log = std::fopen((folder + "\\log-" + tag + ".txt").c_str(), "w");
    if (!log) return 1;
    for (int round = 0; round < rounds; ++round) {
        const std::string go = folder + "\\go-" + std::to_string(round);
        while (GetFileAttributesA(go.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(0);
        text += tag + std::to_string(round) + ";";
        const note::SaveReport report = note::SaveOverSeen(note, {text}, seen);
        if (report.Result == note::SaveResult::Saved) seen = report.Seen;
        std::fprintf(log, "%d %s %s\n", round, report.Result == note::SaveResult::Saved ? "saved" : "failed",
                     report.SetAside.empty() ? "-" : report.Renewed ? "renewed" : "made");
        std::fflush(log);
        const std::string done = folder + "\\done-" + tag + "-" + std::to_string(round);
        CloseHandle(CreateFileA(done.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    }
    std::fclose(log);
    return 0;
}
