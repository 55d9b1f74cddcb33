/*
 * Runs the level analyzer from the command line and prints a report, as text or JSON, for each
 * level named. All arguments are read and checked first, so a wrong one ends the run before a
 * folder is made or the game is set up. The levels are then analysed one after another in a single
 * world without sound. The result is 0 on success, 1 if a level was not found and 2 for a usage or
 * setup error.
 */
#include "program/analyze_command.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_content.h"
#include "app/main_controller.h"
#include "core/editor_level_files.h"
#include "editor/level_analyzer.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/localization.h"
#include "engine/gfx/render.h"
#include "engine/gfx/text.h"
#include "engine/scene/world.h"
#include "engine/services/services.h"
#include "program/program.h"

namespace lh {

namespace {

constexpr const char* kUsage =
    "usage: lantern-hollow --analyze [--deals N] [--seed S] [--json] [--levels DIR] [--budget STATES] LEVEL...\n"
    "  LEVEL: a level number, or the path of a level's layout file such as mylevels/042.txt\n";

// The whole text must be one number within lo and hi: "12x", an empty text or a number too large
// for T is refused, and out then keeps its old value.
template <class T>
bool Whole(std::string_view text, T& out, T lo, T hi) {
    T value{};
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || value < lo || value > hi) return false;
    out = value;
    return true;
}

struct Target {
    int Level = 0;
    std::string Folder;  // the level file's folder, read before the packaged levels
};

int Fail(const std::string& why) {
    // Errors go to stderr, which keeps stdout free for the reports.
    std::fprintf(stderr, "lantern-hollow --analyze: %s\n%s", why.c_str(), kUsage);
    return 2;
}

}  // namespace

int RunAnalyzer(int argc, char** argv) {
    AnalyzerSettings settings;
    bool json = false;
    std::string levelsDir;
    std::vector<Target> targets;
    for (int i = 0; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the argument after the option and moves i past it, so the loop does not read it
        // again as a level; false if the option came last.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--json") {
            json = true;
        } else if (a == "--deals") {
            if (!value(v) || !Whole(v, settings.Deals, 0, 10000)) return Fail("--deals takes a number from 0 to 10000");
        } else if (a == "--seed") {
            if (!value(v) || !Whole<uint64_t>(v, settings.Seed, 0, UINT64_MAX)) return Fail("--seed takes a whole number");
        } else if (a == "--budget") {
            if (!value(v) || !Whole<size_t>(v, settings.StateBudget, 1000, 50'000'000))
                return Fail("--budget takes a number of states from 1000 to 50000000");
        } else if (a == "--levels") {
            if (!value(v) || v.empty()) return Fail("--levels takes a folder");
            levelsDir = std::string(v);
        } else if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (int n = 0; Whole(a, n, 1, kMaxEditorLevel)) {
            targets.push_back({n, ""});
        } else {
            std::filesystem::path path{std::string(a)};
            std::optional<int> stem = LevelNumberOfFileName(path.filename().string());
            if (!stem || !std::filesystem::is_regular_file(path))
                return Fail("'" + std::string(a) + "' is neither a level number nor a level's layout file (NNN.txt)");
            // Made absolute first because "042.txt" alone has an empty parent path, and an empty
            // Folder would mean the --levels folder instead.
            targets.push_back({*stem, std::filesystem::absolute(path).parent_path().string()});
        }
    }
    if (targets.empty()) return Fail("no level given");

    // The deals play in a data folder of their own, removed at the end.
    std::string data = (std::filesystem::temp_directory_path() / "lantern-hollow-analyze-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so data holds the real path from here
    // on.
    if (!::mkdtemp(data.data())) return Fail("no temporary folder for the deals");
    Debug::SetEchoToStderr(false);
    Files::SetAppName(kGameFolderName);
    Files::SetDataDir(data);
    Main::StartFullScreen = false;
    RegisterGameContent();
    RegisterGame();
    int code = 0;
    {
        // The inner block destroys the world before the text system shuts down and the data folder
        // is removed.
        World world;
        InstallEngineServices(world, {.Sound = false});
        Renderer picking(nullptr);
        picking.Attach(world);
        world.SetDrawer(nullptr);
        Main::Ensure(world);
        world.Frame(0);
        for (const Target& t : targets) {
            // Set anew for each target, since the one before may have used another folder; a
            // file's own folder goes before --levels.
            Resources::SetOverride("Levels", t.Folder.empty() ? levelsDir : t.Folder);
            LevelAnalysis a = AnalyzeLevel(world, t.Level, settings);
            std::string out = json ? AnalysisJson(a) + "\n" : AnalysisText(a);
            std::fputs(out.c_str(), stdout);
            // Flushed after each level, so finished reports can be read while a long run goes on.
            std::fflush(stdout);
            // A missing level does not stop the run; the others are still analysed and the exit
            // code records it.
            if (!a.Found) code = 1;
        }
        ShutdownEngineServices();
    }
    TextSystem::Shutdown();
    std::error_code ignored;
    // A folder that cannot be removed does not change the exit code.
    std::filesystem::remove_all(data, ignored);
    return code;
}

}  // namespace lh
