// Loading the art: the pictures of atlas page 0 and one background cut into the software
// renderer's own textures, from the raw twins (mapped) or from the pictures (decoded).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/game_content.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/gfx/render.h"
#include "engine/gfx/sprite.h"

namespace lh {
namespace {

namespace fs = std::filesystem;

// The packaged atlas, and a copy of it without the raw twins (and no cache of them).
std::string AtlasFolder(bool raw) {
    Files::SetAppName(kGameFolderName);
    std::string packaged = Files::Join(Files::ResourceDir(), "atlas");
    if (raw) return packaged;
    static const std::string pngOnly = [&] {
        fs::path dir = fs::temp_directory_path() / "lh-bench-atlas-png";
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& e : fs::directory_iterator(packaged))
            if (e.path().extension() != ".px") fs::copy_file(e.path(), dir / e.path().filename());
        return dir.string();
    }();
    return pngOnly;
}

void BM_AtlasLoad(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    const bool raw = state.range(0) != 0;
    const std::string dir = AtlasFolder(raw);
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    size_t pictures = 0;
    for (auto _ : state) {
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(screen);
        {
            Renderer r(sdl);
            Atlas::Main().LoadFolder(dir);
            pictures = 0;
            for (const SpriteFrame& f : Atlas::Main().Frames())
                if (f.Page == 0 || f.Name == "bk1") pictures += r.TextureOf(f) != nullptr;
        }
        SDL_DestroyRenderer(sdl);
    }
    SDL_FreeSurface(screen);
    Atlas::Main().Clear();
    state.counters["pictures"] = double(pictures);
    state.SetLabel(raw ? "raw twins" : "decoded");
}
BENCHMARK(BM_AtlasLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace lh
