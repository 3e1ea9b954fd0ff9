// The one random source of the game. Every draw goes through it, so a seed replays a board exactly.
#pragma once

#include <cstdint>

namespace cubi {

class Random {
  public:
    static void Seed(std::uint64_t seed);
    static void SeedFromClock();
    static std::uint64_t CurrentSeed();
    // Integer in [a, b); returns a when b <= a.
    static int Range(int a, int b);
    // Float in [a, b].
    static float Range(float a, float b);
    static float Value();  // [0, 1]
};

}  // namespace cubi
