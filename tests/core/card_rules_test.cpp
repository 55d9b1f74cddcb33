/*
 * Checks the card rules on plain values, without a board or a scene. Tables of cases cover which
 * card fits on which, obstacles, score, rewards, depth and the timing of the fly-in. Only
 * UselessTurnHelp carries state from one call to the next, so its results depend on the order of
 * the turns. The needed rank is drawn at random, so that test fixes the seed and collects many
 * draws.
 */
#include "core/card_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "engine/base/random.h"

namespace lh {
namespace {

CardSave Rank(int n, CardType type = CardType::Card) {
    CardSave c;
    c.CardType = type;
    c.CardNumber = n;
    return c;
}

TEST(CardRules, NeighbourRanksWrapAndJokerTakesAll) {
    struct Case {
        int top;
        int played;
        bool plays;
    };
    const Case cases[] = {{7, 6, true},  {7, 8, true},  {7, 7, false}, {7, 5, false}, {7, 9, false},
                          {13, 1, true}, {13, 12, true}, {1, 13, true}, {1, 2, true},  {1, 12, false},
                          {2, 13, false}, {12, -1, false}};
    for (const Case& c : cases) {
        // The first argument is the top of the pile and the second the card being played. The
        // order matters for the joker: on top it accepts other ranks, but played from the table it
        // fits no 5.
        EXPECT_EQ(CombinaCom(Rank(c.top), Rank(c.played)), c.plays) << c.top << " / " << c.played;
    }
    CardSave joker = Rank(-1, CardType::Joker);
    for (int n : {1, 5, 13, -1}) EXPECT_TRUE(CombinaCom(joker, Rank(n))) << n;
    EXPECT_FALSE(CombinaCom(Rank(5), joker)) << "a joker on the table is no wild card for the pile";
}

// One table serves both rules, as an obstacle that stops a card from being played also stops it
// from being turned.
TEST(CardRules, ObstaclesThatAllowPlayAndTurning) {
    const std::pair<const char*, bool> cases[] = {{"", true},      {"water", true}, {"root", true},
                                                  {"lock", false}, {"ice", false},  {"fire", false},
                                                  {"rock_1", false}, {"rock_2", false}};
    for (auto [obstacle, allowed] : cases) {
        EXPECT_EQ(PodeCombinar(obstacle), allowed) << obstacle;
        EXPECT_EQ(PodeVirar(obstacle), allowed) << obstacle;
    }
}

// The first play of a combo earns 100 and the next ones 20 more each time. Reward cards start at a
// combo of 16, with further steps at 20 and 25 and no more than 3 even at 40.
TEST(CardRules, ScoreAndComboReward) {
    EXPECT_EQ(TablePlayScore(1), 100);
    EXPECT_EQ(TablePlayScore(2), 120);
    EXPECT_EQ(TablePlayScore(3), 140);
    const std::pair<int, int> rewards[] = {{0, 0}, {15, 0}, {16, 1}, {19, 1}, {20, 2}, {24, 2}, {25, 3}, {40, 3}};
    for (auto [combo, cards] : rewards) EXPECT_EQ(ComboRewardCards(combo), cards) << combo;
}

TEST(CardRules, UselessTurnHelpCyclesOneTwoOne) {
    UselessTurnHelp help;
    // Each row: a stock turn with the undo switch on and a full stock; whether it is rigged.
    const bool expected[] = {true, false, true, true, true, false, true, true};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(help.CountStockTurn(true, false), expected[i]) << "turn " << i;
    }
    EXPECT_NE(help.CartasSemUtilidadeAVerificar, 3);

    UselessTurnHelp off;
    EXPECT_FALSE(off.CountStockTurn(false, false));
    EXPECT_FALSE(off.CountStockTurn(true, true)) << "an empty stock skips the help";
    EXPECT_EQ(off.TotalViradasSemUtilidade, 2);
    // The two turns without help were still counted, so this one makes 3 against a threshold of 1.
    // The check must therefore be "at least"; an exact match would miss it. Helping sets the count
    // back to 0.
    EXPECT_TRUE(off.CountStockTurn(true, false));
    EXPECT_EQ(off.TotalViradasSemUtilidade, 0);
}

TEST(CardRules, NeededRankIsANeighbourOfAFreeCard) {
    EXPECT_EQ(CardNumberQuePrecisa({}), 1);
    Random::Seed(99);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(CardNumberQuePrecisa({1, 13}));
    // The neighbours wrap round: an ace needs 2 or 13, a king needs 12 or 1. With 200 draws from a
    // fixed seed the four ranks turn up on each run.
    EXPECT_EQ(seen, (std::set<int>{1, 2, 12, 13}));
    seen.clear();
    for (int i = 0; i < 200; ++i) seen.insert(CardNumberQuePrecisa({7}));
    EXPECT_EQ(seen, (std::set<int>{6, 8}));
}

TEST(CardRules, DepthsCountAsTheSameWhenApproximatelyEqual) {
    struct Case {
        float a, b;
        bool same, aOnTop;
    };
    // The smaller depth lies on top, so -2 covers -1. Depths that count as the same cover each
    // other in neither direction. The min() of a float is its smallest positive normal value, not
    // its most negative one, so it counts as 0, while a gap of 0.001 is already a real difference.
    const Case cases[] = {
        {-2.0f, -1.0f, false, true},
        {-1.0f, -2.0f, false, false},
        {-3.0f, -3.0f, true, false},
        {-3.0f, -3.0f - 1e-7f, true, false},
        {0.0f, 0.0f, true, false},
        {0.0f, std::numeric_limits<float>::min(), true, false},
        {-0.001f, 0.0f, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameDepth(c.a, c.b), c.same) << c.a << " " << c.b;
        EXPECT_EQ(LiesOnTop(c.a, c.b), c.aOnTop) << c.a << " " << c.b;
    }
}

TEST(CardRules, RoundsAndFlyIn) {
    const std::pair<const char*, int> rounds[] = {{"", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 0}};
    for (auto [suffix, n] : rounds) EXPECT_EQ(ActiveRound(suffix), n) << suffix;
    // Cards leave in pairs 0.1 s apart. A started pair counts just when it is complete: the eighth
    // card moves the starting clock from -0.8 to -0.9.
    const float delays[] = {0, 0, 0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(FlyInDelay(i), delays[i]) << i;
    EXPECT_FLOAT_EQ(FlyInPlayingTickCount(8), -0.9f);
    EXPECT_FLOAT_EQ(FlyInPlayingTickCount(7), -0.8f);
}

}  // namespace
}  // namespace lh
