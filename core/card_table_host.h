#pragma once
// What the card table asks of the program around it: the input block, whether a dialog is open,
// the card back of the options, the face language and what the current profile brings (its
// characters, its active level, its carried booster cards and the special cards it found).
// The level fills it in from the application controller; what is left empty answers with the
// default noted beside it, so a bare table plays on its own.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/card_types.h"

namespace lh {

class Card;

struct CardTableHost {
    // The card-back design of the options, 1 to 4 (kept in range by the card); default 1.
    std::function<int()> CardDeck;
    // Whether a dialog is open, so the table refuses clicks; default none.
    std::function<bool()> IsThereAnyVisible;
    // Lengthens the input block by at least these seconds; default nothing.
    std::function<void(float seconds)> SetBlockedUITickCount;
    // Whether input is blocked; default not.
    std::function<bool()> IsUiBlocked;
    // The language name the court faces are drawn for; default "" (the plain faces).
    std::function<std::string()> GameLanguage;
    // The character the current profile shows on a rank 1 to 13; default none (no profile, the
    // starting characters show).
    std::function<std::optional<int>(int rank)> CardChar;
    // The current profile's active level; default none (the board's own level counts).
    std::function<std::optional<int>()> ActiveLevel;
    // The current profile's carried booster cards; default none.
    std::function<std::vector<CardSave>()> PowerUps;
    // Keeps the booster pile as the current profile's carried cards; default nothing.
    std::function<void(const std::vector<CardSave>&)> SetPowerUps;
    // Whether the current profile already found this special card; default not.
    std::function<bool(const CardSave&)> AlreadyCollectedSpecialCard;
    // Gold flying from a world position to the player's purse; default only logged.
    std::function<void(int amount, Vec3 from)> SpawnGold;
    // ---- special cards ----
    // The current profile keeps the found-card key of a special card collected at a world
    // position; default nothing.
    std::function<void(CardType kind, Vec3 worldPosition)> SpecialCardFound;
    // The current profile's collection gains a character, by its picture name; default nothing.
    std::function<void(const std::string& character)> CharacterFound;
    // Whether the current profile has seen the unlock message of a booster kind; default not.
    std::function<bool(CardType kind)> BoosterUnlockMessageShown;
    // One booster of this kind is spent from the current profile (the sword, the wand); default nothing.
    std::function<void(CardType kind)> BoosterUsed;
    // The player picked this marked card for the bar's key or hammer; default nothing.
    std::function<void(Card& card)> BoosterTargetPicked;

    // The host in use; every hook is set (the defaults fill the gaps).
    static const CardTableHost& Current();
    // Replaces the host; hooks left empty take their defaults. Install({}) restores them all.
    static void Install(CardTableHost host);
};

}  // namespace lh
