/*
 * Rolls the numbers on labels toward their targets in two ways. AnimatedValue keeps a target,
 * Value, and the number on show, CurrentValue; SetValue starts a tween between them, and
 * FixedUpdate calls it when the followed gold or diamonds change. PlayerLabel has no tween: its
 * Update reads the save data and closes part of the gap itself. Both get that data through
 * CurrentProfile and keep their number while there is no player.
 */
#include "widgets/animated_value.h"

#include <cmath>

#include "app/main_controller.h"
#include "engine/base/localization.h"
#include "engine/base/math.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace lh {

namespace {
PlayerSaveData* CurrentProfile() {
    Main* m = Main::main();
    lh::Player* p = m ? m->Player() : nullptr;
    return p ? &p->SaveData : nullptr;
}

std::string Rounded(float value) { return std::to_string(std::lround(value)); }
}  // namespace

// ---- AnimatedValue ----

void AnimatedValue::Show() {
    if (TextLabel* l = label.Get()) l->Text = Rounded(CurrentValue);
}

void AnimatedValue::SetValue(float value, bool cancelAnimation) {
    // Value and CurrentValue become equal here, so the comparison below finds no change and no
    // tween starts.
    if (cancelAnimation) {
        AnimationTweener.Kill();
        AnimationTweener = {};
        Value = CurrentValue = value;
    }
    // The first value is taken over at once, so the label does not roll up from 0.
    if (!Started) {
        Started = true;
        CurrentValue = value;
    }
    if (!Approximately(Value, value)) {
        Value = value;
        AnimationTweener.Kill();
        AnimationTweener = {};
        if (!Approximately(CurrentValue, Value)) {
            // The tween's callbacks hold a handle instead of this, so they leave the widget alone
            // once it is gone.
            Handle<AnimatedValue> self(this);
            AnimationTweener =
                Tween::To([self] { return self ? self->CurrentValue : 0.0f; },
                          [self](float v) {
                              if (AnimatedValue* a = self.Get()) {
                                  a->CurrentValue = v;
                                  a->Show();
                              }
                          },
                          Value, AnimTime, Object())
                    .SetEase(Easing)
                    .OnComplete([self] {
                        if (AnimatedValue* a = self.Get()) a->AnimationTweener = {};
                    });
        }
    }
    Show();
}

void AnimatedValue::FixedUpdate() {
    if (ValueType != AnimatedValueEnum::Generic)
        if (PlayerSaveData* p = CurrentProfile()) {
            float source = static_cast<float>(ValueType == AnimatedValueEnum::Gold ? p->Gold : p->Diamond);
            // Rounding ignores changes the label could not show. The Started test lets a first
            // reading of 0 through, though it equals the initial Value.
            if (std::lround(Value) != std::lround(source) || !Started) SetValue(source, false);
        }
    Show();
}

void AnimatedValue::OnDestroy() { AnimationTweener.Kill(); }

// ---- PlayerLabel ----

void PlayerLabel::Draw() {
    TextLabel* l = label.Get();
    if (!l) return;
    long shown = std::lround(CurrentAnimValue);
    if (!Tag.empty())
        l->Text = Localization::Format(Tag, {std::to_string(shown)});
    else if (PlayerLabelType == lh::PlayerLabelType::DiamondSprite)
        l->Text = "<sprite=2> " + std::to_string(shown);
    else
        l->Text = std::to_string(shown);
}

void PlayerLabel::Update() {
    PlayerSaveData* p = CurrentProfile();
    if (!p) return;
    float source = 0;
    switch (PlayerLabelType) {
        case lh::PlayerLabelType::Coin: source = static_cast<float>(p->Gold); break;
        case lh::PlayerLabelType::Diamond:
        case lh::PlayerLabelType::DiamondSprite: source = static_cast<float>(p->Diamond); break;
        case lh::PlayerLabelType::Level: source = static_cast<float>(p->ActiveLevel); break;
    }
    // -1 marks that nothing has been read yet; the first reading is shown without a roll.
    if (Approximately(CurrentValue, -1)) {
        CurrentValue = CurrentAnimValue = source;
        Draw();
    }
    CurrentValue = source;
    if (!Approximately(CurrentAnimValue, CurrentValue)) {
        float gap = CurrentValue - CurrentAnimValue;
        // Closes 10/3 of the gap per second: a gap of 30 at 0.016 s gives a step of 1.6. From 0.3
        // s per frame on, the step would reach or pass the value.
        float step = Time::DeltaTime() * 10 * (gap / 3);
        // Never past the value; the last sliver closes at once.
        if (std::fabs(step) >= std::fabs(gap) || std::fabs(gap) < 0.5f)
            CurrentAnimValue = CurrentValue;
        else
            CurrentAnimValue += step;
        Draw();
        World::KeepAwake();  // the roll is drawn frame by frame, not at the idle wake
    }
}

}  // namespace lh
