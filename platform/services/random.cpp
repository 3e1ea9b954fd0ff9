// xoshiro-like 64-bit generator (splitmix64), small and identical on every platform and library,
// unlike std::uniform_int_distribution whose output differs between standard libraries.
#include "platform/services/random.h"

#include <chrono>

namespace cubi {
namespace {
std::uint64_t g_state = 0x9E3779B97F4A7C15ull;
std::uint64_t g_seed = 0;

std::uint64_t Next() {
    std::uint64_t z = (g_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    g_seed = seed;
    g_state = seed * 0x2545F4914F6CDD1Dull + 1;
}

void Random::SeedFromClock() {
    Seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

std::uint64_t Random::CurrentSeed() {
    return g_seed;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(a + static_cast<std::int64_t>(Next() % span));
}

float Random::Value() {
    return static_cast<float>((Next() >> 40) * (1.0 / 16777215.0));
}

float Random::Range(float a, float b) {
    return a + (b - a) * Value();
}

}  // namespace cubi
