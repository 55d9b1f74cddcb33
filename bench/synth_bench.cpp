/*
 * Times the synthesis of the game's audio: everything at once, then the effects and the music
 * apart. The benchmarks share one catalogue, which the first call to GameSounds fills. Each
 * fetches it before its timed loop, so registration is not measured.
 */
#include <benchmark/benchmark.h>

#include "app/game_sounds.h"
#include "engine/audio/synth.h"

namespace {
const lh::Synth::Catalogue& GameSounds() {
    // The static's initialiser runs once per process, so later benchmarks don't register the
    // sounds again. Its value is never read, hence the attribute.
    [[maybe_unused]] static const bool registered = [] {
        lh::RegisterGameSounds();
        lh::RegisterGameMusic();
        return true;
    }();
    return lh::Synth::Registered();
}

// The whole start-up warm-up: every effect variation and every music track.
void BM_SynthesizeEverything(benchmark::State& state) {
    const lh::Synth::Catalogue& sounds = GameSounds();
    for (auto _ : state) {
        size_t frames = 0;
        for (const auto& group : sounds.Groups)
            for (size_t v = 0; v < group.Variations.size(); ++v)
                frames += static_cast<size_t>(sounds.MakeEffect(group.Name, static_cast<int>(v)).Frames());
        for (const auto& track : sounds.Tracks) frames += static_cast<size_t>(track.Make().Frames());
        // Using the sum keeps the synthesis from being dropped as dead code.
        benchmark::DoNotOptimize(frames);
    }
    state.SetLabel("all effects and music");
}
BENCHMARK(BM_SynthesizeEverything)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SynthesizeEffects(benchmark::State& state) {
    const lh::Synth::Catalogue& sounds = GameSounds();
    for (auto _ : state)
        for (const auto& group : sounds.Groups)
            for (size_t v = 0; v < group.Variations.size(); ++v)
                benchmark::DoNotOptimize(sounds.MakeEffect(group.Name, static_cast<int>(v)).Frames());
}
BENCHMARK(BM_SynthesizeEffects)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SynthesizeMusic(benchmark::State& state) {
    // The benchmark argument is the track's index, so the Arg(0) and Arg(1) registrations need a
    // catalogue of at least two tracks.
    const auto& track = GameSounds().Tracks[static_cast<size_t>(state.range(0))];
    for (auto _ : state) benchmark::DoNotOptimize(track.Make().Frames());
    state.SetLabel(track.Name);
}
BENCHMARK(BM_SynthesizeMusic)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
