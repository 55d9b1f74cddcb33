/*
 * Lets a driver script read and press the booster bar of the running level. Both commands reach
 * the bar through one accessor, which throws when there is no bar. The second clicks a booster as
 * a player would, presses the panel's use button if it is shown, and judges the result from the
 * bar's state afterwards.
 */
#include "program/booster_driver_commands.h"

#include <nlohmann/json.hpp>

#include "app/scene_names.h"
#include "engine/driver/driver.h"
#include "level/level_boosters.h"

namespace lh {

namespace {
LevelBoosters& Bar() {
    if (!LevelBoosters::instance)
        throw Driver::DriverError{std::string("no booster bar (load the scene \"") + SceneNames::Level + "\" first)"};
    return *LevelBoosters::instance;
}
}  // namespace

void RegisterBoosterDriverCommands() {
    using ojson = nlohmann::ordered_json;
    Driver::Register("boosters", {}, [](World&, const nlohmann::json&, ojson& out) {
        ojson list = ojson::array();
        for (auto& h : Bar().Boosters)
            if (LevelBooster* b = h.Get())
                list.push_back({{"kind", std::string(CardTypeName(b->Kind()))},
                                {"locked", b->Locked()},
                                {"count", b->Qtde()},
                                {"usable", b->Usable()}});
        out["boosters"] = list;
    });
    Driver::Register("use-booster", {"kind"}, [](World&, const nlohmann::json& a, ojson& out) {
        std::string kind = Driver::Choice(a, "kind",
                                          {"Joker", "Key", "Hammer", "Shuffle", "ExtraCards", "Undo", "CrystalBall",
                                           "Sword", "Cannon", "CardTwist", "ColorSwitch", "MagicWand"});
        LevelBoosters& bar = Bar();
        LevelBooster* booster = nullptr;
        // Empty handles are skipped, and kinds are matched by the same CardTypeName text that
        // "boosters" reports.
        for (auto& h : bar.Boosters)
            if (LevelBooster* b = h.Get(); b && CardTypeName(b->Kind()) == kind) booster = b;
        if (!booster) throw Driver::DriverError{"the bar has no button for " + kind};
        booster->ClickBooster();
        // The bar is asked whether the click took effect: the booster counts as opened only if it
        // is now the active one.
        bool opened = bar.ActiveBooster.Get() == booster;
        bool used = false;
        if (opened && bar.UseButtonShown()) {
            // Spending is judged by the count: a use that takes a stock of 3 to 2 is reported as
            // used, one that leaves it at 3 is not.
            int before = booster->Qtde();
            bar.UseBooster();
            used = booster->Qtde() < before;
        }
        out["kind"] = kind;
        out["opened"] = opened;
        out["used"] = used;
        // The sword, the wand, and a key or hammer of several targets wait for a marked card ("press-card").
        out["waitingForCard"] = opened && !used && bar.ActiveBooster.Get() == booster && !bar.UseButtonShown();
        out["info"] = bar.BoosterInfoText ? bar.BoosterInfoText->Text : std::string();
        out["count"] = booster->Qtde();
    });
}

}  // namespace lh
