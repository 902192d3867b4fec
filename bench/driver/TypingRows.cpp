#include "bench/driver/TypingRows.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/driver/BigNote.h"
#include "bench/driver/Keys.h"
#include "bench/driver/Stats.h"
#include "bench/driver/ThreadWatch.h"
#include "bench/driver/Watch.h"
#include "tests/driver/Driver.h"

namespace note::bench {

namespace {

// A watch that looked away longer than this may have seen a stall shorter than it was.
constexpr double kBlindWarningMs = 20;

// bare_edit copies its text out on this message (see bench/bare_edit), wParam 1 for UTF-16.
constexpr UINT kCopyTextOut = WM_APP + 1;

// A program of a row, as it is printed.
struct Player {
    std::string name;
    TextProgram program;
    bool judged;  // held to the row's targets; the others are there to compare with
};

std::vector<Player> PlayersOf(const TypingCast& cast) {
    std::vector<Player> players{{"note.exe", cast.note, true}};
    if (!cast.earlierExe.empty()) players.push_back({"earlier note.exe", {cast.earlierExe, kNoteClass}, false});
    players.push_back({"bare_edit", cast.bareEdit, false});
    return players;
}

// A file opened with no sharing at all, as another program may hold it.
class FileHold {
public:
    FileHold() = default;
    ~FileHold() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;
    bool Open(const std::string& path) {
        handle_ = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        return handle_ != INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

bool TakeKeyboard(const KeySession& session) {
    SetForegroundWindow(session.Window());
    return PollUntil([&] { return e2e::FocusOf(session.Window()) == session.Edit(); }, 5000);
}

void CaretToStart(HWND edit) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(edit, EM_SETSEL, 0, 0, SMTO_NORMAL, 30000, &ignored);
    SendMessageTimeoutA(edit, EM_SCROLLCARET, 0, 0, SMTO_NORMAL, 30000, &ignored);
}

std::string ClassOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

struct OtherWindows {
    DWORD pid;
    HWND main;
    std::string classes;
};

BOOL CALLBACK AddOtherWindow(HWND window, LPARAM lp) {
    auto* seen = reinterpret_cast<OtherWindows*>(lp);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == seen->pid && window != seen->main && IsWindowVisible(window))
        seen->classes += (seen->classes.empty() ? "" : ", ") + ClassOf(window);
    return TRUE;
}

// Where the program's keyboard focus is, and which other windows of it show (a box, a notice).
std::string WhatShows(const KeySession& session) {
    HWND focus = e2e::FocusOf(session.Window());
    std::string where = focus == session.Edit() ? "the text box"
                        : focus                 ? "a window of class " + ClassOf(GetAncestor(focus, GA_ROOT))
                                                : "nothing";
    OtherWindows seen{session.ProcessId(), session.Window(), ""};
    EnumWindows(AddOtherWindow, reinterpret_cast<LPARAM>(&seen));
    return "the focus in " + where + "; other windows showing: " + (seen.classes.empty() ? "none" : seen.classes);
}

struct TypingTrialFigures {
    std::string error;  // why the trial could not be measured
    int typed = 0;
    int inText = 0;       // keys found in the text, in the order typed, where they were typed
    bool inPlace = true;  // the text is the note's own with those keys before it, and nothing else
    Stalls stalls;
    double medianLagMs = -1, longestLagMs = -1;  // key sent to key in the text; only when none was lost
    std::string shows;                           // WhatShows at the end
};

// The keys were typed at the start of the text: what is before the original text must be the typed
// keys in their order, some perhaps missing.
void FindKeys(const std::string& typed, const std::string& original, const std::string& now, TypingTrialFigures& f) {
    f.inPlace = now.size() >= original.size() &&
                now.compare(now.size() - original.size(), original.size(), original) == 0;
    const size_t added = f.inPlace ? now.size() - original.size() : 0;
    size_t next = 0;
    for (size_t i = 0; i < added && f.inPlace; ++i) {
        while (next < typed.size() && typed[next] != now[i]) ++next;
        f.inPlace = next < typed.size();
        ++next;
    }
    f.inText = f.inPlace ? static_cast<int>(added) : 0;
}

void KeyLags(const std::vector<ThreadWatch::Sample>& samples, const std::vector<double>& sent,
             TypingTrialFigures& f) {
    std::vector<double> lags;
    size_t key = 0;
    for (const ThreadWatch::Sample& s : samples) {
        const double seen = s.atMs + s.roundTripMs;  // the caret is read at the round trip's end
        for (; key < sent.size() && s.caret >= key + 1; ++key) lags.push_back(seen - sent[key]);
    }
    if (lags.size() != sent.size()) return;
    f.medianLagMs = Quantile(lags, 0.5);
    f.longestLagMs = Quantile(lags, 1.0);
}

TypingTrialFigures TypingTrial(const Player& player, const std::string& text, bool holdFile,
                               const std::string& parentDir, const TypingPace& pace) {
    TypingTrialFigures f;
    std::unique_ptr<KeySession> session = KeySession::StartText(player.program, text, f.error, -1, -1, parentDir);
    if (!session) return f;
    FileHold hold;  // held until the figures are taken, let go before the program and its folder go
    if (holdFile && !PollUntil([&] { return hold.Open(session->NotePath()); }, 5000)) {
        f.error = "cannot open the note file with no sharing (error " + std::to_string(GetLastError()) + ")";
        return f;
    }
    if (!TakeKeyboard(*session)) {
        f.error = "the text box never had the focus";
        return f;
    }
    CaretToStart(session->Edit());
    Sleep(300);

    std::string typed;
    std::vector<double> sent;
    const int keys = static_cast<int>(pace.typingMs / pace.keyEveryMs) + 1;
    ThreadWatch watch(session->Window(), session->Edit());
    const double start = watch.NowMs() + 100;
    for (int i = 0; i < keys; ++i) {
        const double due = start + static_cast<double>(i) * pace.keyEveryMs;
        while (watch.NowMs() < due) Sleep(1);
        SendKeyPress(static_cast<WORD>('A' + i % 26));
        sent.push_back(watch.NowMs());
        typed += static_cast<char>('a' + i % 26);
    }
    // Keys still on their way: until all are in, or none has come for 5 s.
    DWORD caret = watch.Caret();
    double movedAt = watch.NowMs();
    while (watch.Caret() < static_cast<DWORD>(keys) && watch.NowMs() - movedAt < 5000) {
        Sleep(5);
        if (watch.Caret() != caret) {
            caret = watch.Caret();
            movedAt = watch.NowMs();
        }
    }
    std::vector<ThreadWatch::Sample> samples = watch.Stop();

    f.typed = keys;
    FindKeys(typed, text, e2e::WindowText(session->Edit()), f);
    f.stalls = StallsOf(samples);
    if (f.inPlace && f.inText == keys) KeyLags(samples, sent, f);
    f.shows = WhatShows(*session);
    return f;
}

void PrintTrial(int trial, const std::string& name, const TypingTrialFigures& f) {
    std::printf("  trial %d, %s: %d keys, %d in the text%s, %d lost; round trips %zu, longest %.1f ms (at %.1f s), "
                "p99 %.1f ms; ",
                trial, name.c_str(), f.typed, f.inText, f.inPlace ? "" : " (the text NOT as typed)",
                f.typed - f.inText, f.stalls.roundTrips, f.stalls.longestMs, f.stalls.longestAtMs / 1000,
                f.stalls.p99Ms);
    if (f.longestLagMs >= 0) std::printf("key to text median %.1f ms, longest %.1f ms", f.medianLagMs, f.longestLagMs);
    else std::printf("key to text: not timed (keys lost)");
    std::printf("\n    the watch blind at most %.1f ms%s; over 100 ms: ", f.stalls.longestBlindMs,
                f.stalls.longestBlindMs > kBlindWarningMs ? " (this process paused: a stall then would look shorter)"
                                                          : "");
    if (f.stalls.over100Ms.empty()) std::printf("none");
    for (const ThreadWatch::Sample& s : f.stalls.over100Ms)
        std::printf("%.0f ms at %.1f s; ", s.roundTripMs, s.atMs / 1000);
    std::printf("\n    at the end: %s\n", f.shows.c_str());
    std::fflush(stdout);
}

// The values one after another; a value below zero was not measured, and shows as "-".
std::string Joined(const std::vector<double>& values, const char* format) {
    std::string joined;
    for (double v : values) {
        char one[32] = "-";
        if (v >= 0) std::snprintf(one, sizeof one, format, v);
        joined += (joined.empty() ? "" : " / ") + std::string(one);
    }
    return joined;
}

std::string SizeOf(const std::string& text) {
    return text.size() >= kMegabyte ? std::to_string(text.size() / kMegabyte) + " MB"
                                    : std::to_string(text.size() / 1024) + " KB";
}

void TypingRow(const std::string& title, const std::string& condition, const TypingCast& cast,
               const TypingPace& pace, const std::string& text, bool holdFile, const std::string& parentDir,
               Verdicts& verdicts) {
    const std::vector<Player> players = PlayersOf(cast);
    const int keys = static_cast<int>(pace.typingMs / pace.keyEveryMs) + 1;
    std::printf("\n== %s ==\n  %s\n", title.c_str(), condition.c_str());
    std::printf("  a %s note (%zu bytes), typed into at its start: a letter every %lu ms for %lu s (%d keys) with "
                "SendInput; a round trip to the window (WM_NULL, then EM_GETSEL) every 5 ms; each key looked for in "
                "the text at the end. %d trial(s), the programs in turn, each started afresh\n",
                SizeOf(text).c_str(), text.size(), pace.keyEveryMs, pace.typingMs / 1000, keys, pace.trials);
    std::fflush(stdout);
    std::vector<std::vector<TypingTrialFigures>> figures(players.size());
    for (int trial = 0; trial < pace.trials; ++trial) {
        for (size_t k = 0; k < players.size(); ++k) {
            const size_t p = (k + static_cast<size_t>(trial)) % players.size();
            TypingTrialFigures f = TypingTrial(players[p], text, holdFile, parentDir, pace);
            if (!f.error.empty()) {
                std::printf("  stopped: %s: %s\n", players[p].name.c_str(), f.error.c_str());
                verdicts.NotMeasured(title);
                return;
            }
            PrintTrial(trial + 1, players[p].name, f);
            figures[p].push_back(f);
        }
    }

    auto longestOf = [](const std::vector<TypingTrialFigures>& trials) {
        double longest = 0;
        for (const TypingTrialFigures& f : trials) longest = std::max(longest, f.stalls.longestMs);
        return longest;
    };
    const double bareLongest = longestOf(figures.back());
    std::printf("  %-17s %-22s %-30s %-9s %s\n", "program", "keys lost per trial", "longest round trip per trial",
                "over 100", "key to text, longest per trial (ms)");
    for (size_t p = 0; p < players.size(); ++p) {
        std::vector<double> lost, longest, lags;
        int over100 = 0;
        for (const TypingTrialFigures& f : figures[p]) {
            lost.push_back(f.typed - f.inText);
            longest.push_back(f.stalls.longestMs);
            lags.push_back(f.longestLagMs);
            over100 += static_cast<int>(f.stalls.over100Ms.size());
        }
        std::printf("  %-17s %-22s %-30s %-9d %s\n", players[p].name.c_str(), Joined(lost, "%.0f").c_str(),
                    (Joined(longest, "%.1f") + " ms").c_str(), over100, Joined(lags, "%.1f").c_str());
    }
    for (size_t p = 0; p + 1 < players.size(); ++p) {
        int lost = 0;
        bool allInPlace = true;
        for (const TypingTrialFigures& f : figures[p]) {
            lost += f.typed - f.inText;
            allInPlace = allInPlace && f.inPlace;
        }
        const double overBare = longestOf(figures[p]) - bareLongest;
        if (players[p].judged) {
            verdicts.Check(players[p].name + ": every key in the text, where it was typed, in every trial",
                           allInPlace && lost == 0);
            verdicts.Judge(players[p].name + "'s longest round trip over bare_edit's, ms", overBare, "<=", 50,
                           overBare <= 50);
        } else {
            std::printf("  %s (for comparison, no target): %d keys lost in all%s; its longest round trip %.1f ms "
                        "over bare_edit's\n",
                        players[p].name.c_str(), lost, allInPlace ? "" : ", the text NOT as typed", overBare);
        }
    }
    std::fflush(stdout);
}

// A file's size and last write time, to see a save arrive.
struct FileState {
    bool exists = false;
    ULONGLONG size = 0;
    ULONGLONG written = 0;
    bool operator!=(const FileState& o) const { return exists != o.exists || size != o.size || written != o.written; }
};

FileState StateOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    FileState s;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return s;
    s.exists = true;
    s.size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    const FILETIME& t = data.ftLastWriteTime;
    s.written = (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return s;
}

enum class SaveBy { Autosave, CtrlS, SnapshotA, SnapshotW };

struct Saver {
    std::string name;
    SaveBy how;
    TextProgram program;  // none for notepad
    std::unique_ptr<KeySession> session;
    std::vector<double> stalls;
};

struct SaveStall {
    std::string error;
    double stallMs = 0, atMs = 0;  // the longest round trip of the save, and when it began from the trigger
    double blindMs = 0;            // the watch's longest look away meanwhile
    double keyMs = 0;              // the longest round trip within a second of the key (none for a snapshot)
};

// One save: the key typed (the note saves itself 2 s later; notepad gets Ctrl+S a second after the
// key), or bare_edit's snapshot posted; the save's stall is the longest round trip from then until
// half a second after the file changed (1.5 s after the snapshot was posted).
SaveStall OneSave(Saver& saver, int key) {
    SaveStall s;
    if (!TakeKeyboard(*saver.session)) {
        s.error = "the text box never had the focus";
        return s;
    }
    const bool snapshot = saver.how == SaveBy::SnapshotA || saver.how == SaveBy::SnapshotW;
    const std::string path = saver.session->NotePath();
    ThreadWatch watch(saver.session->Window(), saver.session->Edit());
    Sleep(300);
    double keyAt = -1, from = 0;
    if (snapshot) {
        from = watch.NowMs();
        PostMessageA(saver.session->Window(), kCopyTextOut, saver.how == SaveBy::SnapshotW ? 1 : 0, 0);
        Sleep(1500);
    } else {
        const DWORD caret = watch.Caret();
        keyAt = watch.NowMs();
        SendKeyPress(static_cast<WORD>('A' + key % 26));
        if (!PollUntil([&] { return watch.Caret() != caret; }, 10000)) {
            s.error = "the key did not reach the text box within 10 s";
            return s;
        }
        Sleep(1000);  // the key's own work is over well before the autosave, due 2 s after it
        const FileState before = StateOf(path);
        from = watch.NowMs();
        if (saver.how == SaveBy::CtrlS) e2e::Chord({VK_CONTROL}, 'S');
        if (!PollUntil([&] { return StateOf(path) != before; }, 30000)) {
            s.error = "the file did not change within 30 s";
            return s;
        }
        Sleep(500);
    }
    const double to = watch.NowMs();
    std::vector<ThreadWatch::Sample> samples = watch.Stop();
    const Stalls save = StallsOf(samples, from, to);
    s.stallMs = save.longestMs;
    s.blindMs = save.longestBlindMs;
    s.atMs = save.longestAtMs - (keyAt >= 0 && saver.how == SaveBy::Autosave ? keyAt : from);
    if (keyAt >= 0) s.keyMs = StallsOf(samples, keyAt, keyAt + 1000).longestMs;
    return s;
}

}  // namespace

void HeldFileRow(const TypingCast& cast, const TypingPace& pace, Verdicts& verdicts) {
    TypingRow("7. Typing while another program holds the note file",
              "the note file opened with no sharing (CreateFile, share 0) by the bench from just after the program "
              "read it until the trial's figures are taken; a box that takes the keyboard is left up, never dismissed",
              cast, pace, MakeBigNote(100 * 1024), true, "", verdicts);
}

void SlowDiskRow(const TypingCast& cast, const TypingPace& pace, const std::string& slowDisk,
                 const std::string& whyNot, Verdicts& verdicts) {
    const std::string title = "8. Typing with the note on a slow disk";
    if (slowDisk.empty()) {
        std::printf("\n== %s: not measured ==\n  no slow disk: %s\n", title.c_str(), whyNot.c_str());
        verdicts.NotMeasured(title);
        return;
    }
    TypingRow(title,
              "each program's folder and note on " + slowDisk +
                  ", a FUSE file system (bench/slow_disk) whose every flush takes 1 s and that writes 20 MB/s, one "
                  "request at a time",
              cast, pace, MakeBigNote(kMegabyte), false, slowDisk, verdicts);
}

void AutosaveStallRow(const TypingCast& cast, NotepadSize notepad, int megabytes, int saves, Verdicts& verdicts) {
    const std::string title = "9. One autosave of a " + std::to_string(megabytes) + " MB note on a normal disk";
    const std::string text = MakeBigNote(static_cast<size_t>(megabytes) * kMegabyte);
    std::printf("\n== %s ==\n  the longest round trip (WM_NULL, then EM_GETSEL, every 5 ms) of each save: the "
                "note's autosave 2 s after one key typed at the start; notepad (its text box 209 x 167 as the note's) "
                "saving with Ctrl+S a second after the key; bare_edit copying its text out alone (posted to it), as "
                "the note's snapshot (GetWindowTextLengthA, GetWindowTextA) and in UTF-16 (the W calls, as notepad "
                "reads its text). All up at once with the same %zu bytes, %d saves each, the programs in turn\n",
                title.c_str(), text.size(), saves);
    std::fflush(stdout);
    std::vector<Saver> savers;
    savers.push_back({"note.exe", SaveBy::Autosave, cast.note, nullptr, {}});
    if (!cast.earlierExe.empty())
        savers.push_back({"earlier note.exe", SaveBy::Autosave, {cast.earlierExe, kNoteClass}, nullptr, {}});
    savers.push_back({"notepad.exe", SaveBy::CtrlS, {}, nullptr, {}});
    savers.push_back({"bare_edit, snapshot A", SaveBy::SnapshotA, cast.bareEdit, nullptr, {}});
    savers.push_back({"bare_edit, snapshot W", SaveBy::SnapshotW, cast.bareEdit, nullptr, {}});
    for (Saver& saver : savers) {
        std::string error;
        saver.session = saver.how == SaveBy::CtrlS ? KeySession::StartNotepad(text, notepad, error)
                                                   : KeySession::StartText(saver.program, text, error);
        if (!saver.session) {
            std::printf("  stopped: %s: %s\n", saver.name.c_str(), error.c_str());
            verdicts.NotMeasured(title);
            return;
        }
        if (saver.how == SaveBy::Autosave) CaretToStart(saver.session->Edit());
    }
    for (int round = 0; round < saves; ++round) {
        for (size_t k = 0; k < savers.size(); ++k) {
            Saver& saver = savers[(k + static_cast<size_t>(round)) % savers.size()];
            SaveStall s = OneSave(saver, round);
            if (!s.error.empty()) {
                std::printf("  stopped: %s: %s\n", saver.name.c_str(), s.error.c_str());
                verdicts.NotMeasured(title);
                return;
            }
            std::printf("  save %d, %-22s stall %7.1f ms, beginning %6.0f ms after the %s", round + 1,
                        (saver.name + ":").c_str(), s.stallMs, s.atMs,
                        saver.how == SaveBy::Autosave ? "key" : saver.how == SaveBy::CtrlS ? "Ctrl+S" : "post");
            if (saver.how == SaveBy::Autosave || saver.how == SaveBy::CtrlS)
                std::printf("; the key itself %.1f ms", s.keyMs);
            std::printf("; the watch blind at most %.1f ms%s\n", s.blindMs,
                        s.blindMs > kBlindWarningMs ? " (this process paused: the stall may look shorter)" : "");
            std::fflush(stdout);
            saver.stalls.push_back(s.stallMs);
        }
    }
    std::printf("  %-22s %12s %8s %8s  %s\n", "program", "median stall", "min", "max", "per save (ms)");
    for (const Saver& saver : savers) {
        const Summary sum = Summarise(saver.stalls);
        std::printf("  %-22s %9.1f ms %8.1f %8.1f  %s\n", saver.name.c_str(), sum.median, sum.min, sum.max,
                    Joined(saver.stalls, "%.1f").c_str());
    }
    const double note = Summarise(savers[0].stalls).median;
    for (const Saver& saver : savers) {
        if (saver.how == SaveBy::CtrlS) {
            const double d = note - Summarise(saver.stalls).median;
            verdicts.Judge("note.exe's median stall minus notepad's Ctrl+S, ms", d, "<=", 0, d <= 0);
        }
        if (saver.how == SaveBy::SnapshotA)
            std::printf("  the floor, the snapshot as the note takes it: %.1f ms (median); note.exe's stall is %.1f ms "
                        "over it\n",
                        Summarise(saver.stalls).median, note - Summarise(saver.stalls).median);
    }
    std::fflush(stdout);
}

}  // namespace note::bench
