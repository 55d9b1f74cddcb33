/*
 * Turns lines of JSON into calls on a World and answers each with one line of JSON. Run reads the
 * input and gives each line that is not blank to Handle, which parses it, finds the named command
 * in a shared table, checks its fields and runs it. Handlers read their fields through the
 * checking functions, which throw DriverError; Handle turns that into an answer with "ok": false.
 * The built-ins enter the table at the first Handle call, so they replace commands registered
 * earlier under the same name, while later registrations replace them.
 */
#include "engine/driver/driver.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "engine/scene/camera.h"
#include "engine/scene/input.h"
#include "engine/base/log.h"
#include "engine/scene/scene_args.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace lh::Driver {
namespace {
using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

struct Entry {
    Command Run;
    // The fields the command takes besides "cmd"; none: the command checks its fields itself.
    std::optional<std::vector<std::string>> Arguments;
};

// Built at its first use, so a Register call made during static initialisation elsewhere still
// finds a ready map.
std::map<std::string, Entry>& Commands() {
    static std::map<std::string, Entry> m;
    return m;
}

struct SceneArgument {
    long long Min, Max;
};

std::map<std::string, std::map<std::string, SceneArgument>>& SceneArguments() {
    static std::map<std::string, std::map<std::string, SceneArgument>> m;
    return m;
}

[[noreturn]] void Fail(std::string message) { throw DriverError{std::move(message)}; }

std::string Quoted(const char* key) { return std::string("'") + key + "'"; }

std::string Show(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The largest long long stands for no upper limit: a min of 0 with it gives "a whole number of 0
// or more", while 0 and 1 give "a whole number from 0 to 1".
std::string WholeNumberRule(long long min, long long max) {
    if (max == std::numeric_limits<long long>::max()) return "a whole number of " + std::to_string(min) + " or more";
    return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

// A JSON object with each key at most once at every level: a repeated "cmd" must not let the last
// one win unseen.
json ParseCommand(const std::string& line) {
    // One set of seen keys for each object still open, the innermost last, so {"a":{"a":1}} passes
    // and only a repeat within one object counts.
    std::vector<std::set<std::string>> open;
    std::string duplicate;
    json::parser_callback_t watch = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            open.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            if (!open.empty()) open.pop_back();
        } else if (event == json::parse_event_t::key && !open.empty()) {
            const auto& key = parsed.get_ref<const std::string&>();
            // Only the first repeat is kept for the message. Parsing runs on to the end, so a
            // syntax error later in the line is reported instead of the duplicate.
            if (!open.back().insert(key).second && duplicate.empty()) duplicate = key;
        }
        return true;
    };
    json args = json::parse(line, watch);
    if (!duplicate.empty()) Fail("duplicate key \"" + duplicate + "\"");
    return args;
}

ojson Vec(Vec3 v) { return ojson{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

// Calls itself for each child, so one call gives the whole subtree. Children being destroyed are
// left out here; the object passed in is not tested, so "objects" filters the roots itself.
ojson Tree(const GameObject* o) {
    ojson node;
    node["name"] = o->Name;
    node["active"] = o->ActiveSelf();
    node["activeInHierarchy"] = o->ActiveInHierarchy();
    node["position"] = Vec(o->Position());
    node["depth"] = o->Position().z;
    if (o->Tag != "Untagged") node["tag"] = o->Tag;
    ojson children = ojson::array();
    for (auto* c : o->Children())
        if (!c->IsDestroying()) children.push_back(Tree(c));
    node["children"] = std::move(children);
    return node;
}

// Far beyond any screen, yet safe to turn into floats and pixels.
constexpr double kCoordinateLimit = 100000;

Vec2 ScreenPoint(const json& args) {
    Vec2 p{static_cast<float>(Number(args, "x", -kCoordinateLimit, kCoordinateLimit)),
           static_cast<float>(Number(args, "y", -kCoordinateLimit, kCoordinateLimit))};
    if (Choice(args, "space", {"world", "screen"}, "world") == "screen") return p;
    return Camera::Main().WorldToScreen(Vec3(p));
}

void RegisterBuiltins() {
    // Handle calls this for every line. Without the flag each line would put the built-ins back
    // over commands registered since.
    static bool done = false;
    if (done) return;
    done = true;
    // Registered without a field list because the allowed fields depend on the scene; the loop
    // below refuses the others.
    Register("load", [](World& w, const json& a, ojson& out) {
        std::string scene = Text(a, "scene");
        if (!SceneRegistry::Has(scene)) Fail("unknown scene '" + scene + "'");
        // Every argument is checked before the open scene is touched.
        const auto& declared = SceneArguments()[scene];
        std::vector<std::pair<std::string, long long>> passed;
        for (auto& [k, v] : a.items()) {
            if (k == "cmd" || k == "scene") continue;
            auto rule = declared.find(k);
            if (rule == declared.end()) Fail("scene '" + scene + "' takes no argument '" + k + "'");
            passed.emplace_back(k, Integer(a, k.c_str(), rule->second.Min, rule->second.Max));
        }
        // Cleared first so nothing from an earlier load reaches this scene, and filled before
        // LoadSceneNow so the values are there while the scene loads.
        SceneArgs::Clear();
        for (auto& [k, v] : passed) SceneArgs::Set(k, std::to_string(v));
        if (!w.LoadSceneNow(scene)) Fail("scene '" + scene + "' failed to load");
        w.Frame(1.0f / 60);
        out["scene"] = w.ActiveSceneName();
    });
    Register("advance", {"seconds"}, [](World& w, const json& a, ojson& out) {
        w.Advance(static_cast<float>(Number(a, "seconds", 0, 3600)));
        out["time"] = Time::GameTime();
    });
    Register("pointer", {"action", "x", "y", "space", "button"}, [](World& w, const json& a, ojson& out) {
        std::string action = Choice(a, "action", {"move", "down", "up"});
        Vec2 p = ScreenPoint(a);
        int button = static_cast<int>(Integer(a, "button", 0, 1, 0));
        // The move is queued ahead of the button so the press or release happens at the new point.
        // The target is looked up after the frame, so it reflects what that frame changed.
        Input::QueuePointerMove(p);
        if (action != "move") Input::QueuePointerButton(button, action == "down");
        w.Frame(1.0f / 60);
        GameObject* t = w.PointerTarget(p);
        out["target"] = t ? ojson(t->Path()) : ojson(nullptr);
    });
    Register("press", {"path"}, [](World& w, const json& a, ojson& out) {
        std::string path = Text(a, "path");
        GameObject* o = w.Find(path);
        if (!o) Fail("no object at '" + path + "'");
        if (!o->ActiveInHierarchy()) Fail("object '" + path + "' is inactive");
        w.Press(o);
        out["path"] = path;
    });
    Register("key", {"key", "action"}, [](World& w, const json& a, ojson& out) {
        std::string name = Text(a, "key");
        Key k = KeyFromName(name);
        if (k == Key::Unknown) Fail("unknown key '" + name + "'");
        std::string action = Choice(a, "action", {"down", "up", "press"}, "press");
        // "press" goes through both branches: key down, one frame, key up, one frame. The frame
        // between lets the game see the key held before it is released.
        if (action == "down" || action == "press") {
            Input::QueueKey(k, true);
            w.Frame(1.0f / 60);
        }
        if (action == "up" || action == "press") {
            Input::QueueKey(k, false);
            w.Frame(1.0f / 60);
        }
        out["key"] = std::string(KeyName(k));
    });
    Register("objects", {"path"}, [](World& w, const json& a, ojson& out) {
        ojson roots = ojson::array();
        if (a.contains("path")) {
            std::string path = Text(a, "path");
            GameObject* o = w.Find(path);
            if (!o) Fail("no object at '" + path + "'");
            roots.push_back(Tree(o));
        } else {
            for (auto* r : w.Roots())
                if (!r->IsDestroying()) roots.push_back(Tree(r));
        }
        out["scene"] = w.ActiveSceneName();
        out["objects"] = std::move(roots);
    });
    // An empty list is not the same as no list: it refuses every field besides "cmd".
    Register("log", {}, [](World&, const json&, ojson& out) {
        ojson lines = ojson::array();
        for (auto& l : Debug::TakeNew())
            lines.push_back(ojson{{"level", l.level == LogLevel::Error ? "error" : "info"}, {"text", l.text}});
        out["lines"] = std::move(lines);
    });
    // Nothing to do here: Handle sets the quit flag once this has returned, so a "quit" line
    // refused for an extra field does not stop the loop.
    Register("quit", {}, [](World&, const json&, ojson&) {});
}
}  // namespace

void Register(const std::string& name, Command command) { Commands()[name] = Entry{std::move(command), std::nullopt}; }

void Register(const std::string& name, std::vector<std::string> arguments, Command command) {
    Commands()[name] = Entry{std::move(command), std::move(arguments)};
}

long long Integer(const json& args, const char* key, long long min, long long max, std::optional<long long> fallback) {
    auto it = args.find(key);
    if (it == args.end() && fallback) return *fallback;
    bool fits = false;
    long long value = 0;
    // Compared before any conversion: a huge whole number must not wrap into the range.
    if (it != args.end() && it->is_number_unsigned()) {
        // The test for max >= 0 is needed because a negative max would turn into a huge unsigned
        // number; with min at 0 or below the lower bound already holds. 18446744073709551615
        // against 0 to 10 is refused here, where a cast would have made it -1.
        auto u = it->get<unsigned long long>();
        fits = max >= 0 && u <= static_cast<unsigned long long>(max) &&
               (min <= 0 || u >= static_cast<unsigned long long>(min));
        value = fits ? static_cast<long long>(u) : 0;
    } else if (it != args.end() && it->is_number_integer()) {
        // From the parser, numbers with a minus sign arrive here. is_number_integer is also true
        // for unsigned values, so the unsigned test has to stay first. 3.0 is a float to the
        // library and fits neither branch.
        value = it->get<long long>();
        fits = value >= min && value <= max;
    }
    if (!fits) Fail(Quoted(key) + " must be " + WholeNumberRule(min, max));
    return value;
}

double Number(const json& args, const char* key, double min, double max, std::optional<double> fallback) {
    auto it = args.find(key);
    if (it == args.end() && fallback) return *fallback;
    // NaN stands for a missing or non-number value, so the one test below catches it along with
    // the range errors.
    double value = it != args.end() && it->is_number() ? it->get<double>() : std::nan("");
    if (!(std::isfinite(value) && value >= min && value <= max))
        Fail(Quoted(key) + " must be a number from " + Show(min) + " to " + Show(max));
    return value;
}

std::string Text(const json& args, const char* key, std::optional<std::string> fallback) {
    auto it = args.find(key);
    if (it == args.end() && fallback) return *fallback;
    if (it == args.end() || !it->is_string()) Fail(Quoted(key) + " must be a text");
    return it->get<std::string>();
}

std::string Choice(const json& args, const char* key, std::initializer_list<const char*> choices,
                   std::optional<std::string> fallback) {
    auto it = args.find(key);
    if (it == args.end() && fallback) return *fallback;
    if (it != args.end() && it->is_string())
        for (const char* c : choices)
            if (it->get_ref<const std::string&>() == c) return c;
    std::string list;
    size_t i = 0;
    for (const char* c : choices) {
        // Three choices give "move, down or up".
        list += i == 0 ? "" : (i + 1 == choices.size() ? " or " : ", ");
        list += c;
        ++i;
    }
    Fail(Quoted(key) + " must be " + list);
}

bool Bool(const json& args, const char* key, std::optional<bool> fallback) {
    auto it = args.find(key);
    if (it == args.end() && fallback) return *fallback;
    if (it == args.end() || !it->is_boolean()) Fail(Quoted(key) + " must be true or false");
    return it->get<bool>();
}

void DeclareSceneArgument(const std::string& scene, const std::string& key, long long min, long long max) {
    SceneArguments()[scene][key] = SceneArgument{min, max};
}

std::string Handle(World& world, const std::string& line, bool& quit) {
    RegisterBuiltins();
    ojson answer;
    answer["ok"] = true;
    try {
        json args = ParseCommand(line);
        if (!args.is_object()) Fail("a command must be a JSON object");
        auto cmd = args.find("cmd");
        if (cmd == args.end() || !cmd->is_string()) Fail("missing \"cmd\"");
        std::string name = cmd->get<std::string>();
        answer["cmd"] = name;
        auto it = Commands().find(name);
        if (it == Commands().end()) Fail("unknown command '" + name + "'");
        if (const auto& known = it->second.Arguments)
            for (auto& [k, v] : args.items())
                if (k != "cmd" && std::find(known->begin(), known->end(), k) == known->end())
                    Fail("'" + name + "' takes no argument '" + k + "'");
        it->second.Run(world, args, answer);
        if (name == "quit") quit = true;
    } catch (const DriverError& e) {
        // Replaces the whole answer, so fields a command wrote before it threw are not sent.
        // DriverError does not derive from std::exception and needs its own clause;
        // json::exception does, so its clause must precede the general one.
        answer = ojson{{"ok", false}, {"error", e.Message}};
    } catch (const json::exception& e) {
        answer = ojson{{"ok", false}, {"error", std::string("malformed command: ") + e.what()}};
    } catch (const std::exception& e) {
        answer = ojson{{"ok", false}, {"error", e.what()}};
    }
    // Without indentation the answer stays on one line. Bytes that are not valid UTF-8 are
    // replaced; strict mode would throw here, outside the try block.
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

int Run(World& world, std::istream& in, std::ostream& out) {
    std::string line;
    bool quit = false;
    // The flags are tested before getline, so no further line is read, or waited for, once a stop
    // is asked.
    while (!quit && !world.QuitRequested() && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << Handle(world, line, quit) << '\n';
        // Flushed per answer so a caller waiting on a pipe gets it before sending the next line.
        out.flush();
    }
    return 0;
}

}  // namespace lh::Driver
