/*
 * Checks when a recorded game of a level may be played back and which recordings stay on disk. Two
 * tests take a real recording made by the bot. One then changes the level's files and the other
 * spoils the recording's JSON, and both expect the reader and the headless player to refuse it for
 * the same stated reason. The last test writes made-up replays without playing and looks at the
 * folder they leave. The levels override is shared state outside the world, so the fixture clears
 * it after each test.
 */
#include "level/level_replay.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/os.h"
#include "level/autoplay.h"
#include "level/level_attempt.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace lh {
namespace {

struct LevelReplayTest : test::GameFixture {
    // A replay of a bot's game of level 3, as the game keeps it.
    std::string Recorded() {
        // The active level is chosen before the scene loads, since the level scene takes its
        // number from the profile. The result is the path the attempt was stored under, which the
        // tests hand to ReadReplay.
        Profile().SaveData.ActiveLevel = 3;
        world->LoadSceneNow("level");
        Autoplay(*world, {.TimeScale = 8, .MaxGameSeconds = 600});
        return LevelAttempt::instance->KeptAs();
    }
    void TearDown() override {
        // The override is set through a static call, so a test that stops early at a failed
        // assertion would otherwise leave it in place for the tests after it.
        Resources::SetOverride("Levels", "");
        GameFixture::TearDown();
    }
};

TEST_F(LevelReplayTest, AReplayWhoseLevelFilesChangedIsRefusedAndNothingPlays) {
    std::string path = Recorded();
    LevelReplay replay;
    std::string why;
    // The untouched recording must read well first; otherwise the refusal further down could have
    // some other cause than the changed level.
    ASSERT_TRUE(ReadReplay(path, replay, why)) << why;

    // The same level with one card of its first round moved.
    test::TempDir levels;
    std::string round = *Resources::LoadText("Levels/003");
    size_t at = round.find("\"x\":-132.0");
    ASSERT_NE(at, std::string::npos);
    // Both texts are 10 characters long, so the JSON stays well formed and a single coordinate
    // differs. That is enough to change the hash.
    round.replace(at, 10, "\"x\":-131.0");
    ASSERT_TRUE(Files::WriteText(levels / "003.txt", round));
    Resources::SetOverride("Levels", levels.Path());
    ASSERT_NE(LevelFilesHash(3), replay.LevelHash);

    EXPECT_FALSE(ReadReplay(path, replay, why));
    EXPECT_EQ(why, "the files of level 3 changed since it was recorded");
    std::string scene = world->ActiveSceneName();
    ReplayOutcome out = PlayReplayFileHeadless(*world, path);
    EXPECT_FALSE(out.Ok);
    EXPECT_NE(out.Error.find("changed since it was recorded"), std::string::npos);
    EXPECT_EQ(world->ActiveSceneName(), scene);  // nothing else was played instead
}

TEST_F(LevelReplayTest, ABrokenOrHostileFileIsRefusedWithWhatIsWrong) {
    nlohmann::json good = nlohmann::json::parse(*Files::ReadText(Recorded()));
    ASSERT_FALSE(good["Inputs"].empty());
    struct Case {
        const char* Name;
        // Edits a fresh copy of the good recording in place, so the damage of one case does not
        // reach the next.
        std::function<void(nlohmann::json&)> Spoil;
        // A fragment looked for inside the reason, not the whole message.
        const char* Why;
    };
    const Case cases[] = {
        {"not a replay at all", [](nlohmann::json& j) { j = nlohmann::json::array({1, 2}); }, "it is not a replay"},
        {"no version", [](nlohmann::json& j) { j.erase("Version"); }, "replay format 0"},
        {"a newer format", [](nlohmann::json& j) { j["Version"] = 9; }, "replay format 9"},
        {"a level the game lacks", [](nlohmann::json& j) { j["Level"] = 4000; }, "level 4000 is not part"},
        {"a seed that is no state", [](nlohmann::json& j) { j["Seed"] = "zz"; }, "seed"},
        {"an unknown key", [](nlohmann::json& j) { j["Inputs"][0] = {{"Kind", "key"}, {"Key", "Banana"}}; },
         "an unknown key \"Banana\""},
        {"an unknown input", [](nlohmann::json& j) { j["Inputs"][0]["Kind"] = "teleport"; }, "unknown kind"},
        {"a place far off any table", [](nlohmann::json& j) { j["Inputs"][0]["X"] = 1e30; }, "not on any table"},
        {"a third pointer button", [](nlohmann::json& j) { j["Inputs"][0]["Button"] = 7; }, "pointer button"},
        {"inputs out of order", [](nlohmann::json& j) { j["Inputs"][1]["Step"] = -5; }, "out of order"},
        {"a frame of an hour", [](nlohmann::json& j) { j["Frames"][0]["Real"] = 3600; }, "frames"},
        {"countless frames", [](nlohmann::json& j) { j["Frames"][0]["Count"] = 2000000000; }, "frames"},
    };
    test::TempDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        nlohmann::json spoilt = good;
        c.Spoil(spoilt);
        std::string path = folder / "spoilt.json";
        ASSERT_TRUE(Files::WriteText(path, spoilt.dump()));
        LevelReplay read;
        std::string why;
        EXPECT_FALSE(ReadReplay(path, read, why));
        EXPECT_NE(why.find(c.Why), std::string::npos) << why;
        ReplayOutcome out = PlayReplayFileHeadless(*world, path);
        EXPECT_FALSE(out.Ok);
        // The logged line holds the very reason ReadReplay gave, so the reader and the headless
        // player have to agree word for word.
        EXPECT_TRUE(Debug::HasLine("The replay " + path + " is refused: " + why));
    }
    LevelReplay read;
    std::string why;
    EXPECT_FALSE(ReadReplay(folder / "missing.json", read, why));
    EXPECT_NE(why.find("cannot be read"), std::string::npos);
}

TEST_F(LevelReplayTest, TheLastTwentyAttemptsAndTheBestWinAreKept) {
    LevelReplay r;
    r.Level = 5;
    r.Seed = SeedText(1);
    r.LevelHash = LevelFilesHash(5);
    const int scores[] = {100, 900, 300};
    for (int i = 0; i < KeptAttempts + 5; ++i) {
        // Attempts 3, 7, 11 and so on fail, the others win. Five attempts more than the limit are
        // kept, so the earliest five, with the top score among them, have to drop out of the
        // numbered files.
        r.Result = i % 4 == 3 ? "failed" : "completed";
        // Attempt 2 scores 300 + 5000 = 5300, while the rest stay at 900 or below.
        r.Score = scores[i % 3] + (i == 2 ? 5000 : 0);
        ASSERT_FALSE(KeepReplay(r).empty());
    }
    std::string folder = LevelReplaysFolder(5);
    EXPECT_EQ(Files::List(folder, "attempt-*.json").size(), static_cast<size_t>(KeptAttempts));
    LevelReplay best;
    std::string why;
    ASSERT_TRUE(ReadReplay(Files::Join(folder, "best.json"), best, why)) << why;
    EXPECT_EQ(best.Score, 5300);  // the third attempt (a win), long gone from the last twenty

    // The options open the folder with the system's file manager.
    FakeOs os;
    SetOs(&os);
    EXPECT_TRUE(OpenReplaysFolder());
    // The fake lives on this test's stack, so it is taken out before the assertion below can leave
    // the function.
    SetOs(nullptr);
    ASSERT_EQ(os.OpenedLinks.size(), 1u);
    EXPECT_EQ(os.OpenedLinks[0], ReplaysFolder());
}

}  // namespace
}  // namespace lh
