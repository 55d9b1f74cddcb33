#pragma once
// A running application for tests: the game's content registered, a world, the controller made
// the way the program makes it, a temporary data folder and silent sound.
#include <gtest/gtest.h>

#include "app/game_content.h"
#include "app/loading_screen.h"
#include "app/main_controller.h"
#include "menus/shared_dialogs.h"
#include "core/card_effects.h"
#include "core/card_table_host.h"
#include "engine/base/files.h"
#include "engine/scene/input.h"
#include "engine/audio/sound.h"
#include "engine/scene/world.h"
#include "support/temp_dir.h"

namespace lh::test {

struct AppFixture : ::testing::Test {
    TempDir data;
    std::unique_ptr<World> world;
    Main* main = nullptr;

    void SetUp() override {
        Files::SetDataDir(data.Path());
        RegisterGameContent();
        Sound::Init({.Output = SoundOutput::Silent});
        Sound::ClearHistory();
        RegisterSharedDialogs();
        // No host left over from another test; the scenes and fixtures with a board install theirs.
        CardTableHost::Install({});
        CardEffects::Install({});
        // Screen changes take a few frames; the tests of the loading screen turn the fades back on.
        LoadingScreen::SkipFades = true;
        LoadingScreen::LoadingNow = false;
        Start();
    }
    void TearDown() override {
        world.reset();
        Files::SetDataDir("");
    }
    // A fresh run of the program over the same data folder.
    void Start() {
        world.reset();
        world = std::make_unique<World>();
        Main::StartFullScreen = false;
        main = Main::Ensure(*world);
        world->Frame(0);
    }
    void Key(lh::Key k) {
        Input::QueueKey(k, true);
        world->Frame(1.0f / 60);
        Input::QueueKey(k, false);
        world->Frame(1.0f / 60);
    }
    int Plays(std::string_view group) const {
        int n = 0;
        for (auto& p : Sound::History()) n += p.Group == group;
        return n;
    }
};

}  // namespace lh::test
