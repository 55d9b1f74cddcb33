// The exact search over table states: level 10's rounds as the analyzer searches them, and a
// table that must be searched to the end of a budget of a million states (the worst case). The
// counters give states per second on one core and the memo's size.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "core/card.h"
#include "core/card_board.h"
#include "core/table_search.h"
#include "engine/base/random.h"
#include "level/hint_picker.h"
#include "game_bench.h"

namespace lh {
namespace {

TableState Captured(GameBench& g, int level, const char* round) {
    Random::Seed(1);
    GameObject* o = g.world->CreateObject("SearchBoard");
    auto* board = o->AddComponent<CardBoard>();
    board->EnsurePileParents();
    bool loaded = board->Load(level, round, true);
    board->ShuffleStock();
    if (!loaded) std::fprintf(stderr, "level %d round '%s' did not load\n", level, round);
    g.world->Advance(0.05f);
    TableState t = CaptureTable(*board);
    g.world->Destroy(o);
    g.world->AdvanceFrames(1);
    return t;
}

// Fifteen free cards, thirty stock cards and a lock no key opens: nothing clears it, so the search
// walks its whole budget.
TableState Exhaustive(GameBench& g) {
    GameObject* o = g.world->CreateObject("SearchBoard");
    auto* board = o->AddComponent<CardBoard>();
    board->EnsurePileParents();
    for (int i = 0; i < 15; ++i)
        board->AddCard(CardPosition::Table, CardType::Card, 1 + i % 13, Naipe::Club, true, "", false, "")
            ->Object()->SetLocalPosition({-700.0f + 100.0f * i, 300, -1});
    board->AddCard(CardPosition::Table, CardType::Card, 5, Naipe::Club, true, "lock", false, "")
        ->Object()->SetLocalPosition({0, -100, -1});
    for (int i = 0; i < 30; ++i)
        board->AddCard(CardPosition::Deck, CardType::Card, 1 + (i * 5) % 13, Naipe::Spade, false, "", false, "");
    board->AlignCardsDeck(false);
    g.world->Advance(0.05f);
    TableState t = CaptureTable(*board);
    g.world->Destroy(o);
    g.world->AdvanceFrames(1);
    return t;
}

void Report(benchmark::State& state, size_t states, size_t memory) {
    state.counters["states"] = static_cast<double>(states);
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["memoMiB"] = static_cast<double>(memory) / (1024.0 * 1024.0);
}

void BM_SearchLevel10(benchmark::State& state) {
    GameBench g("lantern-search-bench");
    TableState a = Captured(g, 10, "");
    TableState b = Captured(g, 10, "b");
    size_t states = 0, memory = 0;
    for (auto _ : state) {
        SearchResult ra = SearchTable(a);
        SearchResult rb = SearchTable(b);
        states = ra.States + rb.States;
        memory = ra.MemoryBytes;
        benchmark::DoNotOptimize(ra.MinStock + rb.MinStock);
    }
    Report(state, states, memory);
}
BENCHMARK(BM_SearchLevel10)->Unit(benchmark::kMillisecond);

void BM_SearchWholeBudget(benchmark::State& state) {
    GameBench g("lantern-search-bench");
    TableState t = Exhaustive(g);
    size_t states = 0, memory = 0;
    for (auto _ : state) {
        SearchResult r = SearchTable(t, {.MaxStates = 1'000'000});
        states = r.States;
        memory = r.MemoryBytes;
        benchmark::DoNotOptimize(r.BudgetSpent);
    }
    Report(state, states, memory);
}
BENCHMARK(BM_SearchWholeBudget)->Unit(benchmark::kMillisecond);

// The hint key on a level as it opens, on the search's default budget: the time of one press.
// All the searches of one press share the budget, so at the whole-budget rate above a press never
// takes much more than 50 ms.
void BM_HintPick(benchmark::State& state) {
    GameBench g("lantern-hint-bench");
    Random::Seed(1);
    g.Open(static_cast<int>(state.range(0)));
    CardBoard* board = CardBoard::instance;
    SearchHintPicker picker;
    for (auto _ : state) {
        HintChoice h = picker.Pick(*board);
        benchmark::DoNotOptimize(h.Card);
    }
    state.counters["bySearch"] = picker.LastSource() != SearchHintPicker::Source::Rules;
}
BENCHMARK(BM_HintPick)->Arg(10)->Arg(60)->Arg(90)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lh
