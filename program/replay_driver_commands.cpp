/*
 * Turns level replays and stored level statistics into two driver commands. Each handler reads its
 * arguments through Driver, asks the level code for a result and copies the fields into the JSON
 * answer under fixed names, so those names are what a script on the other end relies on.
 */
#include "program/replay_driver_commands.h"

#include <nlohmann/json.hpp>

#include "app/game_utils.h"
#include "engine/driver/driver.h"
#include "level/level_attempt.h"
#include "level/statistics_scene.h"

namespace lh {

namespace {
nlohmann::ordered_json StatsAnswer(const LevelStatistics& s) {
    return {{"level", s.level},         {"attempts", s.Attempts},       {"wins", s.Wins},
            {"winRate", s.WinRate()},   {"bestScore", s.BestScore},     {"bestCombo", s.BestCombo},
            {"fewestStock", s.FewestStock}, {"fastestWin", s.FastestWin}, {"undos", s.Undos},
            {"boosters", s.Boosters}};
}
}  // namespace

void RegisterReplayDriverCommands() {
    using ojson = nlohmann::ordered_json;
    Driver::Register("stats-level", {"level"}, [](World&, const nlohmann::json& a, ojson& out) {
        int level = static_cast<int>(Driver::Integer(a, "level", 0, kStoryLevels, 0));
        out["stats"] = StatsAnswer(CurrentLevelStatistics(level));
    });
    Driver::Register("replay", {"file"}, [](World& w, const nlohmann::json& a, ojson& out) {
        std::string file = Driver::Text(a, "file");
        if (file.empty()) throw Driver::DriverError{"'file' must be a non-empty text"};
        ReplayOutcome r = PlayReplayFileHeadless(w, file);
        // Thrown before the first write to out, so a refused replay leaves no half-filled answer
        // behind.
        if (!r.Ok) throw Driver::DriverError{r.Error};
        out["result"] = r.Result;
        out["score"] = r.Score;
        out["stars"] = r.Stars;
        // Nested under a key of its own because the attempt has a score too, which would clash
        // with the outcome's score above.
        out["attempt"] = {{"won", r.Attempt.Won},           {"score", r.Attempt.Score},
                          {"maxCombo", r.Attempt.MaxCombo}, {"stockUsed", r.Attempt.StockUsed},
                          {"seconds", r.Attempt.Seconds},   {"undos", r.Attempt.Undos},
                          {"boosters", r.Attempt.Boosters}};
    });
}

}  // namespace lh
