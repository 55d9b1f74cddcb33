#include "level/level_attempt.h"

#include <gtest/gtest.h>

#include "app/main_controller.h"
#include "app/save_data.h"
#include "core/card_board.h"
#include "engine/base/files.h"
#include "level/autoplay.h"
#include "level/level.h"
#include "support/game_fixture.h"

namespace lh {
namespace {

struct LevelAttemptTest : test::GameFixture {
    AutoplayResult BotPlays(int level, bool boosters = false) {
        Profile().SaveData.ActiveLevel = level;
        world->LoadSceneNow("level");
        return Autoplay(*world, {.TimeScale = 8, .MaxGameSeconds = 600, .UseBoosters = boosters});
    }
    LevelStatistics Stats(int level) { return Profile().SaveData.FindLevelStatistics(level); }
};

// Levels that hold tutorial bubbles (1), a fail (11), special cards and boosters spent (16).
TEST_F(LevelAttemptTest, AReplayOfABotGameEndsWithItsResultScoreAndStatistics) {
    struct Case {
        int Level;
        bool Boosters;
    };
    for (Case c : {Case{1, false}, Case{11, false}, Case{16, true}}) {
        SCOPED_TRACE(c.Level);
        if (c.Boosters)
            for (CardType kind : {CardType::Joker, CardType::ExtraCards, CardType::Shuffle}) {
                BoosterSave& b = Profile().SaveData.BoosterSave(static_cast<int32_t>(kind));
                b.Locked = false;
                b.Qtde = 2;
            }
        AutoplayResult bot = BotPlays(c.Level, c.Boosters);
        ASSERT_NE(bot.Result, "stopped");
        LevelAttempt* attempt = LevelAttempt::instance;
        ASSERT_TRUE(attempt && attempt->Ended());
        ASSERT_FALSE(attempt->KeptAs().empty());
        EXPECT_EQ(attempt->Result(), bot.Result);
        EXPECT_EQ(attempt->Outcome().Score, bot.Score);
        AttemptResult recorded = attempt->Outcome();
        LevelStatistics before = Stats(c.Level);
        PlayerSaveData profileBefore = Profile().SaveData;

        ReplayOutcome replay = PlayReplayFileHeadless(*world, attempt->KeptAs());
        ASSERT_TRUE(replay.Ok) << replay.Error;
        EXPECT_EQ(replay.Result, bot.Result);
        EXPECT_EQ(replay.Score, bot.Score);
        EXPECT_EQ(replay.Stars, bot.Stars);
        EXPECT_EQ(replay.Attempt, recorded);
        // A playback counts nothing and leaves the profile as it was.
        EXPECT_EQ(ToJson(Stats(c.Level)), ToJson(before));
        EXPECT_EQ(ToJson(Profile().SaveData), ToJson(profileBefore));
        EXPECT_FALSE(main->SavesHeld);
    }
}

TEST_F(LevelAttemptTest, EachAttemptCountsOnceAndTheCountsOutliveARestart) {
    AutoplayResult won = BotPlays(3);
    ASSERT_EQ(won.Result, "completed");
    world->Advance(2);  // the dialog stays open: nothing counts twice
    LevelStatistics s = Stats(3);
    EXPECT_EQ(s.Attempts, 1);
    EXPECT_EQ(s.Wins, 1);
    EXPECT_EQ(s.BestScore, won.Score);
    EXPECT_GT(s.FastestWin, 0);
    EXPECT_GT(s.FewestStock, 0);

    // Left half-way for another go: an attempt without a win, counted when it is left.
    Profile().SaveData.ActiveLevel = 3;
    world->LoadSceneNow("level");
    world->Advance(5);
    world->LoadSceneNow("level");
    world->Advance(1);
    s = Stats(3);
    EXPECT_EQ(s.Attempts, 3);  // the second, left; the third, running
    EXPECT_EQ(s.Wins, 1);
    ASSERT_TRUE(main->Save());

    std::string saved = ToJson(Stats(3));
    Start();  // a new run over the same data folder
    EXPECT_EQ(ToJson(Profile().SaveData.FindLevelStatistics(3)), saved);
}

}  // namespace
}  // namespace lh
