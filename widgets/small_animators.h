#pragma once
// Small behaviours scenes put on their objects: a picture that fades in or out (holding the input
// meanwhile), a scale pulse, a steady spin, a remembered position, and a sound from an animation.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/object.h"

namespace lh {

class SpriteFadeInOut : public Behaviour {
public:
    static std::vector<SpriteFadeInOut*> SpriteListFadeInOut;
    float FadeTime = 1;
    float MaxAlpha = 1;
    float FadeTickCount = 0;
    int status = 0;  // 0 idle, 1 fading in, 2 fading out
    std::function<void()> OnFadeIn;
    std::function<void()> OnFadeOut;
    Handle<SpriteRenderer> Picture;  // default: the object's own

    void FadeIn();
    void FadeIn(std::function<void()> exitNow);
    void FadeOut();
    void FadeOut(std::function<void()> exitNow);
    static void FadeOutAll();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

class ScaleUpDown : public Behaviour {
public:
    float MinValue = 0.9f;
    float MaxValue = 1;
    float Speed = 1;
    bool Active = true;
    bool PadraoMin = true;
    Vec3 Scale{1, 1, 1};
    int UpDown = 0;  // 0 growing, 1 shrinking

    void Awake() override { Scale = Object()->LocalScale(); }
    void Update() override;
};

class Rotate : public Behaviour {
public:
    Vec3 RotateDir;  // degrees per second about x, y, z
    void Update() override;
};

class UISaveOriginalPosition : public Behaviour {
public:
    Vec3 OriginalPosition;
    Vec3 MobileOriginalPosition;
    bool UseMobile = false;

    void Awake() override { OriginalPosition = Object()->Position(); }
    void BackToOriginalPosition();
};

class AnimationSFX : public Behaviour {
public:
    void PlaySFX(const std::string& sfx);
};

}  // namespace lh
