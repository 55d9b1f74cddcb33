#pragma once
// Arguments for the next scene to be built: the command line and the driver's
// load command put them here; scene builders read them.
#include <optional>
#include <string>

namespace lh::SceneArgs {
void Set(const std::string& key, const std::string& value);
std::optional<std::string> Get(const std::string& key);
int GetInt(const std::string& key, int fallback);
void Clear();
}  // namespace lh::SceneArgs
