/*
 * Times how long the game's sounds take to compute, as a whole and split into effects and music,
 * and how long the sound system takes from start to a first playable effect. The synthesis
 * benchmarks walk one shared catalogue and call its makers directly, with no audio device. The
 * start-up benchmark fills the same catalogue first, then runs Init, Play, WaitUntilReady, Update
 * and Shutdown in each pass.
 */
#include <benchmark/benchmark.h>

#include "app/game_sounds.h"
#include "engine/audio/synth.h"

namespace {
const lh::Synth::Catalogue& GameSounds() {
    // A static's initializer runs once per process, so the sounds are registered a single time
    // however many benchmarks, or repeated calls of one, ask for them.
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
        // Using the summed frame counts keeps the compiler from dropping the synthesis as unused
        // work.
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
    // The argument indexes the tracks unchecked, so the values 0 and 1 registered below need at
    // least two tracks.
    const auto& track = GameSounds().Tracks[static_cast<size_t>(state.range(0))];
    for (auto _ : state) benchmark::DoNotOptimize(track.Make().Frames());
    state.SetLabel(track.Name);
}
BENCHMARK(BM_SynthesizeMusic)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace

#include <cstdlib>

#include "engine/audio/sound.h"
#include "engine/base/log.h"

namespace {
// From Init to the first effect ready to sound, on SDL's dummy output: every clip made at start
// (0) or each on first use (1). The counters tell the samples held afterwards.
void BM_SoundStart(benchmark::State& state) {
    lh::Debug::SetEchoToStderr(false);
    GameSounds();
    // Set before Init, because SDL reads the variable when its audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    lh::SoundSettings settings;
    settings.ReuseClips = false;
    settings.Making = state.range(0) ? lh::ClipMaking::OnFirstUse : lh::ClipMaking::AtStart;
    size_t bytes = 0;
    lh::Sound::Shutdown();  // a benchmark of the game before may have started it silent
    for (auto _ : state) {
        if (!lh::Sound::Init(settings)) {
            state.SkipWithError("no dummy audio device");
            return;
        }
        lh::Sound::Play("card_flip");
        lh::Sound::WaitUntilReady();
        lh::Sound::Update(0.0f);
        // Read before Shutdown, while the clips are still held; the last pass's figure is the one
        // reported.
        bytes = lh::Sound::ClipBytes();
        lh::Sound::Shutdown();
    }
    state.counters["clip_mb"] = double(bytes) / 1048576.0;
    state.SetLabel(state.range(0) ? "on first use" : "all at start");
}
BENCHMARK(BM_SoundStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
