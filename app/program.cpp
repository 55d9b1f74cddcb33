#include "app/program.h"

#include "app/main_controller.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/analytics.h"
#include "engine/driver.h"
#include "engine/files.h"
#include "engine/http.h"
#include "engine/localization.h"
#include "engine/log.h"
#include "engine/options.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/scene_args.h"
#include "engine/services.h"
#include "engine/window.h"
#include "engine/world.h"

namespace lh {

namespace {
// The data folder, the log file and analytics follow the options before anything logs much.
void PrepareFolders(const Options& options) {
    if (options.DataDir) Files::SetDataDir(*options.DataDir);
    std::string data = Files::DataDir();
    Debug::SetLogFile(Files::Join(data, "lantern-hollow.log"));
    Analytics::SetFolder(data);
}

// The game's own sheet of terms; a missing sheet leaves terms showing their names.
void LoadTerms() {
    if (auto path = Resources::Find("lang/terms.tsv"))
        Localization::Table().LoadFile(*path);
    else
        Debug::LogError("Localisation sheet \"lang/terms.tsv\" not found");
}
}  // namespace

namespace {
int RunWorld(World& world, const Options& options) {
    // The controller comes first and outlives every scene the run opens.
    Main::StartFullScreen = options.Fullscreen;
    Main::Ensure(world);
    world.Frame(0);
    if (options.Headless) return Driver::Run(world, std::cin, std::cout);
    WindowOptions window;
    window.FullScreen = options.Fullscreen;
    if (options.Window) {
        window.Width = options.Window->Width;
        window.Height = options.Window->Height;
    }
    std::string scene = options.Scene.value_or("gallery");
    if (options.Screenshot) {
        // No display is needed or wanted: SDL's dummy video driver and the software renderer.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        window.Kind = Backend::Offscreen;
        Window offscreen(window);
        if (!offscreen.Open()) return 1;
        offscreen.GetRenderer().Attach(world);
        world.SetDrawer(nullptr);  // frames before the shot need no drawing
        if (!world.LoadSceneNow(scene)) return 1;
        world.Advance(static_cast<float>(std::max(0.0, options.Advance.value_or(0.5))));
        return offscreen.SaveScreenshot(world, *options.Screenshot) ? 0 : 1;
    }
    Window real(window);
    if (!real.Open()) return 1;
    if (!world.LoadSceneNow(scene)) return 1;
    return real.Run(world);
}
}  // namespace

int RunProgram(int argc, char** argv) {
    OptionsResult parsed = ParseOptions(argc, argv);
    if (!parsed) {
        std::fprintf(stderr, "lantern-hollow: %s\n\n%s", parsed.error.c_str(), OptionsUsage().c_str());
        return 2;
    }
    const Options& options = parsed.Values;
    if (options.Help) {
        std::fputs(OptionsUsage().c_str(), stdout);
        return 0;
    }
    if (options.Version) {
        std::printf("Lantern Hollow %s\n", LH_VERSION);
        return 0;
    }
    // The driver speaks on standard output: keep the log off the terminal there.
    if (options.Headless) Debug::SetEchoToStderr(false);
    PrepareFolders(options);
    if (options.Seed) Random::Seed(*options.Seed);
    Http::SetAppVersion(LH_VERSION);
    if (options.Level) SceneArgs::Set("level", std::to_string(*options.Level));

    LoadTerms();
    RegisterGame();
    World world;
    InstallEngineServices(world, {.Sound = !options.Headless && !options.Screenshot,
                                  .SimulatedStore = options.DemoServices});
    int code = RunWorld(world, options);
    if (Main* m = Main::main()) m->OnApplicationQuit();
    ShutdownEngineServices();
    return code;
}

}  // namespace lh
