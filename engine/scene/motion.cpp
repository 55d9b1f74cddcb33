/*
 * Stores the single motion settings value that all readers share, limiting its speed on the way
 * in.
 */
#include "engine/scene/motion.h"

#include <algorithm>
#include <cmath>

namespace lh {

namespace {
MotionSettings g_motion;
}

void Motion::Set(MotionSettings settings) {
    // Tested before the clamp, which would let NaN through; infinity also becomes 1, not MaxSpeed.
    if (!std::isfinite(settings.Speed)) settings.Speed = 1;
    settings.Speed = std::clamp(settings.Speed, MotionSettings::MinSpeed, MotionSettings::MaxSpeed);
    g_motion = settings;
}

const MotionSettings& Motion::Current() { return g_motion; }

}  // namespace lh
