/*
 * Wins level 3 by clearing the table and leaves the completed dialog at once, by the Return key or
 * by its retry button. Either way the win must be stored and level 4 must be the active one.
 */
#include "level/level_end_dialogs.h"

#include <gtest/gtest.h>

#include "app/dialogs.h"
#include "core/card_board.h"
#include "level/level.h"
#include "support/game_fixture.h"

namespace lh {
namespace {

struct LevelEndDialogsTest : test::GameFixture {};

// A key moves on at once, long before the stars have played: the win is in the profile all the same.
TEST_F(LevelEndDialogsTest, MovingOnBeforeTheStarsStillRecordsTheWin) {
    for (const char* way : {"continue", "retry"}) {
        SCOPED_TRACE(way);
        // Emptied on each pass, so a win stored by the first way cannot satisfy the second.
        Profile().SaveData = {};
        Profile().SaveData.ActiveLevel = 3;
        world->LoadSceneNow("level");
        world->Advance(4);
        Level* level = Level::instance;
        ASSERT_TRUE(level);
        CardBoard::instance->RemoveAllCards(false);
        world->Advance(0.1f);
        level->CompletouLevel();
        Dialog* done = level->dialogLevelCompleted->Object()->GetComponent<Dialog>();
        // Waits up to 600 frames, ten seconds, but stops on the first frame that shows the dialog,
        // before the stars play.
        for (int i = 0; i < 600 && !done->Object()->ActiveSelf(); ++i) world->Frame(1.0f / 60);
        ASSERT_TRUE(done->Object()->ActiveSelf());
        main->BlockedUITickCount = 0;
        if (std::string(way) == "continue")
            Key(Key::Return);
        else
            ASSERT_TRUE(world->Press(done->Object()->Find("Panel/btRetry")));
        EXPECT_TRUE(Profile().SaveData.Level(3).Completed);
        EXPECT_EQ(Profile().SaveData.ActiveLevel, 4);
        world->Advance(3);
    }
}

}  // namespace
}  // namespace lh
