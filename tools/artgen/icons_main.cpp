// lh_icons OUTDIR NAME: draws the application icon as OUTDIR/<N>x<N>/apps/NAME.png.
#include <cairo.h>

#include <cstdio>
#include <string>

#include "lib/icons.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: lh_icons OUTDIR NAME\n", stderr);
        return 2;
    }
    std::string error;
    const bool ok = lh::art::WriteAppIcons(argv[1], argv[2], error);
    // Runs on success and failure alike. It frees the data cairo caches for the whole process, so
    // no cairo object may still be in use here.
    cairo_debug_reset_static_data();
    if (!ok) {
        std::fprintf(stderr, "lh_icons: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
