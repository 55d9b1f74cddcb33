/*
 * Drives small per-frame effects on scene objects: alpha fades, a bouncing scale, a constant spin,
 * a return to a stored position and sound playback. A fade is armed by FadeIn or FadeOut, which
 * reset the timer and set status; Update then advances it and runs the stored callback at the end.
 * Enabled faders register in a shared static list, which FadeOutAll walks.
 */
#include "widgets/small_animators.h"

#include <algorithm>

#include "app/main_controller.h"
#include "engine/audio/sound.h"
#include "engine/scene/time.h"

namespace lh {

// ---- SpriteFadeInOut ----

std::vector<SpriteFadeInOut*> SpriteFadeInOut::SpriteListFadeInOut;

void SpriteFadeInOut::Awake() {
    if (!Picture) Picture = Object()->GetComponent<SpriteRenderer>();
    if (SpriteRenderer* s = Picture.Get()) {
        // The sprite's own alpha becomes the fade ceiling, replacing any preset MaxAlpha, so it
        // must be read before being zeroed.
        MaxAlpha = s->Alpha();
        s->SetAlpha(0);
    }
}

void SpriteFadeInOut::OnEnable() {
    if (std::find(SpriteListFadeInOut.begin(), SpriteListFadeInOut.end(), this) == SpriteListFadeInOut.end())
        SpriteListFadeInOut.push_back(this);
}

void SpriteFadeInOut::OnDisable() { std::erase(SpriteListFadeInOut, this); }

void SpriteFadeInOut::FadeIn() {
    Object()->SetActive(true);
    if (SpriteRenderer* s = Picture.Get()) s->SetAlpha(0);
    status = 1;
    FadeTickCount = 0;
}

void SpriteFadeInOut::FadeIn(std::function<void()> exitNow) {
    OnFadeIn = std::move(exitNow);
    FadeIn();
}

void SpriteFadeInOut::FadeOut() {
    Object()->SetActive(true);
    if (SpriteRenderer* s = Picture.Get()) s->SetAlpha(MaxAlpha);
    status = 2;
    FadeTickCount = 0;
}

void SpriteFadeInOut::FadeOut(std::function<void()> exitNow) {
    OnFadeOut = std::move(exitNow);
    FadeOut();
}

void SpriteFadeInOut::FadeOutAll() {
    // Iterates over a copy because FadeOut activates objects, and OnEnable may append to the
    // shared list.
    auto list = SpriteListFadeInOut;
    for (SpriteFadeInOut* f : list) f->FadeOut();
}

void SpriteFadeInOut::Update() {
    if (status == 0) return;
    Main* m = Main::main();
    if (m) m->SetBlockedUITickCount(1);
    FadeTickCount = std::min(FadeTime, FadeTickCount + Time::DeltaTime());
    // A FadeTime of zero completes on the first Update instead of dividing by zero. With MaxAlpha
    // 0.8 and t 0.25, fading in gives 0.2 and fading out 0.6.
    float t = FadeTime > 0 ? FadeTickCount / FadeTime : 1;
    if (SpriteRenderer* s = Picture.Get()) s->SetAlpha(status == 1 ? MaxAlpha * t : MaxAlpha * (1 - t));
    if (FadeTickCount < FadeTime) return;
    bool wasOut = status == 2;
    status = 0;
    if (m) m->BlockedUITickCount = 0;
    std::function<void()> action;
    // Swapping empties the member, so each callback fires once. With status already 0, the
    // callback can arm another fade without it being overwritten here.
    std::swap(action, wasOut ? OnFadeOut : OnFadeIn);
    if (action) action();
    if (wasOut) Object()->SetActive(false);
}

// ---- ScaleUpDown ----

void ScaleUpDown::Update() {
    if (!Active) {
        float rest = PadraoMin ? MinValue : MaxValue;
        Scale = {rest, rest, rest};
    }
    float step = Speed * Time::DeltaTime();
    if (UpDown == 1) {
        Scale = Scale - Vec3{step, step, step};
        // Overshoot is clamped before turning: 0.91 less a step of 0.02 becomes 0.9, then growth
        // begins.
        if (Scale.x < MinValue) {
            Scale = {MinValue, MinValue, MinValue};
            UpDown = 0;
        }
    } else {
        Scale = Scale + Vec3{step, step, step};
        if (Scale.x > MaxValue) {
            Scale = {MaxValue, MaxValue, MaxValue};
            UpDown = 1;
        }
    }
    Object()->SetLocalScale(Scale);
}

// ---- Rotate ----

void Rotate::Update() { Object()->SetEulerAngles(Object()->EulerAngles() + RotateDir * Time::DeltaTime()); }

// ---- UISaveOriginalPosition ----

void UISaveOriginalPosition::BackToOriginalPosition() {
    // Overwrites the position captured in Awake, which is not kept elsewhere.
    if (UseMobile) OriginalPosition = MobileOriginalPosition;
    Object()->SetPosition(OriginalPosition);
}

// ---- AnimationSFX ----

void AnimationSFX::PlaySFX(const std::string& sfx) { Sound::Play(sfx); }

}  // namespace lh
