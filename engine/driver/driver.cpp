#include "engine/driver/driver.h"

#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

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

std::map<std::string, Command>& Commands() {
    static std::map<std::string, Command> m;
    return m;
}

[[noreturn]] void Fail(std::string message) { throw DriverError{std::move(message)}; }

double Number(const json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_number()) Fail(std::string("'") + key + "' must be a number");
    return it->get<double>();
}

std::string Text(const json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_string()) Fail(std::string("'") + key + "' must be a string");
    return it->get<std::string>();
}

ojson Vec(Vec3 v) { return ojson{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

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

Vec2 ScreenPoint(const json& args) {
    Vec2 p{static_cast<float>(Number(args, "x")), static_cast<float>(Number(args, "y"))};
    std::string space = args.value("space", std::string("world"));
    if (space == "screen") return p;
    if (space != "world") Fail("'space' must be \"world\" or \"screen\"");
    return Camera::Main().WorldToScreen(Vec3(p));
}

void RegisterBuiltins() {
    static bool done = false;
    if (done) return;
    done = true;
    Register("load", [](World& w, const json& a, ojson& out) {
        std::string scene = Text(a, "scene");
        SceneArgs::Clear();
        for (auto& [k, v] : a.items()) {
            if (k == "cmd" || k == "scene") continue;
            SceneArgs::Set(k, v.is_string() ? v.get<std::string>() : v.dump());
        }
        if (!SceneRegistry::Has(scene)) Fail("unknown scene '" + scene + "'");
        if (!w.LoadSceneNow(scene)) Fail("scene '" + scene + "' failed to load");
        w.Frame(1.0f / 60);
        out["scene"] = w.ActiveSceneName();
    });
    Register("advance", [](World& w, const json& a, ojson& out) {
        double s = Number(a, "seconds");
        if (s < 0 || s > 3600) Fail("'seconds' must be between 0 and 3600");
        w.Advance(static_cast<float>(s));
        out["time"] = Time::GameTime();
    });
    Register("pointer", [](World& w, const json& a, ojson& out) {
        std::string action = Text(a, "action");
        Vec2 p = ScreenPoint(a);
        int button = a.value("button", 0);
        Input::QueuePointerMove(p);
        if (action == "down" || action == "up")
            Input::QueuePointerButton(button, action == "down");
        else if (action != "move")
            Fail("'action' must be move, down or up");
        w.Frame(1.0f / 60);
        GameObject* t = w.PointerTarget(p);
        out["target"] = t ? ojson(t->Path()) : ojson(nullptr);
    });
    Register("press", [](World& w, const json& a, ojson& out) {
        std::string path = Text(a, "path");
        GameObject* o = w.Find(path);
        if (!o) Fail("no object at '" + path + "'");
        if (!o->ActiveInHierarchy()) Fail("object '" + path + "' is inactive");
        w.Press(o);
        out["path"] = path;
    });
    Register("key", [](World& w, const json& a, ojson& out) {
        std::string name = Text(a, "key");
        Key k = KeyFromName(name);
        if (k == Key::Unknown) Fail("unknown key '" + name + "'");
        std::string action = a.value("action", std::string("press"));
        if (action == "down" || action == "press") {
            Input::QueueKey(k, true);
            w.Frame(1.0f / 60);
        }
        if (action == "up" || action == "press") {
            Input::QueueKey(k, false);
            w.Frame(1.0f / 60);
        }
        if (action != "down" && action != "up" && action != "press") Fail("'action' must be down, up or press");
        out["key"] = std::string(KeyName(k));
    });
    Register("objects", [](World& w, const json& a, ojson& out) {
        ojson roots = ojson::array();
        if (a.contains("path")) {
            GameObject* o = w.Find(Text(a, "path"));
            if (!o) Fail("no object at '" + a["path"].get<std::string>() + "'");
            roots.push_back(Tree(o));
        } else {
            for (auto* r : w.Roots())
                if (!r->IsDestroying()) roots.push_back(Tree(r));
        }
        out["scene"] = w.ActiveSceneName();
        out["objects"] = std::move(roots);
    });
    Register("log", [](World&, const json&, ojson& out) {
        ojson lines = ojson::array();
        for (auto& l : Debug::TakeNew())
            lines.push_back(ojson{{"level", l.level == LogLevel::Error ? "error" : "info"}, {"text", l.text}});
        out["lines"] = std::move(lines);
    });
    Register("quit", [](World&, const json&, ojson&) {});
}
}  // namespace

void Register(const std::string& name, Command command) { Commands()[name] = std::move(command); }

std::string Handle(World& world, const std::string& line, bool& quit) {
    RegisterBuiltins();
    ojson answer;
    answer["ok"] = true;
    try {
        json args = json::parse(line);
        if (!args.is_object()) Fail("a command must be a JSON object");
        auto cmd = args.find("cmd");
        if (cmd == args.end() || !cmd->is_string()) Fail("missing \"cmd\"");
        std::string name = cmd->get<std::string>();
        answer["cmd"] = name;
        auto it = Commands().find(name);
        if (it == Commands().end()) Fail("unknown command '" + name + "'");
        it->second(world, args, answer);
        if (name == "quit") quit = true;
    } catch (const DriverError& e) {
        answer = ojson{{"ok", false}, {"error", e.Message}};
    } catch (const json::exception& e) {
        answer = ojson{{"ok", false}, {"error", std::string("malformed command: ") + e.what()}};
    } catch (const std::exception& e) {
        answer = ojson{{"ok", false}, {"error", e.what()}};
    }
    return answer.dump(-1, ' ', false, json::error_handler_t::replace);
}

int Run(World& world, std::istream& in, std::ostream& out) {
    std::string line;
    bool quit = false;
    while (!quit && !world.QuitRequested() && std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << Handle(world, line, quit) << '\n';
        out.flush();
    }
    return 0;
}

}  // namespace lh::Driver
