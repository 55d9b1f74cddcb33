// The commands only the whole program has (levels, autoplay, screenshots), through its driver.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace lh {
namespace {
using json = nlohmann::json;

std::vector<json> RunProgram(const test::TempDir& data, const std::vector<std::string>& lines) {
    std::string input = data / "commands.jsonl";
    {
        std::ofstream f(input);
        for (auto& l : lines) f << l << '\n';
    }
    std::string cmd = std::string(LH_BINARY_PATH) + " --headless --data-dir " + data.Path() + " < " + input;
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    if (p) {
        char buf[4096];
        while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        EXPECT_EQ(pclose(p), 0) << "the program ends cleanly";
    }
    std::vector<json> answers;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) answers.push_back(json::parse(line));
    return answers;
}

TEST(ProgramDriverTest, LevelsSpeedsAndScreenshotSizesAreCheckedAndTheSessionGoesOn) {
    test::TempDir data;
    struct Case {
        std::string line;
        const char* error;  // nullptr: accepted
    };
    std::string shot = data / "shot.png";
    const Case cases[] = {
        {R"({"cmd":"set-level","level":1e20})", "'level' must be a whole number from 1 to 100"},
        {R"({"cmd":"set-level","level":"3"})", "'level' must be"},
        {R"({"cmd":"set-level","level":[1]})", "'level' must be"},
        {R"({"cmd":"set-level","level":2.5})", "'level' must be"},
        {R"({"cmd":"set-level","level":4294967299})", "'level' must be"},
        {R"({"cmd":"set-level","level":101})", "'level' must be"},
        {R"({"cmd":"set-level","level":2})", nullptr},
        {R"({"cmd":"load","scene":"level","level":1e20})", "'level' must be a whole number from 1 to 100"},
        {R"({"cmd":"load","scene":"level","level":"3"})", "'level' must be"},
        {R"({"cmd":"load","scene":"level","level":[1]})", "'level' must be"},
        {R"({"cmd":"load","scene":"level","level":2.5})", "'level' must be"},
        {R"({"cmd":"load","scene":"level","level":0})", "'level' must be"},
        {R"({"cmd":"load","scene":"level","lvl":3})", "scene 'level' takes no argument 'lvl'"},
        {R"({"cmd":"load","scene":"level","level":3})", nullptr},
        {R"({"cmd":"autoplay","speed":"fast"})", "'speed' must be a number from 0.1 to 100"},
        {R"({"cmd":"autoplay","speed":0})", "'speed' must be"},
        {R"({"cmd":"autoplay","speed":1e20})", "'speed' must be"},
        {R"({"cmd":"screenshot","file":")" + shot + R"(","width":1e20})", "'width' must be a whole number from 16 to 3840"},
        {R"({"cmd":"screenshot","file":")" + shot + R"(","width":100000,"height":100000})", "'width' must be"},
        {R"({"cmd":"screenshot","file":")" + shot + R"(","height":-720})", "'height' must be a whole number from 16 to 2160"},
        {R"({"cmd":"screenshot","file":")" + shot + R"(","width":"wide"})", "'width' must be"},
        {R"({"cmd":"screenshot","file":7})", "'file' must be a text"},
        {R"({"cmd":"screenshot","file":""})", "'file' must be a file name"},
        {R"({"cmd":"screenshot","file":")" + shot + R"(","widht":640})", "'screenshot' takes no argument 'widht'"},
        {R"({"cmd":"screenshot","file":")" + shot + R"(","width":64,"height":36})", nullptr},
        {R"({"cmd":"screenshot","file":")" + shot + R"(","width":1e20})", "'width' must be"},
    };
    std::vector<std::string> lines;
    for (const Case& c : cases) lines.push_back(c.line);
    lines.push_back(R"({"cmd":"board"})");
    std::vector<json> answers = RunProgram(data, lines);
    ASSERT_EQ(answers.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const json& a = answers[i];
        if (!c.error) {
            EXPECT_TRUE(a["ok"]) << c.line << " -> " << a.dump();
            continue;
        }
        EXPECT_FALSE(a["ok"]) << c.line;
        EXPECT_NE(a.value("error", "").find(c.error), std::string::npos) << c.line << " -> " << a.dump();
    }
    EXPECT_EQ(answers.back()["level"], 3) << "the refused loads left the level that was asked";
    EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
}  // namespace lh
