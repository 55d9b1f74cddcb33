#pragma once
// The one random generator the whole game draws from. Seeded from entropy at start-up;
// only tests and the driver's reproducible checks seed it.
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

}  // namespace lh
