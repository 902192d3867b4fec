// The note's promise, tried at random: seeded sequences of what a person and the machine do to the
// running note, and after each step a look at where every typed character is.
//
//   promise.exe --seeds 3,5,8 [--steps N]        each seed once (N steps, 30 by default)
//   --verbose                                     prints each step as it is played, with its time
//   --list                                        prints the seeds' steps without playing them
//   --reads-notices                               the person clicks each notice of the note away
//                                                 before going on, so a seed looks past a notice
//                                                 that takes the keyboard
//   promise.exe --seed S [--steps N] [--minutes M] [--keep-going]
//                                                 seed S (40 steps by default); with --minutes, seeds
//                                                 S, S+1, ... until M minutes have passed, stopping at
//                                                 the first broken promise unless --keep-going
//
// Each seed plays in a fresh folder. A broken promise prints the seed, its steps and what broke;
// the same seed plays the same steps again. The exit code is 0 when every seed kept the promise,
// 1 when one broke it, 2 when the machine failed the driver.
// From the environment: NOTE_EXE (the note), NOTE_TMPFS (a small file system the steps may fill),
// NOTE_PROMISE_OTHER (the host folder of the exchange with the note's copy in a second Wine prefix).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/driver/Driver.h"
#include "tests/promise/OtherPrefix.h"
#include "tests/promise/Plan.h"
#include "tests/promise/Player.h"

namespace {

using namespace note::promise;

struct Options {
    std::vector<uint64_t> seeds;
    int steps = 0;
    double minutes = 0;
    bool keepGoing = false;
    bool verbose = false;
    bool list = false;
    bool readsNotices = false;
};

// Report texts hold file names in the ANSI code page: the console gets UTF-8.
std::string Utf8(const std::string& acp) {
    std::wstring wide(acp.size() + 1, L'\0');
    int n = MultiByteToWideChar(CP_ACP, 0, acp.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    std::string out(static_cast<size_t>(n > 0 ? n : 1) * 3, '\0');
    n = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &out[0], static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
    return out;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool* flag = arg == "--keep-going"       ? &o.keepGoing
                     : arg == "--verbose"        ? &o.verbose
                     : arg == "--list"           ? &o.list
                     : arg == "--reads-notices"  ? &o.readsNotices
                                                 : nullptr;
        if (flag) {
            *flag = true;
            continue;
        }
        if (!value) return false;
        ++i;
        if (arg == "--seeds") {
            for (const char* p = value; *p;) {
                char* end = nullptr;
                o.seeds.push_back(std::strtoull(p, &end, 10));
                if (end == p) return false;
                p = *end == ',' ? end + 1 : end;
            }
        } else if (arg == "--seed") {
            o.seeds.push_back(std::strtoull(value, nullptr, 10));
        } else if (arg == "--steps") {
            o.steps = std::atoi(value);
        } else if (arg == "--minutes") {
            o.minutes = std::atof(value);
        } else {
            return false;
        }
    }
    return !o.seeds.empty() && (o.minutes <= 0 || o.seeds.size() == 1);
}

struct Outcome {
    int steps = 0;
    std::string broken;  // empty when the promise was kept
};

Outcome PlaySeed(uint64_t seed, const Options& options, const Abilities& abilities, OtherPrefix* other) {
    const int steps = options.steps;
    Planner plan(seed, abilities);
    Player player(abilities, other, options.readsNotices);
    std::vector<std::string> played;
    const DWORD start = GetTickCount();
    for (int n = 1; n <= steps; ++n) {
        const Step step = plan.Next();
        played.push_back(step.Describe());
        const DWORD begun = GetTickCount();
        std::optional<std::string> broken = player.Play(n, step, plan.Before(), plan.Now());
        if (options.verbose) std::printf("  %d. %s (%lu ms)\n", n, played.back().c_str(), GetTickCount() - begun);
        if (broken) {
            std::string report = "seed " + std::to_string(seed) + ", step " + std::to_string(n) + ": " + *broken +
                                 "\n  the steps of seed " + std::to_string(seed) + ":\n";
            for (size_t i = 0; i < played.size(); ++i)
                report += "  " + std::to_string(i + 1) + ". " + played[i] + (i + 1 == played.size() ? "   <- here\n" : "\n");
            report += "  replay: tests/soak --seed " + std::to_string(seed) + " --steps " + std::to_string(n) +
                      (options.readsNotices ? " --reads-notices" : "");
            return {n, report};
        }
    }
    std::printf("seed %llu: %d steps kept the promise (%d marks, %d owed at the end; %.1f s)\n",
                static_cast<unsigned long long>(seed), steps, player.Marks().Count(), player.Marks().Owed(),
                (GetTickCount() - start) / 1000.0);
    std::fflush(stdout);
    return {steps, ""};
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: promise.exe --seeds S1,S2,... [--steps N] | --seed S [--steps N] [--minutes M] [--keep-going]\n");
        return 2;
    }
    if (options.steps <= 0) options.steps = options.minutes > 0 || options.seeds.size() == 1 ? 40 : 30;
    if (note::e2e::BuiltNoteExe().empty()) {
        std::fprintf(stderr, "promise.exe: NOTE_EXE names no note.exe\n");
        return 2;
    }
    Abilities abilities;
    abilities.smallDisk = !note::e2e::SmallFileSystem().empty();
    std::unique_ptr<OtherPrefix> other;
    if (const char* folder = std::getenv("NOTE_PROMISE_OTHER"); folder && *folder) {
        other = std::make_unique<OtherPrefix>(note::e2e::FromUnixPath(folder));
        abilities.otherPrefix = true;
    }
    // A seed plays the same steps only on a machine that offers the same.
    std::printf("promise: %d steps a seed; disk that fills: %s; second Wine prefix: %s%s\n", options.steps,
                abilities.smallDisk ? "yes" : "no", abilities.otherPrefix ? "yes" : "no",
                options.readsNotices ? "; the person clicks each notice away before going on" : "");
    std::fflush(stdout);

    if (options.list) {
        for (uint64_t seed : options.seeds) {
            Planner plan(seed, abilities);
            for (int n = 1; n <= options.steps; ++n)
                std::printf("seed %llu: %d. %s\n", static_cast<unsigned long long>(seed), n, plan.Next().Describe().c_str());
        }
        return 0;
    }
    const DWORD start = GetTickCount();
    const bool soak = options.minutes > 0;
    int seeds = 0, steps = 0, broken = 0;
    std::string first;
    for (size_t i = 0;; ++i) {
        if (soak ? (GetTickCount() - start) / 60000.0 >= options.minutes : i >= options.seeds.size()) break;
        const uint64_t seed = soak ? options.seeds[0] + i : options.seeds[i];
        const Outcome outcome = PlaySeed(seed, options, abilities, other.get());
        ++seeds;
        steps += outcome.steps;
        if (outcome.broken.empty()) continue;
        const bool trouble = outcome.broken.find(kMachineTrouble) != std::string::npos;
        std::printf("%s %s\n", trouble ? "MACHINE TROUBLE," : "BROKEN PROMISE,", Utf8(outcome.broken).c_str());
        std::fflush(stdout);
        if (trouble) return 2;
        if (first.empty()) first = "seed " + std::to_string(seed);
        ++broken;
        if (soak && !options.keepGoing) break;
    }
    const double minutes = (GetTickCount() - start) / 60000.0;
    std::printf("promise: %d seeds, %d steps in %.1f min (%.0f steps a minute); %d broke the promise%s\n", seeds, steps,
                minutes, minutes > 0 ? steps / minutes : 0.0, broken, first.empty() ? "" : (", first " + first).c_str());
    return broken ? 1 : 0;
}
