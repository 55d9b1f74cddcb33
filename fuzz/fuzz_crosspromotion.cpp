// The cross-promotion games list: the input as the list a server sends to the update (read and
// its picture names checked as the update does, and as a downloaded picture), then as the cached
// copy the screen "crosspromotion" opens, in the whole game. The cache's pictures folder holds a
// good picture "good" and the input as "input", so seeds can name both.
#include "fuzz_support.h"

#include "app/game_content.h"
#include "app/main_controller.h"
#include "engine/audio/sound.h"
#include "engine/base/files.h"
#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/driver/driver.h"
#include "engine/scene/world.h"
#include "program/program.h"
#include "services/cross_promotion_data.h"
#include "services/game_services.h"

using namespace lh;

namespace {
// The smallest picture the cache takes: a 2 x 2 PNG header.
std::string GoodPng() {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x02\x08\x06\0\0\0", 29);
    return png + std::string(40, '\0');
}

// Made once and never destroyed, as in the driver's harness.
World& Game() {
    static World* world = [] {
        fuzz::BeginInput();
        Files::SetDataDir(fuzz::FreshFolder("data"));
        RegisterGameContent();
        Sound::Init({.Output = SoundOutput::Silent});
        RegisterGame();
        Random::Seed(11);
        auto* w = new World();
        Main::StartFullScreen = false;
        StartGameServices(*Main::Ensure(*w), {});
        w->Frame(0);
        return w;
    }();
    return *world;
}

void Run(World& world, const char* line) {
    bool quit = false;
    (void)Driver::Handle(world, line, quit);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& world = Game();
    fuzz::BeginInput();
    const std::string_view input = fuzz::Text(data, size);

    // As downloaded.
    cross_games games;
    std::string error;
    if (CrossPromotion::ReadList(input, games, error))
        for (const cross_game& game : games.Games)
            for (const std::string& stem : {game.AvatarImageName, game.BannerImageName})
                (void)CrossPromotion::SafeStem(stem);
    int w = 0, h = 0;
    (void)CrossPromotion::IsPng(input, &w, &h);

    // As the cache the screen reads.
    const std::string cache = CrossPromotion::CacheDir();
    const std::string pictures = Files::Join(cache, CrossPromotion::PicturesFolder);
    Files::CreateFolder(pictures);
    fuzz::Write(Files::Join(cache, CrossPromotion::ListName), input);
    fuzz::Write(Files::Join(pictures, "good.png"), GoodPng());
    fuzz::Write(Files::Join(pictures, "input.png"), input);
    Settings::SetInt(CrossPromotion::UpdatedKey, 1);
    Run(world, R"({"cmd":"load","scene":"crosspromotion"})");
    Run(world, R"({"cmd":"advance","seconds":1.5})");
    return 0;
}
