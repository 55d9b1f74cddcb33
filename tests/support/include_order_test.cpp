// The folders are layers: a file includes only its own folder and the folders below it, and the
// engine's subfolders never include each other in a loop. This reads every source's includes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bottom first; the same order as docs/architecture.md.
const std::vector<std::string> Layers{"engine", "core",  "app",   "widgets", "services",
                                      "level",  "meta",  "menus", "editor",  "program"};

// The index is the height of the layer: engine is 0, core is 1, program is 9. An unknown folder
// gives -1, which callers must test before they compare heights, because it would pass as lower
// than engine.
int LayerOf(const std::string& folder) {
    auto it = std::find(Layers.begin(), Layers.end(), folder);
    return it == Layers.end() ? -1 : static_cast<int>(it - Layers.begin());
}

// Without a slash the whole text comes back, so a bare "names.h" is looked up as a folder and
// found in no layer.
std::string FirstPart(const std::string& path) { return path.substr(0, path.find('/')); }

// The engine subfolder of a path under engine/, or "" for a file directly in engine/.
std::string EngineGroup(const std::string& path) {
    // For engine/base/log.h the slashes are at 6 and 11, which leaves "base". For engine/x.cpp
    // there is no second slash and the result is empty.
    auto first = path.find('/');
    auto second = path.find('/', first + 1);
    return second == std::string::npos ? "" : path.substr(first + 1, second - first - 1);
}

// One quoted include. File and Target both start with a layer folder when they follow the rules,
// so the same helpers can split either.
struct Include {
    std::string File;  // relative to the source root
    int Line = 0;
    std::string Target;  // as written between the quotes
};

// Works on the text alone, without a preprocessor: an include inside an #if branch counts whether
// or not it is compiled, and one behind // is skipped because the line does not start with
// #include.
std::vector<Include> ReadIncludes(const std::string& file, std::istream& in) {
    std::vector<Include> out;
    std::string line;
    // The counter sits in the loop header so that skipped lines are counted too; the reported line
    // numbers depend on it.
    for (int n = 1; std::getline(in, line); ++n) {
        auto start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 8, "#include") != 0) continue;
        auto open = line.find('"', start);
        if (open == std::string::npos) continue;  // a system header
        auto close = line.find('"', open + 1);
        if (close == std::string::npos) continue;
        out.push_back({file, n, line.substr(open + 1, close - open - 1)});
    }
    return out;
}

// Every include that runs against the order, as "file:line: message".
std::vector<std::string> Violations(const std::vector<Include>& includes) {
    // An include yields at most one message from the first loop, in input order. The loop messages
    // follow after those, since they need the edges of all the files.
    std::vector<std::string> out;
    std::map<std::string, std::set<std::string>> engineEdges;
    std::map<std::pair<std::string, std::string>, std::string> firstEdgeAt;
    for (const Include& inc : includes) {
        std::string where = inc.File + ":" + std::to_string(inc.Line) + ": ";
        int from = LayerOf(FirstPart(inc.File));
        int to = LayerOf(FirstPart(inc.Target));
        if (from < 0) continue;
        // Must come before the height comparison, where -1 would look like a permitted lower
        // layer.
        if (to < 0) {
            out.push_back(where + "includes \"" + inc.Target + "\", which is in no layer");
            continue;
        }
        if (to > from) {
            out.push_back(where + FirstPart(inc.File) + "/ may not include \"" + inc.Target + "\" (" +
                          FirstPart(inc.Target) + "/ is a higher layer)");
            continue;
        }
        // The target is in the engine as well here: higher layers were dealt with above and
        // nothing lies below 0.
        if (from == 0) {
            std::string a = EngineGroup(inc.File), b = EngineGroup(inc.Target);
            if (a.empty() || b.empty()) {
                out.push_back(where + "engine files live in a subfolder by concern");
            } else if (a != b) {
                engineEdges[a].insert(b);
                // emplace leaves an existing entry alone, so a loop is reported at the first
                // include that made the edge.
                firstEdgeAt.emplace(std::make_pair(a, b), where);
            }
        }
    }
    // A loop among the engine's subfolders: depth-first search for a back edge.
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    // The chain of subfolders from the start of the search to the current one, kept so that a loop
    // can be spelled out.
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& node) {
        state[node] = 1;
        path.push_back(node);
        // The lookup adds an empty entry for a subfolder that includes no other, while the loop
        // below is still walking this map. A std::map keeps its iterators and references valid on
        // insertion; a container that moves its elements would break both loops.
        for (const std::string& next : engineEdges[node]) {
            // Meeting a subfolder that is still on the path closes a loop. With ui to gfx, gfx to
            // scene and scene to ui, the search starts at gfx, the first in sorted order, and
            // reports gfx -> scene -> ui -> gfx at the include in ui.
            if (state[next] == 1) {
                std::string loop;
                auto at = std::find(path.begin(), path.end(), next);
                for (auto it = at; it != path.end(); ++it) loop += "engine/" + *it + " -> ";
                out.push_back(firstEdgeAt[{node, next}] + "engine subfolders include each other in a loop: " +
                              loop + "engine/" + next);
            } else if (state[next] == 0) {
                visit(next);
            }
        }
        path.pop_back();
        // Done, not unseen: a subfolder reached again by another route is no loop and is not
        // searched twice.
        state[node] = 2;
    };
    for (const auto& [node, edges] : engineEdges)
        if (state[node] == 0) visit(node);
    return out;
}

std::vector<Include> Parse(const std::string& file, const std::string& text) {
    std::istringstream in(text);
    return ReadIncludes(file, in);
}

TEST(IncludeOrder, JudgesSmallTrees) {
    struct Case {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Files;  // path, text
        std::vector<std::string> Expected;                       // substrings, one per violation
    };
    const std::vector<Case> cases{
        {"downwards and within a layer",
         {{"level/a.cpp", "#include \"core/card.h\"\n#include \"level/b.h\"\n#include <vector>\n"},
          {"app/b.cpp", "#include \"engine/base/log.h\"\n"}},
         {}},
        {"upwards",
         {{"core/card.cpp", "#include <map>\n  #include \"app/main_controller.h\"\n"}},
         {"core/card.cpp:2: core/ may not include \"app/main_controller.h\""}},
        {"outside every layer", {{"app/x.cpp", "#include \"lib/names.h\"\n"}}, {"which is in no layer"}},
        {"an engine file outside a subfolder", {{"engine/x.cpp", "#include \"engine/base/log.h\"\n"}},
         {"engine files live in a subfolder"}},
        {"engine subfolders in a loop",
         {{"engine/ui/a.cpp", "#include \"engine/gfx/b.h\"\n"},
          {"engine/gfx/b.cpp", "#include \"engine/scene/c.h\"\n"},
          {"engine/scene/c.cpp", "#include \"engine/ui/a.h\"\n"}},
         {"in a loop"}},
        {"engine subfolders in a chain", {{"engine/ui/a.cpp", "#include \"engine/scene/b.h\"\n"}}, {}},
    };
    for (const Case& c : cases) {
        // The files of a case are judged together, because a loop shows only when the includes of
        // several files are combined.
        std::vector<Include> includes;
        for (const auto& [path, text] : c.Files) {
            auto more = Parse(path, text);
            includes.insert(includes.end(), more.begin(), more.end());
        }
        std::vector<std::string> found = Violations(includes);
        // Stops before Expected is indexed with the positions of the found messages.
        ASSERT_EQ(found.size(), c.Expected.size()) << c.Name;
        for (size_t i = 0; i < found.size(); ++i) EXPECT_NE(found[i].find(c.Expected[i]), std::string::npos) << found[i];
    }
}

TEST(IncludeOrder, TheSourcesFollowTheLayers) {
    const fs::path root = LH_SOURCE_DIR;
    std::vector<Include> includes;
    size_t files = 0;
    for (const std::string& layer : Layers) {
        // The directory iterator throws for a folder that does not exist, so an absent layer is
        // passed over.
        if (!fs::exists(root / layer)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(entry.path());
            // The path is made relative to the root with forward slashes on every platform,
            // because the layer and subfolder are cut out at '/'.
            auto more = ReadIncludes(fs::relative(entry.path(), root).generic_string(), in);
            includes.insert(includes.end(), more.begin(), more.end());
            ++files;
        }
    }
    // Without this a wrong root would find no files, report nothing and pass.
    ASSERT_GT(files, 0u) << "no sources found under " << root;
    std::string report;
    for (const std::string& v : Violations(includes)) report += v + "\n";
    EXPECT_TRUE(report.empty()) << report;
}

}  // namespace
