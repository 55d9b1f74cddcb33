/*
 * Keeps the special-card configurations in one list owned by a function-local static: a load
 * parses the shipped JSON into a new vector that replaces the old contents, and both finders scan
 * the result from the front, so a search before the first load finds nothing.
 */
#include "core/kind_configs.h"

#include <nlohmann/json.hpp>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/record_json.h"

namespace lh {

namespace {

std::vector<SpecialCardConfig>& List() {
    static std::vector<SpecialCardConfig> list;
    return list;
}

std::vector<SpecialCardConfig> Read() {
    std::vector<SpecialCardConfig> out;
    auto text = Resources::LoadText("cards/cardconfigs");
    if (!text) {
        Debug::LogError("Special card configurations \"cards/cardconfigs\" not found");
        return out;
    }
    nlohmann::ordered_json all = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (!all.is_object()) {
        Debug::LogError("Special card configurations \"cards/cardconfigs\" are not a JSON object");
        return out;
    }
    // Entries come in file order, so a search by kind returns the first one written there when
    // several share a kind.
    for (auto& [name, value] : all.items()) {
        SpecialCardConfig config;
        JsonResult r = FromJsonValue(value, config);
        if (!r.ok) {
            Debug::LogError("Special card configuration '" + name + "' skipped: " + r.error);
            continue;
        }
        config.Name = name;
        out.push_back(std::move(config));
    }
    return out;
}

}  // namespace

const std::vector<SpecialCardConfig>& SpecialCardConfigList() { return List(); }

// Replaces the elements: a pointer from a finder must not be kept across another load.
void LoadSpecialCardConfigs() { List() = Read(); }

const SpecialCardConfig* FindSpecialCardConfig(const std::string& name) {
    for (const auto& c : List())
        if (c.Name == name) return &c;
    return nullptr;
}

const SpecialCardConfig* FindSpecialCardConfig(CardType type) {
    for (const auto& c : List())
        if (c.CardType == type) return &c;
    return nullptr;
}

}  // namespace lh
