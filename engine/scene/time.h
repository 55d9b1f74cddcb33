#pragma once
// Game time as behaviours read it. The world advances it; everything else only reads,
// except TimeScale, which the game sets.

namespace lh {

struct Time {
    static constexpr float FixedDeltaTime = 0.02f;
    // Longest game time one frame may account for, so a stall makes the game fall behind
    // instead of running a flood of fixed steps.
    static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

    static float DeltaTime();          // scaled; the fixed step length inside a fixed step
    static float UnscaledDeltaTime();  // real frame time (capped)
    static double GameTime();          // scaled time since the world started (fixed time inside a fixed step)
    static double UnscaledTime();
    static double RealtimeSinceStartup();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static long FrameCount();
    static bool InFixedStep();
};

}  // namespace lh
