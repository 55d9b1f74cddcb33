#pragma once
// The whole game registered and its services started, as the program does, with the English terms and a seeded generator:
// the base of tests that open the game's own scenes.
#include <string>

#include "app/play_profile.h"
#include "engine/base/localization.h"
#include "engine/base/random.h"
#include "program/program.h"
#include "services/game_services.h"
#include "support/app_fixture.h"

namespace lh::test {

struct GameFixture : AppFixture {
    void SetUp() override {
        AppFixture::SetUp();
        RegisterGame();
        StartGameServices(*main, {});
        Random::Seed(11);
        Localization::Table().LoadFile(std::string(LH_SOURCE_DIR) + "/content/lang/terms.tsv");
    }
    Player& Profile() { return *EnsurePlayProfile(); }
};

}  // namespace lh::test
