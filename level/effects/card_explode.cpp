/*
 * Burns a card away: it spawns a burn effect, fades the card's sprites, and a second later kills
 * the card, shows the score text and returns both effects to the pool.
 */
#include "level/effects/card_explode.h"

#include "app/scene_names.h"
#include "core/card.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "level/effects/effect_pool.h"
#include "level/score_bonus_text.h"

namespace lh {

void CardExplode::Play(Card* card) {
    GameObject* o = Object();
    GameObject* burner = SpawnEffect(EffectNames::BurnCard, o->Position());
    ObjectRef burnerRef = burner ? burner->Ref() : ObjectRef{};
    Handle<Card> target(card);
    // Without a card there is nothing to fade, but the burn, the score and the return to the pool
    // still happen.
    if (card)
        for (const Handle<SpriteRenderer>* s :
             {&card->FrontSprite, &card->CardChar, &card->CardNaipeSprite, &card->CardLetterSprite, &card->BackSprite})
            if (SpriteRenderer* r = s->Get()) Tween::Fade(r->Object(), 0, 1);
    // The back's fade ends last; its end is the card's.
    ObjectRef self = o->Ref();
    Tween::DelayedCall(
        1.0f,
        [target, burnerRef, self] {
            if (Card* c = target.Get()) c->Kill();
            GameObject* b = burnerRef.Get();
            GameObject* me = self.Get();
            // The score appears at the burn effect, or at this object if that is gone. The
            // position is read before either goes back to the pool.
            GameObject* at = b ? b : me;
            if (at) ScoreBonusText::Spawn(100, at->Position());
            ReturnToPool(b);
            ReturnToPool(me);
        },
        false, o);
}

// Reaches only this object's tweens; the fades run on the card's own sprites.
void CardExplode::OnDespawned() { Tween::Kill(Object()); }

void RegisterCardExplodeTemplate() {
    Templates::Register(EffectNames::CardExplode, [](World& w, GameObject* parent) {
        GameObject* o = w.CreateObject(EffectNames::CardExplode, parent);
        o->AddComponent<CardExplode>();
        return o;
    });
}

}  // namespace lh
