#include "app/program.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "engine/analytics.h"
#include "engine/driver.h"
#include "engine/files.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/options.h"
#include "engine/random.h"
#include "engine/scene_args.h"
#include "engine/services.h"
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

    RegisterGame();
    World world;
    InstallEngineServices(world, {.Sound = !options.Headless, .SimulatedStore = options.DemoServices});
    int code = 0;
    if (options.Headless) {
        code = Driver::Run(world, std::cin, std::cout);
    } else {
        std::string scene = options.Scene.value_or("sandbox");
        if (!world.LoadSceneNow(scene)) code = 1;
        else world.Advance(static_cast<float>(options.Advance.value_or(1.0)));
    }
    ShutdownEngineServices();
    return code;
}

}  // namespace lh
