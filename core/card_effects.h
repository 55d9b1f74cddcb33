#pragma once
// The moving effects the card table sets off: a hammer or key flying to a card, a rocket crossing
// the table, a dynamite blast, the sword's slice, a fireball, and the short visuals (dust, smoke,
// sparkles). They are actors of the level, above the table, so the table reaches them through these
// hooks; the level installs its actors' answers. Each hook left empty does nothing but log, so a
// bare table plays on (the cards' own rules still run: an obstacle is cleared where the table
// clears it, a hit card still burns).
#include <functional>
#include <string>

#include "core/card_types.h"
#include "engine/base/math.h"

namespace lh {

class Card;

struct CardEffects {
    // The hammer flies from `from` to the card and takes one level off its rock at the blow.
    std::function<void(Vec3 from, Card& card)> UseHammer;
    // The key flies from `from` to the card's lock; the lock picture goes at once, the lock later.
    std::function<void(Vec3 from, Card& card)> Unlock;
    // The withering root at a freed card's place.
    std::function<void(Vec3 position, Vec3 rotation)> RootUnlock;
    // A rocket leaves `position` in the direction of its kind (one of the four rocket kinds) and
    // sets off every card it crosses.
    std::function<void(Vec3 position, CardType direction)> Rocket;
    // A dynamite blast at `position`: every card it overlaps is hit one second later.
    std::function<void(Vec3 position)> Bomb;
    // The sword's slice of a card placed at `position`; the slice takes the card off the table.
    std::function<void(Vec3 position, Card& card)> CortaCarta;
    // A short visual from the pool "level" by its item name ("rock_dust", "water_create",
    // "water_dust", "rock_break", "Smoke", "BlackToRed", "RedToBlack"), at a place and rotation.
    std::function<void(const std::string& item, Vec3 position, Vec3 rotation)> Visual;
    // Closes the tutorial's hint bubble if it is shown.
    std::function<void()> CloseHelpBubble;
    // A booster card found on the table whose unlock message the player has not seen yet.
    std::function<void(Card& card)> NewBoosterFound;

    // The effects in use; every hook is set (the defaults fill the gaps).
    static const CardEffects& Current();
    // Replaces the effects; hooks left empty take their defaults. Install({}) restores them all.
    static void Install(CardEffects effects);
};

}  // namespace lh
