/*
 * Moves a value one time step toward a target, with the caller keeping the velocity between calls.
 */
#include "engine/base/math.h"

namespace lh {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // A step past the target is cut back to it and the velocity dropped: going from 0 to 10, an
    // out of 10.2 becomes 10.
    if ((originalTarget - current > 0.0f) == (out > originalTarget)) {
        out = originalTarget;
        velocity = 0.0f;
    }
    return out;
}

}  // namespace lh
