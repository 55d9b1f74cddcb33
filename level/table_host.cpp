/*
 * Answers the card table's questions and carries out its requests by filling a CardTableHost with
 * small functions. None of them captures anything: each looks up the controller, profile, board or
 * booster bar when called, so the host can be installed before these exist. When one is missing, a
 * question gets a neutral answer and a request has no effect on it. Changes to the profile stay in
 * memory here, except that a used booster also saves.
 */
#include "level/table_host.h"

#include "app/dialogs.h"
#include "app/main_controller.h"
#include "core/card_board.h"
#include "level/coin_bonus.h"
#include "level/level_boosters.h"

namespace lh {

namespace {
// Asked at every call: the controller and the current profile change under the table.
Player* CurrentPlayer() {
    Main* m = Main::main();
    return m ? m->Player() : nullptr;
}
}  // namespace

CardTableHost ControllerTableHost() {
    CardTableHost h;
    h.CardDeck = [] {
        Main* m = Main::main();
        return m ? m->Root().CardDeck : 1;
    };
    h.IsThereAnyVisible = [] { return Dialogs::IsThereAnyVisible(); };
    h.SetBlockedUITickCount = [](float seconds) {
        if (Main* m = Main::main()) m->SetBlockedUITickCount(seconds);
    };
    h.IsUiBlocked = [] {
        Main* m = Main::main();
        return m && m->IsUiBlocked();
    };
    h.GameLanguage = [] {
        Main* m = Main::main();
        return m ? m->SaveData.GameLanguage : std::string();
    };
    // An empty optional means there is no profile to ask, which the table can tell apart from a
    // real setting.
    h.CardChar = [](int rank) -> std::optional<int> {
        if (Player* p = CurrentPlayer()) return p->SaveData.CardCharConfig.GetCardChar(rank);
        return std::nullopt;
    };
    h.ActiveLevel = []() -> std::optional<int> {
        if (Player* p = CurrentPlayer()) return p->SaveData.ActiveLevel;
        return std::nullopt;
    };
    h.PowerUps = [] {
        Player* p = CurrentPlayer();
        return p ? p->SaveData.PowerUps : std::vector<CardSave>();
    };
    h.SetPowerUps = [](const std::vector<CardSave>& cards) {
        if (Player* p = CurrentPlayer()) p->SaveData.PowerUps = cards;
    };
    // The lookup uses position and type name, the same two things SpecialCardFound builds its key
    // from, so both have to keep naming the type through CardTypeName.
    h.AlreadyCollectedSpecialCard = [](const CardSave& c) {
        Player* p = CurrentPlayer();
        return p && p->SaveData.AlreadyCollectedSpecialCard(c.Position, CardTypeName(c.CardType));
    };
    h.SpawnGold = [](int amount, Vec3 from) { CoinBonus::Spawn(amount, from); };
    h.SpecialCardFound = [](CardType kind, Vec3 at) {
        if (Player* p = CurrentPlayer())
            p->SaveData.SpecialCardsAlreadyFound.push_back(p->SaveData.FoundCardKey(at, CardTypeName(kind)));
    };
    h.CharacterFound = [](const std::string& character) {
        if (Player* p = CurrentPlayer()) p->SaveData.CharacterFoundList.push_back(character);
    };
    h.BoosterUnlockMessageShown = [](CardType kind) {
        Player* p = CurrentPlayer();
        return p && p->SaveData.BoosterSave(static_cast<int32_t>(kind)).ShowedUnlockedMessage;
    };
    h.BoosterUsed = [](CardType kind) {
        if (Player* p = CurrentPlayer()) {
            // A reference into the save, so the decrement changes the stored amount. It stops at
            // 0, yet the board's count of used boosters still rises. Saving comes last so that it
            // includes the new amount.
            int& qtde = p->SaveData.BoosterSave(static_cast<int32_t>(kind)).Qtde;
            if (qtde > 0) --qtde;
            if (CardBoard* b = CardBoard::instance) ++b->Stats.TotalBoostersUsados;
            if (Main* m = Main::main()) m->Save();
        }
        // The sword's or the wand's card has done its work; the panel closes after it.
        if (LevelBoosters* bar = LevelBoosters::instance) bar->DelayedClose(0.5f);
    };
    h.BoosterTargetPicked = [](Card& card) {
        if (LevelBoosters* bar = LevelBoosters::instance) bar->UseOn(card);
    };
    return h;
}

void InstallControllerTableHost() { CardTableHost::Install(ControllerTableHost()); }

}  // namespace lh
