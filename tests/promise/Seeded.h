#pragma once
// The one source of chance in a run: SplitMix64, so a seed names the same steps on every build and
// machine (the standard library's distributions may differ from one library to the next).
#include <cstdint>

namespace note::promise {

class Seeded {
public:
    explicit Seeded(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
    bool Percent(int p) { return Below(100) < p; }

private:
    uint64_t state_;
};

}  // namespace note::promise
