#pragma once
// Frames of 1/60 s with HTTP polled until `done` holds, for tests whose replies come from a real
// server; false after 10 s of real time.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/net/http.h"
#include "engine/scene/world.h"

namespace lh::test {

inline bool PumpHttpUntil(World& world, const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Http::Poll();
        world.Frame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace lh::test
