#include <benchmark/benchmark.h>

#include "engine/audio/synth.h"

namespace {
// The whole start-up warm-up: every effect variation and every music track.
void BM_SynthesizeEverything(benchmark::State& state) {
    for (auto _ : state) {
        size_t frames = 0;
        for (const auto& group : lh::Synth::Groups())
            for (size_t v = 0; v < group.Variations.size(); ++v)
                frames += static_cast<size_t>(lh::Synth::MakeEffect(group.Name, static_cast<int>(v)).Frames());
        for (const auto& track : lh::Synth::MusicTracks())
            frames += static_cast<size_t>(lh::Synth::MakeMusic(track).Frames());
        benchmark::DoNotOptimize(frames);
    }
    state.SetLabel("all effects and music");
}
BENCHMARK(BM_SynthesizeEverything)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SynthesizeEffects(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& group : lh::Synth::Groups())
            for (size_t v = 0; v < group.Variations.size(); ++v)
                benchmark::DoNotOptimize(lh::Synth::MakeEffect(group.Name, static_cast<int>(v)).Frames());
}
BENCHMARK(BM_SynthesizeEffects)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SynthesizeMusic(benchmark::State& state) {
    const std::string& track = lh::Synth::MusicTracks()[static_cast<size_t>(state.range(0))];
    for (auto _ : state) benchmark::DoNotOptimize(lh::Synth::MakeMusic(track).Frames());
    state.SetLabel(track);
}
BENCHMARK(BM_SynthesizeMusic)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
