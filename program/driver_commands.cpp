/*
 * Answers driver commands that inspect or change the application as a whole: its save data,
 * settings, language and open dialogs, plus a check of whether texts fit a label. The handlers
 * fill the reply object, and throw a DriverError when something they need is absent.
 */
#include "program/driver_commands.h"

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/game_utils.h"
#include "app/main_controller.h"
#include "engine/driver/driver.h"
#include "engine/base/files.h"
#include "engine/base/record_json.h"
#include "engine/base/localization.h"
#include "engine/base/settings.h"
#include "engine/gfx/text.h"
#include "engine/gfx/ui_render.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "menus/options_dialog.h"

namespace lh {

void RegisterAppDriverCommands() {
    using ojson = nlohmann::ordered_json;
    Driver::Register("save", {}, [](World&, const nlohmann::json&, ojson& out) {
        Main* m = Main::main();
        if (!m) throw Driver::DriverError{"the application controller is not running"};
        out["save"] = ToJsonValue(m->SaveData);
    });
    Driver::Register("save-game", {}, [](World&, const nlohmann::json&, ojson& out) {
        Main* m = Main::main();
        if (!m) throw Driver::DriverError{"the application controller is not running"};
        // Save's own result is passed on, so the caller must read "written" to learn how it went;
        // no error is raised here.
        out["written"] = m->Save();
    });
    Driver::Register("settings", {}, [](World&, const nlohmann::json&, ojson& out) {
        out["settings"] = ojson::parse(Settings::ToJsonText());
    });
    // As a language button of the options does: the texts of every open screen follow.
    Driver::Register("language", {"name"}, [](World&, const nlohmann::json& a, ojson& out) {
        std::string name = Driver::Choice(a, "name", {"English", "French", "German", "Spanish", "Dutch", "Italian",
                                                      "Portuguese"});
        Main* m = Main::main();
        if (!m) throw Driver::DriverError{"the application controller is not running"};
        // The names above are fixed in code while the columns belong to the sheet, so a listed
        // name can still be missing there.
        if (!Localization::Table().HasLanguage(name))
            throw Driver::DriverError{"the localisation sheet has no column " + name};
        // A temporary button does the work, so the command does not need the options dialog; the
        // dialog's flag picture is refreshed only if there is one.
        LanguageButton button{GameUtils::AsGameLanguage(name)};
        button.Press(m->SaveData);
        if (interfaceOptions* o = interfaceOptions::instance) o->UpdateFlagSprite();
        // Read back from the localisation, not echoed from the request, so the reply shows the
        // language really in force.
        out["language"] = Localization::CurrentLanguage();
    });
    // Lays out terms in a label of the open screen as it would show them, for the text overflow
    // check: the label's box, font and wrapping, each term in the current language.
    Driver::Register("fit", {"path", "terms", "args"}, [](World& w, const nlohmann::json& a, ojson& out) {
        std::string path = Driver::Text(a, "path");
        // Reads a list of texts from the request. A missing "args" gives an empty list, a missing
        // "terms" is an error, and one item that is not a text refuses the whole list.
        auto list = [&](const char* key, bool required) {
            std::vector<std::string> items;
            if (!a.contains(key)) {
                if (required) throw Driver::DriverError{std::string("'") + key + "' must be a list of texts"};
                return items;
            }
            const nlohmann::json& v = a[key];
            if (!v.is_array()) throw Driver::DriverError{std::string("'") + key + "' must be a list of texts"};
            for (const auto& item : v) {
                if (!item.is_string()) throw Driver::DriverError{std::string("'") + key + "' must be a list of texts"};
                items.push_back(item.get<std::string>());
            }
            return items;
        };
        std::vector<std::string> terms = list("terms", true), args = list("args", false);
        GameObject* o = w.Find(path);
        TextLabel* label = o ? o->GetComponent<TextLabel>() : nullptr;
        if (!label) throw Driver::DriverError{"no label at " + path};
        // Measuring needs the text system, which may not have been started yet.
        if (!TextSystem::IsReady()) TextSystem::Init();
        ojson overflow = ojson::array();
        for (const std::string& term : terms) {
            // One unknown term ends the command, and overflows found before it are not reported,
            // because the reply is filled after the loop.
            if (!Localization::Table().HasTerm(term)) throw Driver::DriverError{"no term " + term};
            std::string text = Localization::Table().Format(term, std::span<const std::string>(args));
            // Only texts that do not fit are listed, so an empty list means that all the given
            // terms fit.
            if (!Ui::TextFits(*label, text)) overflow.push_back({{"path", path}, {"term", term}, {"text", text}});
        }
        out["overflow"] = std::move(overflow);
    });
    Driver::Register("dialogs", {}, [](World&, const nlohmann::json&, ojson& out) {
        ojson names = ojson::array();
        for (auto& d : Dialogs::Modals())
            if (Dialog* dialog = d.Get()) names.push_back(dialog->Object()->Name);
        out["dialogs"] = std::move(names);
    });
}

}  // namespace lh
