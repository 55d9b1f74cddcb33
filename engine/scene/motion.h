#pragma once
// How lively the game moves, for players who want it calm or quick: a speed that paces the game
// clock as a whole (tweens, timed waits, fixed steps and the game's timers together, so what
// happens, and in which order, is the same at every speed; real-time waits keep real time), and a
// reduced mode that shortens the moves of things that touch nothing and drops spins.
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
