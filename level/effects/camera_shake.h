#pragma once
// The board's camera shake: moves the main camera's centre by a fading random offset, and puts it
// back where it rests when the shake is over. One per level scene.
#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace lh {

class CameraShake : public Behaviour {
public:
    static CameraShake* instance;
    void Shake(float seconds, float strength);
    bool Shaking() const { return _left > 0; }

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    float _left = 0, _length = 0, _strength = 0;
    Vec2 _rest;
    uint32_t _noise = 0x2545F491u;
};

}  // namespace lh
