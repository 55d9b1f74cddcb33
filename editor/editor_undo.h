#pragma once
// The editor's undo: snapshots of the table and stock records (places, turns, faces, obstacles)
// taken before each action, at least 50 deep; undoing lays the last one back on the board.
#include <deque>
#include <memory>
#include <vector>

#include "core/card_types.h"

namespace lh {

class CardBoard;

struct EditorSnapshot {
    std::vector<CardSave> Mesa;  // in table order, each with its place and turn
    std::vector<CardSave> Deck;
    int Background = 1;
};

class EditorUndo {
public:
    static constexpr size_t Depth = 64;

    EditorSnapshot Capture(const CardBoard& board) const;
    // Takes a snapshot unless it equals the last one.
    void Remember(const CardBoard& board);
    // Lays the last snapshot back; false when there is none.
    bool Undo(CardBoard& board);
    void Forget() { _steps.clear(); }
    size_t Steps() const { return _steps.size(); }

private:
    std::deque<EditorSnapshot> _steps;
};

void ApplySnapshot(CardBoard& board, const EditorSnapshot& snapshot);

}  // namespace lh
