// A level left alone costs the window loop nothing: nothing it animates can be seen moving.
#include <gtest/gtest.h>

#include "app/play_profile.h"
#include "engine/base/localization.h"
#include "engine/base/random.h"
#include "engine/scene/world.h"
#include "level/level.h"
#include "program/program.h"
#include "support/game_fixture.h"

namespace lh {
namespace {

using LevelIdleTest = test::GameFixture;

TEST_F(LevelIdleTest, ASettledLevelLetsTheLoopSleep) {
    // A hint's arrow bobs while it is shown.
    main->SaveData.ShowHelp = false;
    EnsurePlayProfile()->SaveData.ActiveLevel = 1;
    world->LoadSceneNow("level");
    // The cards fly in and the first stock card turns; the combo bar's glow starts at 2 s.
    world->Advance(8.0f);
    World::ActivityReport idle = world->Activity();
    EXPECT_EQ(idle.Level, World::Pace::Still) << "the empty combo bar's glow keeps nothing awake";
}

}  // namespace
}  // namespace lh
