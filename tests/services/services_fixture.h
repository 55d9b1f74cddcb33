#pragma once
// The game with its online services started on the controller, a recording stand-in for the
// operating system, and a frame pump that lets HTTP replies arrive.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/base/os.h"
#include "engine/base/settings.h"
#include "engine/net/http.h"
#include "services/game_services.h"
#include "support/app_fixture.h"
#include "support/http_pump.h"

namespace lh::test {

struct ServicesFixture : AppFixture {
    FakeOs os;

    void SetUp() override {
        AppFixture::SetUp();
        SetOs(&os);
        RegisterGameServices();
        StartGameServices(*main, {});
        world->Frame(0);
    }
    void TearDown() override {
        SetOs(nullptr);
        AppFixture::TearDown();
    }
    bool PumpUntil(const std::function<bool()>& done) { return test::PumpHttpUntil(*world, done); }
    Player& Profile(const std::string& name = "Ann") {
        main->SaveData.playerList.push_back(std::make_shared<Player>(name));
        main->SaveData.ActivePlayerIndex = static_cast<int>(main->SaveData.playerList.size()) - 1;
        return *main->SaveData.playerList.back();
    }
};

}  // namespace lh::test
