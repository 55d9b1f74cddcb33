#include "program/card_driver_commands.h"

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
    for (const CardRunInfo& run : kCardRuns) o[std::string(run.Name)] = s[run.Kind];
    if (s.LastCard) {
        o["LastCard"] = {{"rank", s.LastCard->CardNumber}, {"suit", std::string(NaipeName(s.LastCard->CardSuit))}};
    } else {
        o["LastCard"] = nullptr;
    }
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
    Handle<Card> h(&card);
    PointerEvent e;
    e.Target = e.PressTarget = card.Object();
    card.OnPointerDown(e);
    w.Frame(1.0f / 60);
    if (Card* c = h.Get()) c->OnPointerUp(e);
    w.Frame(1.0f / 60);
}

}  // namespace

void RegisterCardDriverCommands() {
    Driver::Register("seed", [](World&, const nlohmann::json& a, ojson& out) {
        auto it = a.find("value");
        if (it == a.end() || !it->is_number_integer() || it->get<long long>() < 0)
            Fail("'value' must be a whole number of 0 or more");
        Random::Seed(it->get<uint64_t>());
        out["value"] = it->get<uint64_t>();
    });
    Driver::Register("board", [](World&, const nlohmann::json&, ojson& out) {
        CardBoard& b = RunningBoard();
        out["level"] = b.Level;
        out["subLevel"] = b.SubLevel;
        out["playing"] = b.Playing;
        out["playingTickCount"] = b.PlayingTickCount;
        out["canUseUndo"] = b.CanUseUndowNow();
        out["Mesa"] = Pile(b.Mesa);
        out["Deck"] = Pile(b.Deck);
        out["DeckVirado"] = Pile(b.DeckVirado);
        out["DeckPowerUps"] = Pile(b.DeckPowerUps);
    });
    Driver::Register("stats", [](World&, const nlohmann::json&, ojson& out) {
        out["stats"] = Statistics(RunningBoard().Stats);
    });
    Driver::Register("press-card", [](World& w, const nlohmann::json& a, ojson& out) {
        CardBoard& b = RunningBoard();
        std::string pile = a.value("pile", std::string("Mesa"));
        std::vector<Card*>* list = pile == "Mesa"           ? &b.Mesa
                                   : pile == "Deck"         ? &b.Deck
                                   : pile == "DeckVirado"   ? &b.DeckVirado
                                   : pile == "DeckPowerUps" ? &b.DeckPowerUps
                                                            : nullptr;
        if (!list) Fail("'pile' must be Mesa, Deck, DeckVirado or DeckPowerUps");
        auto it = a.find("index");
        if (it == a.end() || !it->is_number_integer()) Fail("'index' must be a whole number");
        long long index = it->get<long long>();
        if (index < 0 || index >= static_cast<long long>(list->size()))
            Fail("no card " + std::to_string(index) + " in " + pile + " (" + std::to_string(list->size()) + " cards)");
        Card* card = (*list)[static_cast<size_t>(index)];
        out["card"] = Describe(*card);
        PressCard(w, *card);
    });
    Driver::Register("press-stock", [](World& w, const nlohmann::json&, ojson& out) {
        CardBoard& b = RunningBoard();
        if (b.Deck.empty()) Fail("the stock is empty");
        Card* top = b.Deck.back();
        out["card"] = Describe(*top);
        PressCard(w, *top);
    });
}

}  // namespace lh
