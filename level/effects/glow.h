#pragma once
// A pulsing alpha on a sprite or a UI image: rising to Max and falling to Min, GlowTime seconds
// for each full swing of 255, for Duration seconds (-1: without end).
#include "engine/scene/object.h"

namespace lh {

class Image;
class SpriteRenderer;

enum class GlowStatus { Indo = 0, Vindo = 1 };

class Glow : public Behaviour {
public:
    float Min = 0;
    float Max = 255;
    float GlowTime = 1;
    float Value = 0;
    GlowStatus Status = GlowStatus::Indo;
    float Duration = -1;
    Handle<lh::Image> Image;

    void Play(float _duration);
    void Stop() { Duration = 0; }

    void Awake() override;
    void Update() override;

private:
    Handle<SpriteRenderer> _sprite;
};

}  // namespace lh
