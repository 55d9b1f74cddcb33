#include "level/hint_picker.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/board_fixture.h"

namespace lh {
namespace {

struct HintPickerTest : test::BoardFixture {
    void TearDown() override {
        InstallHintPicker(nullptr);
        BoardFixture::TearDown();
    }
};

// One table card of a fixture board.
struct Laid {
    int Rank;
    Vec3 At;
    bool FaceUp = true;
    const char* Obstacle = "";
};

struct BoardCase {
    const char* Name;
    std::vector<Laid> Table;
    int Top;    // rank on the face-up pile
    int Stock;  // cards in the stock
    int Want;   // index into Table of the card the rules name; -1 the stock, -2 nothing
    int SearchWants = -3;  // the search's choice where it differs from the rules'
    int StockRank = 12;
};

// Cards lower on the table lie on top of the ones above them (smaller z in front).
const BoardCase kBoards[] = {
    {"the one playable card", {{5, {-300, 0, 0}}, {9, {300, 0, 0}}}, 8, 3, 1},
    {"ace and king are neighbours", {{1, {-300, 0, 0}}, {7, {300, 0, 0}}}, 13, 3, 0},
    {"nothing plays: the stock", {{5, {-300, 0, 0}}, {11, {300, 0, 0}}}, 8, 3, -1},
    {"nothing plays and no stock: nothing", {{5, {-300, 0, 0}}}, 8, 0, -2},
    {"a covered match is not named", {{9, {0, 0, 0}}, {4, {60, -80, -1}}}, 8, 2, -1},
    {"a face-down match is not named", {{9, {0, 0, 0}, false}, {2, {60, -80, -1}}}, 8, 2, -1},
    {"a locked match is not named", {{9, {-300, 0, 0}, true, "lock"}, {7, {300, 0, 0}, true, "ice"}}, 8, 2, -1},
    {"the play that uncovers a face-down card wins",
     {{9, {-400, 0, 0}}, {3, {300, 100, 0}, false}, {7, {300, 0, -1}}}, 8, 2, 2},
    // 7 first, then the stock's 10, then the 9: the rules see two equal plays and take the first.
    {"the search sees the line the rules do not", {{9, {-300, 0, 0}}, {7, {300, 0, 0}}}, 8, 1, 0, 1, 10},
    // The 7 frees the 10 the line ends on: 7, the stock's 10, 9, 10.
    {"the search plays the card that frees the line's end",
     {{9, {-300, 0, 0}}, {10, {300, 100, 0}}, {7, {300, 0, -1}}}, 8, 1, 0, 2, 10},
};

// The search and the rules, each installed in turn, on every fixture board.
TEST_F(HintPickerTest, TheSearchAndTheRulesNameAPlayableCardOrTheStockOnEveryFixtureBoard) {
  for (bool search : {false, true}) {
    if (search)
        InstallHintPicker(nullptr);  // the default: the search
    else
        InstallHintPicker(std::make_unique<RulesHintPicker>());
    for (const BoardCase& c : kBoards) {
        SCOPED_TRACE(std::string(c.Name) + (search ? " (search)" : " (rules)"));
        board->RemoveAllCards(true);
        std::vector<Card*> laid;
        for (const Laid& l : c.Table) laid.push_back(Table(l.Rank, l.At, l.FaceUp, Naipe::Club, l.Obstacle));
        for (int i = 0; i < c.Stock; ++i) Stock(c.StockRank);
        FaceUp(c.Top);
        Step(0.1f);
        // A card laid face down before its cover arrived was turned up by the first step.
        for (size_t i = 0; i < laid.size(); ++i)
            if (!c.Table[i].FaceUp) laid[i]->Info->Flipped = false;
        Settle();

        HintChoice h = PickHint(*board);
        const int want = search && c.SearchWants != -3 ? c.SearchWants : c.Want;
        if (want >= 0) {
            ASSERT_EQ(h.Card, laid[static_cast<size_t>(want)]);
            EXPECT_TRUE(IsPlayableNow(*board, *h.Card));
        } else {
            EXPECT_EQ(h.Card, nullptr);
            EXPECT_EQ(h.Stock, want == -1);
        }
        // Whatever the hint names plays when clicked: the card leaves the table.
        if (h.Card) {
            int mistakes = board->Stats.Mistakes;
            h.Card->PointerDown();
            Step(0.1f);
            EXPECT_EQ(board->Stats.Mistakes, mistakes);
            EXPECT_EQ(board->CartaDeckVirado(), h.Card);
        }
    }
  }
}

// With the stock spent, a free hammer still helps: the rules and the search name it, and pressed
// it breaks the rock, or with two free rocks lets the player pick one. A covered one is named by
// neither.
TEST_F(HintPickerTest, AFreeHammerIsNamedOnceTheStockIsSpentButNotOneCoveredOrWaitingForATarget) {
    enum class Extra { None, Cover, SecondRock };
    const struct {
        const char* Name;
        Extra With;
    } cases[] = {{"free", Extra::None}, {"covered", Extra::Cover}, {"two rocks", Extra::SecondRock}};
    for (const auto& c : cases) {
        for (bool search : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (search ? " (search)" : " (rules)"));
            if (search)
                InstallHintPicker(nullptr);
            else
                InstallHintPicker(std::make_unique<RulesHintPicker>());
            board->RemoveAllCards(true);
            Card* rock = Table(5, {-300, 0, 0}, true, Naipe::Club, "rock_1");
            Card* hammer = board->AddCard(CardPosition::Table, CardType::Hammer, 0, Naipe::Club, true, "", false, "");
            hammer->Object()->SetLocalPosition({300, 0, 0});
            if (c.With == Extra::Cover) Table(11, {330, -60, -1});
            if (c.With == Extra::SecondRock) Table(6, {0, 300, 0}, true, Naipe::Club, "rock_1");
            FaceUp(8);
            Step(0.1f);
            Settle();
            HintChoice h = PickHint(*board);
            EXPECT_FALSE(h.Stock);
            if (c.With == Extra::Cover) {
                EXPECT_EQ(h.Card, nullptr);
                continue;
            }
            ASSERT_EQ(h.Card, hammer);
            h.Card->PointerDown();
            if (c.With == Extra::SecondRock) {
                EXPECT_EQ(board->UsingHammer.Get(), hammer) << "the press starts the pick of a rock";
                EXPECT_TRUE(PickHint(*board).Empty()) << "nothing else is named while the hammer waits";
                continue;
            }
            Step(1.5f);
            EXPECT_EQ(rock->Obstacle(), "") << "the hammer's blow broke the rock";
        }
    }
}

// A search that names a card it should not: the hint keeps its word and names the stock.
struct LyingPicker : HintPicker {
    Card* Name = nullptr;
    HintChoice Pick(CardBoard&) override { return {Name, false}; }
};

TEST_F(HintPickerTest, AnInstalledSearchNeverGetsAnUnplayableCardNamed) {
    Card* wrong = Table(5, {-300, 0, 0});
    Card* right = Table(9, {300, 0, 0});
    Stock(12);
    FaceUp(8);
    Step(0.1f);
    Settle();
    auto lying = std::make_unique<LyingPicker>();
    LyingPicker* picker = lying.get();
    InstallHintPicker(std::move(lying));

    picker->Name = wrong;
    HintChoice h = PickHint(*board);
    EXPECT_EQ(h.Card, nullptr);
    EXPECT_TRUE(h.Stock);
    EXPECT_TRUE(Debug::HasLine("The hint's search named a card that cannot be played; the hint falls back to the stock"));

    picker->Name = right;
    EXPECT_EQ(PickHint(*board).Card, right);

    InstallHintPicker(nullptr);
    EXPECT_NE(dynamic_cast<SearchHintPicker*>(&CurrentHintPicker()), nullptr);
}

// The first level's stock never runs dry: each turn brings its bottom card up and slides a new one
// under it. The search plans with the two turns that are known (the top, then the bottom), never
// with the pile as it lies. Here the pile as it lies (4, then 10, then 4) clears the table by the
// 7 first; the turns that come (4, then 4) do not, and the rules choose.
TEST_F(HintPickerTest, OnTheFirstLevelTheSearchPlansOnlyWithTheStockCardsThatWillCome) {
    for (int level : {2, 1}) {
        SCOPED_TRACE("level " + std::to_string(level));
        board->RemoveAllCards(true);
        board->Level = level;
        Card* nine = Table(9, {-300, 0, 0});
        Card* seven = Table(7, {300, 0, 0});
        Stock(4);  // the bottom
        Stock(10);
        Stock(4);  // the top
        FaceUp(8);
        Step(0.1f);
        Settle();
        SearchHintPicker search;
        HintChoice h = search.Pick(*board);
        if (level == 1) {
            EXPECT_EQ(h.Card, nine);
            EXPECT_EQ(search.LastSource(), SearchHintPicker::Source::Rules);
        } else {
            EXPECT_EQ(h.Card, seven);
            EXPECT_EQ(search.LastSource(), SearchHintPicker::Source::Search);
        }
    }
}

}  // namespace
}  // namespace lh
