/*
 * Keeps the one set of effect hooks that the table calls through CardEffects::Current(). Install
 * fills each empty hook from a fresh set of defaults before it replaces the whole set, so callers
 * can invoke a hook without testing it. The default hammer and key still change the card's
 * obstacle; the other defaults log or do nothing.
 */
#include "core/card_effects.h"

#include <utility>

#include "core/card.h"
#include "core/obstacles.h"
#include "engine/base/log.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/tween.h"

namespace lh {

namespace {

// From the key's start to the open lock.
constexpr float kUnlockSeconds = 5.5f;

CardEffects Defaults() {
    CardEffects e;
    // Without the actors the card-side result still comes, at the moment the actor would bring it.
    e.UseHammer = [](Vec3, Card& card) {
        // Goes through Current(), so an installed Visual is used even when the hammer itself is
        // the default.
        CardEffects::Current().Visual("rock_break", card.Object()->Position(), card.Object()->EulerAngles());
        card.SetObstacle(ObstacleOf(card.Obstacle()) == ObstacleKind::Rock2 ? "rock_1" : "");
    };
    e.Unlock = [](Vec3, Card& card) {
        if (SpriteRenderer* picture = card.ObstacleSprite.Get()) picture->Object()->SetActive(false);
        // The obstacle stays on the card for 5.5 seconds after its picture is hidden. The handle
        // covers a card destroyed in that time.
        Handle<Card> target(&card);
        Tween::DelayedCall(kUnlockSeconds, [target] {
            if (Card* c = target.Get()) c->SetObstacle("");
        });
    };
    e.RootUnlock = [](Vec3, Vec3) {};
    e.Rocket = [](Vec3, CardType) { Debug::Log("Rocket effect (no effects at this table)"); };
    e.Bomb = [](Vec3) { Debug::Log("Bomb effect (no effects at this table)"); };
    e.CortaCarta = [](Vec3, Card&) { Debug::Log("Sword effect (no effects at this table)"); };
    e.Visual = [](const std::string&, Vec3, Vec3) {};
    e.CloseHelpBubble = [] {};
    e.NewBoosterFound = [](Card&) {};
    return e;
}

// Built at the first call, so it is ready even for code that runs during static initialisation.
CardEffects& Slot() {
    static CardEffects effects = Defaults();
    return effects;
}

template <class Hook>
void Keep(Hook& hook, Hook& fallback) {
    if (!hook) hook = std::move(fallback);
}

}  // namespace

const CardEffects& CardEffects::Current() { return Slot(); }

// Each hook needs its own Keep line here: one left empty would throw std::bad_function_call when
// the table calls it.
void CardEffects::Install(CardEffects effects) {
    CardEffects d = Defaults();
    Keep(effects.UseHammer, d.UseHammer);
    Keep(effects.Unlock, d.Unlock);
    Keep(effects.RootUnlock, d.RootUnlock);
    Keep(effects.Rocket, d.Rocket);
    Keep(effects.Bomb, d.Bomb);
    Keep(effects.CortaCarta, d.CortaCarta);
    Keep(effects.Visual, d.Visual);
    Keep(effects.CloseHelpBubble, d.CloseHelpBubble);
    Keep(effects.NewBoosterFound, d.NewBoosterFound);
    Slot() = std::move(effects);
}

}  // namespace lh
