/*
 * Plays a pooled blast and passes the explosion on to the cards it touches. OnSpawned restarts the
 * visuals for each use and books the return to the pool, while the trigger callback picks out
 * cards still on the table and sets them off. The template supplies the collider that the callback
 * relies on and the child named Blast that OnSpawned looks up.
 */
#include "level/effects/bomb_explode.h"

#include <algorithm>

#include "app/scene_names.h"
#include "core/card.h"
#include "core/card_board.h"
#include "engine/gfx/particles.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/physics.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "level/effects/camera_shake.h"
#include "level/effects/effect_pool.h"

namespace lh {

BombExplode* BombExplode::Spawn(Vec3 position) { return SpawnEffectActor<BombExplode>(EffectNames::ExplodeBomb, position); }

void BombExplode::OnSpawned() {
    GameObject* o = Object();
    // The blast works without a shaker in the scene; only the shake is left out.
    if (CameraShake* shake = CameraShake::instance) shake->Shake(0.6f, 14);
    if (GameObject* blast = o->FindChild("Blast")) {
        // A reused blast still has the large scale and zero alpha its last run ended with, so both
        // are set back before the tweens start.
        blast->SetLocalScale({0.3f, 0.3f, 1});
        SetTreeAlpha(blast, 1);
        Tween::Scale(blast, Vec3{1.6f, 1.6f, 1}, 0.45f).SetEase(Ease::OutQuad);
        FadeTree(blast, 0, 0.6f, 0.3f);
    }
    std::vector<ParticleSystem*> emitters;
    o->GetComponentsInChildren<ParticleSystem>(emitters, true);
    for (ParticleSystem* p : emitters) p->Play();
    ReturnToPoolAfter(o, 3);
}

// Stops tweens on the children too, since the flash is animated on a child and could otherwise
// carry on into the next use.
void BombExplode::OnDespawned() { KillTweensInTree(Object()); }

void BombExplode::OnTriggerEnter2D(BoxCollider2D& other) {
    GameObject* hit = other.Object();
    if (hit == Object() || hit->Tag != "Card") return;
    Card* card = hit->GetComponent<Card>();
    if (!card) return;
    // The dynamite that made the blast has left the table as it went off.
    if (CardBoard* b = CardBoard::instance)
        if (std::find(b->Mesa.begin(), b->Mesa.end(), card) == b->Mesa.end()) return;
    // Only a card on the board's Mesa list gets here; with no board instance the list check is
    // skipped and a tagged card is enough.
    card->BombaVaiExplodir(1);
}

void RegisterBombTemplate() {
    Templates::Register(EffectNames::ExplodeBomb, [](World& w, GameObject* parent) {
        GameObject* o = w.CreateObject(EffectNames::ExplodeBomb, parent);
        // Differs from the Card tag, so overlapping blasts ignore each other in the trigger test.
        o->Tag = "Effect";
        // A card's width and height around the dynamite: its neighbours on every side.
        o->AddComponent<BoxCollider2D>(Vec2{300, 400});
        GameObject* blast = w.CreateObject("Blast", o);
        auto* s = blast->AddComponent<SpriteRenderer>("fx_blast");
        s->Size = {260, 260};
        s->SetSortingLayer("CanvasMain");
        // The flash sits between the smoke at 159 and the sparks at 161.
        s->SortingOrder = 160;
        GameObject* sparks = w.CreateObject("Sparks", o);
        ParticleSettings burst = ParticleSettings::Preset(ParticlePreset::Sparks);
        burst.Burst = 48;
        auto* p = sparks->AddComponent<ParticleSystem>(burst);
        p->SetSortingLayer("CanvasMain");
        p->SortingOrder = 161;
        GameObject* smoke = w.CreateObject("Smoke", o);
        ParticleSettings puff = ParticleSettings::Preset(ParticlePreset::Smoke);
        puff.Burst = 12;
        puff.Duration = 0.5f;
        puff.SpawnRadius = 60;
        auto* q = smoke->AddComponent<ParticleSystem>(puff);
        q->SetSortingLayer("CanvasMain");
        q->SortingOrder = 159;
        o->AddComponent<BombExplode>();
        return o;
    });
}

}  // namespace lh
