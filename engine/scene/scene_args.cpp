/*
 * Keeps string arguments in one process-wide map, built on first use, and reads them back as text
 * or whole numbers.
 */
#include "engine/scene/scene_args.h"

#include <charconv>
#include <map>

namespace lh::SceneArgs {
namespace {
std::map<std::string, std::string>& Map() {
    static std::map<std::string, std::string> m;
    return m;
}
}  // namespace

void Set(const std::string& key, const std::string& value) { Map()[key] = value; }

std::optional<std::string> Get(const std::string& key) {
    auto it = Map().find(key);
    if (it == Map().end()) return std::nullopt;
    return it->second;
}

int GetInt(const std::string& key, int fallback) {
    auto v = Get(key);
    if (!v) return fallback;
    int out = fallback;
    // The whole text must be a number: "12" gives 12, while "12px", "+5" or an overflow gives the
    // fallback.
    auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    return (ec == std::errc() && p == v->data() + v->size()) ? out : fallback;
}

void Clear() { Map().clear(); }
}  // namespace lh::SceneArgs
