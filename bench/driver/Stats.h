#pragma once
// Order statistics of a handful of samples.
#include <vector>

namespace note::bench {

struct Summary {
    double median = 0, min = 0, max = 0, lowerQuartile = 0, upperQuartile = 0;
};

// Quantiles by linear interpolation between the sorted samples; all zero for no samples.
double Quantile(std::vector<double> samples, double q);
Summary Summarise(const std::vector<double>& samples);
// a[i] / b[i] and a[i] - b[i], pair by pair.
std::vector<double> PairwiseRatios(const std::vector<double>& a, const std::vector<double>& b);
std::vector<double> PairwiseDifferences(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace note::bench
