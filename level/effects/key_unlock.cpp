/*
 * Carries a key to a locked card, turns it there and lifts the obstacle when the wait is over.
 * Unlock places the item at the card, moves the key to its starting place in world space and only
 * then calls PlayUnlockAnimation, whose local move begins from that spot. The animation doesn't
 * trigger the unlocking: a separate delayed call clears the obstacle and returns the item.
 */
#include "level/effects/key_unlock.h"

#include "app/scene_names.h"
#include "core/card.h"
#include "engine/gfx/particles.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "level/effects/effect_pool.h"

namespace lh {

KeyUnlock* KeyUnlock::Unlock(Vec3 keyPos, lh::Card* card) {
    if (!card) return nullptr;
    auto* k = SpawnEffectActor<KeyUnlock>(EffectNames::KeyUnlock, card->Object()->Position());
    if (!k) return nullptr;
    k->Card = card;
    if (GameObject* key = k->Key.Get()) key->SetPosition(keyPos);
    k->PlayUnlockAnimation();
    if (SpriteRenderer* lock = card->ObstacleSprite.Get()) lock->Object()->SetActive(false);
    Handle<KeyUnlock> self(k);
    Tween::DelayedCall(
        5.5f,
        [self] {
            KeyUnlock* u = self.Get();
            if (!u) return;
            // Done before the return, since OnDespawned empties Card; a card already gone is
            // skipped.
            if (lh::Card* c = u->Card.Get()) c->SetObstacle("");
            ReturnToPool(u->Object());
        },
        true, k->Object());
    return k;
}

void KeyUnlock::PlayUnlockAnimation() {
    GameObject* key = Key.Get();
    if (!key) return;
    key->SetLocalScale({1, 1, 1});
    key->SetLocalEulerAngles({0, 0, 0});
    SetTreeAlpha(key, 1);
    // Carried to the lock, turned in it, then gone in a glint.
    Tween::LocalMove(key, {0, -10, -50}, 1.0f).SetEase(Ease::InOutSine);
    Tween::Scale(key, 0.8f, 1.0f).SetEase(Ease::OutQuad);
    // The turn runs from 1.2 s to 1.6 s, after the 1 s flight, and the glint fires as it ends; the
    // fade follows from 2 s to 2.5 s.
    Tween::LocalRotate(key, {0, 0, -90}, 0.4f).SetDelay(1.2f).SetEase(Ease::InOutBack);
    FadeTree(key, 0, 0.5f, 2.0f);
    if (GameObject* glint = Animator.Get()) {
        auto* sparks = glint->GetComponent<ParticleSystem>();
        Tween::DelayedCall(
            1.6f, [sparks = Handle<ParticleSystem>(sparks)] {
                if (ParticleSystem* p = sparks.Get()) p->Play();
            },
            false, glint);
    }
}

void KeyUnlock::OnDespawned() {
    // Also stops the glint's delayed call, which belongs to the child Animator, so it can't fire
    // in the item's next use.
    KillTweensInTree(Object());
    Card = {};
}

void RegisterKeyUnlockTemplate() {
    Templates::Register(EffectNames::KeyUnlock, [](World& w, GameObject* parent) {
        GameObject* o = w.CreateObject(EffectNames::KeyUnlock, parent);
        GameObject* key = w.CreateObject("Key", o);
        auto* s = key->AddComponent<SpriteRenderer>("key");
        s->Size = {110, 110};
        s->SetSortingLayer("CanvasMain");
        s->SortingOrder = 170;
        GameObject* glint = w.CreateObject("Animator", o);
        glint->SetLocalPosition({0, -10, 0});
        ParticleSettings sparks = ParticleSettings::Preset(ParticlePreset::Sparks);
        sparks.Gravity = 0;
        auto* p = glint->AddComponent<ParticleSystem>(sparks);
        p->SetSortingLayer("CanvasMain");
        p->SortingOrder = 171;
        auto* k = o->AddComponent<KeyUnlock>();
        k->Key = key->Ref();
        k->Animator = glint->Ref();
        return o;
    });
}

}  // namespace lh
