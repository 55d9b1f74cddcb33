#include "app/program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "engine/driver.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render.h"
#include "engine/sandbox_scene.h"
#include "engine/scene_args.h"
#include "engine/window.h"
#include "engine/world.h"

namespace lh {

namespace {
void PrintUsage() {
    std::printf(
        "usage: lantern-hollow [options]\n"
        "  --headless            read driver commands (JSON lines) on standard input\n"
        "  --scene NAME          scene to open (default: gallery)\n"
        "  --screenshot FILE     draw one frame without a display and write it as PNG\n"
        "  --advance SECONDS     game time to run before the screenshot (default 0.5)\n"
        "  --window WxH          window or screenshot size (default 1280x720)\n"
        "  --fullscreen          open full screen\n");
}

bool ParseSize(const std::string& text, int& w, int& h) {
    int a = 0, b = 0;
    if (std::sscanf(text.c_str(), "%dx%d", &a, &b) != 2 || a < 16 || b < 16 || a > 16384 || b > 16384) return false;
    w = a, h = b;
    return true;
}
}  // namespace

int RunProgram(int argc, char** argv) {
    bool headless = false;
    std::string scene = "gallery";
    std::string screenshot;
    float advance = 0.5f;
    WindowOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--headless") headless = true;
        else if (a == "--scene" && hasValue) scene = argv[++i];
        else if (a == "--screenshot" && hasValue) screenshot = argv[++i];
        else if (a == "--advance" && hasValue) advance = std::strtof(argv[++i], nullptr);
        else if (a == "--fullscreen") options.FullScreen = true;
        else if (a == "--window" && hasValue) {
            if (!ParseSize(argv[++i], options.Width, options.Height)) {
                std::fprintf(stderr, "--window wants WIDTHxHEIGHT, for example 1280x720\n");
                return 2;
            }
        } else if (a == "--help" || a == "-h") {
            PrintUsage();
            return 0;
        }
    }
    RegisterGame();
    World world;
    if (headless) {
        Debug::SetEchoToStderr(false);
        return Driver::Run(world, std::cin, std::cout);
    }
    if (!screenshot.empty()) {
        // No display is needed or wanted: SDL's dummy video driver and the software renderer.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        options.Kind = Backend::Offscreen;
        Window window(options);
        if (!window.Open()) return 1;
        window.GetRenderer().Attach(world);
        world.SetDrawer(nullptr);  // frames before the shot need no drawing
        if (!world.LoadSceneNow(scene)) return 1;
        world.Advance(std::max(0.0f, advance));
        return window.SaveScreenshot(world, screenshot) ? 0 : 1;
    }
    Window window(options);
    if (!window.Open()) return 1;
    if (!world.LoadSceneNow(scene)) return 1;
    return window.Run(world);
}

}  // namespace lh
