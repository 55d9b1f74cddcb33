#pragma once
// The exact search over table states: with the stock's order known, can the table be cleared,
// with how few stock cards, and what is the next play of such a line. It plays by the game's own
// rules (CombinaCom for matches, the obstacle table for what a card allows) on a table captured
// from a live board, whose covering is the one the cards' trigger areas found.
//
// The model: an uncovered plain card is played when it matches the top of the face-up pile; an
// uncovered special card is collected (a key opens the one free lock, or, with several free, any
// lock the player picks; with none free it is spent for nothing; a hammer does the same for one
// level of a rock); a fire goes out once no water card is left; a root is cut by a matching top,
// which is spent. Not modelled, and so never counted on: the blasts of power-ups,
// the help that rigs useless turns, the extra cards of long combos and boosters. When the table
// holds something the model does not follow exactly (power-ups, ice, roots, a fire without
// water), a search that finds no line says it cannot tell instead of calling the table impossible.
//
// States are memoised by a packed board state (cards left, obstacle stages, stock cards turned, the
// top card); a search stops cleanly when its state budget is spent.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/card_types.h"

namespace lh {

class Card;
class CardBoard;

// One table card as the search sees it.
struct SearchCard {
    CardSave Face;
    std::vector<int> Above;   // indices of the cards lying on this one
    Card* Actor = nullptr;    // the live card it was captured from, if any
};

// A table to search: the table cards, the stock in turning order (the next turn first) and the
// top of the face-up pile (none when the pile is empty).
struct TableState {
    std::vector<SearchCard> Table;
    std::vector<CardSave> Stock;
    bool HasTop = false;
    CardSave Top;
};

// The live board's table (cards leaving it are left out), stock and face-up top.
TableState CaptureTable(const CardBoard& board);

struct SearchLimits {
    size_t MaxStates = 1'000'000;
};

enum class SearchOutcome {
    Cleared,     // a line clears every plain card
    Impossible,  // no line does, and the model follows this table exactly
    Unknown,     // no line found, but the budget ran out or the model is not exact here
};

struct SearchMove {
    enum class Kind : uint8_t { TableCard, Stock } What = Kind::Stock;
    int Card = -1;    // index into TableState::Table (TableCard)
    int Target = -1;  // a key's lock or a hammer's rock, when the player picks it
};

struct SearchResult {
    SearchOutcome Outcome = SearchOutcome::Unknown;
    bool BudgetSpent = false;
    bool Exact = true;      // the model follows every card of this table
    size_t States = 0;      // distinct states visited
    int MinStock = -1;      // fewest stock cards turned on a clearing line (Cleared only)
    std::vector<SearchMove> Line;  // one clearing line with that many stock cards
    size_t MemoryBytes = 0; // the memo table's size
};

SearchResult SearchTable(const TableState& table, const SearchLimits& limits = {});

// Per table card: no play can ever take it away or uncover it. A card is stuck when nothing on the
// table can clear what holds it (ice, a lock without a key, a rock without a hammer, a fire
// without water, a special card a click does not take), and every card under a stuck one is too.
std::vector<bool> CardsNeverFreed(const TableState& table);

// What the honest hint needs: the next play of a clearing line, or that no play helps.
struct BestPlay {
    enum class Kind { TableCard, Stock, NoPlayHelps, Unknown } What = Kind::Unknown;
    Card* Actor = nullptr;  // the table card to press (TableCard)
    Card* Target = nullptr; // where to take the key or hammer pressed, when there is a choice
    int Index = -1;         // its index in the captured table
};
BestPlay BestNextPlay(const CardBoard& board, const SearchLimits& limits = {});
BestPlay BestNextPlay(const TableState& table, const SearchLimits& limits = {});

}  // namespace lh
