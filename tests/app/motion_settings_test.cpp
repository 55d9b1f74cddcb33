/*
 * Checks that the calm-motion settings pass through the key-value store to the live Motion state,
 * and that neither speed nor reduced motion changes how a level ends. Store writes the keys and
 * applies them at once, while Override changes the live motion and leaves the store alone until
 * ClearOverride brings the stored values back. The override, the store and Motion are shared by
 * the whole process, so the fixture resets them after each test.
 */
#include "app/motion_settings.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/scene/motion.h"
#include "level/autoplay.h"
#include "level/level_attempt.h"
#include "support/game_fixture.h"

namespace lh {
namespace {

struct MotionSettingsTest : test::GameFixture {
    // ClearOverride comes before Motion::Set because it applies the stored values to Motion again
    // and would undo an earlier reset.
    void TearDown() override {
        CalmMotionSettings::ClearOverride();
        Settings::DeleteAll();
        Motion::Set({});
        GameFixture::TearDown();
    }
};

TEST_F(MotionSettingsTest, TheSettingsAreKeptInTheStoreAndAppliedToTheMotion) {
    CalmMotionSettings::Store({.ReducedMotion = true, .AnimationSpeed = 1.5f, .FourColourSuits = true});
    EXPECT_EQ(Settings::GetInt("ReducedMotion"), 1);
    EXPECT_EQ(Settings::GetFloat("AnimationSpeed"), 1.5f);
    EXPECT_EQ(Settings::GetInt("FourColourSuits"), 1);
    // HintButton wasn't named in the call. The fallback of -1 shows that its key was written as 0,
    // not left out.
    EXPECT_EQ(Settings::GetInt("HintButton", -1), 0);
    EXPECT_TRUE(Motion::Reduced());
    EXPECT_EQ(Motion::Speed(), 1.5f);

    // A value out of range in the file is brought into it; an override is never written.
    Settings::SetFloat("AnimationSpeed", 9);
    EXPECT_EQ(CalmMotionSettings::Current().AnimationSpeed, 2);
    CalmMotionSettings::Override({.AnimationSpeed = 0.5f});
    EXPECT_EQ(Motion::Speed(), 0.5f);
    EXPECT_FALSE(Motion::Reduced());
    EXPECT_EQ(Settings::GetFloat("AnimationSpeed"), 9);
    CalmMotionSettings::ClearOverride();
    EXPECT_EQ(Motion::Speed(), 2);
}

// Calm or quick, the rules are the same: the bot, from one seed, plays each level to the same end.
TEST_F(MotionSettingsTest, TheBotsResultsAreTheSameAtEverySpeedAndWithReducedMotion) {
    const CalmMotion settings[] = {{}, {.AnimationSpeed = 0.5f}, {.AnimationSpeed = 2}, {.ReducedMotion = true}};
    for (int level : {2, 9, 17}) {
        std::string first;
        for (const CalmMotion& m : settings) {
            SCOPED_TRACE(std::to_string(level) + " at " + std::to_string(m.AnimationSpeed) + (m.ReducedMotion ? " calm" : ""));
            CalmMotionSettings::Override(m);
            Start();  // a fresh run, the same profile
            // Seeded after Start, so whatever Start draws can't shift the level's sequence.
            Random::Seed(21);
            Profile().SaveData = {};
            Profile().SaveData.ActiveLevel = level;
            world->LoadSceneNow("level");
            AutoplayResult r = Autoplay(*world, {.TimeScale = 8, .MaxGameSeconds = 900});
            std::string got = r.Result + " " + std::to_string(r.Score) + " " + std::to_string(r.Stars) + " " +
                              std::to_string(r.CardsLeft) + " " + std::to_string(r.Mistakes);
            if (first.empty()) first = got;
            EXPECT_EQ(got, first);
            // Four runs that each ended as "stopped" would compare equal, so that result is ruled
            // out separately.
            EXPECT_NE(r.Result, "stopped");
        }
    }
}

}  // namespace
}  // namespace lh
