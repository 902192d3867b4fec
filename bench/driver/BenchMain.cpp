// The benchmarks: each runs the note and its reference alternately under the same Wine prefix and
// display and prints the median of the pairwise ratios; absolute times on shared machines are noise.
//   bench_driver.exe [--pairs N] [--warmup N] [--only startup,load,save,footprint]
// Diagnostics, run only when named in --only: modules (what start-up loads), load-narrow.
// NOTE_EXE and NOTE_BARE_EXE give the Unix paths of note.exe and the bare window program.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/driver/BigNote.h"
#include "bench/driver/Modules.h"
#include "bench/driver/Pairs.h"
#include "bench/driver/Stats.h"
#include "tests/e2e/driver/Driver.h"

namespace note::bench {
namespace {

struct Options {
    int pairs = 15;
    int warmUp = 2;
    std::string only;
    bool Wants(const char* name) const { return only.empty() || ("," + only + ",").find(std::string(",") + name + ",") != std::string::npos; }
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--pairs") o.pairs = std::atoi(argv[i + 1]);
        else if (flag == "--warmup") o.warmUp = std::atoi(argv[i + 1]);
        else if (flag == "--only") o.only = argv[i + 1];
    }
    if (o.pairs < 1) o.pairs = 1;
    if (o.warmUp < 0) o.warmUp = 0;
    return o;
}

void Verdict(const char* what, double value, const char* relation, double target, bool met) {
    std::printf("  target: %s %.3f %s %.3f: %s\n", what, value, relation, target, met ? "met" : "MISSED");
}

double MedianRatio(const Outcome& o, size_t metric) {
    return Summarise(PairwiseRatios(o.a[metric], o.b[metric])).median;
}

}  // namespace

int Main(int argc, char** argv) {
    Options options = Parse(argc, argv);
    std::string noteExe = e2e::BuiltNoteExe();
    const char* bare = std::getenv("NOTE_BARE_EXE");
    if (noteExe.empty() || !bare) {
        std::printf("NOTE_EXE and NOTE_BARE_EXE must name note.exe and bare_window.exe\n");
        return 2;
    }
    std::string bareExe = e2e::FromUnixPath(bare);
    std::printf("note.exe: %s\nreference: %s\n%d pairs after %d warm-up pairs; times in ms, sizes in KB\n",
                noteExe.c_str(), bareExe.c_str(), options.pairs, options.warmUp);
    std::fflush(stdout);
    bool allMet = true;

    if (options.Wants("startup")) {
        Comparison c{"1. Start-up: CreateProcess to the paper painted", "note.exe", "bare window", {"ms"},
                     [&] { return StartUpRun(noteExe); }, [&] { return StartUpRun(bareExe); }};
        Outcome o = RunPairs(c, options.warmUp, options.pairs);
        PrintTable(c, o);
        if (o.error.empty()) {
            double r = MedianRatio(o, 0);
            Verdict("median ratio", r, "<=", 1.15, r <= 1.15);
            allMet = allMet && r <= 1.15;
        } else {
            allMet = false;
        }
    }

    bool narrow = options.only.find("load-narrow") != std::string::npos;
    std::string big = (options.Wants("load") || options.Wants("save") || narrow) ? MakeBigNote() : std::string();
    if (options.Wants("load")) {
        std::printf("\nlarge note: %zu bytes, %zu lines of %zu bytes, GBK\n", big.size(), big.size() / kBigNoteLineBytes,
                    kBigNoteLineBytes);
        Comparison c{"2. Loading a large note: CreateProcess to the text in the text box and painted",
                     "note.exe with the large note", "notepad.exe opening it, word wrap on", {"ms", "edit px wide", "edit lines"},
                     [&] { return NoteLoadRun(noteExe, big); }, [&] { return NotepadLoadRun(big); }};
        Outcome o = RunPairs(c, options.warmUp, options.pairs);
        PrintTable(c, o);
        if (o.error.empty()) {
            double r = MedianRatio(o, 0);
            Verdict("median ratio", r, "<=", 1.0, r <= 1.0);
            allMet = allMet && r <= 1.0;
        } else {
            allMet = false;
        }
    }

    // Not a target: notepad narrowed until its edit wraps like the note's text box, which shows how
    // much of comparison 2 is the wrapping that the designed width asks of the edit control.
    if (options.only.find("load-narrow") != std::string::npos) {
        Comparison c{"2b. Loading, notepad narrowed to wrap like the note", "note.exe with the large note",
                     "notepad.exe opening it, word wrap on, window narrowed", {"ms", "edit px wide", "edit lines"},
                     [&] { return NoteLoadRun(noteExe, big); }, [&] { return NotepadLoadRun(big, 240); }};
        Outcome o = RunPairs(c, options.warmUp, options.pairs);
        PrintTable(c, o);
        NotepadLoadRun(std::string(), 0);  // notepad's own size again for later runs
    }

    if (options.Wants("save")) {
        Comparison c{"3. Saving: Esc to process exit", "note.exe with the large note, one character typed",
                     "note.exe with an empty note, one character typed", {"ms"},
                     [&] { return SaveRun(noteExe, big); }, [&] { return SaveRun(noteExe, std::string()); }};
        Outcome o = RunPairs(c, options.warmUp, options.pairs);
        PrintTable(c, o);
        PrintDifferences(c, o);
        if (o.error.empty()) {
            double d = Summarise(PairwiseDifferences(o.a[0], o.b[0])).median;
            Verdict("median A - B in ms", d, "<", 50, d < 50);
            allMet = allMet && d < 50;
        } else {
            allMet = false;
        }
    }

    if (options.Wants("footprint")) {
        Comparison c{"4. Footprint after start-up", "note.exe", "bare window", {"peak WS KB", "WS KB"},
                     [&] { return FootprintRun(noteExe); }, [&] { return FootprintRun(bareExe); }};
        Outcome o = RunPairs(c, options.warmUp, options.pairs);
        PrintTable(c, o);
        if (o.error.empty()) {
            double r = MedianRatio(o, 0);
            Verdict("median peak working set ratio", r, "<=", 1.2, r <= 1.2);
            allMet = allMet && r <= 1.2;
        } else {
            allMet = false;
        }
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (GetFileAttributesExA(noteExe.c_str(), GetFileExInfoStandard, &data)) {
            double kb = data.nFileSizeLow / 1024.0;
            std::printf("  note.exe size: %lu bytes\n", data.nFileSizeLow);
            Verdict("note.exe KB", kb, "<", 250, kb < 250);
            allMet = allMet && kb < 250;
        }
    }
    // A diagnostic, not a benchmark: run only when asked for by name.
    if (options.only.find("modules") != std::string::npos) PrintExtraModules(noteExe, bareExe);
    bool ranAny = options.Wants("startup") || options.Wants("load") || options.Wants("save") || options.Wants("footprint");
    if (ranAny) std::printf("\n%s\n", allMet ? "All targets met." : "Some targets missed or not measured (see above).");
    return 0;
}

}  // namespace note::bench

int main(int argc, char** argv) { return note::bench::Main(argc, argv); }
