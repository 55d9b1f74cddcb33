#pragma once
// The soak: the bot plays a run of levels several times over in one game, and the resident memory
// is read after each pass. The benchmark reports the growth; the sanitizer build runs it as a test
// (tools: build/lh_soak), where only a sanitizer report can fail it.
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "game_bench.h"
#include "level/autoplay.h"

namespace lh::bench {

struct SoakPass {
    long ResidentKiB = 0;
    int Completed = 0, Failed = 0, Stopped = 0;
    float GameSeconds = 0;
    size_t LogLines = 0;  // the log's capture buffer grows to its cap, a share of the figure
};

inline long ResidentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Plays levels first..last `passes` times; each level opens the level scene afresh and the bot
// plays it to its end dialog, at the pace the autoplay command plays by default.
inline std::vector<SoakPass> Soak(int passes, int first, int last, float timeScale = 8) {
    GameBench game("lh-soak");
    std::vector<SoakPass> out;
    for (int pass = 0; pass < passes; ++pass) {
        SoakPass p;
        for (int level = first; level <= last; ++level) {
            game.Open(level);
            AutoplayResult r = Autoplay(*game.world, {.TimeScale = timeScale});
            p.GameSeconds += r.GameSeconds;
            (r.Result == "completed" ? p.Completed : r.Result == "failed" ? p.Failed : p.Stopped)++;
        }
        p.ResidentKiB = ResidentKiB();
        p.LogLines = Debug::Captured().size();
        out.push_back(p);
    }
    return out;
}

// The most the resident memory rose above the first pass's figure in any later pass.
inline long GrowthAfterFirstPassKiB(const std::vector<SoakPass>& passes) {
    long growth = 0;
    for (size_t i = 1; i < passes.size(); ++i) growth = std::max(growth, passes[i].ResidentKiB - passes[0].ResidentKiB);
    return growth;
}

// The mean rise per pass from the second pass on, once what warms up on the first repeat is in.
inline double SteadyGrowthPerPassKiB(const std::vector<SoakPass>& passes) {
    if (passes.size() < 3) return 0;
    return static_cast<double>(passes.back().ResidentKiB - passes[1].ResidentKiB) / (passes.size() - 2);
}

}  // namespace lh::bench
