/*
 * Tells a driver session which hint is showing by following the running level to its help dialog
 * and bubble. A missing link, a closed bubble or an empty flag gives null, so "help" is present in
 * every reply.
 */
#include "program/help_driver_command.h"

#include <nlohmann/json.hpp>

#include "engine/driver/driver.h"
#include "level/form_help.h"
#include "level/level.h"

namespace lh {

void RegisterHelpDriverCommand() {
    using ojson = nlohmann::ordered_json;
    Driver::Register("help", {}, [](World&, const nlohmann::json&, ojson& out) {
        Level* level = Level::instance;
        Dialog* d = level ? level->dialogHelp.Get() : nullptr;
        formHelp* bubble = d ? d->Object()->GetComponent<formHelp>() : nullptr;
        if (bubble && bubble->IsOpen() && !bubble->ShownFlag.empty())
            out["help"] = bubble->ShownFlag;
        else
            out["help"] = nullptr;
    });
}

}  // namespace lh
