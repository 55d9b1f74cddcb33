/*
 * Builds a heads-up display without loading the level scene. SetUp registers the content and
 * templates, empties the sound history and the log, seeds the random source and points the shared
 * LevelBoard() at the fixture's own data. A test then calls Build, moves time with Run and counts
 * sounds with Plays.
 */
#pragma once
// A level scene's heads-up display over hand-filled statistics, configuration and purse.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_content.h"
#include "app/save_data.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/audio/sound.h"
#include "engine/ui/ui_build.h"
#include "engine/scene/world.h"
#include "level/coin_bonus.h"
#include "level/level_board_view.h"
#include "level/level_hud.h"

namespace lh::test {

struct LevelHudFixture : ::testing::Test {
    std::unique_ptr<World> world;
    CoardBoardStatistics stats;
    CardBoardConfig config;
    PlayerSaveData purse;
    LevelHud hud;

    void SetUp() override {
        RegisterGameContent();
        Sound::Init({.Output = SoundOutput::Silent});
        Sound::ClearHistory();
        Debug::SetEchoToStderr(false);
        Debug::ClearCaptured();
        Localization::Table().LoadFile(std::string(LH_SOURCE_DIR) + "/content/lang/terms.tsv");
        Random::Seed(7);
        RegisterLevelHudTemplates();
        CoinBonus::ResetCounters();
        world = std::make_unique<World>();
        config.Score1Star = 1000;
        config.Score2Star = 2000;
        config.Score3Star = 3000;
        LevelBoard().Clear();
        // The board holds plain pointers to these members, so it must not keep them past the
        // fixture's life.
        LevelBoard().Stats = &stats;
        LevelBoard().Config = &config;
        LevelBoard().Purse = &purse;
    }
    void TearDown() override {
        // The world is destroyed while the board's pointers are still set; the clear then drops
        // them before the members die.
        world.reset();
        LevelBoard().Clear();
    }
    void Build() {
        GameObject* canvas = Ui::CreateCanvas(*world, "Hud");
        hud = BuildLevelHud(canvas);
        // A frame of zero seconds updates the new tree without moving game time.
        world->Frame(0);
    }
    // Seconds of game time in 1/60 s frames (fixed steps run inside).
    void Run(float seconds) { world->Advance(seconds); }
    int Plays(std::string_view group) const {
        int n = 0;
        for (auto& p : Sound::History()) n += p.Group == group;
        return n;
    }
};

}  // namespace lh::test
