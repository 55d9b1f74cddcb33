#include "app/program.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/driver.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/sandbox_scene.h"
#include "engine/scene_args.h"
#include "engine/world.h"

namespace lh {

int RunProgram(int argc, char** argv) {
    bool headless = false;
    std::string scene = "sandbox";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") headless = true;
        else if (a == "--scene" && i + 1 < argc) scene = argv[++i];
    }
    RegisterGame();
    World world;
    if (headless) {
        Debug::SetEchoToStderr(false);
        return Driver::Run(world, std::cin, std::cout);
    }
    if (!world.LoadSceneNow(scene)) return 1;
    world.Advance(1.0f);
    return 0;
}

}  // namespace lh
