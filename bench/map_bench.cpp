// The story map: one frame (the game's frame and its drawing) while the map scrolls from end to end,
// and the card collection opening with the whole cast of a hundred.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>

#include "alloc_counter.h"
#include "game_bench.h"
#include "offscreen_window.h"
#include "app/dialogs.h"
#include "app/play_profile.h"
#include "engine/gfx/render.h"
#include "engine/gfx/window.h"
#include "meta/card_collection.h"
#include "meta/cemetery.h"

namespace lh {
namespace {

struct MapBench : GameBench {
    MapBench() : GameBench("lh-bench-map") {
        Player* p = EnsurePlayProfile();
        // A profile past the story's dialogs, so nothing opens over the map.
        for (const char* tag : {"dialog1", "help_play", "dialog4", "help_collection", "help_custom1"})
            p->SaveData.PlayerDialog.Dialogs.emplace_back(tag);
        p->SaveData.UnlockedLevel = 2;
        world->LoadSceneNow("cemetery");
        world->Advance(1.0f);
    }
};

// Frames while the map goes back and forth across its whole width, a step a frame; drawn when a
// window is given.
void ScrollFrames(benchmark::State& state, MapBench& b, Window* window) {
    ScrollRect* map = Cemetery::Instance->Map.Get();
    size_t frames = 0, allocations = 0;
    float direction = 1;
    for (auto _ : state) {
        float x = map->HorizontalNormalizedPosition() + direction * 0.01f;
        if (x >= 1 || x <= 0) direction = -direction;
        map->SetHorizontalNormalizedPosition(x);
        size_t before = bench::AllocationCount();
        b.world->Frame(1.0f / 60);
        if (window) {
            window->GetRenderer().DrawFrame(*b.world);
            SDL_RenderFlush(window->Sdl());
        }
        allocations += bench::AllocationCount() - before;
        ++frames;
    }
    if (window) state.counters["draw_calls"] = window->GetRenderer().DrawCalls();
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0;
}

// The game's frame alone: the story's checks, the slots, the layout of the scrolled content.
void BM_MapFrameWhileScrolling(benchmark::State& state) {
    MapBench b;
    ScrollFrames(state, b, nullptr);
}
BENCHMARK(BM_MapFrameWhileScrolling)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same frame drawn by the software renderer of the screenshots (a window's renderer is the GPU's).
void BM_MapFrameDrawnWhileScrolling(benchmark::State& state) {
    MapBench b;
    if (auto window = bench::OpenOffscreenWindow(state, *b.world)) ScrollFrames(state, b, window.get());
}
BENCHMARK(BM_MapFrameDrawnWhileScrolling)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CollectionOpens(benchmark::State& state) {
    MapBench b;
    size_t allocations = 0, runs = 0;
    for (auto _ : state) {
        size_t before = bench::AllocationCount();
        Cemetery::Instance->CardsCollection();
        b.world->Frame(1.0f / 60);
        allocations += bench::AllocationCount() - before;
        ++runs;
        state.PauseTiming();
        Dialogs::CloseModals();
        b.world->Frame(1.0f / 60);
        state.ResumeTiming();
    }
    state.counters["entries"] = CharacterCount;
    state.counters["allocs_per_open"] = runs ? static_cast<double>(allocations) / runs : 0;
}
BENCHMARK(BM_CollectionOpens)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace lh
