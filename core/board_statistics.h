#pragma once
// Statistics of the level being played, the per-card undo record and the
// board's undo switch.
//
// A copy of the statistics copies the numbers and shares the lists: the undo
// snapshot and the live record refer to the same list objects.
#include <memory>
#include <vector>

#include "core/card_types.h"
#include "core/card_runs.h"
#include "engine/scene/object.h"

namespace lh {

class Card;
using CardList = std::vector<Handle<Card>>;

// The run counters (core/card_runs.h) are the lengths of the runs being played.
struct CoardBoardStatistics : CardRunCounters {
    int CardsCombo() const { return _cardsCombo; }
    // A combo above the best one so far is the new best.
    void SetCardsCombo(int value);

    int MaxCombo = 0;
    int Score = 0;
    int TotalStars = 0;
    int TotalBoostersUsados = 0;
    int PlusCardsAnimating = 0;
    bool LevelCompleted = false;
    // The record of the card of the last SetLastCard; its rank and suit are read
    // as they are at the next play.
    std::shared_ptr<CardSave> LastCard;
    std::shared_ptr<CardList> TemCardKeyLock = std::make_shared<CardList>();
    std::shared_ptr<CardList> TemHammerRock = std::make_shared<CardList>();
    std::shared_ptr<CardList> TemVine = std::make_shared<CardList>();
    std::shared_ptr<CardList> WaterCards = std::make_shared<CardList>();
    std::shared_ptr<CardList> FireCards = std::make_shared<CardList>();
    int MaxFirePower = 0;
    Handle<Card> TemCardRocket;
    Handle<Card> TemCardTesla;
    Handle<Card> TemCardDynamite;
    int Mistakes = 0;
    bool NoMistakes = false;

    // The combo first, then every field; lists and card references are shared.
    void CopyFrom(const CoardBoardStatistics& source);

    // Records a play (card may be null). With a snapshot, this record is
    // copied there first, so an undo can return to the state before the play.
    void SetLastCard(std::shared_ptr<CardSave> card, CoardBoardStatistics* snapshot = nullptr);

private:
    int _cardsCombo = 0;
};

// Where a card was before its last move onto the face-up pile.
struct CardUndo {
    bool CanUndo = false;
    Vec3 Position;  // world position before the move
    Vec3 Rotation;  // local rotation before the move
    lh::CardPosition CardPosition = lh::CardPosition::Deck;
    bool Flipped = false;

    void Fields(RecordVisitor& v);
};

// The board's undo side: the live statistics, the snapshot and the switch.
// One move can be taken back, once, and only the top of the face-up pile.
struct BoardUndo {
    CoardBoardStatistics Stats;
    CoardBoardStatistics StatsBeforeUndo;

    bool CanUseUndowNow() const { return _canUseUndowNow; }
    void SetCanUseUndowNow(bool on) { _canUseUndowNow = on; }

    // A new level: fresh live statistics, and nothing of the last level left to undo back to.
    void NewLevel() {
        Stats = CoardBoardStatistics{};
        StatsBeforeUndo = CoardBoardStatistics{};
        _canUseUndowNow = false;
    }
    // A table play: snapshot, then the play is counted.
    void SetLastCard(std::shared_ptr<CardSave> card) { Stats.SetLastCard(std::move(card), &StatsBeforeUndo); }
    // Any move onto the face-up pile. `moved` is the moving card's record, filled
    // with where it came from; from the table, the card it covers can no longer
    // be undone. The switch goes on.
    void MovedOntoFaceUpPile(CardUndo& moved, CardUndo* previousTop, bool fromTable, Vec3 worldPosition,
                             Vec3 localRotation, lh::CardPosition from, bool wasFlipped);
    // The undo of the top card (null when the pile is empty or the card is
    // gone): refused when the switch is off or the card may not be undone;
    // otherwise the switch goes off and the snapshot becomes the live record.
    bool UndoCardFromDeckVirado(CardUndo* top);

private:
    bool _canUseUndowNow = false;
};

}  // namespace lh
