// lh_raw_twins DIR: writes the raw twin (name.px) of every picture (WebP or PNG) in DIR, the pixels the game maps
// instead of decoding the PNG (engine/gfx/picture_file.h).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/gfx/picture_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: lh_raw_twins DIR\n", stderr);
        return 2;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    int failures = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(argv[1], ec)) {
        if (e.path().extension() != ".webp" && e.path().extension() != ".png") continue;
        std::string error;
        if (!lh::PictureFile::WriteRaw(e.path().string(), error)) {
            std::fprintf(stderr, "lh_raw_twins: %s\n", error.c_str());
            ++failures;
        }
    }
    if (ec) {
        std::fprintf(stderr, "lh_raw_twins: cannot list %s: %s\n", argv[1], ec.message().c_str());
        return 1;
    }
    IMG_Quit();
    SDL_Quit();
    return failures ? 1 : 0;
}
