#pragma once
// The calm-motion and readability settings of the player: reduced motion, the animation speed
// (0.5x to 2x), the four-colour suits and the relaxed mode's hint button. They live in the
// settings store ("ReducedMotion", "AnimationSpeed", "FourColourSuits", "HintButton") so they hold for every profile and from the first frame;
// each change is applied to the engine's motion at once. The options screen reads and sets them
// here; the command line may override them for one run without writing them.
namespace lh {

struct CalmMotion {
    bool ReducedMotion = false;
    float AnimationSpeed = 1;  // kept within [0.5, 2]
    bool FourColourSuits = false;
    // The relaxed mode: a hint button on the table.
    bool HintButton = false;
};

namespace CalmMotionSettings {

inline constexpr const char* ReducedMotionKey = "ReducedMotion";
inline constexpr const char* AnimationSpeedKey = "AnimationSpeed";
inline constexpr const char* FourColourSuitsKey = "FourColourSuits";
inline constexpr const char* HintButtonKey = "HintButton";

// What the settings hold (a value out of range is brought in, a missing key is its default),
// or the run's override when one is set.
CalmMotion Current();
// Stores the settings and applies them; clears a run's override.
void Store(const CalmMotion& settings);
void SetReducedMotion(bool on);
void SetAnimationSpeed(float speed);
void SetFourColourSuits(bool on);
void SetHintButton(bool on);
// For this run only (the command line, tests): applied, never written.
void Override(const CalmMotion& settings);
void ClearOverride();
// Applies Current() to the engine's motion; the controller calls it at start-up.
void Apply();

}  // namespace CalmMotionSettings

}  // namespace lh
