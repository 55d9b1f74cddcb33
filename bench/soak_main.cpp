// lh_soak [PASSES [FIRST LAST [SPEED]]]: the soak on its own, printing each pass; 5 passes of levels 1 to
// 20 at the bot's default pace unless told otherwise. Its exit code is 0 unless the game or a sanitizer stops it.
#include <cstdio>
#include <cstdlib>

#include "soak.h"

int main(int argc, char** argv) {
    const int passes = argc > 1 ? std::atoi(argv[1]) : 5;
    const int first = argc > 3 ? std::atoi(argv[2]) : 1;
    const int last = argc > 3 ? std::atoi(argv[3]) : 20;
    const auto result = lh::bench::Soak(passes, first, last, argc > 4 ? std::atof(argv[4]) : 8);
    for (size_t i = 0; i < result.size(); ++i)
        std::printf("pass %zu: %d completed, %d failed, %d stopped in %.0f game seconds, resident %ld KiB, %zu log "
                    "lines kept\n",
                    i + 1, result[i].Completed, result[i].Failed, result[i].Stopped, result[i].GameSeconds,
                    result[i].ResidentKiB, result[i].LogLines);
    std::printf("resident growth after the first pass: %ld KiB (%.1f KiB a pass from the second on)\n",
                lh::bench::GrowthAfterFirstPassKiB(result), lh::bench::SteadyGrowthPerPassKiB(result));
    return 0;
}
