/*
 * Lets a driver session choose a level and have it played. "set-level" changes the profile's save
 * data, while "autoplay" needs a level that is already running and replies only when the bot has
 * returned its result. Arguments are read before any state is changed.
 */
#include "program/level_driver_commands.h"

#include <nlohmann/json.hpp>

#include "app/game_utils.h"
#include "app/play_profile.h"
#include "app/save_data.h"
#include "app/scene_names.h"
#include "engine/driver/driver.h"
#include "level/autoplay.h"
#include "level/level.h"

namespace lh {

void RegisterLevelDriverCommands() {
    using ojson = nlohmann::ordered_json;
    Driver::Register("autoplay", {"speed", "boosters"}, [](World& w, const nlohmann::json& a, ojson& out) {
        AutoplaySettings s;
        // Without "speed" the default of AutoplaySettings stays in force.
        s.TimeScale = static_cast<float>(Driver::Number(a, "speed", 0.1, 100, s.TimeScale));
        s.UseBoosters = Driver::Bool(a, "boosters", false);
        if (!Level::instance)
            throw Driver::DriverError{std::string("no level is running (load the scene \"") + SceneNames::Level +
                                      "\" first)"};
        AutoplayResult r = Autoplay(w, s);
        out["result"] = r.Result;
        out["stars"] = r.Stars;
        out["score"] = r.Score;
        out["cardsLeft"] = r.CardsLeft;
        out["mistakes"] = r.Mistakes;
        out["wastedClicks"] = r.WastedClicks;
        out["boostersUsed"] = r.BoostersUsed;
        out["gameSeconds"] = r.GameSeconds;
    });
    Driver::Register("set-level", {"level"}, [](World&, const nlohmann::json& a, ojson& out) {
        int level = static_cast<int>(Driver::Integer(a, "level", 1, kStoryLevels));
        Player* p = EnsurePlayProfile();
        if (!p) throw Driver::DriverError{"the application controller is not running"};
        p->SaveData.ActiveLevel = level;
        // Only ever raised: choosing level 5 with 12 unlocked keeps 12, while choosing 20 unlocks
        // up to 20.
        if (p->SaveData.UnlockedLevel < level) p->SaveData.UnlockedLevel = level;
        out["level"] = level;
    });
}

}  // namespace lh
