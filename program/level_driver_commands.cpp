#include "program/level_driver_commands.h"

#include <nlohmann/json.hpp>

#include "app/play_profile.h"
#include "app/save_data.h"
#include "app/scene_names.h"
#include "engine/driver/driver.h"
#include "level/autoplay.h"
#include "level/level.h"

namespace lh {

void RegisterLevelDriverCommands() {
    using ojson = nlohmann::ordered_json;
    Driver::Register("autoplay", [](World& w, const nlohmann::json& a, ojson& out) {
        if (!Level::instance)
            throw Driver::DriverError{std::string("no level is running (load the scene \"") + SceneNames::Level +
                                      "\" first)"};
        AutoplaySettings s;
        s.TimeScale = a.value("speed", s.TimeScale);
        if (!(s.TimeScale > 0 && s.TimeScale <= 100)) throw Driver::DriverError{"'speed' must be above 0 and at most 100"};
        AutoplayResult r = Autoplay(w, s);
        out["result"] = r.Result;
        out["stars"] = r.Stars;
        out["score"] = r.Score;
        out["cardsLeft"] = r.CardsLeft;
        out["mistakes"] = r.Mistakes;
        out["gameSeconds"] = r.GameSeconds;
    });
    Driver::Register("set-level", [](World&, const nlohmann::json& a, ojson& out) {
        auto it = a.find("level");
        if (it == a.end() || !it->is_number_integer() || it->get<int>() < 1)
            throw Driver::DriverError{"'level' must be a whole number of 1 or more"};
        Player* p = EnsurePlayProfile();
        if (!p) throw Driver::DriverError{"the application controller is not running"};
        int level = it->get<int>();
        p->SaveData.ActiveLevel = level;
        if (p->SaveData.UnlockedLevel < level) p->SaveData.UnlockedLevel = level;
        out["level"] = level;
    });
}

}  // namespace lh
