// The level scene: one frame of a full table with a point text and five coins in flight, and a
// whole level played by the bot as fast as the machine allows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "alloc_counter.h"
#include "game_bench.h"
#include "app/game_content.h"
#include "app/main_controller.h"
#include "app/play_profile.h"
#include "program/program.h"
#include "core/card_board.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/audio/sound.h"
#include "engine/scene/world.h"
#include "level/autoplay.h"
#include "level/level.h"
#include "level/coin_bonus.h"
#include "level/score_bonus_text.h"

namespace lh {
namespace {

struct LevelBench : GameBench {
    LevelBench() : GameBench("lh-bench-level") {}
};

void BM_LevelFrameWithEffects(benchmark::State& state) {
    LevelBench b;
    b.Open(10);
    CardBoard* board = CardBoard::instance;
    size_t frames = 0, allocations = 0;
    for (auto _ : state) {
        // Keep a point text and five coins in flight, as during play.
        if (frames % 60 == 0) {
            state.PauseTiming();
            ScoreBonusText::Spawn(120, {0, 0, -100});
            CoinBonus::Spawn(100, {0, 0, -100});
            state.ResumeTiming();
        }
        size_t before = bench::AllocationCount();
        b.world->Frame(1.0f / 60);
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    state.counters["tableCards"] = board ? static_cast<double>(board->Mesa.size()) : 0;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0;
}
BENCHMARK(BM_LevelFrameWithEffects)->Unit(benchmark::kMicrosecond);

void BM_BotPlaysALevel(benchmark::State& state) {
    double gameSeconds = 0, cpuSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LevelBench b;
        b.Open(5);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        AutoplayResult r = Autoplay(*b.world, {.TimeScale = 40});
        cpuSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += r.GameSeconds;
    }
    state.counters["game_s_per_s"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0;
}
BENCHMARK(BM_BotPlaysALevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace lh
