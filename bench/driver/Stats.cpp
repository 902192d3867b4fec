#include "bench/driver/Stats.h"

#include <algorithm>
#include <cstddef>

namespace note::bench {

double Quantile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    double position = q * static_cast<double>(samples.size() - 1);
    auto below = static_cast<std::size_t>(position);
    if (below + 1 >= samples.size()) return samples.back();
    double fraction = position - static_cast<double>(below);
    return samples[below] + fraction * (samples[below + 1] - samples[below]);
}

Summary Summarise(const std::vector<double>& samples) {
    Summary s;
    if (samples.empty()) return s;
    s.median = Quantile(samples, 0.5);
    s.lowerQuartile = Quantile(samples, 0.25);
    s.upperQuartile = Quantile(samples, 0.75);
    s.min = *std::min_element(samples.begin(), samples.end());
    s.max = *std::max_element(samples.begin(), samples.end());
    return s;
}

std::vector<double> PairwiseRatios(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (b[i] > 0) ratios.push_back(a[i] / b[i]);
    }
    return ratios;
}

std::vector<double> PairwiseDifferences(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> differences;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) differences.push_back(a[i] - b[i]);
    return differences;
}

}  // namespace note::bench
