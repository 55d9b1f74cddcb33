/*
 * Keeps the counters of a level's play and lets the last move be taken back. A table play goes
 * through SetLastCard, which saves the record to a snapshot, updates each run counter by comparing
 * the new card with the previous one, and then remembers the new card. A move onto the face-up
 * pile turns the undo switch on. A granted undo turns it off and restores the snapshot, apart from
 * stars, mistakes and completion.
 */
#include "core/board_statistics.h"

#include <algorithm>

namespace lh {

namespace {

// A broken run goes back to 0, not 1. Runs that compare two cards therefore count steps: 5, 6, 7
// played from the start gives an ascending run of 2, while three clubs give a club run of 3.
int Run(int counter, bool holds) { return holds ? counter + 1 : 0; }

// Whether a play of card after last goes on a run; either may be missing.
bool Continues(CardRun kind, const CardSave* c, const CardSave* last) {
    bool both = c && last;
    switch (kind) {
        // Counts every play, even one with a null card; the other kinds end their run on null.
        case CardRun::CardsInARow: return true;
        case CardRun::CardsInARowAscending:
            // The ranks wrap round: an ace (1) after a king (13) goes on ascending, and a king
            // after an ace goes on descending.
            return both && (c->CardNumber == last->CardNumber + 1 || (c->CardNumber == 1 && last->CardNumber == 13));
        case CardRun::CardsInARowDescending:
            return both && (last->CardNumber == c->CardNumber + 1 || (c->CardNumber == 13 && last->CardNumber == 1));
        case CardRun::ClubsInaRow: return c && c->CardSuit == Naipe::Club;
        case CardRun::HeartsInaRow: return c && c->CardSuit == Naipe::Heart;
        case CardRun::SpadesInaRow: return c && c->CardSuit == Naipe::Spade;
        case CardRun::DiamondsInaRow: return c && c->CardSuit == Naipe::Diamond;
        case CardRun::RedCardsInaRow: return c && IsRed(c->CardSuit);
        case CardRun::BlackCardsInaRow: return c && IsBlack(c->CardSuit);
        case CardRun::NoClubsInaRow: return c && c->CardSuit != Naipe::Club;
        case CardRun::NoHeartsInaRow: return c && c->CardSuit != Naipe::Heart;
        case CardRun::NoSpadesInaRow: return c && c->CardSuit != Naipe::Spade;
        case CardRun::NoDiamondsInaRow: return c && c->CardSuit != Naipe::Diamond;
        case CardRun::NoFacedCardsInaRow: return c && c->CardNumber <= 10;
        case CardRun::FacedCardsInaRow: return c && c->CardNumber > 10;
        case CardRun::AlterningColorsInaRow: return both && IsBlack(c->CardSuit) != IsBlack(last->CardSuit);
    }
    return false;
}

}  // namespace

void CoardBoardStatistics::SetCardsCombo(int value) {
    _cardsCombo = value;
    if (value > MaxCombo) MaxCombo = value;
}

void CoardBoardStatistics::CopyFrom(const CoardBoardStatistics& source) {
    if (this == &source) return;
    SetCardsCombo(source._cardsCombo);
    *this = source;
}

void CoardBoardStatistics::SetLastCard(std::shared_ptr<CardSave> card, CoardBoardStatistics* snapshot) {
    // Must come before the counters change, or the undo would return to a state that already
    // includes this play.
    if (snapshot) snapshot->CopyFrom(*this);
    for (const CardRunInfo& run : kCardRuns)
        this->*run.Counter = Run(this->*run.Counter, Continues(run.Kind, card.get(), LastCard.get()));
    // Only now, as the loop above still needs the previous card to compare with.
    LastCard = std::move(card);
}

void CardUndo::Fields(RecordVisitor& v) {
    v.Field("CanUndo", CanUndo);
    v.Field("Position", Position);
    v.Field("Rotation", Rotation);
    v.Field("CardPosition", CardPosition);
    v.Field("Flipped", Flipped);
}

void BoardUndo::MovedOntoFaceUpPile(CardUndo& moved, CardUndo* previousTop, bool fromTable, Vec3 worldPosition,
                                    Vec3 localRotation, lh::CardPosition from, bool wasFlipped) {
    // A move from elsewhere than the table leaves the covered card's own permission as it was.
    if (fromTable && previousTop) previousTop->CanUndo = false;
    _canUseUndowNow = true;
    moved.CanUndo = true;
    moved.Flipped = wasFlipped;
    moved.CardPosition = from;
    moved.Position = worldPosition;
    moved.Rotation = localRotation;
}

bool BoardUndo::UndoCardFromDeckVirado(CardUndo* top) {
    // A refusal comes before any change, so the statistics and the switch stay as they were.
    if (!_canUseUndowNow || !top || !top->CanUndo) return false;
    _canUseUndowNow = false;
    // An undo takes back the play, not what the player has earned or done wrong since: a star once
    // shown stays won, a mistake stays made, a completed level stays completed.
    const int stars = Stats.TotalStars;
    const int mistakes = Stats.Mistakes;
    const bool completed = Stats.LevelCompleted;
    // Replaces the whole record, Score and MaxCombo included, which is why the three values were
    // saved first.
    Stats.CopyFrom(StatsBeforeUndo);
    // With 1 star in the snapshot and 2 in the live record, the result is 2. Mistakes follow the
    // same rule.
    Stats.TotalStars = std::max(Stats.TotalStars, stars);
    Stats.Mistakes = std::max(Stats.Mistakes, mistakes);
    Stats.LevelCompleted = Stats.LevelCompleted || completed;
    return true;
}

}  // namespace lh
