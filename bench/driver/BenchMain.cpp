// The benchmarks: each runs the note and its reference in alternating pairs under the same Wine
// prefix and display and prints the median of the pairwise ratios; absolute times on shared
// machines are noise.
//   bench_driver.exe [--pairs N] [--warmup N]
//                    [--only load,startup,startup-empty,footprint,keys,save,bare-note,bare-note-startup,
//                            bare-note-empty,bare-note-footprint,typing-held,typing-slow-disk,autosave-stall]
//                    [--save-mb 1,10,50] [--save-pairs N] [--typing-trials N] [--autosave-mb N]
//                    [--autosave-saves N] [--earlier-note UNIX-PATH]
// Diagnostic, run only when named in --only: modules (what start-up loads).
// NOTE_EXE, NOTE_BARE_EXE, NOTE_BARE_EDIT_EXE and NOTE_BARE_NOTE_EXE give the Unix paths of
// note.exe, the bare window program, bare_edit and bare_note; NOTE_SLOW_DISK the Unix path of the
// slow disk's mount for typing-slow-disk, or NOTE_SLOW_DISK_ERROR why there is none.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/driver/Alike.h"
#include "bench/driver/BigNote.h"
#include "bench/driver/Keys.h"
#include "bench/driver/Modules.h"
#include "bench/driver/Pairs.h"
#include "bench/driver/Stats.h"
#include "bench/driver/TypingRows.h"
#include "bench/driver/Verdicts.h"
#include "tests/driver/Driver.h"

namespace note::bench {
namespace {

struct Options {
    int pairs = 15;
    int warmUp = 2;
    int savePairs = 0;  // 0: as many as --pairs
    std::string only;
    std::vector<int> saveMegabytes{1, 10, 50};
    int typingTrials = 3;
    int autosaveMegabytes = 10;
    int autosaveSaves = 5;
    std::string earlierNote;  // Unix path of another build of note.exe measured beside it in the typing rows
    bool Wants(const char* name) const {
        return only.empty() || ("," + only + ",").find(std::string(",") + name + ",") != std::string::npos;
    }
};

std::vector<int> NumberList(const std::string& text) {
    std::vector<int> numbers;
    for (size_t at = 0; at < text.size();) {
        size_t comma = text.find(',', at);
        if (comma == std::string::npos) comma = text.size();
        int n = std::atoi(text.substr(at, comma - at).c_str());
        if (n > 0) numbers.push_back(n);
        at = comma + 1;
    }
    return numbers;
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--pairs") o.pairs = std::atoi(argv[i + 1]);
        else if (flag == "--warmup") o.warmUp = std::atoi(argv[i + 1]);
        else if (flag == "--only") o.only = argv[i + 1];
        else if (flag == "--save-mb") o.saveMegabytes = NumberList(argv[i + 1]);
        else if (flag == "--save-pairs") o.savePairs = std::atoi(argv[i + 1]);
        else if (flag == "--typing-trials") o.typingTrials = std::atoi(argv[i + 1]);
        else if (flag == "--autosave-mb") o.autosaveMegabytes = std::atoi(argv[i + 1]);
        else if (flag == "--autosave-saves") o.autosaveSaves = std::atoi(argv[i + 1]);
        else if (flag == "--earlier-note") o.earlierNote = argv[i + 1];
    }
    if (o.pairs < 1) o.pairs = 1;
    if (o.warmUp < 0) o.warmUp = 0;
    if (o.savePairs < 1) o.savePairs = o.pairs;
    if (o.typingTrials < 1) o.typingTrials = 1;
    if (o.autosaveMegabytes < 1) o.autosaveMegabytes = 1;
    if (o.autosaveSaves < 1) o.autosaveSaves = 1;
    return o;
}

double MedianRatio(const Outcome& o, size_t metric) {
    return Summarise(PairwiseRatios(o.a[metric], o.b[metric])).median;
}
double MedianDifference(const Outcome& o, size_t metric) {
    return Summarise(PairwiseDifferences(o.a[metric], o.b[metric])).median;
}

// Runs, prints, and judges the median ratio of the first metric when a target is given (> 0).
Outcome Compare(const Comparison& c, const Options& options, Verdicts& verdicts, double target = 0,
                int pairs = 0) {
    Outcome o = RunPairs(c, options.warmUp, pairs > 0 ? pairs : options.pairs);
    PrintTable(c, o);
    if (target > 0) {
        if (o.error.empty()) {
            double r = MedianRatio(o, 0);
            verdicts.Judge("median A/B", r, "<=", target, r <= target);
        } else {
            verdicts.NotMeasured(c.title);
        }
    }
    return o;
}

std::string SizeName(size_t bytes) {
    if (bytes == 0) return "no note";
    if (bytes < kMegabyte) return std::to_string(bytes / 1024) + " KB note";
    return std::to_string(bytes / kMegabyte) + " MB note";
}

// Both wrapped the text into the same number of lines with the same line height: a like-for-like load.
void SameShape(const Outcome& o) {
    if (!o.error.empty() || o.a.size() < 4) return;
    double linesA = Summarise(o.a[2]).median, linesB = Summarise(o.b[2]).median;
    double heightA = Summarise(o.a[3]).median, heightB = Summarise(o.b[3]).median;
    std::printf("  wrapped lines A %.0f, B %.0f; line height A %.0f px, B %.0f px: %s\n", linesA, linesB, heightA,
                heightB, linesA == linesB && heightA == heightB ? "same shape" : "NOT the same shape");
}

// The note against bare_note, its start-up written out by hand: first that both make the same windows,
// then start-up and peak working set without a note and with each text, each against 1.05.
void CompareWithBareNote(const TextProgram& note, const TextProgram& bare,
                         const std::vector<const std::string*>& texts, const Options& options, Verdicts& verdicts) {
    std::printf("\n== 6. The note against bare_note: do both make the same windows? ==\n");
    WindowsAlike alike = CompareWindows(note, bare, MakeBigNote(100));
    PrintWindowsAlike(alike, "note.exe", "bare_note");
    verdicts.Check("bare_note makes the note's windows and pixels", alike.Same());
    const double kTarget = 1.05;
    bool startup = options.Wants("bare-note") || options.Wants("bare-note-startup");
    if (startup || options.Wants("bare-note-empty")) {
        Comparison none{"6. Start-up against bare_note, no note: CreateProcess to the paper painted", "note.exe",
                        "bare_note", {"ms"}, [&] { return StartUpRun(note.exe); },
                        [&] { return StartUpRun(bare.exe); }};
        Compare(none, options, verdicts, kTarget);
    }
    if (startup) {
        for (const std::string* text : texts) {
            Comparison t{"6. Start-up against bare_note, " + SizeName(text->size()) +
                             ": CreateProcess to the text in and painted",
                         "note.exe", "bare_note", {"ms", "edit px wide", "edit lines", "line px"},
                         [&] { return TextUpRun(note, *text); }, [&] { return TextUpRun(bare, *text); }};
            SameShape(Compare(t, options, verdicts, kTarget));
        }
    }
    if (options.Wants("bare-note") || options.Wants("bare-note-footprint")) {
        std::vector<const std::string*> all{nullptr};
        all.insert(all.end(), texts.begin(), texts.end());
        for (const std::string* text : all) {
            std::string t = text ? *text : std::string();
            Comparison c{"6. Peak working set against bare_note, " + SizeName(t.size()), "note.exe", "bare_note",
                         {"peak WS KB", "WS KB"}, [&] { return FootprintRun(note.exe, note.windowClass, t); },
                         [&] { return FootprintRun(bare.exe, bare.windowClass, t); }};
            Outcome o = Compare(c, options, verdicts, kTarget);
            if (o.error.empty()) std::printf("  median A - B peak: %.0f KB\n", MedianDifference(o, 0));
        }
    }
}

}  // namespace

int Main(int argc, char** argv) {
    Options options = Parse(argc, argv);
    std::string noteExe = e2e::BuiltNoteExe();
    const char* bare = std::getenv("NOTE_BARE_EXE");
    const char* bareEdit = std::getenv("NOTE_BARE_EDIT_EXE");
    const char* bareNote = std::getenv("NOTE_BARE_NOTE_EXE");
    if (noteExe.empty() || !bare || !bareEdit || !bareNote) {
        std::printf("NOTE_EXE, NOTE_BARE_EXE, NOTE_BARE_EDIT_EXE and NOTE_BARE_NOTE_EXE must name note.exe, "
                    "bare_window.exe, bare_edit.exe and bare_note.exe\n");
        return 2;
    }
    std::string bareExe = e2e::FromUnixPath(bare);
    TextProgram note{noteExe, kNoteClass};
    TextProgram floor{e2e::FromUnixPath(bareEdit), kBareEditClass};
    TextProgram handWritten{e2e::FromUnixPath(bareNote), kBareNoteClass};
    std::printf("note.exe: %s\nbare window: %s\nbare_edit: %s\nbare_note: %s\n%d pairs (order A B, B A alternating) "
                "after %d warm-up pairs; times in ms, sizes in KB\n",
                noteExe.c_str(), bareExe.c_str(), floor.exe.c_str(), handWritten.exe.c_str(), options.pairs,
                options.warmUp);
    std::fflush(stdout);
    Verdicts verdicts;
    const std::string k100 = MakeBigNote(100 * 1024), m1 = MakeBigNote(kMegabyte);
    std::printf("notes: lines of %zu bytes (five digits, a blank, 33 GB2312 characters, CR LF): %zu and %zu bytes\n",
                kBigNoteLineBytes, k100.size(), m1.size());

    NotepadSize narrow{}, wide{};
    if (options.Wants("load") || options.Wants("keys") || options.Wants("autosave-stall")) {
        narrow = NotepadSizeFor(209, 167);
        std::printf("notepad with its text box at the note's 209 x 167: window %d x %d, font 14 px as the note's\n",
                    narrow.width, narrow.height);
    }
    std::vector<std::string> shapeMetrics{"ms", "edit px wide", "edit lines", "line px"};

    if (options.Wants("load")) {
        Comparison c{"1. Load 1 MB, like for like: CreateProcess to the whole text in the box and its first line painted",
                     "note.exe", "notepad.exe, word wrap on, its text box 209 x 167 as the note's", shapeMetrics,
                     [&] { return TextUpRun(note, m1); }, [&] { return NotepadLoadRun(m1, narrow); }};
        SameShape(Compare(c, options, verdicts, 0.95));
        Comparison d{"1b. Load 1 MB, notepad at its own default size (not like for like: it wraps less)", "note.exe",
                     "notepad.exe, word wrap on, default window", shapeMetrics, [&] { return TextUpRun(note, m1); },
                     [&] { return NotepadLoadRun(m1, wide); }};
        SameShape(Compare(d, options, verdicts));
        SetNotepadLook(narrow);
    }

    if (options.Wants("startup") || options.Wants("startup-empty")) {
        Comparison c{"2. Start-up, no note: CreateProcess to the paper painted", "note.exe", "bare window", {"ms"},
                     [&] { return StartUpRun(noteExe); }, [&] { return StartUpRun(bareExe); }};
        Compare(c, options, verdicts, 1.15);
    }
    if (options.Wants("startup")) {
        for (const std::string* text : {&k100, &m1}) {
            Comparison t{"2. Start-up, " + SizeName(text->size()) + ": CreateProcess to the text in and painted",
                         "note.exe", "bare_edit", shapeMetrics, [&] { return TextUpRun(note, *text); },
                         [&] { return TextUpRun(floor, *text); }};
            SameShape(Compare(t, options, verdicts, text == &m1 ? 1.05 : 0));
        }
    }

    if (options.Wants("footprint")) {
        std::vector<std::string> memory{"peak WS KB", "WS KB"};
        Comparison none{"3. Peak working set, no note", "note.exe", "bare window", memory,
                        [&] { return FootprintRun(noteExe, kNoteClass, ""); },
                        [&] { return FootprintRun(bareExe, kBareClass, ""); }};
        Compare(none, options, verdicts);
        for (const std::string* text : {static_cast<const std::string*>(nullptr), &k100, &m1}) {
            std::string t = text ? *text : std::string();
            Comparison c{"3. Peak working set, " + SizeName(t.size()), "note.exe", "bare_edit", memory,
                         [&] { return FootprintRun(noteExe, kNoteClass, t); },
                         [&] { return FootprintRun(floor.exe, kBareEditClass, t); }};
            Outcome o = Compare(c, options, verdicts);
            if (!o.error.empty()) continue;
            double d = MedianDifference(o, 0);
            std::printf("  median A - B peak: %.0f KB\n", d);
            if (text == &m1) verdicts.Judge("median A - B peak KB", d, "<=", 1.2 * 1024, d <= 1.2 * 1024);
        }
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (GetFileAttributesExA(noteExe.c_str(), GetFileExInfoStandard, &data)) {
            double kb = data.nFileSizeLow / 1024.0;
            std::printf("  note.exe size: %lu bytes\n", data.nFileSizeLow);
            verdicts.Judge("note.exe KB", kb, "<", 250, kb < 250);
        }
    }

    if (options.Wants("keys")) {
        for (const std::string* text : {static_cast<const std::string*>(nullptr), &k100, &m1}) {
            std::string t = text ? *text : std::string();
            std::string error;
            auto noteKeys = KeySession::StartText(note, t, error);
            auto notepadKeys = noteKeys ? KeySession::StartNotepad(t, narrow, error) : nullptr;
            if (!notepadKeys) {
                std::printf("\n== 4. Key-to-repaint, %s: not measured (%s) ==\n", SizeName(t.size()).c_str(),
                            error.c_str());
                verdicts.NotMeasured("key-to-repaint, " + SizeName(t.size()));
                continue;
            }
            Comparison c{"4. Key-to-repaint, " + SizeName(t.size()) + ": SendInput of M to its line repainted",
                         "note.exe", "notepad.exe, its text box 209 x 167", {"ms"},
                         [&] { return noteKeys->Press(); }, [&] { return notepadKeys->Press(); }};
            Compare(c, options, verdicts, 1.0);
            notepadKeys.reset();
            auto floorKeys = KeySession::StartText(floor, t, error, 620, 40);
            if (!floorKeys) {
                std::printf("  bare_edit for keys: not started (%s)\n", error.c_str());
                continue;
            }
            Comparison f{"4. Key-to-repaint, " + SizeName(t.size()) + ", against the floor", "note.exe", "bare_edit",
                         {"ms"}, [&] { return noteKeys->Press(); }, [&] { return floorKeys->Press(); }};
            Compare(f, options, verdicts);
        }
    }

    if (options.Wants("save")) {
        double perMbFirst = 0;
        int firstMb = 0;
        for (int mb : options.saveMegabytes) {
            std::string text = MakeBigNote(static_cast<size_t>(mb) * kMegabyte);
            Comparison c{"5. Save, " + std::to_string(mb) + " MB note: Esc to process exit", "note.exe, " +
                         std::to_string(text.size()) + " bytes, one character typed",
                         "note.exe with an empty note, one character typed", {"ms"},
                         [&] { return SaveRun(noteExe, text); }, [&] { return SaveRun(noteExe, std::string()); }};
            Outcome o = Compare(c, options, verdicts, 0, options.savePairs);
            PrintDifferences(c, o);
            if (!o.error.empty()) {
                verdicts.NotMeasured("save " + std::to_string(mb) + " MB");
                continue;
            }
            double d = MedianDifference(o, 0);
            double perMb = d / (static_cast<double>(text.size()) / kMegabyte);
            std::printf("  cost of the note's bytes: %.1f ms, %.2f ms per MB\n", d, perMb);
            if (mb == 1) verdicts.Judge("1 MB save, median A - B ms", d, "<", 50, d < 50);
            if (firstMb == 0) {
                firstMb = mb;
                perMbFirst = perMb;
            } else if (mb == options.saveMegabytes.back() && perMbFirst > 0) {
                double r = perMb / perMbFirst;
                verdicts.Judge("per-MB cost at " + std::to_string(mb) + " MB / at " + std::to_string(firstMb) + " MB",
                               r, "<=", 1.2, r <= 1.2);
            }
        }
    }
    if (options.Wants("bare-note") || options.Wants("bare-note-startup") || options.Wants("bare-note-empty") ||
        options.Wants("bare-note-footprint")) {
        CompareWithBareNote(note, handWritten, {&k100, &m1}, options, verdicts);
    }
    TypingCast cast{note, options.earlierNote.empty() ? "" : e2e::FromUnixPath(options.earlierNote), floor};
    if (!cast.earlierExe.empty() && GetFileAttributesA(cast.earlierExe.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::printf("\n--earlier-note: no file at %s; the rows run without it\n", cast.earlierExe.c_str());
        cast.earlierExe.clear();
    }
    if (!cast.earlierExe.empty()) std::printf("\nearlier note.exe (typing rows): %s\n", cast.earlierExe.c_str());
    TypingPace pace;
    pace.trials = options.typingTrials;
    if (options.Wants("typing-held")) HeldFileRow(cast, pace, verdicts);
    if (options.Wants("typing-slow-disk")) {
        const char* slowDisk = std::getenv("NOTE_SLOW_DISK");
        const char* whyNot = std::getenv("NOTE_SLOW_DISK_ERROR");
        SlowDiskRow(cast, pace, slowDisk && *slowDisk ? e2e::FromUnixPath(slowDisk) : "",
                    whyNot ? whyNot : "NOTE_SLOW_DISK is not set (bench/run makes the slow disk)", verdicts);
    }
    if (options.Wants("autosave-stall"))
        AutosaveStallRow(cast, narrow, options.autosaveMegabytes, options.autosaveSaves, verdicts);
    if (options.only.find("modules") != std::string::npos) PrintExtraModules(noteExe, bareExe);
    std::printf("\n%s\n", verdicts.AllMet() ? "All targets of the rows run were met."
                                            : "Some targets missed or not measured (see above).");
    return 0;
}

}  // namespace note::bench

int main(int argc, char** argv) { return note::bench::Main(argc, argv); }
