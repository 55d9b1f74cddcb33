#include "program/program.h"

#include "app/game_content.h"
#include "app/main_controller.h"
#include "app/motion_settings.h"
#include "level/level_attempt.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/scene_names.h"
#include "engine/services/analytics.h"
#include "engine/driver/driver.h"
#include "engine/base/files.h"
#include "engine/gfx/picture_file.h"
#include "engine/net/http.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "program/menu_driver_commands.h"
#include "program/options.h"
#include "program/analyze_command.h"
#include "services/game_services.h"
#include "engine/base/random.h"
#include "engine/gfx/render.h"
#include "engine/gfx/text.h"
#include "engine/gfx/ui_render.h"
#include "engine/ui/ui.h"
#include "engine/scene/scene_args.h"
#include "engine/services/services.h"
#include "engine/gfx/window.h"
#include "engine/scene/world.h"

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
    // The levels' names, written by the level generator beside the levels.
    if (auto names = Resources::Find("lang/level_names.tsv")) Localization::Table().ImportFile(*names);
}
}  // namespace

namespace {
// The driver's "screenshot": a hidden software window drawn on demand, never between commands.
std::unique_ptr<Window> g_shotWindow;

void RegisterScreenshotCommand() {
    using ojson = nlohmann::ordered_json;
    Driver::Register("screenshot", {"file", "width", "height"}, [](World& w, const nlohmann::json& a, ojson& out) {
        std::string file = Driver::Text(a, "file");
        if (file.empty()) throw Driver::DriverError{"'file' must be a file name"};
        // Checked on every call, so a bad size is refused even when the window already exists.
        int width = static_cast<int>(Driver::Integer(a, "width", 16, 3840, 1280));
        int height = static_cast<int>(Driver::Integer(a, "height", 16, 2160, 720));
        if (!g_shotWindow) {
            setenv("SDL_VIDEODRIVER", "dummy", 0);
            WindowOptions o;
            o.Kind = Backend::Offscreen;
            o.Width = width;
            o.Height = height;
            g_shotWindow = std::make_unique<Window>(o);
            if (!g_shotWindow->Open()) {
                g_shotWindow.reset();
                throw Driver::DriverError{"no renderer for screenshots on this machine"};
            }
        }
        g_shotWindow->GetRenderer().Attach(w);
        w.SetDrawer(nullptr);
        // Every label drawn whose words do not fit its box, as the text module lays them out.
        ojson overflow = ojson::array();
        UiRenderer::SetTextObserver([&overflow](const TextLabel& label, const TextMetrics& m, float alpha) {
            if (m.Fits || alpha < 0.05f || label.Text.empty()) return;
            overflow.push_back({{"path", label.Object()->Path()}, {"text", label.Text}});
        });
        bool written = g_shotWindow->SaveScreenshot(w, file);
        UiRenderer::SetTextObserver(nullptr);
        if (!written) throw Driver::DriverError{"could not write " + file};
        out["file"] = file;
        out["overflow"] = std::move(overflow);
    });
}

// The stored calm-motion settings, or this run's from the command line.
void ApplyCalmMotion(const Options& options) {
    CalmMotion m = CalmMotionSettings::Current();
    bool asked = options.ReducedMotion || options.AnimationSpeed || options.FourColourSuits || options.HintButton;
    if (!asked) {
        CalmMotionSettings::Apply();
        return;
    }
    m.ReducedMotion = m.ReducedMotion || options.ReducedMotion;
    if (options.AnimationSpeed) m.AnimationSpeed = *options.AnimationSpeed;
    m.FourColourSuits = m.FourColourSuits || options.FourColourSuits;
    m.HintButton = m.HintButton || options.HintButton;
    CalmMotionSettings::Override(m);
}

int RunWorld(World& world, const Options& options) {
    // The controller comes first and outlives every scene the run opens.
    Main::StartFullScreen = options.Fullscreen;
    Main::StartLanguage = options.Language.value_or("");
    Main::EditorRequested = options.Editor || options.Scene == std::optional<std::string>(SceneNames::Editor);
    RecordSceneHistory(world);
    StartGameServices(*Main::Ensure(world), {.LogServer = options.LogServer.value_or("")});
    world.Frame(0);
    if (options.Replay && options.Headless) {
        // One replay played to its end, its outcome as one JSON line.
        Renderer picking(nullptr);
        picking.Attach(world);
        world.SetDrawer(nullptr);
        ReplayOutcome r = PlayReplayFileHeadless(world, *options.Replay);
        nlohmann::ordered_json line = {{"ok", r.Ok}};
        if (r.Ok) {
            line["result"] = r.Result;
            line["score"] = r.Score;
            line["stars"] = r.Stars;
        } else {
            line["error"] = r.Error;
        }
        std::cout << line.dump() << std::endl;
        return r.Ok ? 0 : 1;
    }
    if (options.Replay) {
        std::string why;
        LevelReplay replay;
        if (!ReadReplay(*options.Replay, replay, why) || !StartReplay(replay, why)) {
            std::fprintf(stderr, "lantern-hollow: the replay %s is refused: %s\n", options.Replay->c_str(), why.c_str());
            return 1;
        }
    }
    if (options.Headless) {
        // Nothing is drawn, but picking follows the drawing order as it does on screen.
        Renderer picking(nullptr);
        picking.Attach(world);
        world.SetDrawer(nullptr);
        RegisterScreenshotCommand();
        int code = Driver::Run(world, std::cin, std::cout);
        g_shotWindow.reset();
        return code;
    }
    WindowOptions window;
    window.Title = kGameTitle;
    window.FullScreen = options.Fullscreen;
    window.Renderer = options.Renderer == "software" ? RendererChoice::Software
                      : options.Renderer == "opengl" ? RendererChoice::OpenGL
                                                     : RendererChoice::Auto;
    if (options.Window) {
        window.Width = options.Window->Width;
        window.Height = options.Window->Height;
    }
    // A level to play goes straight to it; otherwise the game starts at the splash, publisher
    // editions at their own pictures first.
    Main* controller = Main::main();
    bool publisher = controller && controller->Config.Publisher != Publisher::Default;
    std::string scene = options.Replay ? std::string(SceneNames::Level)
                        : options.Scene.value_or(options.Level ? SceneNames::Level
                                               : publisher   ? SceneNames::PublisherSplash
                                                             : SceneNames::Splash);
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
    // The level analyzer has a command line of its own.
    if (argc > 1 && std::string_view(argv[1]) == "--analyze") return RunAnalyzer(argc - 2, argv + 2);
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
    Files::SetAppName(kGameFolderName);
    PrepareFolders(options);
    if (options.Seed) Random::Seed(*options.Seed);
    Http::SetAppVersion(LH_VERSION);
    // Pictures an install has no raw twins of get them in the user's cache (engine/gfx/picture_file.h).
    if (std::string cache = Files::CacheDir(); !cache.empty())
        PictureFile::SetCache(Files::Join(cache, "pictures"), LH_VERSION);
    if (options.Level) SceneArgs::Set("level", std::to_string(*options.Level));
    if (options.LevelsDir) {
        // A folder that is not there would quietly play the packaged levels: say so.
        if (!Files::IsFolder(*options.LevelsDir))
            Debug::LogError("Levels folder " + *options.LevelsDir + " is not a folder; the packaged levels are played");
        Resources::SetOverride("Levels", *options.LevelsDir);
    }

    ApplyCalmMotion(options);
    LoadTerms();
    RegisterGameContent();  // the engine plays and sells only what is registered before it starts
    RegisterGame();
    World world;
    InstallEngineServices(world, {.Sound = !options.Headless && !options.Screenshot,
                                  .SimulatedStore = options.DemoServices});
    int code = RunWorld(world, options);
    if (Main* m = Main::main()) m->OnApplicationQuit();
    ShutdownEngineServices();
    TextSystem::Shutdown();  // the fonts any window opened; a leak check at exit finds none open
    return code;
}

}  // namespace lh
