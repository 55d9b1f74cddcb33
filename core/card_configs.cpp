/*
 * Reads the special card configurations from a JSON object into a list, in the order of the text.
 * A missing text or a wrong top level is logged and gives an empty list, while a single bad entry
 * is logged and skipped.
 */
#include <nlohmann/json.hpp>

#include "core/card_art.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/record_json.h"

namespace lh {

std::vector<SpecialCardConfig> LoadSpecialCardConfigs() {
    std::vector<SpecialCardConfig> out;
    auto text = Resources::LoadText("cards/cardconfigs");
    if (!text) {
        Debug::LogError("Special card configurations \"cards/cardconfigs\" not found");
        return out;
    }
    // With exceptions switched off, malformed text gives a discarded value, which the is_object
    // test below rejects.
    nlohmann::ordered_json all = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (!all.is_object()) {
        Debug::LogError("Special card configurations \"cards/cardconfigs\" are not a JSON object");
        return out;
    }
    for (auto& [name, value] : all.items()) {
        SpecialCardConfig config;
        JsonResult r = FromJsonValue(value, config);
        if (!r.ok) {
            Debug::LogError("Special card configuration '" + name + "' skipped: " + r.error);
            continue;
        }
        // Set after the conversion, so the key wins over any name inside the record.
        config.Name = name;
        out.push_back(std::move(config));
    }
    return out;
}

}  // namespace lh
