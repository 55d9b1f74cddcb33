/*
 * Shakes by setting the camera centre in LateUpdate to the stored rest position plus a fresh
 * offset, so offsets never add up. Shake starts the countdown; its end, or destruction midway,
 * restores the rest position.
 */
#include "level/effects/camera_shake.h"

#include <algorithm>

#include "engine/scene/camera.h"
#include "engine/scene/motion.h"
#include "engine/scene/time.h"

namespace lh {

CameraShake* CameraShake::instance = nullptr;

void CameraShake::Awake() { instance = this; }

void CameraShake::OnDestroy() {
    if (_left > 0) Camera::Main().Center = _rest;
    if (instance == this) instance = nullptr;
}

void CameraShake::Shake(float seconds, float strength) {
    // Calm motion keeps the screen still.
    if (Motion::Reduced()) return;
    // Only when still: mid-shake the centre is already displaced and would be kept as the rest.
    if (_left <= 0) _rest = Camera::Main().Center;
    _length = std::max(seconds, 0.01f);
    _left = _length;
    _strength = std::max(_strength * (_left / _length), strength);
}

void CameraShake::LateUpdate() {
    if (_left <= 0) return;
    _left -= Time::DeltaTime();
    if (_left <= 0) {
        Camera::Main().Center = _rest;
        _strength = 0;
        return;
    }
    // Its own little generator, so a shake never moves the game's shared random draws.
    auto next = [this] {
        _noise ^= _noise << 13, _noise ^= _noise >> 17, _noise ^= _noise << 5;
        return static_cast<float>(_noise % 2001) / 1000.0f - 1.0f;
    };
    // Fades linearly: strength 10 with half the time left gives offsets within 5 units on each
    // axis.
    float k = _strength * (_left / _length);
    Camera::Main().Center = _rest + Vec2{next() * k, next() * k};
}

}  // namespace lh
