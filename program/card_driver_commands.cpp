/*
 * Gives the driver a view of the running board and a way to play on it. The reading commands turn
 * piles and statistics into JSON that keeps its keys in the order written here. The pressing
 * commands pick a card, describe it, then send it pointer events and run frames so the game can
 * react. Commands that need a board get it through RunningBoard, which ends them with an error
 * when none is open; seeding works without one.
 */
#include "program/card_driver_commands.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "core/card.h"
#include "core/card_board.h"
#include "engine/driver/driver.h"
#include "engine/scene/input.h"
#include "engine/base/random.h"
#include "engine/scene/world.h"

namespace lh {
namespace {

using ojson = nlohmann::ordered_json;

[[noreturn]] void Fail(const std::string& message) { throw Driver::DriverError{message}; }

CardBoard& RunningBoard() {
    if (!CardBoard::instance) Fail("no card board in the open scenes");
    return *CardBoard::instance;
}

// Copies the card's state into plain values, so the result stays valid after the card has moved,
// flipped or gone.
ojson Describe(Card& c) {
    Vec3 p = c.Object()->LocalPosition();
    ojson out;
    out["kind"] = std::string(CardTypeName(c.Info->CardType));
    out["rank"] = c.Info->CardNumber;
    out["suit"] = std::string(NaipeName(c.Info->CardSuit));
    out["faceUp"] = c.Info->Flipped;
    out["obstacle"] = c.Info->Obstacle;
    out["fixed"] = c.Info->FixedCard;
    out["position"] = {{"x", p.x}, {"y", p.y}, {"z", p.z}};
    out["depth"] = p.z;
    out["covered"] = !c.CardsOnTop.empty();
    return out;
}

ojson Pile(const std::vector<Card*>& pile) {
    ojson out = ojson::array();
    for (Card* c : pile) out.push_back(Describe(*c));
    return out;
}

ojson Statistics(const CoardBoardStatistics& s) {
    ojson o;
    o["CardsCombo"] = s.CardsCombo();
    o["MaxCombo"] = s.MaxCombo;
    o["Score"] = s.Score;
    o["TotalStars"] = s.TotalStars;
    o["TotalBoostersUsados"] = s.TotalBoostersUsados;
    o["PlusCardsAnimating"] = s.PlusCardsAnimating;
    o["LevelCompleted"] = s.LevelCompleted;
    // Writes one entry for each run in kCardRuns under the run's own name, so a run added to that
    // table appears here without a change.
    for (const CardRunInfo& run : kCardRuns) o[std::string(run.Name)] = s[run.Kind];
    if (s.LastCard) {
        o["LastCard"] = {{"rank", s.LastCard->CardNumber}, {"suit", std::string(NaipeName(s.LastCard->CardSuit))}};
    } else {
        // An explicit null keeps the key in the answer, so a reader need not test whether it is
        // there.
        o["LastCard"] = nullptr;
    }
    // The card collections are reported by size alone, and the rocket, tesla and dynamite members
    // below only by whether they are set.
    o["TemCardKeyLock"] = s.TemCardKeyLock->size();
    o["TemHammerRock"] = s.TemHammerRock->size();
    o["TemVine"] = s.TemVine->size();
    o["WaterCards"] = s.WaterCards->size();
    o["FireCards"] = s.FireCards->size();
    o["MaxFirePower"] = s.MaxFirePower;
    o["TemCardRocket"] = static_cast<bool>(s.TemCardRocket);
    o["TemCardTesla"] = static_cast<bool>(s.TemCardTesla);
    o["TemCardDynamite"] = static_cast<bool>(s.TemCardDynamite);
    o["Mistakes"] = s.Mistakes;
    o["NoMistakes"] = s.NoMistakes;
    return o;
}

// Pointer down and up on the card itself (not on whatever lies over it), a frame after each.
void PressCard(World& w, Card& card) {
    // The frame after the press may remove the card. The handle is then empty and the release is
    // skipped, where the plain reference would dangle; the second frame runs either way.
    Handle<Card> h(&card);
    PointerEvent e;
    // Both targets name this card, so press and release belong to the same object.
    e.Target = e.PressTarget = card.Object();
    card.OnPointerDown(e);
    w.Frame(1.0f / 60);
    if (Card* c = h.Get()) c->OnPointerUp(e);
    w.Frame(1.0f / 60);
}

}  // namespace

void RegisterCardDriverCommands() {
    Driver::Register("seed", {"value"}, [](World&, const nlohmann::json& a, ojson& out) {
        // The bounds, 0 and the largest signed 64-bit number, let the value pass into the unsigned
        // type unchanged.
        auto value = static_cast<uint64_t>(Driver::Integer(a, "value", 0, std::numeric_limits<long long>::max()));
        Random::Seed(value);
        out["value"] = value;
    });
    Driver::Register("board", {}, [](World&, const nlohmann::json&, ojson& out) {
        CardBoard& b = RunningBoard();
        out["level"] = b.Level;
        out["subLevel"] = b.SubLevel;
        out["playing"] = b.Playing;
        out["playingTickCount"] = b.PlayingTickCount;
        out["canUseUndo"] = b.CanUseUndowNow();
        // Each pile is listed in its stored order, so an entry's place in the list is the index
        // that "press-card" takes.
        out["Mesa"] = Pile(b.Mesa);
        out["Deck"] = Pile(b.Deck);
        out["DeckVirado"] = Pile(b.DeckVirado);
        out["DeckPowerUps"] = Pile(b.DeckPowerUps);
    });
    Driver::Register("stats", {}, [](World&, const nlohmann::json&, ojson& out) {
        out["stats"] = Statistics(RunningBoard().Stats);
    });
    Driver::Register("press-card", {"pile", "index"}, [](World& w, const nlohmann::json& a, ojson& out) {
        std::string pile = Driver::Choice(a, "pile", {"Mesa", "Deck", "DeckVirado", "DeckPowerUps"}, "Mesa");
        long long index = Driver::Integer(a, "index", 0, std::numeric_limits<long long>::max());
        CardBoard& b = RunningBoard();
        // The choice is limited to four names, so the last branch can only mean DeckPowerUps. The
        // pointer refers to the board's own pile, not a copy.
        std::vector<Card*>* list = pile == "Mesa"         ? &b.Mesa
                                   : pile == "Deck"       ? &b.Deck
                                   : pile == "DeckVirado" ? &b.DeckVirado
                                                          : &b.DeckPowerUps;
        // Indices count from 0: a pile of 3 cards takes 0 to 2, and an empty pile refuses every
        // index.
        if (index >= static_cast<long long>(list->size()))
            Fail("no card " + std::to_string(index) + " in " + pile + " (" + std::to_string(list->size()) + " cards)");
        Card* card = (*list)[static_cast<size_t>(index)];
        // Described before the press, since the press may flip, move or remove the card.
        out["card"] = Describe(*card);
        PressCard(w, *card);
    });
    Driver::Register("press-stock", {}, [](World& w, const nlohmann::json&, ojson& out) {
        CardBoard& b = RunningBoard();
        if (b.Deck.empty()) Fail("the stock is empty");
        // The top of the stock is the last element of Deck, so this does the same as "press-card"
        // on Deck with the highest index.
        Card* top = b.Deck.back();
        out["card"] = Describe(*top);
        PressCard(w, *top);
    });
}

}  // namespace lh
