// A screen change from the main menu to a level through the loading screen: how long the player
// waits at the default speed (screen_ms, frames of 1/60 s), and what computing those frames
// costs, once with the fades and the climbing bar and once with them skipped.
#include <benchmark/benchmark.h>

#include "app/loading_screen.h"
#include "game_bench.h"

namespace lh {
namespace {

void BM_MainMenuToLevel(benchmark::State& state) {
    bool skip = state.range(0) != 0;
    GameBench b("lh-bench-scene-change");
    b.world->Frame(0);
    EnsurePlayProfile();
    LoadingScreen::SkipFades = skip;
    double frames = 0, changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.world->LoadSceneNow("mainmenu");
        b.world->Advance(4.0f);
        state.ResumeTiming();
        LoadingScreen::LoadLevel("level");
        int n = 0;
        // Until the level stands and the black cover is gone.
        while ((LoadingScreen::LoadingNow || b.world->ActiveSceneName() != "level" ||
                Main::main()->BlackFront->Object()->ActiveSelf()) &&
               n < 1200) {
            b.world->Frame(1.0f / 60);
            ++n;
        }
        frames += n;
        ++changes;
    }
    LoadingScreen::SkipFades = false;
    state.counters["frames"] = frames / changes;
    state.counters["screen_ms"] = frames / changes * 1000.0 / 60;
}
BENCHMARK(BM_MainMenuToLevel)->Arg(0)->Arg(1)->ArgName("fades_skipped")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lh
