#include "engine/driver/driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "program/sandbox_scene.h"
#include "engine/scene/world.h"

namespace lh {
namespace {
using json = nlohmann::json;

struct DriverTest : ::testing::Test {
    World world;
    void SetUp() override { RegisterSandboxScene(); }
    json Send(const std::string& line) {
        bool quit = false;
        return json::parse(Driver::Handle(world, line, quit));
    }
};

TEST_F(DriverTest, AnswersEveryCommandOfASandboxSession) {
    EXPECT_TRUE(Send(R"({"cmd":"load","scene":"sandbox"})")["ok"]);
    EXPECT_TRUE(Send(R"({"cmd":"advance","seconds":1.5})")["ok"]);
    json log = Send(R"({"cmd":"log"})");
    ASSERT_TRUE(log["ok"]);
    bool sawOverlap = false;
    for (auto& l : log["lines"]) sawOverlap |= l["text"].get<std::string>().find("overlap begins") != std::string::npos;
    EXPECT_TRUE(sawOverlap) << log.dump();

    EXPECT_TRUE(Send(R"({"cmd":"press","path":"Sandbox/Button"})")["ok"]);
    json pressed = Send(R"({"cmd":"log"})");
    ASSERT_EQ(pressed["lines"].size(), 1u) << pressed.dump();
    EXPECT_EQ(pressed["lines"][0]["text"], "sandbox: button pressed 1 times");

    json pointer = Send(R"({"cmd":"pointer","action":"move","x":0,"y":-350})");
    EXPECT_EQ(pointer["target"], "Sandbox/Button");
    EXPECT_TRUE(Send(R"({"cmd":"pointer","action":"down","x":0,"y":-350})")["ok"]);
    EXPECT_TRUE(Send(R"({"cmd":"pointer","action":"up","x":0,"y":-350})")["ok"]);
    EXPECT_TRUE(Send(R"({"cmd":"key","key":"Escape","action":"down"})")["ok"]);
    EXPECT_TRUE(Send(R"({"cmd":"key","key":"Escape","action":"up"})")["ok"]);

    json objects = Send(R"({"cmd":"objects"})");
    ASSERT_TRUE(objects["ok"]);
    EXPECT_EQ(objects["objects"][0]["name"], "Sandbox");
    EXPECT_EQ(objects["objects"][0]["children"].size(), 4u);
    EXPECT_TRUE(objects["objects"][0]["children"][1].contains("depth"));
}

TEST_F(DriverTest, MalformedAndWrongCommandsGetErrorsAndTheDriverGoesOn) {
    const char* bad[] = {
        "not json",
        "[1,2]",
        R"({"nocmd":1})",
        R"({"cmd":"fly"})",
        R"({"cmd":"advance","seconds":"two"})",
        R"({"cmd":"advance","seconds":-1})",
        R"({"cmd":"load","scene":"nowhere"})",
        R"({"cmd":"press","path":"No/Such"})",
        R"({"cmd":"key","key":"Banana"})",
        R"({"cmd":"pointer","action":"wiggle","x":0,"y":0})",
    };
    for (const char* line : bad) {
        json answer = Send(line);
        EXPECT_FALSE(answer["ok"]) << line;
        EXPECT_TRUE(answer["error"].is_string()) << line;
    }
    EXPECT_TRUE(Send(R"({"cmd":"load","scene":"sandbox"})")["ok"]);
}

TEST_F(DriverTest, RunStopsAtQuitOrEndOfInput) {
    std::istringstream in("{\"cmd\":\"log\"}\n\n{\"cmd\":\"quit\"}\n{\"cmd\":\"log\"}\n");
    std::ostringstream out;
    EXPECT_EQ(Driver::Run(world, in, out), 0);
    std::istringstream lines(out.str());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) ++count;
    EXPECT_EQ(count, 2) << "blank lines are skipped and nothing runs after quit";
}

TEST(DriverProcessTest, TheExecutableSpeaksTheProtocolOnItsStandardStreams) {
    std::string input = testing::TempDir() + "driver_in.jsonl";
    {
        std::ofstream f(input);
        f << "{\"cmd\":\"load\",\"scene\":\"sandbox\"}\n{\"cmd\":\"advance\",\"seconds\":0.5}\nbroken\n";
    }
    std::string cmd = std::string(LH_BINARY_PATH) + " --headless < " + input;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    EXPECT_EQ(status, 0) << "end of input ends the process cleanly";
    std::istringstream lines(out);
    std::string line;
    std::vector<json> answers;
    while (std::getline(lines, line)) answers.push_back(json::parse(line));
    ASSERT_EQ(answers.size(), 3u) << out;
    EXPECT_TRUE(answers[0]["ok"]);
    EXPECT_TRUE(answers[1]["ok"]);
    EXPECT_FALSE(answers[2]["ok"]);
}

}  // namespace
}  // namespace lh
