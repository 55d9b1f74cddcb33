/*
 * Checks how the board statistics count runs and combos, and how a move is taken back. A played
 * card goes in through SetLastCard, which compares it with the card before and moves the run
 * counters. On BoardUndo the same call first copies the live statistics into StatsBeforeUndo, and
 * an undo brings that copy back, except for stars, mistakes and completion. The Pile helper fixes
 * the order of these calls, because what an undo restores depends on what had changed before the
 * copy was made.
 */
#include "core/board_statistics.h"

#include <gtest/gtest.h>

#include <map>

namespace lh {
namespace {

using Counter = int CoardBoardStatistics::*;

std::shared_ptr<CardSave> Card(int rank, Naipe suit = Naipe::Club) {
    auto c = std::make_shared<CardSave>();
    c->CardNumber = rank;
    c->CardSuit = suit;
    return c;
}

// Maps a short name to a pointer to member, so one loop can read the counters and a failure can
// name the one that is off. A counter missing from this map is not checked by the run test. The
// map is built on the first call and then reused.
const std::map<std::string, Counter>& Counters() {
    static const std::map<std::string, Counter> counters{
        {"CardsInARow", &CoardBoardStatistics::CardsInARow},
        {"Ascending", &CoardBoardStatistics::CardsInARowAscending},
        {"Descending", &CoardBoardStatistics::CardsInARowDescending},
        {"Clubs", &CoardBoardStatistics::ClubsInaRow},
        {"Hearts", &CoardBoardStatistics::HeartsInaRow},
        {"Spades", &CoardBoardStatistics::SpadesInaRow},
        {"Diamonds", &CoardBoardStatistics::DiamondsInaRow},
        {"Red", &CoardBoardStatistics::RedCardsInaRow},
        {"Black", &CoardBoardStatistics::BlackCardsInaRow},
        {"NoClubs", &CoardBoardStatistics::NoClubsInaRow},
        {"NoHearts", &CoardBoardStatistics::NoHeartsInaRow},
        {"NoSpades", &CoardBoardStatistics::NoSpadesInaRow},
        {"NoDiamonds", &CoardBoardStatistics::NoDiamondsInaRow},
        {"NoFaced", &CoardBoardStatistics::NoFacedCardsInaRow},
        {"Faced", &CoardBoardStatistics::FacedCardsInaRow},
        {"Alterning", &CoardBoardStatistics::AlterningColorsInaRow},
    };
    return counters;
}

TEST(BoardStatistics, RunCountersOfSetLastCard) {
    constexpr Naipe C = Naipe::Club, D = Naipe::Diamond, H = Naipe::Heart, S = Naipe::Spade;
    struct Case {
        const char* name;
        std::vector<std::pair<int, Naipe>> plays;  // rank 0 = no card
        std::map<std::string, int> expected;       // counters not named must be 0
    };
    // Ascending and Descending count steps, not cards: 5 6 7 8 is a row of 4 but 3 steps up, and
    // 12 13 1 gives 2 because the ace follows the king. Alterning likewise counts changes of
    // colour, so three cards give 2. The suit, colour and face counters count cards and restart
    // when broken: 3 and 9 of hearts followed by a diamond leave Diamonds at 1 and NoHearts at 1,
    // while Red stands at 3.
    const Case cases[] = {
        {"ascending 5 6 7 8", {{5, C}, {6, C}, {7, C}, {8, C}},
         {{"CardsInARow", 4}, {"Ascending", 3}, {"Clubs", 4}, {"Black", 4}, {"NoHearts", 4}, {"NoSpades", 4},
          {"NoDiamonds", 4}, {"NoFaced", 4}}},
        {"king then ace ascends", {{12, S}, {13, S}, {1, S}},
         {{"CardsInARow", 3}, {"Ascending", 2}, {"Spades", 3}, {"Black", 3}, {"NoClubs", 3}, {"NoHearts", 3},
          {"NoDiamonds", 3}, {"NoFaced", 1}}},
        {"ace then king descends", {{2, D}, {1, D}, {13, D}},
         {{"CardsInARow", 3}, {"Descending", 2}, {"Diamonds", 3}, {"Red", 3}, {"NoClubs", 3}, {"NoHearts", 3},
          {"NoSpades", 3}, {"Faced", 1}}},
        {"hearts then a diamond", {{3, H}, {9, H}, {5, D}},
         {{"CardsInARow", 3}, {"Diamonds", 1}, {"Red", 3}, {"NoClubs", 3}, {"NoSpades", 3}, {"NoHearts", 1},
          {"NoFaced", 3}}},
        {"a queen after a ten", {{10, C}, {12, C}},
         {{"CardsInARow", 2}, {"Clubs", 2}, {"Black", 2}, {"NoHearts", 2}, {"NoSpades", 2}, {"NoDiamonds", 2},
          {"Faced", 1}}},
        {"alternating colours", {{4, C}, {9, H}, {2, S}},
         {{"CardsInARow", 3}, {"Spades", 1}, {"Black", 1}, {"NoClubs", 2}, {"NoHearts", 1}, {"NoDiamonds", 3},
          {"NoFaced", 3}, {"Alterning", 2}}},
        {"a special card counts as low", {{4, C}, {-1, C}},
         {{"CardsInARow", 2}, {"Clubs", 2}, {"Black", 2}, {"NoHearts", 2}, {"NoSpades", 2}, {"NoDiamonds", 2},
          {"NoFaced", 2}}},
        {"no card ends every run but the row", {{5, C}, {6, C}, {0, C}}, {{"CardsInARow", 3}}},
        {"a play after no card starts afresh", {{5, C}, {0, C}, {6, C}},
         {{"CardsInARow", 3}, {"Clubs", 1}, {"Black", 1}, {"NoHearts", 1}, {"NoSpades", 1}, {"NoDiamonds", 1},
          {"NoFaced", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoardBoardStatistics stats;
        // Rank 0 becomes a null card. SetLastCard must accept it: the row still grows, while the
        // other counters fall to 0.
        for (auto [rank, suit] : c.plays) stats.SetLastCard(rank == 0 ? nullptr : Card(rank, suit));
        // The loop goes by the keys of Counters(), so the names in a case must be spelt exactly as
        // they are there.
        for (const auto& [name, member] : Counters()) {
            auto it = c.expected.find(name);
            EXPECT_EQ(stats.*member, it == c.expected.end() ? 0 : it->second) << name;
        }
    }
}

TEST(BoardStatistics, LastCardIsReadAsItIsNow) {
    CoardBoardStatistics stats;
    auto first = Card(5);
    stats.SetLastCard(first);
    first->CardNumber = 8;  // a face redrawn after the play
    stats.SetLastCard(Card(9));
    // The 9 is compared with 8, the rank the shared card holds now, which makes one step up. A
    // rank copied at the first play would still be 5 and give 0.
    EXPECT_EQ(stats.CardsInARowAscending, 1);
}

TEST(BoardStatistics, SnapshotCopiesNumbersAndSharesLists) {
    BoardUndo undo;
    undo.Stats.SetCardsCombo(3);
    undo.Stats.Score = 400;
    // Called on Stats directly, this counts the card but takes no snapshot; the snapshot comes
    // with the call on undo further down.
    undo.Stats.SetLastCard(Card(4));
    undo.StatsBeforeUndo.TemVine->clear();
    auto liveVine = undo.Stats.TemVine;

    // The copy is made before the 5 is counted. The snapshot therefore still ends at the 4 with a
    // row of 1, while the live statistics already show one step up.
    undo.SetLastCard(Card(5));
    const CoardBoardStatistics& before = undo.StatsBeforeUndo;
    EXPECT_EQ(before.CardsCombo(), 3);
    EXPECT_EQ(before.MaxCombo, 3);
    EXPECT_EQ(before.Score, 400);
    EXPECT_EQ(before.CardsInARow, 1);
    EXPECT_EQ(before.CardsInARowAscending, 0);
    EXPECT_EQ(undo.Stats.CardsInARowAscending, 1);
    EXPECT_EQ(before.TemVine, liveVine) << "the lists are the same objects";
    EXPECT_EQ(before.LastCard->CardNumber, 4);

    CoardBoardStatistics other;
    // This raises the best combo of the target to 9 as well. CopyFrom must overwrite it with 3;
    // copying through SetCardsCombo would leave the 9 standing.
    other.SetCardsCombo(9);
    other.CopyFrom(before);
    EXPECT_EQ(other.CardsCombo(), 3);
    EXPECT_EQ(other.MaxCombo, 3) << "the best combo is copied too, not kept";
}

// The best combo follows the running one upwards and stays when the running one falls: 5, then 0,
// keeps 5, and 7 raises it.
TEST(BoardStatistics, ComboRaisesTheBest) {
    CoardBoardStatistics stats;
    stats.SetCardsCombo(5);
    stats.SetCardsCombo(0);
    EXPECT_EQ(stats.MaxCombo, 5);
    stats.SetCardsCombo(7);
    EXPECT_EQ(stats.MaxCombo, 7);
}

// The board's side of the moves, as the cards will drive it.
struct Pile {
    BoardUndo undo;
    std::vector<CardUndo> faceUp;

    // A stock turn resets the combo but does not call SetLastCard, so StatsBeforeUndo keeps the
    // copy from the last table play.
    void StockTurn() {
        CardUndo moved;
        undo.MovedOntoFaceUpPile(moved, faceUp.empty() ? nullptr : &faceUp.back(), false, {-58, 0, -1}, {},
                                 CardPosition::Deck, false);
        faceUp.push_back(moved);
        undo.Stats.SetCardsCombo(0);
    }
    // The combo goes up before SetLastCard takes its snapshot, so an undo brings back the raised
    // combo and not the one before the play. Changing this order changes what an undo restores.
    void TablePlay(int rank) {
        CardUndo moved;
        undo.Stats.SetCardsCombo(undo.Stats.CardsCombo() + 1);
        // The pointer to the covered record is used up before push_back, which may move the
        // elements of the vector.
        undo.MovedOntoFaceUpPile(moved, faceUp.empty() ? nullptr : &faceUp.back(), true, {100, 50, -3},
                                 {0, 0, 10}, CardPosition::Table, true);
        faceUp.push_back(moved);
        undo.SetLastCard(Card(rank));
    }
    // The record leaves the pile only when the undo was accepted, so a refused undo leaves the
    // pile as it was. An empty pile is passed as null and must be refused.
    bool Undo() {
        bool ok = undo.UndoCardFromDeckVirado(faceUp.empty() ? nullptr : &faceUp.back());
        if (ok) faceUp.pop_back();
        return ok;
    }
};

TEST(BoardStatistics, UndoTakesBackOneMoveOnce) {
    Pile pile;
    EXPECT_FALSE(pile.Undo()) << "empty face-up pile";

    // The automatic first turn cannot be undone.
    pile.StockTurn();
    pile.undo.SetCanUseUndowNow(false);
    EXPECT_FALSE(pile.Undo());

    pile.TablePlay(6);
    // The points are added after the snapshot of the first play, so they first appear in the
    // snapshot of the second. That is why the undo below returns to 100 and not to 0.
    pile.undo.Stats.Score += 100;
    pile.TablePlay(7);
    EXPECT_EQ(pile.faceUp.back().CardPosition, CardPosition::Table);
    EXPECT_EQ(pile.faceUp.back().Position.x, 100.0f);
    EXPECT_TRUE(pile.faceUp.back().Flipped);
    EXPECT_EQ(pile.undo.Stats.CardsInARowAscending, 1);

    EXPECT_TRUE(pile.Undo());
    EXPECT_EQ(pile.undo.Stats.CardsInARowAscending, 0);
    EXPECT_EQ(pile.undo.Stats.CardsInARow, 1);
    EXPECT_EQ(pile.undo.Stats.Score, 100);
    EXPECT_EQ(pile.undo.Stats.CardsCombo(), 2) << "the snapshot was taken after the combo went up";
    EXPECT_FALSE(pile.undo.CanUseUndowNow());
    EXPECT_FALSE(pile.Undo()) << "a second undo in a row";

    // The card a table play covers can no longer be undone, even with the switch on.
    pile.undo.SetCanUseUndowNow(true);
    EXPECT_FALSE(pile.Undo());

    // A stock turn can be undone; it restores the snapshot of the last table play.
    pile.StockTurn();
    EXPECT_TRUE(pile.undo.CanUseUndowNow());
    EXPECT_TRUE(pile.Undo());
    EXPECT_EQ(pile.undo.Stats.CardsInARow, 1);
}

// Fixes the exact text: the order of the keys, the card position written as a number, and zero
// coordinates written without decimals. The expected value is two raw strings that the language
// joins into one.
TEST(BoardStatistics, UndoRecordJson) {
    CardUndo undo;
    undo.CanUndo = true;
    undo.CardPosition = CardPosition::Table;
    EXPECT_EQ(ToJson(undo), R"({"CanUndo":true,"Position":{"x":0,"y":0,"z":0},"Rotation":{"x":0,"y":0,"z":0},)"
                            R"("CardPosition":1,"Flipped":false})");
}

TEST(BoardStatistics, AnUndoKeepsStarsMistakesAndCompletion) {
    Pile pile;
    pile.TablePlay(6);
    pile.undo.Stats.Mistakes = 1;
    // The snapshot taken here holds 0 points and 1 mistake. After the undo the points match it,
    // but the mistakes must stay at the live 3, which shows that they are left out of the restore.
    pile.TablePlay(7);
    pile.undo.Stats.Score = 1500;
    pile.undo.Stats.TotalStars = 2;
    pile.undo.Stats.Mistakes = 3;
    pile.undo.Stats.LevelCompleted = true;
    ASSERT_TRUE(pile.Undo());
    EXPECT_EQ(pile.undo.Stats.Score, 0) << "the play's points go back";
    EXPECT_EQ(pile.undo.Stats.TotalStars, 2);
    EXPECT_EQ(pile.undo.Stats.Mistakes, 3);
    EXPECT_TRUE(pile.undo.Stats.LevelCompleted);
}

TEST(BoardStatistics, ANewLevelLeavesNothingOfTheLastOneToUndo) {
    Pile pile;
    pile.TablePlay(6);
    pile.undo.Stats.Score = 900;
    pile.TablePlay(7);
    // Makes sure there is an old score that could leak. As a stock turn takes no snapshot, the
    // undo below would bring back 900 if NewLevel had not cleared this copy.
    ASSERT_EQ(pile.undo.StatsBeforeUndo.Score, 900);

    pile.undo.NewLevel();
    EXPECT_FALSE(pile.undo.CanUseUndowNow());
    // The pile belongs to the helper, not to BoardUndo, so NewLevel does not empty it and the test
    // has to.
    pile.faceUp.clear();
    pile.StockTurn();
    ASSERT_TRUE(pile.Undo()) << "the first stock turn of the new level is undone";
    EXPECT_EQ(pile.undo.Stats.Score, 0) << "not the last level's score";
    EXPECT_EQ(pile.undo.Stats.CardsInARow, 0);
}

}  // namespace
}  // namespace lh
