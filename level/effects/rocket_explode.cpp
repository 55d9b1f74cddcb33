/*
 * Sends a pooled rocket straight along one axis and strikes the cards it touches. Launch takes the
 * item, and Play gets turn, mirroring and path from FlightOf and starts the move. While _flying is
 * set, OnTriggerEnter2D passes hits on to the cards. When the move ends the flag drops, the trail
 * stops and a 5 s wait lets the flame die before the item goes back.
 */
#include "level/effects/rocket_explode.h"

#include "app/scene_names.h"
#include "core/card.h"
#include "engine/audio/sound.h"
#include "engine/gfx/particles.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/physics.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "level/effects/effect_pool.h"

namespace lh {

namespace {
struct Flight {
    float RotationZ;
    Vec3 Scale;
    Vec3 Motion;
};
// Returns false and leaves out untouched for a card type that is no rocket direction.
bool FlightOf(CardType direction, Flight& out) {
    switch (direction) {
        // The picture points right at 0 degrees. Turned by 180 it would be upside down, so y is
        // mirrored to set it upright again.
        case CardType::RocketLeft: out = {180, {1, -1, 1}, {-2000, 0, 0}}; return true;
        case CardType::RocketRight: out = {0, {1, 1, 1}, {2000, 0, 0}}; return true;
        case CardType::RocketUp: out = {90, {1, -1, 1}, {0, 2000, 0}}; return true;
        case CardType::RocketDown: out = {270, {1, 1, 1}, {0, -2000, 0}}; return true;
        default: return false;
    }
}
}  // namespace

RocketExplode* RocketExplode::Launch(Vec3 position, CardType _direction) {
    auto* r = SpawnEffectActor<RocketExplode>(EffectNames::Rocket, position);
    if (r) r->Play(_direction);
    return r;
}

void RocketExplode::Play(CardType _direction) {
    GameObject* o = Object();
    Flight f;
    Sound::Play("sfx_rocket");
    if (GameObject* trail = o->FindChild("Trail"))
        if (auto* p = trail->GetComponent<ParticleSystem>()) p->Play();
    // A flight takes 6 s and the wait after it 5 s, hence the 11 s below.
    if (!FlightOf(_direction, f)) {
        // Nothing moves it; it still goes back when a flight would have.
        ReturnToPoolAfter(o, 11);
        return;
    }
    o->SetLocalEulerAngles({0, 0, f.RotationZ});
    // The flame points backwards: a rocket turned to 90 flies up and its flame goes toward 270,
    // down.
    if (GameObject* trail = o->FindChild("Trail"))
        if (auto* p = trail->GetComponent<ParticleSystem>()) p->Settings.Direction = f.RotationZ + 180;
    o->SetLocalScale(f.Scale);
    _flying = true;
    Handle<RocketExplode> self(this);
    Tween::LocalMove(o, f.Motion, 6).SetRelative().OnComplete([self] {
        RocketExplode* r = self.Get();
        if (!r) return;
        r->_flying = false;
        if (GameObject* trail = r->Object()->FindChild("Trail"))
            if (auto* p = trail->GetComponent<ParticleSystem>()) p->Stop();
        ReturnToPoolAfter(r->Object(), 5);
    });
}

void RocketExplode::OnTriggerEnter2D(BoxCollider2D& other) {
    // Contacts before or after the flight don't count. A hit doesn't stop the rocket, so it can
    // strike several cards on its way.
    if (!_flying || other.Object()->Tag != "Card") return;
    Card* card = other.Object()->GetComponent<Card>();
    if (!card) return;
    card->BombaVaiExplodir(0);
    Sound::Play("sfx_rocket_explode");
}

void RocketExplode::OnDespawned() {
    KillTweensInTree(Object());
    _flying = false;
}

void RegisterRocketTemplate() {
    Templates::Register(EffectNames::Rocket, [](World& w, GameObject* parent) {
        GameObject* o = w.CreateObject(EffectNames::Rocket, parent);
        // A tag other than "Card" keeps another rocket's OnTriggerEnter2D from taking this one for
        // a card.
        o->Tag = "Effect";
        o->AddComponent<BoxCollider2D>(Vec2{90, 50});
        auto* s = o->AddComponent<SpriteRenderer>("fx_rocket");
        s->Size = {120, 48};
        s->SetSortingLayer("CanvasMain");
        s->SortingOrder = 165;
        GameObject* trail = w.CreateObject("Trail", o);
        trail->SetLocalPosition({-55, 0, 0});
        ParticleSettings flame = ParticleSettings::Preset(ParticlePreset::Flame);
        flame.Direction = 180;
        flame.Gravity = 0;
        flame.Rate = 80;
        auto* p = trail->AddComponent<ParticleSystem>(flame);
        p->SetSortingLayer("CanvasMain");
        p->SortingOrder = 164;
        o->AddComponent<RocketExplode>();
        return o;
    });
}

}  // namespace lh
