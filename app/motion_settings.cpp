/*
 * Keeps the player's four settings in the settings store and passes speed and reduced motion on to
 * the engine. A setter reads the current values, changes one field, then stores all four and
 * applies them. An override lives in memory only and takes the place of the stored values until it
 * is cleared or something is stored.
 */
#include "app/motion_settings.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/base/settings.h"
#include "engine/scene/motion.h"

namespace lh {

namespace {
std::optional<CalmMotion> g_override;

CalmMotion Tidy(CalmMotion m) {
    // This test has to come before the clamp, because std::clamp hands NaN back unchanged. An
    // infinite speed becomes 1 too, not the nearest bound.
    if (!std::isfinite(m.AnimationSpeed)) m.AnimationSpeed = 1;
    m.AnimationSpeed = std::clamp(m.AnimationSpeed, MotionSettings::MinSpeed, MotionSettings::MaxSpeed);
    return m;
}
}  // namespace

namespace CalmMotionSettings {

CalmMotion Current() {
    if (g_override) return *g_override;
    CalmMotion m;
    m.ReducedMotion = Settings::GetInt(ReducedMotionKey, 0) != 0;
    m.AnimationSpeed = Settings::GetFloat(AnimationSpeedKey, 1);
    m.FourColourSuits = Settings::GetInt(FourColourSuitsKey, 0) != 0;
    m.HintButton = Settings::GetInt(HintButtonKey, 0) != 0;
    return Tidy(m);
}

void Apply() {
    CalmMotion m = Current();
    MotionSettings engine;
    engine.Speed = m.AnimationSpeed;
    engine.Reduced = m.ReducedMotion;
    Motion::Set(engine);
}

void Store(const CalmMotion& settings) {
    // Apply reads through Current, so an override still set here would reach the engine instead of
    // the values being stored.
    g_override.reset();
    CalmMotion keep = Tidy(settings);
    Settings::SetInt(ReducedMotionKey, keep.ReducedMotion ? 1 : 0);
    Settings::SetFloat(AnimationSpeedKey, keep.AnimationSpeed);
    Settings::SetInt(FourColourSuitsKey, keep.FourColourSuits ? 1 : 0);
    Settings::SetInt(HintButtonKey, keep.HintButton ? 1 : 0);
    Apply();
}

namespace {
template <class T>
void Change(T CalmMotion::*field, T value) {
    CalmMotion m = Current();
    m.*field = value;
    Store(m);
}
}  // namespace

void SetReducedMotion(bool on) { Change(&CalmMotion::ReducedMotion, on); }
void SetAnimationSpeed(float speed) { Change(&CalmMotion::AnimationSpeed, speed); }
void SetFourColourSuits(bool on) { Change(&CalmMotion::FourColourSuits, on); }
void SetHintButton(bool on) { Change(&CalmMotion::HintButton, on); }

void Override(const CalmMotion& settings) {
    g_override = Tidy(settings);
    Apply();
}

void ClearOverride() {
    g_override.reset();
    Apply();
}

}  // namespace CalmMotionSettings

}  // namespace lh
