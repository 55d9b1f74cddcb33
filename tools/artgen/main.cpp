// lh_artgen OUTDIR [--contact-sheet FILE] [--threads N]: draws the game's atlas into OUTDIR.
#include "lib/atlas.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    lh::art::GenerateOptions options;
    options.Threads = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
    if (options.Threads > 8) options.Threads = 8;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--contact-sheet" && i + 1 < argc) {
            options.ContactSheet = argv[++i];
        } else if (arg == "--threads" && i + 1 < argc) {
            options.Threads = std::atoi(argv[++i]);
        } else if (!arg.empty() && arg[0] != '-' && options.OutDir.empty()) {
            options.OutDir = arg;
        } else {
            std::fprintf(stderr, "usage: lh_artgen OUTDIR [--contact-sheet FILE] [--threads N]\n");
            return 2;
        }
    }
    if (options.OutDir.empty()) {
        std::fprintf(stderr, "usage: lh_artgen OUTDIR [--contact-sheet FILE] [--threads N]\n");
        return 2;
    }
    std::string error;
    if (!lh::art::Generate(options, error)) {
        std::fprintf(stderr, "lh_artgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
