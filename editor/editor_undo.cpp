/*
 * Copies the board's table and stock into plain records and lays them back later, so a step does
 * not depend on the card objects it was taken from. Remember stacks such a copy before an edit;
 * Undo takes the newest one off and hands it to ApplySnapshot, which rebuilds both piles. An
 * undone step is gone, as nothing keeps it for a redo.
 */
#include "editor/editor_undo.h"

#include "core/card.h"
#include "core/card_board.h"

namespace lh {

namespace {
bool SameCard(const CardSave& a, const CardSave& b) {
    return a.CardType == b.CardType && a.CardNumber == b.CardNumber && a.CardSuit == b.CardSuit &&
           a.Flipped == b.Flipped && a.Position == b.Position && a.Rotation == b.Rotation && a.Obstacle == b.Obstacle &&
           a.FixedCard == b.FixedCard && a.CharInCard == b.CharInCard;
}
// Order counts: the same cards in another order make a different pile.
bool SamePile(const std::vector<CardSave>& a, const std::vector<CardSave>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameCard(a[i], b[i])) return false;
    return true;
}
}  // namespace

EditorSnapshot EditorUndo::Capture(const CardBoard& board) const {
    EditorSnapshot s;
    s.Background = board.Background;
    auto take = [](const std::vector<Card*>& pile, std::vector<CardSave>& into) {
        for (Card* c : pile) {
            // The record is copied, then its place and turn are overwritten with those the scene
            // object has now.
            CardSave r = *c->Info;
            r.Position = c->Object()->LocalPosition();
            r.Rotation = c->Object()->LocalEulerAngles();
            into.push_back(r);
        }
    };
    take(board.Mesa, s.Mesa);
    take(board.Deck, s.Deck);
    return s;
}

void EditorUndo::Remember(const CardBoard& board) {
    EditorSnapshot s = Capture(board);
    if (!_steps.empty() && SamePile(_steps.back().Mesa, s.Mesa) && SamePile(_steps.back().Deck, s.Deck) &&
        _steps.back().Background == s.Background)
        return;
    // With Depth at 64, a 65th step drops the oldest one from the front.
    _steps.push_back(std::move(s));
    while (_steps.size() > Depth) _steps.pop_front();
}

bool EditorUndo::Undo(CardBoard& board) {
    if (_steps.empty()) return false;
    EditorSnapshot s = std::move(_steps.back());
    _steps.pop_back();
    ApplySnapshot(board, s);
    return true;
}

void ApplySnapshot(CardBoard& board, const EditorSnapshot& snapshot) {
    // The cards are replaced, not moved, so Card pointers taken before this call must not be used
    // after it.
    board.RemoveAllCards(true);
    board.Background = snapshot.Background;
    auto lay = [&](const std::vector<CardSave>& pile, CardPosition where) {
        for (const CardSave& r : pile) {
            Card* c = board.AddCard(where, r.CardType, r.CardNumber, r.CardSuit, r.Flipped, r.Obstacle, r.FixedCard,
                                    r.CharInCard);
            // A record the board makes no card for is skipped; the rest are still laid.
            if (!c) continue;
            c->Object()->SetLocalPosition(r.Position);
            c->Object()->SetLocalEulerAngles(r.Rotation);
        }
    };
    lay(snapshot.Mesa, CardPosition::Table);
    lay(snapshot.Deck, CardPosition::Deck);
    board.AlignCardsDeck(false);
}

}  // namespace lh
