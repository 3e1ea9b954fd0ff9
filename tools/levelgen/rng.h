// Deterministic random numbers for the generator: the same seed gives the same stream on every
// platform (no std distributions, whose results differ between standard libraries).
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace levelgen {

class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Integer in [lo, hi], both included.
    int Int(int lo, int hi) {
        if (hi <= lo) return lo;
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    // Multiple of 1/1024 in [0, 1): exact on every platform.
    double Unit() { return static_cast<double>(Next() >> 54) / 1024.0; }
    bool Chance(double p) { return Unit() < p; }
    template <typename T>
    const T& Pick(const std::vector<T>& v) {
        return v[static_cast<std::size_t>(Int(0, static_cast<int>(v.size()) - 1))];
    }
    template <typename T>
    void Shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) {
            std::swap(v[i - 1], v[static_cast<std::size_t>(Int(0, static_cast<int>(i) - 1))]);
        }
    }

  private:
    std::uint64_t state_;
};

inline std::uint64_t HashName(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

}  // namespace levelgen
