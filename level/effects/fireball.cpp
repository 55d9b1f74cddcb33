/*
 * Flies a pooled ball to a card and starts the card's burning where the ball lands. Spawned sets
 * Playing, Kill starts the flight, and Arrive stops the trail and clears Playing. Update then
 * waits for the last flame to die before it returns the ball, so Playing keeps the ball out of the
 * pool until it has landed.
 */
#include "level/effects/fireball.h"

#include <cmath>

#include "app/scene_names.h"
#include "core/card.h"
#include "engine/audio/sound.h"
#include "engine/gfx/particles.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "level/effects/card_explode.h"
#include "level/effects/effect_pool.h"

namespace lh {

void Fireball::Kill(lh::Card* _card) {
    card = _card;
    GameObject* o = Object();
    if (ParticleSystem* f = Fire.Get()) f->Play();
    if (auto* s = o->GetComponent<SpriteRenderer>()) s->SetAlpha(1);
    Vec3 to = _card ? _card->Object()->Position() : o->Position();
    // The picture flies nose right; turned toward the card.
    Vec3 way = to - o->Position();
    // The angle is measured from the x axis: a card 100 right and 100 up turns the ball to 45
    // degrees. With no way to go the angle is kept.
    if (way.x != 0 || way.y != 0) o->SetLocalEulerAngles({0, 0, std::atan2(way.y, way.x) * Rad2Deg});
    Handle<Fireball> self(this);
    Tween::Move(o, to, 0.5f).SetEase(Ease::InOutSine).OnComplete([self] {
        if (Fireball* f = self.Get()) f->Arrive();
    });
    // Fades over the last 0.1 s of the 0.5 s flight, ending as Arrive runs.
    Tween::Fade(o, 0, 0.1f).SetDelay(0.4f);
}

void Fireball::Arrive() {
    if (ParticleSystem* f = Fire.Get()) f->Stop();
    Playing = false;
    Sound::Play("sfx-burn");
    lh::Card* target = card.Get();
    // A card gone or hidden during the flight is left alone; the ball still ends normally, as
    // Playing was cleared above.
    if (!target || !target->Object()->ActiveInHierarchy()) return;
    target->KillObstacleIfHaveAny();
    if (auto* burn = SpawnEffectActor<CardExplode>(EffectNames::CardExplode, Object()->Position()))
        burn->Play(target);
}

void Fireball::Update() {
    if (!Playing && !(Fire && Fire->IsAlive())) ReturnToPool(Object());
}

void Fireball::OnDespawned() {
    Tween::Kill(Object());
    card = {};
    Playing = false;
}

void RegisterFireballTemplate() {
    Templates::Register(EffectNames::Fireball, [](World& w, GameObject* parent) {
        GameObject* o = w.CreateObject(EffectNames::Fireball, parent);
        auto* s = o->AddComponent<SpriteRenderer>("fx_fireball");
        s->Size = {56, 56};
        s->SetSortingLayer("CanvasMain");
        s->SortingOrder = 160;
        GameObject* trail = w.CreateObject("Fire", o);
        ParticleSettings flame = ParticleSettings::Preset(ParticlePreset::Flame);
        flame.Rate = 90;
        flame.SizeStart = 40;
        auto* fire = trail->AddComponent<ParticleSystem>(flame);
        fire->SetSortingLayer("CanvasMain");
        fire->SortingOrder = 159;
        auto* ball = o->AddComponent<Fireball>();
        ball->Fire = fire;
        return o;
    });
}

}  // namespace lh
