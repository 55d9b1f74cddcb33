/*
 * Builds the short visuals from one table, so a new one is a new row in Looks.
 * RegisterPooledVisualTemplates turns each row into a template, and BuildVisual makes its object
 * from an optional picture and a particle system and copies the timings into PooledVisual. On each
 * spawn PooledVisual rewinds the picture, restarts the particles and books its own return after
 * Lifetime.
 */
#include "level/effects/pooled_visual.h"

#include <optional>
#include <string>

#include "app/scene_names.h"
#include "engine/gfx/particles.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "level/effects/effect_pool.h"

namespace lh {

void PooledVisual::OnSpawned() {
    GameObject* o = Object();
    if (GameObject* picture = o->FindChild("Picture")) {
        picture->SetLocalScale({1, 1, 1});
        SetTreeAlpha(picture, 1);
        Tween::Scale(picture, Vec3{GrowTo, GrowTo, 1}, GrowTime).SetEase(Ease::OutQuad);
        // FadeTree takes the length before the delay, the reverse of the order in VisualLook.
        FadeTree(picture, 0, FadeTime, FadeDelay);
    }
    std::vector<ParticleSystem*> emitters;
    o->GetComponentsInChildren<ParticleSystem>(emitters, true);
    for (ParticleSystem* p : emitters) {
        // Drops particles left over from an earlier use before the new run starts.
        p->Clear();
        p->Play();
    }
    ReturnToPoolAfter(o, Lifetime);
}

void PooledVisual::OnDespawned() { KillTweensInTree(Object()); }

namespace {

struct VisualLook {
    const char* Name;
    const char* Sprite;  // null: particles only
    Vec2 Size;
    Color Tint;
    ParticleSettings Particles;
    // Rows in Looks fill these by position, and all are floats, so swapped values still compile.
    // For RockDust 2, 1.4, 0.6, 0.3, 0.7 mean: live 2 s, grow to 1.4 in 0.6 s, fade from 0.3 s to
    // 1 s.
    float Lifetime, GrowTo, GrowTime, FadeDelay, FadeTime;
};

ParticleSettings Tinted(ParticlePreset preset, Color start, Color end) {
    ParticleSettings s = ParticleSettings::Preset(preset);
    s.ColorStart = start;
    s.ColorEnd = end;
    return s;
}

ParticleSettings Chips() {
    ParticleSettings s = ParticleSettings::Preset(ParticlePreset::Sparks);
    s.Shape = ParticleShape::Square;
    s.Additive = false;
    s.Burst = 16;
    s.SizeStart = 14, s.SizeEnd = 10;
    s.SpinMin = -360, s.SpinMax = 360;
    s.Gravity = -900;
    s.ColorStart = {0.55f, 0.5f, 0.46f, 1}, s.ColorEnd = {0.4f, 0.36f, 0.33f, 0};
    return s;
}

ParticleSettings Splash() {
    ParticleSettings s = Tinted(ParticlePreset::Sparks, {0.6f, 0.85f, 1, 1}, {0.2f, 0.5f, 1, 0});
    s.Additive = false;
    s.Burst = 30;
    s.Direction = 90, s.Spread = 140;
    return s;
}

// Emits for the given time and then stops, so Lifetime can outlast it: Smoke emits for 3 s and
// lives 5 s, which leaves 2 s for the last puffs.
ParticleSettings Stream(ParticlePreset preset, float seconds) {
    ParticleSettings s = ParticleSettings::Preset(preset);
    s.Duration = seconds;
    s.Looping = false;
    return s;
}

// The end colour is the same one at alpha 0, so the sparks fade without changing hue.
ParticleSettings ColourBurst(Color c) {
    ParticleSettings s = Tinted(ParticlePreset::Sparks, c, Color{c.r, c.g, c.b, 0});
    s.Burst = 20;
    s.Gravity = 0;
    s.SpeedMin = 80, s.SpeedMax = 200;
    return s;
}

std::vector<VisualLook> Looks() {
    const Color white = Color::White();
    const Color red = Color::Hex(0xE8403AFF), black = Color::Hex(0x30304AFF);
    return {
        {EffectNames::RockDust, "fx_dust", {120, 120}, white, ParticleSettings::Preset(ParticlePreset::Dust), 2, 1.4f, 0.6f, 0.3f, 0.7f},
        {EffectNames::WaterCreate, "fx_water_drop", {48, 48}, white, Splash(), 2, 1.6f, 0.4f, 0.3f, 0.5f},
        {EffectNames::WaterDust, "fx_water_drop", {56, 56}, white, Splash(), 2, 2.0f, 0.4f, 0.1f, 0.5f},
        {EffectNames::RockBreak, "fx_rock_chip", {90, 90}, white, Chips(), 2, 1.6f, 0.4f, 0.2f, 0.4f},
        {EffectNames::Smoke, nullptr, {}, white, Stream(ParticlePreset::Smoke, 3), 5, 1, 0, 0, 0},
        {EffectNames::CannonSmoke, "fx_smoke", {90, 90}, white, Stream(ParticlePreset::Smoke, 0.6f), 6, 2.2f, 1.2f, 0.3f, 1.2f},
        {EffectNames::BlackToRed, "fx_glow", {160, 160}, red, ColourBurst(red), 1.5f, 1.4f, 0.4f, 0.3f, 0.6f},
        {EffectNames::RedToBlack, "fx_glow", {160, 160}, black, ColourBurst(black), 1.5f, 1.4f, 0.4f, 0.3f, 0.6f},
        {EffectNames::BurnCard, "fx_blast", {150, 150}, Color{1, 0.7f, 0.35f, 1}, Stream(ParticlePreset::Flame, 0.8f), 2, 1.3f, 0.8f, 0.4f, 0.6f},
    };
}

GameObject* BuildVisual(World& w, GameObject* parent, const VisualLook& look) {
    GameObject* o = w.CreateObject(look.Name, parent);
    auto* visual = o->AddComponent<PooledVisual>();
    visual->Lifetime = look.Lifetime;
    visual->GrowTo = look.GrowTo;
    visual->GrowTime = look.GrowTime;
    visual->FadeDelay = look.FadeDelay;
    visual->FadeTime = look.FadeTime;
    // Without a sprite no child Picture is made, and OnSpawned then skips the growing and fading.
    if (look.Sprite) {
        GameObject* picture = w.CreateObject("Picture", o);
        auto* s = picture->AddComponent<SpriteRenderer>(look.Sprite);
        s->Size = look.Size;
        s->Tint = look.Tint;
        s->SetSortingLayer("CanvasMain");
        s->SortingOrder = 150;
    }
    GameObject* fx = w.CreateObject("Particles", o);
    auto* p = fx->AddComponent<ParticleSystem>(look.Particles);
    p->SetSortingLayer("CanvasMain");
    p->SortingOrder = 151;
    return o;
}

}  // namespace

void RegisterPooledVisualTemplates() {
    // The lambda copies the row, because the list from Looks is gone after the loop. The copy
    // still holds bare pointers for its name and sprite, so these must be text that outlives the
    // templates, as literals do.
    for (const VisualLook& look : Looks())
        Templates::Register(look.Name, [look](World& w, GameObject* parent) { return BuildVisual(w, parent, look); });
}

}  // namespace lh
