#pragma once
// Runs a program and its reference in pairs, A B then B A, and prints what came of it.
#include <functional>
#include <string>
#include <vector>

#include "bench/driver/Runs.h"

namespace note::bench {

struct Comparison {
    std::string title;
    std::string nameA, nameB;
    std::vector<std::string> metrics;  // with units, e.g. "ms"; one per value of a Measure
    std::function<Measure()> runA, runB;
};

struct Outcome {
    std::vector<std::vector<double>> a, b;  // [metric][pair]
    std::string error;                      // set when the comparison had to stop
};

// Warm-up pairs are run and dropped; the first failed run stops the comparison. The order within a
// pair alternates, starting with A B.
Outcome RunPairs(const Comparison& comparison, int warmUp, int pairs);

// Per metric: median A, median B, and the median, min and max of the pairwise ratios A / B.
void PrintTable(const Comparison& comparison, const Outcome& outcome);
// The distribution of A - B of the first metric.
void PrintDifferences(const Comparison& comparison, const Outcome& outcome);

}  // namespace note::bench
