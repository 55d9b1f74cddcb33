/*
 * Checks the level analyzer's two halves: the search that tells whether a round can be cleared,
 * and the bot that plays a number of seeded deals. Two small fixture levels have answers known
 * beforehand, while level 10 is checked mostly by how its figures relate, such as star counts that
 * add up to the deals. A further test replays level 10 under changed thresholds and seed by seed
 * to show that the results repeat. The proposal of thresholds is tested alone on a plain list of
 * scores.
 */
#include "editor/level_analyzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace lh {
namespace {

struct LevelAnalyzerTest : test::GameFixture {
    std::string previous;
    void SetUp() override {
        GameFixture::SetUp();
        Debug::SetEchoToStderr(false);
        previous = Files::ResourceDir();
    }
    // TearDown also runs after a failed ASSERT, so the fixtures folder set by a test does not stay
    // in place for the next one, which needs the packaged level 10.
    void TearDown() override {
        Files::SetResourceDir(previous);
        GameFixture::TearDown();
    }
};

TEST_F(LevelAnalyzerTest, FixtureLevelsGiveTheirKnownAnswers) {
    Files::SetResourceDir(std::string(LH_SOURCE_DIR) + "/tests/fixtures");
    AnalyzerSettings s;
    std::vector<RoundAnalysis> clear = SearchRounds(*world, 90, s);
    ASSERT_EQ(clear.size(), 1u);
    // Clearable has three states: an empty optional means undecided, and would fail against true
    // here and against false below.
    EXPECT_EQ(clear[0].Clearable, std::optional<bool>(true)) << "a 6 and an 8 side by side";
    // Cards are played on a neighbouring rank. Even with a 7 on the pile, playing the 6 leaves the
    // 8 without a neighbour, so at least one stock card must be turned.
    EXPECT_GE(clear[0].MinStock, 1);
    std::vector<RoundAnalysis> shut = SearchRounds(*world, 91, s);
    ASSERT_EQ(shut.size(), 1u);
    EXPECT_EQ(shut[0].Clearable, std::optional<bool>(false)) << "a lock and no key";

    s.Deals = 2;
    LevelAnalysis a = AnalyzeLevel(*world, 90, s);
    EXPECT_EQ(a.Deals, 2);
    // Stars is indexed by the stars earned, 0 to 3, and a deal counts in exactly one slot.
    EXPECT_EQ(a.Stars[0] + a.Stars[1] + a.Stars[2] + a.Stars[3], 2);
    nlohmann::json j = nlohmann::json::parse(AnalysisJson(a));
    for (const char* key : {"level", "rounds", "winRate", "stars", "minStock", "proposedThresholds"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["rounds"][0]["subLevel"], "");
    EXPECT_EQ(j["rounds"][0]["clearable"], true);
    EXPECT_GE(j["winRate"].get<double>(), 0.0);
    EXPECT_LE(j["winRate"].get<double>(), 1.0);
}

TEST_F(LevelAnalyzerTest, LevelTenIsSearchedWithinTheBudgetAndTheBotsWinRateIsMeasured) {
    AnalyzerSettings s;
    s.Deals = 3;
    LevelAnalysis a = AnalyzeLevel(*world, 10, s);
    ASSERT_TRUE(a.Found);
    ASSERT_GE(a.Rounds.size(), 1u);
    for (const RoundAnalysis& r : a.Rounds) {
        EXPECT_FALSE(r.BudgetSpent) << r.SubLevel;
        // An unspent budget is not enough: a search can finish and still be unable to tell, so an
        // answer is required as well. Either answer passes.
        EXPECT_TRUE(r.Clearable.has_value()) << r.SubLevel;
    }

    EXPECT_EQ(a.Deals, 3) << "every deal is played to its end";
    EXPECT_EQ(a.Stars[0] + a.Stars[1] + a.Stars[2] + a.Stars[3], 3);
    EXPECT_GE(a.WinRate, 0.0);
    EXPECT_LE(a.WinRate, 1.0);
    const double wins = a.WinRate * a.Deals;
    // Two wins in three deals give 0.666..., and times 3 that must come back to 2 but for
    // rounding. A rate that counted part of a deal would miss a whole number.
    EXPECT_NEAR(wins, std::round(wins), 1e-9) << "a share of whole deals";
    EXPECT_GE(wins + 1e-9, a.Stars[1] + a.Stars[2] + a.Stars[3]) << "a starred deal is a won one";
    // A hand-made early level the bot can win: thresholds come from its winning scores.
    ASSERT_GT(a.WinRate, 0.0);
    // Without a win there is nothing to propose, so the check of the win rate has to come before
    // this one.
    ASSERT_TRUE(a.ProposedThresholds);
    const auto& t = *a.ProposedThresholds;
    EXPECT_LE(t[0], t[1]);
    EXPECT_LE(t[1], t[2]);
    nlohmann::json j = nlohmann::json::parse(AnalysisJson(a));
    EXPECT_EQ(j["level"], 10);
    EXPECT_DOUBLE_EQ(j["winRate"].get<double>(), a.WinRate);
    EXPECT_EQ(j["deals"], 3);
    EXPECT_EQ(j["proposedThresholds"].size(), 3u);
}

// Star thresholds are what the analyzer measures for: they must not change the deals or the play.
// Nor may an earlier deal (hints once per player, a star's coins still in flight at a round's end).
TEST_F(LevelAnalyzerTest, TheBotPlaysTheSameDealsWhateverTheThresholdsAndTheDealsBefore) {
    AnalyzerSettings s;
    s.Deals = 3;
    s.Seed = 11;
    const LevelAnalysis shipped = AnalyzeLevel(*world, 10, s);
    ASSERT_TRUE(shipped.Found);

    test::TempDir dir;
    namespace fs = std::filesystem;
    const std::string packaged = Files::ResourceDir() + "/levels/";
    // Both rounds are copied unchanged, so the three star scores in the config are the one
    // difference from the shipped level.
    for (const char* round : {"010.txt", "010b.txt"}) fs::copy_file(packaged + round, dir / round);
    const std::string config = *Files::ReadText(packaged + "010.cfg.txt");
    // The rows lie far apart so that the stars would be reached at very different points of the
    // same deal.
    const std::array<int, 3> thresholds[] = {{10, 20, 30}, {1200, 1800, 2400}, {3000, 4000, 6000}};
    for (const auto& t : thresholds) {
        nlohmann::json cfg = nlohmann::json::parse(config);
        cfg["Score1Star"] = t[0], cfg["Score2Star"] = t[1], cfg["Score3Star"] = t[2];
        ASSERT_TRUE(Files::WriteText(dir / "010.cfg.txt", cfg.dump()));
        Resources::SetOverride("Levels", dir.Path());
        const LevelAnalysis moved = AnalyzeLevel(*world, 10, s);
        Resources::SetOverride("Levels", "");
        // Exact equality is meant even for the doubles: the same plays lead to the same
        // arithmetic, and a small difference would already mean a different deal or play.
        EXPECT_EQ(moved.WinRate, shipped.WinRate) << t[0];
        EXPECT_EQ(moved.AverageScore, shipped.AverageScore) << t[0];
        EXPECT_EQ(moved.WorstScore, shipped.WorstScore) << t[0];
    }

    double alone = 0;
    s.Deals = 1;
    // Deals in a row take consecutive seeds, so three deals from seed 11 must match single deals
    // with 11, 12 and 13. Adding the three averages and dividing by 3 gives the average of the
    // row.
    for (uint64_t seed : {11, 12, 13}) {
        s.Seed = seed;
        alone += AnalyzeLevel(*world, 10, s).AverageScore;
    }
    EXPECT_DOUBLE_EQ(alone / 3, shipped.AverageScore) << "each deal played alone scores as in the row";
}

TEST_F(LevelAnalyzerTest, ProposedThresholdsGiveThreeStarsToTheBestQuarterOfWins) {
    EXPECT_FALSE(ProposeThresholds({}));
    auto t = *ProposeThresholds({1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000});
    auto above = [](const std::vector<int>& scores, int threshold) {
        // The comparison is strict, so a score equal to the threshold does not count. For the
        // eight wins below, the second threshold must therefore lie from 4000 up to just under
        // 5000, and the third from 6000 up to just under 7000.
        return std::count_if(scores.begin(), scores.end(), [&](int s) { return s > threshold; });
    };
    std::vector<int> wins{1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000};
    EXPECT_EQ(above(wins, t[0]), 8) << "every win earns a star";
    EXPECT_EQ(above(wins, t[1]), 4) << "the better half two";
    EXPECT_EQ(above(wins, t[2]), 2) << "the best quarter three";
    auto one = *ProposeThresholds({5000});
    // A single win is its own best quarter, so even the highest threshold has to stay below it.
    EXPECT_LT(one[2], 5000);
}

}  // namespace
}  // namespace lh
