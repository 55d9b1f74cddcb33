#pragma once
// The headless driver: JSON-lines commands on standard input, one JSON answer line each.
// Every command is an object with a "cmd" field; answers carry "ok": true and their data, or
// "ok": false and an "error" text. docs/driver.md is the reference; keep it in step.
#include <functional>
#include <iosfwd>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace lh {

class World;

namespace Driver {
// A command fills `answer` (already holding "ok": true) or throws DriverError.
using Command = std::function<void(World& world, const nlohmann::json& args, nlohmann::ordered_json& answer)>;

struct DriverError {
    std::string Message;
};

void Register(const std::string& name, Command command);
// Handles one line; returns the answer line (without the newline). Sets quit when asked to stop.
std::string Handle(World& world, const std::string& line, bool& quit);
// Reads commands until end of input or "quit"; returns the process exit code.
int Run(World& world, std::istream& in, std::ostream& out);
}  // namespace Driver

}  // namespace lh
