#pragma once
// The hidden software window the drawing benchmarks draw a world on; null (the benchmark skipped)
// when none opens.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/gfx/render.h"
#include "engine/gfx/window.h"
#include "engine/scene/world.h"

namespace lh::bench {

inline std::unique_ptr<Window> OpenOffscreenWindow(benchmark::State& state, World& world, int width = 1280,
                                                   int height = 720) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowOptions o;
    o.Kind = Backend::Offscreen;
    o.Width = width;
    o.Height = height;
    auto window = std::make_unique<Window>(o);
    if (!window->Open()) {
        state.SkipWithError("no window");
        return nullptr;
    }
    window->GetRenderer().Attach(world);
    return window;
}

}  // namespace lh::bench
