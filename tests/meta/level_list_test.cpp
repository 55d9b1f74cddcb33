/*
 * Checks the level list against the profile: locks, stars, statistics, starting a level and the
 * scroll position. Each test writes the save or picks the unlocked level, opens the map and then
 * the list, and compares the buttons with what was written. The list form outlives its closing, so
 * the scroll test reopens the same object and expects the position kept in the save.
 */
#include "meta/level_list.h"

#include <gtest/gtest.h>

#include "app/save_data.h"
#include "support/map_fixture.h"

namespace lh {
namespace {

struct LevelListTest : test::MapFixture {
    void SetUp() override {
        MapFixture::SetUp();
        SeeStoryBefore({"dialog1", "help_play", "dialog4", "help_collection", "dialog5", "dialog8", "dialog15",
                        "replaylevel", "dialog16"});
    }
    formLevels& OpenList() {
        Map().ShowLevels();
        world->Advance(0.5f);
        return *formLevels::instance;
    }
    LevelButton& Button(int level) {
        // The path follows from the number, so level 7 is ".../Content/Level7". The result is
        // dereferenced unchecked: the list must be open and the level must be in it.
        return *world->Find("Canvas/formLevels/Panel/Scroll/Viewport/Content/Level" + std::to_string(level))
                    ->GetComponent<LevelButton>();
    }
    int StarsShown(LevelButton& b) {
        int n = 0;
        // Each comparison adds 0 or 1, so the count runs from 0 to 3 and depends on the sprite
        // name alone.
        for (Image* s : {b.Star1.Get(), b.Star2.Get(), b.Star3.Get()}) n += s->Sprite == "skull_star.enable";
        return n;
    }
};

// A profile that has reached level 5: levels 1 to 4 completed with 3, 2, 1 and 0 stars.
TEST_F(LevelListTest, LocksAndStarsFollowTheProfile) {
    // Indexed by level - 1. Level 4 is completed with no star, which keeps completion and stars
    // apart.
    const int stars[] = {3, 2, 1, 0};
    for (int level = 1; level <= 4; ++level) {
        LevelProgress& p = Profile().SaveData.Level(level);
        p.Completed = true;
        p.Stars = stars[level - 1];
    }
    OpenMap(5);
    OpenList();
    // Level 5 is the open one not yet completed, and level 6 is the first locked one.
    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE(level);
        LevelButton& b = Button(level);
        EXPECT_EQ(b.Level, level);
        EXPECT_EQ(b.labelLevel->Text, std::to_string(level));
        EXPECT_EQ(b.Locked, level > 5);
        EXPECT_EQ(b.PadLock->Object()->ActiveSelf(), level > 5);
        EXPECT_EQ(StarsShown(b), level <= 4 ? stars[level - 1] : 0);
    }
    EXPECT_GE(Profile().SaveData.Progress.size(), 100u) << "every listed level gets its entry";
}

// Under each open button its statistics: wins of attempts and the best score; nothing before a
// first attempt or on a locked level; and the line follows the save while the list is open.
TEST_F(LevelListTest, EachOpenLevelShowsItsWinsOfAttemptsAndBestScore) {
    auto set = [&](int level, int attempts, int wins, int best) {
        LevelStatistics& s = Profile().SaveData.LevelStatisticsOf(level);
        s.Attempts = attempts;
        s.Wins = wins;
        s.BestScore = best;
    };
    set(1, 3, 1, 2500);
    set(2, 2, 0, 0);
    set(7, 1, 0, 300);  // played once on another profile's progress; locked here
    OpenMap(5);
    OpenList();
    // Level 2 has attempts but no win and a best of 0, so its line leaves the score out. Level 7
    // has an attempt in the save, yet stays blank because the map is open only up to 5.
    const struct {
        int Level;
        const char* Line;
    } cases[] = {{1, "1/3 won\nbest 2500"}, {2, "0/2 won"}, {3, ""}, {7, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Level);
        EXPECT_EQ(Button(c.Level).labelStats->Text, c.Line);
    }
    set(2, 3, 1, 1800);
    world->Advance(0.1f);
    EXPECT_EQ(Button(2).labelStats->Text, "1/3 won\nbest 1800");
}

TEST_F(LevelListTest, ALockedButtonDoesNothingAndAnOpenOneStartsItsLevel) {
    OpenMap(3);
    OpenList();
    // PlayLevel is called directly, so the refusal must come from the button's own code. The wait
    // is the same 1.5 seconds in which the open button below reaches its level.
    Button(7).PlayLevel();
    world->Advance(1.5f);
    EXPECT_EQ(world->ActiveSceneName(), "cemetery");
    EXPECT_EQ(Profile().SaveData.ActiveLevel, 3);
    ASSERT_TRUE(world->Press(Button(2).Object()));
    EXPECT_EQ(Profile().SaveData.ActiveLevel, 2);
    world->Advance(1.5f);
    EXPECT_EQ(world->ActiveSceneName(), "level");
}

TEST_F(LevelListTest, TheScrollIsKeptPerProfileAndTheListGlidesToTheActiveLevel) {
    OpenMap(60);
    formLevels& list = OpenList();
    const float top = list.MaxScroll();
    // The list must be long enough for the targets below to be real cases: 900 has to give 600
    // without meeting the end.
    ASSERT_GT(top, 1000);
    // The focus rule: near the top stays at 0, further down rests 300 below the edge, never past the end.
    EXPECT_EQ(list.FocusTarget(300), 0);
    EXPECT_EQ(list.FocusTarget(900), 600);
    EXPECT_EQ(list.FocusTarget(top), top - 300);
    // Past the maximum the target is the end itself, not 300 short of it.
    EXPECT_EQ(list.FocusTarget(top + 1), top);
    world->Advance(2.5f);
    // Buttons lie below the content's top with a negative y; FocusTarget takes the distance as a
    // positive number.
    const float y = std::abs(Button(60).Object()->GetComponent<RectTransform>()->AnchoredPosition().y);
    EXPECT_NEAR(list.Content->AnchoredPosition().y, list.FocusTarget(y), 1);
    list.Content->SetAnchoredPosition({0, 420});
    Dialogs::CloseDialog(list.Object()->GetComponent<Dialog>());
    world->Advance(1.0f);
    EXPECT_EQ(Profile().SaveData.LevelScrollY, 420);
    Profile().SaveData.ActiveLevel = 1;
    Map().ShowLevels();
    // A single frame, so the restored 420 is read before the glide has moved the list noticeably.
    world->AdvanceFrames(1);
    EXPECT_NEAR(list.Content->AnchoredPosition().y, 420, 1) << "reopened where it was left";
    world->Advance(2.5f);
    EXPECT_NEAR(list.Content->AnchoredPosition().y, 0, 1) << "then glides up to level 1";
}

}  // namespace
}  // namespace lh
