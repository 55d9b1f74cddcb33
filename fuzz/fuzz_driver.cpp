// The headless driver's command lines, one per line of the input, against the whole game in a
// world of its own. Lines that would run long (autoplay, long advances) or leave (quit) are not
// run: their arguments are checked by the same code as every other command's.
#include "fuzz_support.h"

#include <nlohmann/json.hpp>

#include "app/game_content.h"
#include "app/main_controller.h"
#include "engine/audio/sound.h"
#include "engine/base/files.h"
#include "engine/base/random.h"
#include "engine/driver/driver.h"
#include "engine/scene/world.h"
#include "program/program.h"

using namespace lh;

namespace {
// Made once and never destroyed: the game's objects outlive the inputs, and tearing them down
// after main has returned would run into registries already gone.
World& Game() {
    static World* world = [] {
        fuzz::BeginInput();
        Files::SetDataDir(fuzz::FreshFolder("data"));
        RegisterGameContent();
        Sound::Init({.Output = SoundOutput::Silent});
        RegisterGame();
        Random::Seed(11);
        auto* w = new World();
        Main::StartFullScreen = false;
        Main::Ensure(*w);
        w->Frame(0);
        return w;
    }();
    return *world;
}

bool RunsLong(const std::string& line) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("cmd") || !j["cmd"].is_string()) return false;
    const std::string cmd = j["cmd"];
    if (cmd == "autoplay" || cmd == "quit" || cmd == "screenshot") return true;
    if (cmd == "advance" && j.contains("seconds") && j["seconds"].is_number()) return j["seconds"].get<double>() > 2;
    return false;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = Game();
    fuzz::BeginInput();
    std::string_view input = fuzz::Text(data, size);
    int lines = 0;
    while (!input.empty() && lines++ < 16) {
        const size_t end = input.find('\n');
        const std::string line(input.substr(0, end));
        input = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);
        if (RunsLong(line)) continue;
        bool quit = false;
        (void)Driver::Handle(world, line, quit);
    }
    return 0;
}
