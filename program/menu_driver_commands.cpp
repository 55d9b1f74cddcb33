/*
 * Gives a driver script the state of the scenes and profiles, and lets it type into a text field.
 * The list of entered scenes is filled by a hook on the world and read by the "scene" command, so
 * scenes built before the hook is added are not in it.
 */
#include "program/menu_driver_commands.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/loading_screen.h"
#include "app/main_controller.h"
#include "engine/driver/driver.h"
#include "engine/scene/input.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_input_field.h"

namespace lh {

namespace {
// One list for the life of the process, shared by the hook and the command; a scene entered twice
// appears twice.
std::vector<std::string>& History() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

void RecordSceneHistory(World& world) {
    world.AddSceneBuiltHook([](const std::string& name) { History().push_back(name); });
}

void RegisterMenuDriverCommands() {
    using ojson = nlohmann::ordered_json;
    Driver::Register("scene", {}, [](World& w, const nlohmann::json&, ojson& out) {
        out["scene"] = w.ActiveSceneName();
        out["loading"] = LoadingScreen::LoadingNow;
        out["history"] = History();
    });
    Driver::Register("profiles", {}, [](World&, const nlohmann::json&, ojson& out) {
        Main* m = Main::main();
        if (!m) throw Driver::DriverError{"the application controller is not running"};
        ojson names = ojson::array();
        // An empty slot becomes an empty name instead of being left out, so that the names keep
        // the positions that "active" refers to.
        for (const auto& p : m->SaveData.playerList) names.push_back(p ? p->SaveData.Name : "");
        out["profiles"] = std::move(names);
        out["active"] = m->SaveData.ActivePlayerIndex;
    });
    Driver::Register("text", {"text"}, [](World& w, const nlohmann::json& a, ojson& out) {
        std::string text = Driver::Text(a, "text");
        // The cast also fails when nothing has the focus, so both cases end here.
        if (!dynamic_cast<InputField*>(Selectable::Focused()))
            throw Driver::DriverError{"no text field has the keyboard focus"};
        Input::QueueText(text);
        // Runs one frame of a sixtieth of a second, so that the queued text can be handled before
        // the command replies.
        w.Frame(1.0f / 60);
        out["text"] = text;
    });
}

}  // namespace lh
