/*
 * Keeps one shared set of callbacks through which the card table reaches the program around it, so
 * that callers can invoke a hook without testing it first. A host handed in has its gaps filled
 * from a fresh set of defaults and then replaces the stored one as a whole. Readers hold a
 * reference to that one stored object, so they see the new hooks after a replacement.
 */
#include "core/card_table_host.h"

#include <string>
#include <utility>

#include "engine/base/log.h"

namespace lh {

namespace {

// A hook added to the struct needs an entry here and a Keep line in Install; otherwise it can stay
// empty, and calling an empty std::function throws std::bad_function_call.
CardTableHost Defaults() {
    CardTableHost h;
    h.CardDeck = [] { return 1; };
    h.IsThereAnyVisible = [] { return false; };
    h.SetBlockedUITickCount = [](float) {};
    h.IsUiBlocked = [] { return false; };
    h.GameLanguage = [] { return std::string(); };
    h.CardChar = [](int) { return std::optional<int>(); };
    h.ActiveLevel = [] { return std::optional<int>(); };
    h.PowerUps = [] { return std::vector<CardSave>(); };
    h.SetPowerUps = [](const std::vector<CardSave>&) {};
    h.AlreadyCollectedSpecialCard = [](const CardSave&) { return false; };
    h.SpawnGold = [](int amount, Vec3) { Debug::Log(std::to_string(amount) + " gold (no purse at this table)"); };
    h.SpecialCardFound = [](CardType, Vec3) {};
    h.CharacterFound = [](const std::string&) {};
    h.BoosterUnlockMessageShown = [](CardType) { return false; };
    h.BoosterUsed = [](CardType) {};
    h.BoosterTargetPicked = [](Card&) {};
    return h;
}

// Built on the first call, so Current works with the defaults before any Install.
CardTableHost& Slot() {
    static CardTableHost host = Defaults();
    return host;
}

template <class Hook>
void Keep(Hook& hook, Hook& fallback) {
    if (!hook) hook = std::move(fallback);
}

}  // namespace

const CardTableHost& CardTableHost::Current() { return Slot(); }

void CardTableHost::Install(CardTableHost host) {
    CardTableHost d = Defaults();
    Keep(host.CardDeck, d.CardDeck);
    Keep(host.IsThereAnyVisible, d.IsThereAnyVisible);
    Keep(host.SetBlockedUITickCount, d.SetBlockedUITickCount);
    Keep(host.IsUiBlocked, d.IsUiBlocked);
    Keep(host.GameLanguage, d.GameLanguage);
    Keep(host.CardChar, d.CardChar);
    Keep(host.ActiveLevel, d.ActiveLevel);
    Keep(host.PowerUps, d.PowerUps);
    Keep(host.SetPowerUps, d.SetPowerUps);
    Keep(host.AlreadyCollectedSpecialCard, d.AlreadyCollectedSpecialCard);
    Keep(host.SpawnGold, d.SpawnGold);
    Keep(host.SpecialCardFound, d.SpecialCardFound);
    Keep(host.CharacterFound, d.CharacterFound);
    Keep(host.BoosterUnlockMessageShown, d.BoosterUnlockMessageShown);
    Keep(host.BoosterUsed, d.BoosterUsed);
    Keep(host.BoosterTargetPicked, d.BoosterTargetPicked);
    Slot() = std::move(host);
}

}  // namespace lh
