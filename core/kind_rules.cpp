#include "core/kind_rules.h"

#include <array>

namespace lh {

namespace {

using A = SpecialAction;
using S = SpecialStats;

// The booster cards that are collected when found on the table and played from the booster pile.
constexpr SpecialCardRule Booster(CardType kind, std::string_view picture) {
    return {kind, A::CollectBooster, A::PlayOntoFaceUpPile, A::CountUselessTurn, true, false, false, true, false,
            S::None, picture, "found_item"};
}

constexpr SpecialCardRule Rocket(CardType kind, std::string_view picture) {
    return {kind, A::Rocket, A::Rocket, A::Rocket, true, false, false, true, true, S::Rocket, picture, ""};
}

constexpr std::array<SpecialCardRule, 21> kRules{{
    // kind; on the table, in the booster pile, elsewhere; held by the sword, by the wand; needs no
    // obstacle; switches the undo off; hit by explosions; statistics; item picture; sound.
    {CardType::Card, A::NotHandled, A::NotHandled, A::NotHandled, false, false, false, false, true, S::None, "", ""},
    {CardType::Dynamite, A::Explode, A::Explode, A::Explode, true, false, true, true, true, S::Dynamite, "dynamite",
     "sfx-bomb-explode"},
    Booster(CardType::Joker, "joker"),
    // Keys and hammers act on pointer down.
    {CardType::Key, A::NotHandled, A::NotHandled, A::NotHandled, false, false, false, false, false, S::KeyLock, "key",
     ""},
    {CardType::Hammer, A::NotHandled, A::NotHandled, A::NotHandled, false, false, false, false, false, S::HammerRock,
     "hammer", ""},
    Rocket(CardType::RocketLeft, "rocket_left"),
    Rocket(CardType::RocketRight, "rocket_right"),
    Rocket(CardType::RocketUp, "rocket_up"),
    Rocket(CardType::RocketDown, "rocket_down"),
    {CardType::CoinCard, A::CollectCoin, A::CollectCoin, A::CollectCoin, false, false, false, false, false, S::None,
     "coin", "match1"},
    Booster(CardType::Shuffle, "shuffle"),
    Booster(CardType::ExtraCards, "extra_cards"),
    Booster(CardType::Undo, "undo"),
    Booster(CardType::CrystalBall, "crystal_ball"),
    Booster(CardType::Sword, "sword"),
    Booster(CardType::Cannon, "cannon"),
    {CardType::Tesla, A::Tesla, A::Tesla, A::Tesla, false, false, false, false, true, S::Tesla, "tesla", ""},
    Booster(CardType::CardTwist, "card_twist"),
    Booster(CardType::ColorSwitch, "color_switch"),
    {CardType::MagicWand, A::CollectBoosterQuietly, A::PlayOntoFaceUpPile, A::CountUselessTurn, false, true, false,
     true, false, S::None, "magic_wand", ""},
    {CardType::CharacterCard, A::CollectCharacter, A::CollectCharacter, A::CollectCharacter, false, false, false,
     false, false, S::None, "", "found_item"},
}};

}  // namespace

const SpecialCardRule& SpecialCardRuleOf(CardType kind) {
    for (const SpecialCardRule& r : kRules)
        if (r.Kind == kind) return r;
    return kRules[0];
}

}  // namespace lh
