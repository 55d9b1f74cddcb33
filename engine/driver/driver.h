#pragma once
// The headless driver: JSON-lines commands on standard input, one JSON answer line each.
// Every command is an object with a "cmd" field; answers carry "ok": true and their data, or
// "ok": false and an "error" text. docs/driver.md is the reference; keep it in step.
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lh {

class World;

namespace Driver {
// A command fills `answer` (already holding "ok": true) or throws DriverError.
using Command = std::function<void(World& world, const nlohmann::json& args, nlohmann::ordered_json& answer)>;

struct DriverError {
    std::string Message;
};

// A command that checks its own fields.
void Register(const std::string& name, Command command);
// A command that takes only these fields besides "cmd"; a line with any other is refused unrun.
void Register(const std::string& name, std::vector<std::string> arguments, Command command);

// Argument checks every command uses. Each one answers with the argument's value or throws a
// DriverError naming the argument and what it must be. With a fallback, a missing argument gives
// the fallback; without one, it is an error. A present argument of the wrong type or out of range
// is always an error (null included).
long long Integer(const nlohmann::json& args, const char* key, long long min, long long max,
                  std::optional<long long> fallback = std::nullopt);
// Finite, within [min, max]; whole numbers count as numbers.
double Number(const nlohmann::json& args, const char* key, double min, double max,
              std::optional<double> fallback = std::nullopt);
std::string Text(const nlohmann::json& args, const char* key, std::optional<std::string> fallback = std::nullopt);
// A text that must be one of `choices` (compared exactly).
std::string Choice(const nlohmann::json& args, const char* key, std::initializer_list<const char*> choices,
                   std::optional<std::string> fallback = std::nullopt);
bool Bool(const nlohmann::json& args, const char* key, std::optional<bool> fallback = std::nullopt);

// A whole-number argument that `load` passes to a scene. A scene takes only the arguments declared
// for it; any other field of a `load` command is refused.
void DeclareSceneArgument(const std::string& scene, const std::string& key, long long min, long long max);

// Handles one line; returns the answer line (without the newline). Sets quit when asked to stop.
std::string Handle(World& world, const std::string& line, bool& quit);
// Reads commands until end of input or "quit"; returns the process exit code.
int Run(World& world, std::istream& in, std::ostream& out);
}  // namespace Driver

}  // namespace lh
