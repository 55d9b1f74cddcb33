#pragma once
// The honest hint: which card the hint key (and the relaxed mode's hint button) points at. The
// choice is made by a HintPicker; the default one asks the table search the level analyzer uses
// for the first play of a clearing line, and plays by the table's rules alone (the plain card that
// frees the most face-down cards, else the stock) where the search finds none. Whatever the picker
// says, PickHint never names a card that cannot be played now: a card it names must pass
// IsPlayableNow (or, with the stock spent, be a key or hammer whose press starts the pick of its
// lock or rock), or the hint falls back to the stock.
#include <cstddef>
#include <memory>

namespace lh {

class Card;
class CardBoard;

struct HintChoice {
    lh::Card* Card = nullptr;  // a table card to play
    bool Stock = false;    // or turn the stock
    bool Empty() const { return !Card && !Stock; }
};

class HintPicker {
public:
    virtual ~HintPicker() = default;
    virtual HintChoice Pick(CardBoard& board) = 0;
};

// The rules' own choice: among the plain table cards that play on the face-up pile now, the one
// that leaves the most face-down cards uncovered (then the one more cards can follow, then the
// first in the table's order); the stock when none plays; with the stock empty too, a free special
// card a click takes (a key, a hammer, a power-up, a coin), or a free key or hammer whose press lets
// the player pick one of several locks or rocks; else nothing.
class RulesHintPicker : public HintPicker {
public:
    HintChoice Pick(CardBoard& board) override;
};

// The search's choice, within a budget of states small enough for a key press: the first play of a
// line that clears the table with the fewest stock cards. When that line turns the stock first but
// a card that plays now starts a line as short in stock cards, the card is named (a play keeps the
// combo going; the stock is named only when no play helps). A table the search cannot clear (as
// far as the stock it can see goes, or within the budget), or a line that starts with a card the
// hint does not name (a key, a hammer, a card to collect), leaves the choice to the rules.
class SearchHintPicker : public HintPicker {
public:
    static constexpr size_t DefaultBudget = 150'000;
    explicit SearchHintPicker(size_t budget = DefaultBudget) : _budget(budget) {}
    HintChoice Pick(CardBoard& board) override;

    // What the last Pick went by, for tests and the log.
    enum class Source { Search, SearchTie, Rules };
    Source LastSource() const { return _last; }

private:
    size_t _budget;
    Source _last = Source::Rules;
    RulesHintPicker _rules;
};

// A card on the table, face up, with nothing on top, not on its way anywhere, that a press plays:
// a plain card the rules let play (or cut its root) on the top of the face-up pile, or a special
// card a click takes (a power-up, a card to collect, a key or hammer that goes by itself to the one
// free lock or rock, or to none) whose obstacle lets it go, while no key or hammer waits for its
// target.
bool IsPlayableNow(const CardBoard& board, const Card& card);

// The installed picker (the search's one until another is installed); null puts the default back.
void InstallHintPicker(std::unique_ptr<HintPicker> picker);
HintPicker& CurrentHintPicker();

// The current picker's choice, checked: an unplayable card becomes the stock (or nothing when
// the stock is empty), and a stock choice on an empty stock becomes nothing.
HintChoice PickHint(CardBoard& board);

}  // namespace lh
