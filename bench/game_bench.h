#pragma once
// The whole game in a world of its own, with a data folder of its own under the system's
// temporary folder: the base of the benchmarks that open the game's scenes.
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_content.h"
#include "app/main_controller.h"
#include "app/play_profile.h"
#include "engine/audio/sound.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/world.h"
#include "program/program.h"

namespace lh {

struct GameBench {
    std::string dir;
    std::unique_ptr<World> world;
    explicit GameBench(const std::string& folder) {
        Debug::SetEchoToStderr(false);
        // The packaged levels are found by the game's folder name.
        Files::SetAppName(kGameFolderName);
        dir = (std::filesystem::temp_directory_path() / folder).string();
        std::filesystem::remove_all(dir);
        // A folder to save in, as the program makes one: without it every save fails and says so.
        std::filesystem::create_directories(dir);
        Files::SetDataDir(dir);
        RegisterGameContent();
        Sound::Init({.Output = SoundOutput::Silent});
        static bool registered = false;
        if (!registered) RegisterGame();
        registered = true;
        Random::Seed(11);
        world = std::make_unique<World>();
        Main::StartFullScreen = false;
        Main::Ensure(*world);
        world->Frame(0);
    }
    ~GameBench() {
        world.reset();
        std::filesystem::remove_all(dir);
    }
    // Opens the level scene on a level and lets the cards fly in and settle.
    void Open(int level) {
        EnsurePlayProfile()->SaveData.ActiveLevel = level;
        world->LoadSceneNow("level");
        world->Advance(4.0f);
    }
};

}  // namespace lh
