#include "core/board_statistics.h"

#include <algorithm>

namespace lh {

namespace {
int Run(int counter, bool holds) { return holds ? counter + 1 : 0; }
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
    if (snapshot) snapshot->CopyFrom(*this);
    ++CardsInARow;

    const CardSave* c = card.get();
    const CardSave* last = LastCard.get();
    bool both = c && last;
    CardsInARowAscending = Run(CardsInARowAscending, both && (c->CardNumber == last->CardNumber + 1 ||
                                                              (c->CardNumber == 1 && last->CardNumber == 13)));
    CardsInARowDescending = Run(CardsInARowDescending, both && (last->CardNumber == c->CardNumber + 1 ||
                                                                (c->CardNumber == 13 && last->CardNumber == 1)));
    auto suitIs = [&](Naipe s) { return c && c->CardSuit == s; };
    auto suitIsNot = [&](Naipe s) { return c && c->CardSuit != s; };
    ClubsInaRow = Run(ClubsInaRow, suitIs(Naipe::Club));
    NoClubsInaRow = Run(NoClubsInaRow, suitIsNot(Naipe::Club));
    DiamondsInaRow = Run(DiamondsInaRow, suitIs(Naipe::Diamond));
    NoDiamondsInaRow = Run(NoDiamondsInaRow, suitIsNot(Naipe::Diamond));
    HeartsInaRow = Run(HeartsInaRow, suitIs(Naipe::Heart));
    NoHeartsInaRow = Run(NoHeartsInaRow, suitIsNot(Naipe::Heart));
    SpadesInaRow = Run(SpadesInaRow, suitIs(Naipe::Spade));
    NoSpadesInaRow = Run(NoSpadesInaRow, suitIsNot(Naipe::Spade));
    BlackCardsInaRow = Run(BlackCardsInaRow, c && IsBlack(c->CardSuit));
    RedCardsInaRow = Run(RedCardsInaRow, c && IsRed(c->CardSuit));
    NoFacedCardsInaRow = Run(NoFacedCardsInaRow, c && c->CardNumber <= 10);
    FacedCardsInaRow = Run(FacedCardsInaRow, c && c->CardNumber > 10);
    AlterningColorsInaRow = Run(AlterningColorsInaRow, both && IsBlack(c->CardSuit) != IsBlack(last->CardSuit));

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
    if (fromTable && previousTop) previousTop->CanUndo = false;
    _canUseUndowNow = true;
    moved.CanUndo = true;
    moved.Flipped = wasFlipped;
    moved.CardPosition = from;
    moved.Position = worldPosition;
    moved.Rotation = localRotation;
}

bool BoardUndo::UndoCardFromDeckVirado(CardUndo* top) {
    if (!_canUseUndowNow || !top || !top->CanUndo) return false;
    _canUseUndowNow = false;
    // An undo takes back the play, not what the player has earned or done wrong since: a star once
    // shown stays won, a mistake stays made, a completed level stays completed.
    const int stars = Stats.TotalStars;
    const int mistakes = Stats.Mistakes;
    const bool completed = Stats.LevelCompleted;
    Stats.CopyFrom(StatsBeforeUndo);
    Stats.TotalStars = std::max(Stats.TotalStars, stars);
    Stats.Mistakes = std::max(Stats.Mistakes, mistakes);
    Stats.LevelCompleted = Stats.LevelCompleted || completed;
    return true;
}

}  // namespace lh
