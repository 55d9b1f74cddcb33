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
    // Frames of 1/60 s with HTTP polled until `done` holds; false after 10 s of real time.
    bool PumpUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Http::Poll();
            world->Frame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    Player& Profile(const std::string& name = "Ann") {
        main->SaveData.playerList.push_back(std::make_shared<Player>(name));
        main->SaveData.ActivePlayerIndex = static_cast<int>(main->SaveData.playerList.size()) - 1;
        return *main->SaveData.playerList.back();
    }
};

}  // namespace lh::test
