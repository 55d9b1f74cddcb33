/*
 * Lets a driver session look into the running application. Each handler fills the ordered JSON
 * reply it is given, so keys appear in the order they are written. The two save commands need the
 * application controller and raise a driver error without it; the others do not ask for it.
 */
#include "program/driver_commands.h"

#include <nlohmann/json.hpp>

#include "app/dialogs.h"
#include "app/main_controller.h"
#include "engine/driver/driver.h"
#include "engine/base/files.h"
#include "engine/base/record_json.h"
#include "engine/base/settings.h"

namespace lh {

void RegisterAppDriverCommands() {
    using ojson = nlohmann::ordered_json;
    Driver::Register("save", {}, [](World&, const nlohmann::json&, ojson& out) {
        Main* m = Main::main();
        if (!m) throw Driver::DriverError{"the application controller is not running"};
        out["save"] = ToJsonValue(m->SaveData);
    });
    // Unlike "save", which only shows the data held in memory, this calls Save() and reports its
    // result.
    Driver::Register("save-game", {}, [](World&, const nlohmann::json&, ojson& out) {
        Main* m = Main::main();
        if (!m) throw Driver::DriverError{"the application controller is not running"};
        out["written"] = m->Save();
    });
    Driver::Register("settings", {}, [](World&, const nlohmann::json&, ojson& out) {
        // Parsed again so the settings nest as JSON rather than as one quoted string.
        out["settings"] = ojson::parse(Settings::ToJsonText());
    });
    Driver::Register("dialogs", {}, [](World&, const nlohmann::json&, ojson& out) {
        // Starts as an array, so no open dialog gives [] and not null.
        ojson names = ojson::array();
        for (auto& d : Dialogs::Modals())
            if (Dialog* dialog = d.Get()) names.push_back(dialog->Object()->Name);
        out["dialogs"] = std::move(names);
    });
}

}  // namespace lh
