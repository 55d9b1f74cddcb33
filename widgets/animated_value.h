#pragma once
// Number labels that roll to their values: AnimatedValue tweens to each new value (and can follow
// the player's gold or diamonds), PlayerLabel catches up with the player's gold, diamonds or level.
#include <string>

#include "engine/base/ease.h"
#include "engine/scene/tween.h"
#include "engine/ui/ui.h"

namespace lh {

enum class AnimatedValueEnum { Generic = 0, Gold = 1, Diamond = 2 };

class AnimatedValue : public Behaviour {
public:
    float AnimTime = 1;
    Ease Easing = Ease::OutSine;
    Handle<TextLabel> label;
    AnimatedValueEnum ValueType = AnimatedValueEnum::Generic;
    float Value = 0;
    float CurrentValue = 0;
    Tweener AnimationTweener;
    bool Started = false;

    void SetValue(float value, bool cancelAnimation);
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void Show();
};

enum class PlayerLabelType { Coin = 0, Diamond = 1, Level = 2, DiamondSprite = 3 };

class PlayerLabel : public Behaviour {
public:
    lh::PlayerLabelType PlayerLabelType = lh::PlayerLabelType::Coin;
    Handle<TextLabel> label;
    std::string Tag;
    float CurrentValue = -1;
    float CurrentAnimValue = 0;

    void Update() override;

private:
    void Draw();
};

}  // namespace lh
