#include "bench/driver/Pairs.h"

#include <cstdio>

#include "bench/driver/Stats.h"

namespace note::bench {

namespace {

bool Run(const std::function<Measure()>& run, const std::string& name, size_t metrics, Outcome& outcome,
         std::vector<std::vector<double>>* into) {
    Measure m = run();
    if (m.error.empty() && m.values.size() != metrics) m.error = "the run gave the wrong number of values";
    if (!m.error.empty()) {
        outcome.error = name + ": " + m.error;
        return false;
    }
    if (into) {
        for (size_t i = 0; i < metrics; ++i) (*into)[i].push_back(m.values[i]);
    }
    return true;
}

}  // namespace

Outcome RunPairs(const Comparison& c, int warmUp, int pairs) {
    Outcome outcome;
    size_t n = c.metrics.size();
    outcome.a.assign(n, {});
    outcome.b.assign(n, {});
    std::printf("\n== %s ==\n  A = %s\n  B = %s\n", c.title.c_str(), c.nameA.c_str(), c.nameB.c_str());
    for (int i = -warmUp; i < pairs; ++i) {
        bool warm = i < 0;
        // A B, then B A: neither program always runs first (a warm cache, a quiet moment).
        bool aFirst = (i + warmUp) % 2 == 0;
        auto runA = [&] { return Run(c.runA, c.nameA, n, outcome, warm ? nullptr : &outcome.a); };
        auto runB = [&] { return Run(c.runB, c.nameB, n, outcome, warm ? nullptr : &outcome.b); };
        if (aFirst ? !(runA() && runB()) : !(runB() && runA())) {
            std::printf("  stopped: %s\n", outcome.error.c_str());
            std::fflush(stdout);
            return outcome;
        }
        if (!warm) {
            std::printf("  pair %2d (%s):", i + 1, aFirst ? "A B" : "B A");
            for (size_t m = 0; m < n; ++m) {
                double a = outcome.a[m].back(), b = outcome.b[m].back();
                std::printf("  A %9.1f  B %9.1f  A/B %.3f %s", a, b, b > 0 ? a / b : 0.0, c.metrics[m].c_str());
            }
            std::printf("\n");
        } else {
            std::printf("  warm-up pair %d done\n", i + warmUp + 1);
        }
        std::fflush(stdout);
    }
    return outcome;
}

void PrintTable(const Comparison& c, const Outcome& outcome) {
    if (!outcome.error.empty()) {
        std::printf("  %s: not measured (%s)\n", c.title.c_str(), outcome.error.c_str());
        return;
    }
    std::printf("  %-14s %12s %12s %12s %9s %9s %6s\n", "metric", "median A", "median B", "median A/B", "min A/B",
                "max A/B", "pairs");
    for (size_t m = 0; m < c.metrics.size(); ++m) {
        Summary ratio = Summarise(PairwiseRatios(outcome.a[m], outcome.b[m]));
        std::printf("  %-14s %12.1f %12.1f %12.3f %9.3f %9.3f %6zu\n", c.metrics[m].c_str(),
                    Summarise(outcome.a[m]).median, Summarise(outcome.b[m]).median, ratio.median, ratio.min,
                    ratio.max, outcome.a[m].size());
    }
    std::fflush(stdout);
}

void PrintDifferences(const Comparison& c, const Outcome& outcome) {
    if (!outcome.error.empty() || outcome.a.empty()) return;
    std::vector<double> d = PairwiseDifferences(outcome.a[0], outcome.b[0]);
    Summary s = Summarise(d);
    std::printf("  A - B (%s): median %.1f, quartiles %.1f / %.1f, min %.1f, max %.1f, p90 %.1f\n",
                c.metrics[0].c_str(), s.median, s.lowerQuartile, s.upperQuartile, s.min, s.max, Quantile(d, 0.9));
    std::fflush(stdout);
}

}  // namespace note::bench
