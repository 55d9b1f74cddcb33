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
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
    }
    void Seed(uint64_t seed, uint64_t seq) {
        state = 0;
        inc = (seq << 1u) | 1u;
        Next();
        state += seed;
        Next();
    }
};
Pcg32& Gen() {
    static Pcg32 g = [] {
        Pcg32 p;
        std::random_device rd;
        p.Seed((uint64_t(rd()) << 32) | rd(), 54);
        return p;
    }();
    return g;
}
}  // namespace

uint32_t Random::NextU32() { return Gen().Next(); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    // Lemire's unbiased bounded draw.
    uint64_t m = uint64_t(Gen().Next()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        uint32_t threshold = -span % span;
        while (low < threshold) {
            m = uint64_t(Gen().Next()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(a + static_cast<int64_t>(m >> 32));
}

float Random::Value() { return static_cast<float>(Gen().Next() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

void Random::Seed(uint64_t seed) { Gen().Seed(seed, 54); }

uint64_t Random::State() { return Gen().state; }

void Random::SetState(uint64_t state) { Gen().state = state; }

void Random::SeedFromEntropy() {
    std::random_device rd;
    Gen().Seed((uint64_t(rd()) << 32) | rd(), 54);
}

}  // namespace lh
