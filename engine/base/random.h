#pragma once
// The game's random generators, seeded from entropy at start-up; only tests, replays and the
// driver's reproducible checks seed them. `Random` deals and decides the rules; `LooksRandom`
// serves what only shows (flight paths, shakes, little waits), so a deal never depends on what
// the screen happens to animate.
#include <cstdint>

namespace lh {

struct Random {
    // Integer in [a, b); returns a when b <= a.
    static int Range(int a, int b);
    // Float in [a, b].
    static float Range(float a, float b);
    // Float in [0, 1].
    static float Value();
    static void Seed(uint64_t seed);
    static void SeedFromEntropy();
    static uint32_t NextU32();
    // Where the generator is in its sequence; setting it back replays the same draws from there.
    static uint64_t State();
    static void SetState(uint64_t state);
};

struct LooksRandom {
    static int Range(int a, int b);
    static float Range(float a, float b);
    static float Value();
    static void Seed(uint64_t seed);
};

}  // namespace lh
