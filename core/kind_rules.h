#pragma once
// The special kinds as one table: for each kind, what a click does in each pile, whether the modes
// of the sword and the wand hold it back, what an explosion does to it, which statistics entry it
// joins and its item picture and sound. The card (core/card_specials.cpp) reads the table instead
// of comparing kinds one by one.
#include <string_view>

#include "core/card_types.h"

namespace lh {

// What a click on a special card does.
enum class SpecialAction {
    NotHandled,          // the click goes on to the modes and the ordinary play
    Explode,             // the dynamite's blast
    Rocket,              // the rocket leaves in the direction of its kind
    CollectCoin,         // gold flies out, the card shrinks away
    Tesla,               // the lightning strikes up to three cards
    CollectCharacter,    // the character joins the profile's collection
    CollectBooster,      // the booster card is shown, then joins the booster pile
    CollectBoosterQuietly,  // the same without the show (the wand)
    PlayOntoFaceUpPile,  // a booster pile card played as a wild card
    CountUselessTurn,    // not handled; the useless-turn count restarts
};

// Which of the statistics' "this kind is on the table" entries a card joins when made.
enum class SpecialStats { None, Dynamite, Rocket, Tesla, KeyLock, HammerRock };

struct SpecialCardRule {
    CardType Kind = CardType::Card;
    SpecialAction OnTable = SpecialAction::NotHandled;
    SpecialAction InBoosterPile = SpecialAction::NotHandled;
    SpecialAction Elsewhere = SpecialAction::NotHandled;
    bool HeldBySword = false;     // not handled while the sword is out
    bool HeldByWand = false;      // not handled while the wand is out
    bool NeedsNoObstacle = false; // handled only without an obstacle
    bool SwitchesUndoOff = false; // a handled click takes the undo away
    bool HitByExplosion = false;  // false: explosions pass it by
    SpecialStats Stats = SpecialStats::None;
    std::string_view ItemPicture;
    std::string_view Sound;       // played when the click is handled ("" none)

    SpecialAction ActionIn(CardPosition pile) const {
        switch (pile) {
            case CardPosition::Table: return OnTable;
            case CardPosition::DeckPowerUps: return InBoosterPile;
            default: return Elsewhere;
        }
    }
};

// The rule of a kind; a value outside the enumeration reads as a plain card.
const SpecialCardRule& SpecialCardRuleOf(CardType kind);

}  // namespace lh
