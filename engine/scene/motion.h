#pragma once
// How lively the animations are, for players who want them calm or quick: a speed that scales the
// game-time tweens and the timed sequences' waits (never the fixed step, so rules and clocks keep
// their pace), and a reduced mode that shortens moves and drops spins and screen shakes.
namespace lh {

struct MotionSettings {
    static constexpr float MinSpeed = 0.5f;
    static constexpr float MaxSpeed = 2.0f;
    // Reduced motion: moves take this share of their time.
    static constexpr float ReducedMoveShare = 0.6f;

    float Speed = 1;
    bool Reduced = false;
};

namespace Motion {
// The speed is kept within [MinSpeed, MaxSpeed]; a value that is not a number reads as 1.
void Set(MotionSettings settings);
const MotionSettings& Current();
inline float Speed() { return Current().Speed; }
inline bool Reduced() { return Current().Reduced; }
}  // namespace Motion

}  // namespace lh
