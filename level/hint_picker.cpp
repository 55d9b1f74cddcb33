#include "level/hint_picker.h"

#include <algorithm>

#include "core/card.h"
#include "core/card_board.h"
#include "engine/base/log.h"

namespace lh {

namespace {

std::unique_ptr<HintPicker>& Installed() {
    static std::unique_ptr<HintPicker> picker;
    return picker;
}

// Face-down cards this play would leave with nothing on top.
int Uncovers(const Card& c) {
    int n = 0;
    for (const auto& below : c.CardsBellow) {
        const Card* b = below.Get();
        if (!b || b->Info->Flipped) continue;
        bool others = std::any_of(b->CardsOnTop.begin(), b->CardsOnTop.end(), [&](const Handle<Card>& h) {
            const Card* a = h.Get();
            return a && a != &c;
        });
        n += !others;
    }
    return n;
}

int Followers(const CardBoard& board, const Card& c) {
    int n = 0;
    for (const Card* other : board.Mesa)
        if (other != &c && other->Info->Flipped && !other->HasCardOnTop && c.CombinaCom(*other)) ++n;
    return n;
}

HintChoice StockOrNothing(const CardBoard& board) {
    HintChoice h;
    h.Stock = !board.Deck.empty();
    return h;
}

}  // namespace

bool IsPlayableNow(const CardBoard& board, const Card& card) {
    if (card.CardPosition() != CardPosition::Table || !card.Info) return false;
    if (std::find(board.Mesa.begin(), board.Mesa.end(), &card) == board.Mesa.end()) return false;
    if (card.Info->CardType != CardType::Card || !card.Info->Flipped || card.HasCardOnTop) return false;
    if (card.Leaving() || card.RootBeingCut || !card.PodeCombinar()) return false;
    return board.DecideTablePlay(card) != CardBoard::TablePlay::Mistake;
}

HintChoice RulesHintPicker::Pick(CardBoard& board) {
    Card* best = nullptr;
    int bestUncovers = -1, bestFollowers = -1;
    for (Card* c : board.Mesa) {
        if (!IsPlayableNow(board, *c)) continue;
        int u = Uncovers(*c), f = Followers(board, *c);
        if (u > bestUncovers || (u == bestUncovers && f > bestFollowers)) {
            best = c;
            bestUncovers = u;
            bestFollowers = f;
        }
    }
    if (best) return {best, false};
    return StockOrNothing(board);
}

void InstallHintPicker(std::unique_ptr<HintPicker> picker) { Installed() = std::move(picker); }

HintPicker& CurrentHintPicker() {
    static RulesHintPicker rules;
    if (HintPicker* p = Installed().get()) return *p;
    return rules;
}

HintChoice PickHint(CardBoard& board) {
    HintChoice h = CurrentHintPicker().Pick(board);
    if (h.Card && !IsPlayableNow(board, *h.Card)) {
        Debug::LogError("The hint's search named a card that cannot be played; the hint falls back to the stock");
        return StockOrNothing(board);
    }
    if (h.Card) return {h.Card, false};
    if (h.Stock) return StockOrNothing(board);
    // A picker that sees no play still owes the stock when there is one.
    return StockOrNothing(board);
}

}  // namespace lh
