/*
 * Two PCG32 generators, one for rules and one for looks, each created on first use from system
 * entropy. Public draws pick a generator and pass it to shared helpers that turn 32-bit outputs
 * into ranges or fractions. Separate streams keep looks draws from moving the rules sequence.
 */
#include "engine/base/random.h"

#include <random>

namespace lh {
namespace {
// PCG32: small, fast, and the same sequence on every platform (unlike std distributions).
struct Pcg32 {
    uint64_t state = 0x853c49e6748fea9bULL;
    uint64_t inc = 0xda3e39cb94b95bdbULL;
    uint32_t Next() {
        uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = static_cast<uint32_t>(old >> 59u);
        // The mask turns a rotation of 0 into a left shift of 0; a shift by 32 would be undefined.
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
    }
    void Seed(uint64_t seed, uint64_t seq) {
        state = 0;
        // The increment must be odd for the full period; stream 54 gives 109.
        inc = (seq << 1u) | 1u;
        Next();
        state += seed;
        Next();
    }
};
constexpr uint64_t RulesStream = 54, LooksStream = 55;

uint64_t Entropy() {
    std::random_device rd;
    return (uint64_t(rd()) << 32) | rd();
}

Pcg32 Seeded(uint64_t seed, uint64_t stream) {
    Pcg32 p;
    p.Seed(seed, stream);
    return p;
}

Pcg32& Gen() {
    static Pcg32 g = Seeded(Entropy(), RulesStream);
    return g;
}

Pcg32& Looks() {
    static Pcg32 g = Seeded(Entropy(), LooksStream);
    return g;
}

int RangeOf(Pcg32& g, int a, int b) {
    if (b <= a) return a;
    // Widened first, since b - a can overflow int.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    // Lemire's unbiased bounded draw.
    uint64_t m = uint64_t(g.Next()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        // Unsigned wrap makes this 2^32 mod span: for span 6 it is 4, so low words 0 to 3 are
        // redrawn.
        uint32_t threshold = -span % span;
        while (low < threshold) {
            m = uint64_t(g.Next()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(a + static_cast<int64_t>(m >> 32));
}

// 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the result reach 1.
float ValueOf(Pcg32& g) { return static_cast<float>(g.Next() >> 8) / static_cast<float>((1u << 24) - 1); }
}  // namespace

uint32_t Random::NextU32() { return Gen().Next(); }

int Random::Range(int a, int b) { return RangeOf(Gen(), a, b); }

float Random::Value() { return ValueOf(Gen()); }

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

// Seeding the rules seeds the looks too, so a seeded run is reproducible frame for frame.
void Random::Seed(uint64_t seed) {
    Gen().Seed(seed, RulesStream);
    LooksRandom::Seed(seed);
}

// The state alone marks the position, because the rules generator is always seeded on the same
// stream.
uint64_t Random::State() { return Gen().state; }

void Random::SetState(uint64_t state) { Gen().state = state; }

void Random::SeedFromEntropy() {
    Gen().Seed(Entropy(), RulesStream);
    Looks().Seed(Entropy(), LooksStream);
}

int LooksRandom::Range(int a, int b) { return RangeOf(Looks(), a, b); }

float LooksRandom::Value() { return ValueOf(Looks()); }

float LooksRandom::Range(float a, float b) { return a + (b - a) * Value(); }

void LooksRandom::Seed(uint64_t seed) { Looks().Seed(seed, LooksStream); }

}  // namespace lh
