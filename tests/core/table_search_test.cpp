// The exact search on small tables whose answer is known by hand, built on a real board so the
// covering is the one the trigger areas find.
#include "core/table_search.h"

#include <gtest/gtest.h>

#include "support/board_fixture.h"

namespace lh {
namespace {

struct TableSearchTest : test::BoardFixture {
    // A card lying on another one: same place, one step nearer.
    Card* Over(int rank, Vec3 at) { return Table(rank, {at.x, at.y, at.z - 1}); }
};

TEST_F(TableSearchTest, SmallTablesGiveTheAnswerFoundByHand) {
    struct Case {
        const char* name;
        std::vector<int> stock;  // turning order, the next turn first
        int top;                 // 0: an empty face-up pile
        SearchOutcome outcome;
        int minStock;
    };
    // The table: a 6 under a 5.
    const Case cases[] = {
        {"cleared from the top alone", {9, 9}, 4, SearchOutcome::Cleared, 0},
        {"the second stock card is needed", {9, 4, 2}, 11, SearchOutcome::Cleared, 2},
        {"no stock card helps", {9, 11, 2}, 13, SearchOutcome::Impossible, -1},
        {"the first card comes from the stock", {4}, 0, SearchOutcome::Cleared, 1},
    };
    for (const Case& c : cases) {
        board->RemoveAllCards(true);
        Table(6, {0, 0, -1});
        Over(5, {0, 0, -1});
        for (auto it = c.stock.rbegin(); it != c.stock.rend(); ++it) Stock(*it);
        if (c.top) FaceUp(c.top);
        Step();
        SearchResult r = SearchTable(CaptureTable(*board));
        EXPECT_EQ(r.Outcome, c.outcome) << c.name;
        EXPECT_EQ(r.MinStock, c.minStock) << c.name;
        EXPECT_TRUE(r.Exact) << c.name;
        EXPECT_GT(r.States, 0u) << c.name;
    }
}

TEST_F(TableSearchTest, TheBestNextPlayFollowsAClearingLine) {
    Table(6, {0, 0, -1});
    Card* five = Over(5, {0, 0, -1});
    Stock(4);
    Stock(9);  // the next turn: a 9, no help
    FaceUp(4);
    Step();
    BestPlay play = BestNextPlay(*board);
    EXPECT_EQ(play.What, BestPlay::Kind::TableCard);
    EXPECT_EQ(play.Actor, five) << "the uncovered 5 on the 4, then the 6";

    board->RemoveAllCards(true);
    Table(6, {0, 0, -1});
    Over(5, {0, 0, -1});
    Stock(4);
    FaceUp(12);
    Step();
    EXPECT_EQ(BestNextPlay(*board).What, BestPlay::Kind::Stock);

    board->RemoveAllCards(true);
    Table(6, {0, 0, -1});
    FaceUp(12);
    Step();
    EXPECT_EQ(BestNextPlay(*board).What, BestPlay::Kind::NoPlayHelps);
}

TEST_F(TableSearchTest, KeysOpenLocksAndWhatTheModelCannotFollowIsNotCalledImpossible) {
    // A locked 5 beside a free key: collect the key, open the lock, play the 5 on the 4.
    Table(5, {0, 0, -1}, true, Naipe::Club, "lock");
    board->AddCard(CardPosition::Table, CardType::Key, -1, Naipe::Club, true, "", false, "")
        ->Object()->SetLocalPosition({400, 0, -1});
    FaceUp(4);
    Step();
    SearchResult keyed = SearchTable(CaptureTable(*board));
    EXPECT_EQ(keyed.Outcome, SearchOutcome::Cleared);

    // A key pressed while its lock is covered is spent for nothing: the 9 on the lock goes first.
    board->RemoveAllCards(true);
    Table(5, {0, 0, -1}, true, Naipe::Club, "lock");
    Card* nine = Over(9, {0, 0, -1});
    board->AddCard(CardPosition::Table, CardType::Key, -1, Naipe::Club, true, "", false, "")
        ->Object()->SetLocalPosition({400, 0, -1});
    Stock(4);
    FaceUp(8);
    Step();
    SearchResult ordered = SearchTable(CaptureTable(*board));
    EXPECT_EQ(ordered.Outcome, SearchOutcome::Cleared);
    EXPECT_EQ(BestNextPlay(*board).Actor, nine);

    // Without the key the lock stays shut: impossible, and the model says so for sure.
    board->RemoveAllCards(true);
    Table(5, {0, 0, -1}, true, Naipe::Club, "lock");
    FaceUp(4);
    Step();
    EXPECT_EQ(SearchTable(CaptureTable(*board)).Outcome, SearchOutcome::Impossible);

    // A dynamite could blast the card free; the search does not count on it and cannot tell.
    board->RemoveAllCards(true);
    Table(5, {0, 0, -1}, true, Naipe::Club, "ice");
    board->AddCard(CardPosition::Table, CardType::Dynamite, -1, Naipe::Club, true, "", false, "")
        ->Object()->SetLocalPosition({400, 0, -1});
    FaceUp(4);
    Step();
    SearchResult blast = SearchTable(CaptureTable(*board));
    EXPECT_EQ(blast.Outcome, SearchOutcome::Unknown);
    EXPECT_FALSE(blast.Exact);
}

TEST_F(TableSearchTest, CardsUnderAnObstacleNothingClearsAreMarked) {
    Table(6, {0, 0, -1});
    Over(5, {0, 0, -1})->SetObstacle("lock");  // no key on the table
    Table(9, {400, 0, -1});
    Step();
    EXPECT_EQ(CardsNeverFreed(CaptureTable(*board)), (std::vector<bool>{true, true, false}));
    board->AddCard(CardPosition::Table, CardType::Key, -1, Naipe::Club, true, "", false, "")
        ->Object()->SetLocalPosition({-400, 0, -1});
    Step();
    EXPECT_EQ(CardsNeverFreed(CaptureTable(*board)), (std::vector<bool>{false, false, false, false}));
}

TEST_F(TableSearchTest, ASpentBudgetGivesUpCleanly) {
    // Fifteen free cards, a long stock and a lock no key opens: every state must be seen to call
    // it impossible, far more than a budget of a thousand.
    for (int i = 0; i < 15; ++i) Table(1 + i % 13, {-700.0f + 100.0f * i, 300, -1});
    Table(5, {0, -100, -1}, true, Naipe::Club, "lock");
    for (int i = 0; i < 30; ++i) Stock(1 + (i * 5) % 13);
    FaceUp(7);
    Step();
    SearchResult r = SearchTable(CaptureTable(*board), {.MaxStates = 1000});
    EXPECT_TRUE(r.BudgetSpent);
    EXPECT_EQ(r.Outcome, SearchOutcome::Unknown);
    EXPECT_LE(r.States, 1000u);
}

}  // namespace
}  // namespace lh
