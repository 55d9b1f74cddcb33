// One frame of the level scene with a full table and effects in flight: five fireballs, a rocket,
// a blast and two burning cards, each started again as soon as it is over.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "alloc_counter.h"
#include "game_bench.h"
#include "app/game_content.h"
#include "app/main_controller.h"
#include "app/play_profile.h"
#include "app/scene_names.h"
#include "core/card.h"
#include "core/card_board.h"
#include "engine/audio/sound.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/world.h"
#include "engine/gfx/particles.h"
#include "level/effects/bomb_explode.h"
#include "level/effects/card_explode.h"
#include "level/effects/effect_pool.h"
#include "level/effects/fireball.h"
#include "level/effects/rocket_explode.h"
#include "program/program.h"

namespace lh {
namespace {

struct EffectsBench : GameBench {
    EffectsBench() : GameBench("lh-bench-effects") { Open(10); }
};

// A fireball that never lands: it flies between two points and back, its flame trail burning.
void KeepFlying(Fireball* ball, Vec3 from, Vec3 to) {
    GameObject* o = ball->Object();
    o->SetPosition(from);
    if (ParticleSystem* f = ball->Fire.Get()) f->Play();
    Tween::Move(o, to, 0.5f).SetLoops(-1, LoopType::Yoyo);
}

bool Out(ObjectRef ref) {
    GameObject* o = ref.Get();
    return o && o->ActiveInHierarchy();
}

void BM_LevelFrameWithEffectsInFlight(benchmark::State& state) {
    EffectsBench b;
    CardBoard* board = CardBoard::instance;
    // Effects replay above the table's cards, so the table stays full.
    const Vec3 aside{0, 900, 0};
    // Filled up to 40 table cards, the largest tables the levels lay out.
    for (int i = 0; board && board->Mesa.size() < 40; ++i) {
        Card* c = board->AddCard(CardPosition::Table, CardType::Card, 1 + i % 13, Naipe::Club, true, "", false, "");
        c->Object()->SetPosition({-780.0f + 130.0f * static_cast<float>(i % 13), 380.0f - 60.0f * static_cast<float>(i / 13),
                                  -static_cast<float>(i)});
    }
    b.world->Advance(0.5f);
    for (int i = 0; i < 5; ++i)
        if (auto* ball = SpawnEffectActor<Fireball>(EffectNames::Fireball, aside)) {
            float x = -300.0f + 150.0f * static_cast<float>(i);
            KeepFlying(ball, aside + Vec3{x, 0, 0}, aside + Vec3{x, 120, 0});
        }
    // Each effect starts again as soon as the last one is over, so one of each is always running.
    Handle<RocketExplode> rocket;
    ObjectRef blast, burns[2];
    size_t frames = 0, allocations = 0, allocatingFrames = 0;
    for (auto _ : state) {
        bool rocketDone = !rocket || !rocket->Flying();
        bool blastDone = !Out(blast);
        bool burnsDone = !Out(burns[0]) && !Out(burns[1]);
        if (rocketDone || blastDone || burnsDone) {
            state.PauseTiming();
            if (rocketDone) rocket = RocketExplode::Launch(aside + Vec3{-900, -200, 0}, CardType::RocketRight);
            if (blastDone)
                if (auto* bomb = BombExplode::Spawn(aside)) blast = bomb->Object()->Ref();
            for (int k = 0; burnsDone && k < 2; ++k) {
                Card* c = board ? board->AddCard(CardPosition::Table, CardType::Card, 3 + k, Naipe::Heart, true, "",
                                                 false, "")
                                : nullptr;
                Vec3 at = aside + Vec3{600.0f + 150.0f * static_cast<float>(k), 0, 0};
                if (c) c->Object()->SetPosition(at);
                if (auto* burn = SpawnEffectActor<CardExplode>(EffectNames::CardExplode, at)) {
                    burn->Play(c);
                    burns[k] = burn->Object()->Ref();
                }
            }
            state.ResumeTiming();
        }
        size_t before = bench::AllocationCount();
        b.world->Frame(1.0f / 60);
        size_t made = bench::AllocationCount() - before;
        allocations += made;
        allocatingFrames += made > 0;
        ++frames;
    }
    state.counters["tableCards"] = board ? static_cast<double>(board->Mesa.size()) : 0;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0;
    // Spawns and returns allocate in the pool's books; frames between them should not.
    state.counters["allocating_frames_pct"] = frames ? 100.0 * static_cast<double>(allocatingFrames) / frames : 0;
}
BENCHMARK(BM_LevelFrameWithEffectsInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lh
