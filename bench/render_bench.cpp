// Drawing costs on the software renderer, and the CPU the frame loop spends while nothing moves.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/game_content.h"
#include "engine/base/files.h"
#include "engine/scene/camera.h"
#include "engine/base/log.h"
#include "engine/gfx/particles.h"
#include "engine/gfx/render.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/text.h"
#include "engine/gfx/window.h"
#include "engine/scene/world.h"
#include "engine/gfx/world_text.h"
#include "game_bench.h"
#include "offscreen_window.h"

namespace lh {
namespace {

// Lays 60 cards out in 12 columns and 5 rows, then 20 labels in 5 columns and 4 rows, then two
// particle effects. The environment variables NOROT and NOFX leave out the tilt and the effects,
// so their share of the cost can be measured.
void BuildTable(World& w) {
    const char* faces[] = {"plaincard", "backcard01", "card_joker", "card_key"};
    for (int i = 0; i < 60; ++i) {
        GameObject* card = w.CreateObject("card" + std::to_string(i));
        // Card 13 is in column 1, row 1: x = -840 + 140 = -700, y = 380 - 180 = 200, z = -0.13.
        // The integer division picks the row, and each card has its own depth.
        card->SetLocalPosition({-840.0f + float(i % 12) * 140, 380.0f - float(i / 12) * 180, -float(i) * 0.01f});
        // The turn about y runs from 0 to 120 degrees in steps of 20, so some cards are past 90.
        // The tilt about z runs from -8 to 8, and NOROT removes only that tilt.
        card->SetLocalEulerAngles({0, float(i % 7) * 20, std::getenv("NOROT") ? 0.0f : float(i % 5) * 4 - 8});
        card->AddComponent<SpriteRenderer>(faces[i % 4]);
    }
    for (int i = 0; i < 20; ++i) {
        GameObject* label = w.CreateObject("label" + std::to_string(i));
        label->SetLocalPosition({-800.0f + float(i % 5) * 400, -380.0f - float(i / 5) * 40, -5});
        TextStyle s;
        s.Text = "Score " + std::to_string(i * 125);
        s.FontSize = 30;
        s.Horizontal = HAlign::Center;
        label->AddComponent<TextRenderer>(s);
    }
    for (auto preset : {ParticlePreset::Confetti, ParticlePreset::Flame}) {
        // Tested before anything is created, so the loop ends on its first pass and neither effect
        // exists.
        if (std::getenv("NOFX")) break;
        GameObject* fx = w.CreateObject("fx");
        auto* p = fx->AddComponent<ParticleSystem>(preset);
        p->Settings.Looping = true;
        p->Settings.Rate = 60;
        p->Play();
    }
}

// A table of 60 cards of the game's own art, most of them tilted and some turned about y, with
// labels and two particle effects. Argument: the transform cache off (0) or on (1).
void BM_DrawTableFrame(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    Files::SetAppName(kGameFolderName);  // the packaged atlas, not placeholders
    World world;
    auto offscreen = bench::OpenOffscreenWindow(state, world);
    if (!offscreen) return;
    Window& window = *offscreen;
    window.GetRenderer().CacheTransforms = state.range(0) != 0;
    BuildTable(world);
    world.Advance(1.0f);  // particles in flight, textures and labels uploaded
    for (auto _ : state) {
        window.GetRenderer().DrawFrame(world);
        SDL_RenderFlush(window.Sdl());  // the software renderer rasterises queued commands here
    }
    state.counters["draw_calls"] = window.GetRenderer().DrawCalls();
    state.counters["cached"] = double(window.GetRenderer().TransformCacheEntries());
    state.counters["cached_mb"] = double(window.GetRenderer().TransformCacheBytes()) / 1048576.0;
    // Pictures' own pixels still held: once at rest, only what is not drawn from the cache.
    state.counters["pictures_mb"] = double(window.GetRenderer().ResidentPictureBytes()) / 1048576.0;
}
BENCHMARK(BM_DrawTableFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Quits the loop after some real seconds.
class QuitLater : public Behaviour {
public:
    // Not owned. It must be set before the first Update that finds the time used up.
    Window* Target = nullptr;
    double Seconds = 5;
    // The clock starts when the component is constructed, so the warming frame drawn before Run
    // also counts against Seconds.
    std::chrono::steady_clock::time_point Begin = std::chrono::steady_clock::now();
    void Update() override {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - Begin).count() >= Seconds)
            Target->Quit();
    }
};

// User plus system time of the whole process, all threads included: 1.25 s of user and 0.5 s of
// system time give 1.75.
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// The real loop with a still scene (a table of cards, no tweens): it should wait for events.
void BM_IdleLoopCpu(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    for (auto _ : state) {
        World world;
        WindowOptions o;
        o.Kind = Backend::Offscreen;
        Window window(o);
        if (!window.Open()) {
            state.SkipWithError("no window");
            return;
        }
        for (int i = 0; i < 60; ++i) {
            GameObject* card = world.CreateObject("card");
            card->SetLocalPosition({-840.0f + float(i % 12) * 140, 380.0f - float(i / 12) * 180, 0});
            card->AddComponent<SpriteRenderer>("plaincard");
        }
        auto* q = world.CreateObject("quit")->AddComponent<QuitLater>();
        q->Target = &window;
        // Page decoding and upload happen on the first frame; leave them out of the idle figure.
        window.GetRenderer().DrawFrame(world);
        double cpu0 = CpuSeconds();
        auto t0 = std::chrono::steady_clock::now();
        window.Run(world);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        double cpu = CpuSeconds() - cpu0;
        // 0.1 s of CPU over 5 s of wall time is 2 percent. Several busy threads could take it
        // above 100.
        state.counters["cpu_percent_of_core"] = 100.0 * cpu / wall;
        state.counters["frames"] = double(window.Frames());
        state.counters["idle_waits"] = double(window.IdleWaits());
    }
}
// One iteration is enough, as each already runs the loop for about five seconds.
BENCHMARK(BM_IdleLoopCpu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace lh

namespace lh {
namespace {

// A whole frame of level 8 (nine tilted cards) at rest, drawn again and again in a 1280x800
// software window: what every frame costs once the cards have settled. Argument: the
// transform cache off (0) or on (1).
void BM_DrawLevelFrame(benchmark::State& state) {
    GameBench game("lh-bench-draw-level");
    auto offscreen = bench::OpenOffscreenWindow(state, *game.world, 1280, 800);
    if (!offscreen) return;
    Window& window = *offscreen;
    Renderer& r = window.GetRenderer();
    game.world->SetDrawer(nullptr);
    r.CacheTransforms = state.range(0) != 0;
    game.Open(8);
    for (int i = 0; i < 3; ++i) r.DrawFrame(*game.world);  // pictures cut and cached
    for (auto _ : state) {
        r.DrawFrame(*game.world);
        SDL_RenderFlush(window.Sdl());
    }
    state.counters["draw_calls"] = r.DrawCalls();
    state.counters["cached"] = double(r.TransformCacheEntries());
    state.counters["cached_mb"] = double(r.TransformCacheBytes()) / 1048576.0;
    state.counters["pictures_mb"] = double(r.ResidentPictureBytes()) / 1048576.0;
}
BENCHMARK(BM_DrawLevelFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lh
