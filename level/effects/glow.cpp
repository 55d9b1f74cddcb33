/*
 * Swings Value between Min and Max on a scale of 0 to 255 and writes it as alpha each frame while
 * time is left. Play restarts the swing from Min and sets that time, which Update counts down; -1
 * is not counted.
 */
#include "level/effects/glow.h"

#include <algorithm>

#include "engine/gfx/sprite.h"
#include "engine/scene/time.h"
#include "engine/ui/ui.h"

namespace lh {

void Glow::Awake() {
    _sprite = Object()->GetComponent<SpriteRenderer>();
    if (!Image) Image = Object()->GetComponent<lh::Image>();
    Value = Min;
}

void Glow::Play(float _duration) {
    Value = Min;
    Status = GlowStatus::Indo;
    Duration = _duration;
}

void Glow::Update() {
    SpriteRenderer* sprite = _sprite.Get();
    lh::Image* image = Image.Get();
    if (Duration != -1 && !(Duration > 0)) {
        if (sprite) sprite->SetEnabled(false);
        return;
    }
    if (image) image->SetEnabled(true);
    if (Duration > 0) Duration = std::max(0.0f, Duration - Time::DeltaTime());
    // With GlowTime 1 a frame of 0.02 s moves Value by 5.1; the floor guards against dividing by
    // zero.
    float step = Time::DeltaTime() * 255 / std::max(GlowTime, 0.0001f);
    if (Status == GlowStatus::Indo) {
        Value = std::clamp(Value + step, Min, Max);
        if (Value >= Max) Status = GlowStatus::Vindo;
    } else {
        Value = std::clamp(Value - step, Min, Max);
        if (Value <= Min) Status = GlowStatus::Indo;
    }
    if (image) image->Color.a = Value / 255;
    if (sprite) sprite->SetAlpha(Value / 255);
}

}  // namespace lh
