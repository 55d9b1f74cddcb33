#include "level/hint_picker.h"

#include <algorithm>

#include "core/card.h"
#include "core/card_board.h"
#include "core/kind_rules.h"
#include "core/obstacles.h"
#include "core/table_search.h"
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

// The table after a plain card is played onto the face-up pile: the card gone, the pile's top it.
TableState AfterPlay(const TableState& t, int played) {
    TableState next;
    next.Stock = t.Stock;
    next.HasTop = true;
    next.Top = t.Table[static_cast<size_t>(played)].Face;
    for (int i = 0; i < static_cast<int>(t.Table.size()); ++i) {
        if (i == played) continue;
        SearchCard c = t.Table[static_cast<size_t>(i)];
        std::vector<int> above;
        for (int a : c.Above)
            if (a != played) above.push_back(a > played ? a - 1 : a);
        c.Above = std::move(above);
        next.Table.push_back(std::move(c));
    }
    return next;
}

// The first level's stock never runs dry, and not in the order it lies: each turn puts a new card
// of chance under it and brings its bottom card to the top. Only two turns are known, the top card
// and then the bottom one; a search over the pile as it lies would plan with cards that never come.
std::vector<CardSave> KnownFirstLevelStock(const CardBoard& board) {
    std::vector<CardSave> known;
    if (board.Deck.empty()) return known;
    known.push_back(*board.Deck.back()->Info);
    if (board.Deck.size() > 1 && board.CartaDeckVirado()) known.push_back(*board.Deck.front()->Info);
    return known;
}

int IndexOf(const TableState& t, const Card* c) {
    for (size_t i = 0; i < t.Table.size(); ++i)
        if (t.Table[i].Actor == c) return static_cast<int>(i);
    return -1;
}

}  // namespace

HintChoice SearchHintPicker::Pick(CardBoard& board) {
    _last = Source::Rules;
    TableState table = CaptureTable(board);
    if (board.IsFirstLevel()) table.Stock = KnownFirstLevelStock(board);
    SearchResult r = SearchTable(table, {.MaxStates = _budget});
    if (r.Outcome != SearchOutcome::Cleared || r.Line.empty()) return _rules.Pick(board);
    size_t spent = r.States;
    const SearchMove& first = r.Line.front();
    if (first.What == SearchMove::Kind::TableCard) {
        Card* actor = table.Table[static_cast<size_t>(first.Card)].Actor;
        if (!actor || !IsPlayableNow(board, *actor)) return _rules.Pick(board);
        _last = Source::Search;
        return {actor, false};
    }
    // The line turns the stock first: a play now that needs no more stock cards is as good, and
    // the rules' favourite among such plays is tried first.
    std::vector<Card*> plays;
    if (HintChoice rules = _rules.Pick(board); rules.Card) plays.push_back(rules.Card);
    for (Card* c : board.Mesa)
        if (c != (plays.empty() ? nullptr : plays.front()) && IsPlayableNow(board, *c)) plays.push_back(c);
    for (Card* c : plays) {
        if (spent >= _budget) break;
        // A root is cut, not played: the search's own model follows that, a plain removal would not.
        if (ObstacleOf(c->Obstacle()) == ObstacleKind::Root) continue;
        int i = IndexOf(table, c);
        if (i < 0) continue;
        SearchResult after = SearchTable(AfterPlay(table, i), {.MaxStates = _budget - spent});
        spent += after.States;
        if (after.Outcome == SearchOutcome::Cleared && after.MinStock <= r.MinStock) {
            _last = Source::SearchTie;
            return {c, false};
        }
    }
    _last = Source::Search;
    return {nullptr, true};
}

// A special card a click takes away (or sets off), as the search counts on.
bool TakenByAClick(CardType kind) {
    if (kind == CardType::Key || kind == CardType::Hammer) return true;
    switch (SpecialCardRuleOf(kind).OnTable) {
        case SpecialAction::Explode:
        case SpecialAction::Rocket:
        case SpecialAction::Tesla:
        case SpecialAction::CollectCoin:
        case SpecialAction::CollectCharacter:
        case SpecialAction::CollectBooster:
        case SpecialAction::CollectBoosterQuietly: return true;
        default: return false;
    }
}

namespace {
// The uncovered locks (for a key) or rocks (for a hammer) the tool could be taken to.
int FreeTargetsOf(const CardBoard& board, const Card& tool) {
    bool key = tool.Info->CardType == CardType::Key;
    int targets = 0;
    for (const Card* c : board.Mesa)
        if (c != &tool && !c->HasCardOnTop && (key ? c->Info->IsLockedNeedKey() : c->HasRockObstacle())) ++targets;
    return targets;
}

// A free key or hammer with several free locks or rocks: a press starts the player's pick.
bool StartsAPick(const CardBoard& board, const Card& card) {
    if (card.CardPosition() != CardPosition::Table || !card.Info || board.UsingKey || board.UsingHammer) return false;
    bool key = card.Info->CardType == CardType::Key, hammer = card.Info->CardType == CardType::Hammer;
    if ((!key && !hammer) || !card.Info->Flipped || card.HasCardOnTop || card.Leaving()) return false;
    if (std::find(board.Mesa.begin(), board.Mesa.end(), &card) == board.Mesa.end()) return false;
    return RulesOf(card.Obstacle()).Play && FreeTargetsOf(board, card) > 1;
}
}  // namespace

bool IsPlayableNow(const CardBoard& board, const Card& card) {
    if (card.CardPosition() != CardPosition::Table || !card.Info) return false;
    if (std::find(board.Mesa.begin(), board.Mesa.end(), &card) == board.Mesa.end()) return false;
    if (!card.Info->Flipped || card.HasCardOnTop || card.Leaving()) return false;
    if (card.Info->CardType != CardType::Card) {
        if (!TakenByAClick(card.Info->CardType) || !RulesOf(card.Obstacle()).Play || board.UsingKey || board.UsingHammer)
            return false;
        // A key or hammer with several free locks or rocks waits for the player to drag it to one:
        // one press does not play it.
        bool key = card.Info->CardType == CardType::Key, hammer = card.Info->CardType == CardType::Hammer;
        if (!key && !hammer) return true;
        return FreeTargetsOf(board, card) <= 1;
    }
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
    if (!board.Deck.empty()) return {nullptr, true};
    // With the stock spent, a free key, hammer or card to collect still helps, and so does a key or
    // hammer that waits for the player to pick one of its locks or rocks.
    for (Card* c : board.Mesa)
        if (c->Info->CardType != CardType::Card && (IsPlayableNow(board, *c) || StartsAPick(board, *c)))
            return {c, false};
    return {};
}

void InstallHintPicker(std::unique_ptr<HintPicker> picker) { Installed() = std::move(picker); }

HintPicker& CurrentHintPicker() {
    static SearchHintPicker search;
    if (HintPicker* p = Installed().get()) return *p;
    return search;
}

HintChoice PickHint(CardBoard& board) {
    HintChoice h = CurrentHintPicker().Pick(board);
    if (h.Card && !IsPlayableNow(board, *h.Card) && !(board.Deck.empty() && StartsAPick(board, *h.Card))) {
        Debug::LogError("The hint's search named a card that cannot be played; the hint falls back to the stock");
        return StockOrNothing(board);
    }
    if (h.Card) return {h.Card, false};
    if (h.Stock) return StockOrNothing(board);
    // A picker that sees no play still owes the stock when there is one.
    return StockOrNothing(board);
}

}  // namespace lh
