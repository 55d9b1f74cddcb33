// One frame of a busy world: 350 running tweens, 50 sequences and 120 trigger areas.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "engine/base/log.h"
#include "engine/scene/physics.h"
#include "engine/base/random.h"
#include "engine/scene/world.h"

namespace lh {
namespace {

struct Host : Behaviour {};

// Never finishes: it adds one to the shared count each time it is resumed, then waits for the next
// frame. The counter must live as long as the world steps the sequence.
Task Ticker(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

void BuildBusyWorld(World& w, int* ticks) {
    Random::Seed(1);
    GameObject* table = w.CreateObject("Table");
    for (int i = 0; i < 120; ++i) {
        GameObject* card = w.CreateObject("Card", table);
        // Cards stand 90 by 60 apart while their colliders measure 120 by 168, so neighbours
        // overlap and the physics has contacts to handle.
        card->SetLocalPosition({(i % 12) * 90.0f - 540, (i / 12) * 60.0f - 300, -i * 0.01f});
        card->AddComponent<BoxCollider2D>(Vec2{120, 168});
        // Durations run from 0.5 to 1.1 s, so the cards drift out of step. The endless loops keep
        // the tween count constant while timing.
        Tween::LocalMoveY(card, card->LocalPosition().y + 40, 0.5f + (i % 7) * 0.1f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutSine);
        Tween::LocalRotate(card, {0, 0, 15}, 0.7f).SetLoops(-1, LoopType::Yoyo);
        // 120 moves, 120 turns and these 110 scalings make up the 350 tweens.
        if (i < 110) Tween::Scale(card, 1.1f, 0.9f).SetLoops(-1, LoopType::Yoyo);
    }
    auto* host = w.CreateObject("Host")->AddComponent<Host>();
    w.Frame(0);
    for (int i = 0; i < 50; ++i) host->StartSequence(Ticker(ticks));
}

void BM_BusyFrame(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    World w;
    int ticks = 0;
    BuildBusyWorld(w, &ticks);
    w.Advance(1.0f);  // warm up: every buffer reaches its steady size
    size_t frames = 0;
    size_t before = bench::AllocationCount();
    for (auto _ : state) {
        w.Frame(1.0f / 60);
        ++frames;
    }
    // Read before the counters are filled, since adding those allocates too and would be charged
    // to the frames.
    size_t allocations = bench::AllocationCount() - before;
    state.counters["tweens"] = Tween::ActiveCount();
    state.counters["sequences"] = static_cast<double>(w.Sequences().RunningCount());
    state.counters["areas"] = static_cast<double>(w.Physics().ColliderCount());
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / frames : 0;
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lh
