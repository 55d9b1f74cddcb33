// lh_artgen OUTDIR [--contact-sheet FILE [--sheet-only PREFIX]...] [--threads N]: draws the game's atlas into OUTDIR.
#include "lib/atlas.h"

#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

// Turns the command line into GenerateOptions and hands them to lh::art::Generate, which reports
// failure through its bool result and an error text. The exit code is 2 for bad usage, 1 for a
// failed generation and 0 for success.
int main(int argc, char** argv) {
    lh::art::GenerateOptions options;
    // hardware_concurrency may return 0 when the count is unknown, so the floor makes that 2
    // threads; 4 stays 4, and 16 is cut to 8 below.
    options.Threads = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
    if (options.Threads > 8) options.Threads = 8;
    const char* usage = "usage: lh_artgen OUTDIR [--contact-sheet FILE [--sheet-only PREFIX]...] [--threads N]\n";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--contact-sheet" && i + 1 < argc) {
            options.ContactSheet = argv[++i];
        } else if (arg == "--sheet-only" && i + 1 < argc) {
            options.SheetOnly.emplace_back(argv[++i]);
        } else if (arg == "--threads" && i + 1 < argc) {
            options.Threads = std::atoi(argv[++i]);
        } else if (!arg.empty() && arg[0] != '-' && options.OutDir.empty()) {
            options.OutDir = arg;
        } else {
            // An option that lacks its value, such as a trailing --threads, also ends up here, as
            // does a second folder.
            std::fputs(usage, stderr);
            return 2;
        }
    }
    if (options.OutDir.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    std::string error;
    const bool ok = lh::art::Generate(options, error);
    // Drop cairo's font caches so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    if (!ok) {
        std::fprintf(stderr, "lh_artgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
