#pragma once
// The honest hint: which card the hint key (and the relaxed mode's hint button) points at. The
// choice is made by a HintPicker; the default one plays by the table's rules alone (the plain card
// that frees the most face-down cards, else the stock), and a stronger search can be installed in
// its place. Whatever the picker says, PickHint never names a card that cannot be played now: a
// card it names must pass IsPlayableNow, or the hint falls back to the stock.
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
// first in the table's order); the stock when none plays; nothing when the stock is empty too.
class RulesHintPicker : public HintPicker {
public:
    HintChoice Pick(CardBoard& board) override;
};

// A plain card on the table, face up, with nothing on top, not on its way anywhere, that the
// rules let play (or cut its root) on the top of the face-up pile.
bool IsPlayableNow(const CardBoard& board, const Card& card);

// The installed picker (the rules' one until another is installed); null puts the default back.
void InstallHintPicker(std::unique_ptr<HintPicker> picker);
HintPicker& CurrentHintPicker();

// The current picker's choice, checked: an unplayable card becomes the stock (or nothing when
// the stock is empty), and a stock choice on an empty stock becomes nothing.
HintChoice PickHint(CardBoard& board);

}  // namespace lh
