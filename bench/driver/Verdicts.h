#pragma once
// Every verdict of a run goes through here, so the closing line knows whether all were met.
#include <cstdio>
#include <string>

namespace note::bench {

class Verdicts {
public:
    void Judge(const std::string& what, double value, const char* relation, double target, bool met) {
        std::printf("  target: %s %.3f %s %.3f: %s\n", what.c_str(), value, relation, target, met ? "met" : "MISSED");
        allMet_ = allMet_ && met;
    }
    void Check(const std::string& what, bool met) {
        std::printf("  target: %s: %s\n", what.c_str(), met ? "met" : "MISSED");
        allMet_ = allMet_ && met;
    }
    void NotMeasured(const std::string& what) {
        std::printf("  target: %s: NOT MEASURED\n", what.c_str());
        allMet_ = false;
    }
    bool AllMet() const { return allMet_; }

private:
    bool allMet_ = true;
};

}  // namespace note::bench
