// The soak as a benchmark: levels 1 to 20 played five times by the bot in one game; the counter is
// how far the resident memory rose above the first pass.
#include <benchmark/benchmark.h>

#include "soak.h"

namespace lh {
namespace {

void BM_SoakLevels1To20FiveTimes(benchmark::State& state) {
    for (auto _ : state) {
        const auto passes = bench::Soak(5, 1, 20);
        state.counters["first_pass_rss_kib"] = static_cast<double>(passes.front().ResidentKiB);
        state.counters["rss_growth_kib"] = static_cast<double>(bench::GrowthAfterFirstPassKiB(passes));
        state.counters["rss_growth_per_pass_kib"] = bench::SteadyGrowthPerPassKiB(passes);
        int completed = 0;
        for (const auto& p : passes) completed += p.Completed;
        state.counters["levels_completed"] = completed;
    }
}
BENCHMARK(BM_SoakLevels1To20FiveTimes)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace lh
