/*
 * Talks to the driver one JSON line at a time and checks the JSON answers, from a whole sandbox
 * session to refused commands. Most tests use the fixture's Send, which passes the line to
 * Driver::Handle together with a World that lives as long as the test, so a scene loaded by one
 * line is what the later lines act on. The read loop is run over string streams, and the last test
 * starts the built program and feeds it a file of commands.
 */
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
    // Runs before each test of the fixture, so registering the same scene again in one process has
    // to be harmless.
    void SetUp() override { RegisterSandboxScene(); }
    // Parsing throws on text that is not JSON, so each call also requires a well-formed answer.
    // The quit flag is dropped; a test that needs it calls Handle itself.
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
    // The number and order of log lines are left open, so the whole list is searched and one match
    // is enough.
    for (auto& l : log["lines"]) sawOverlap |= l["text"].get<std::string>().find("overlap begins") != std::string::npos;
    EXPECT_TRUE(sawOverlap) << log.dump();

    EXPECT_TRUE(Send(R"({"cmd":"press","path":"Sandbox/Button"})")["ok"]);
    json pressed = Send(R"({"cmd":"log"})");
    // Exactly one line is expected because a log command returns only what was logged since the
    // previous one; the overlap lines read above must not come back.
    ASSERT_EQ(pressed["lines"].size(), 1u) << pressed.dump();
    EXPECT_EQ(pressed["lines"][0]["text"], "sandbox: button pressed 1 times");

    json pointer = Send(R"({"cmd":"pointer","action":"move","x":0,"y":-350})");
    // The answer names its target as a path from the root, the same form that the press command
    // takes.
    EXPECT_EQ(pointer["target"], "Sandbox/Button");
    EXPECT_TRUE(Send(R"({"cmd":"pointer","action":"down","x":0,"y":-350})")["ok"]);
    EXPECT_TRUE(Send(R"({"cmd":"pointer","action":"up","x":0,"y":-350})")["ok"]);
    EXPECT_TRUE(Send(R"({"cmd":"key","key":"Escape","action":"down"})")["ok"]);
    EXPECT_TRUE(Send(R"({"cmd":"key","key":"Escape","action":"up"})")["ok"]);

    json objects = Send(R"({"cmd":"objects"})");
    ASSERT_TRUE(objects["ok"]);
    EXPECT_EQ(objects["objects"][0]["name"], "Sandbox");
    EXPECT_EQ(objects["objects"][0]["children"].size(), 4u);
    // The child count and this index depend on what the sandbox scene builds and on the order in
    // which its children are listed. A change to the scene may need a change here.
    EXPECT_TRUE(objects["objects"][0]["children"][1].contains("depth"));
}

TEST_F(DriverTest, MalformedAndWrongCommandsGetErrorsAndTheDriverGoesOn) {
    // The first two fail before a command can be looked up: one is not JSON, the other is JSON but
    // not an object. The rest fail on a missing or unknown command, a bad argument, or a name that
    // does not exist.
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
    // The same world took all the bad lines, so a good command succeeding now shows that none of
    // them left the driver stuck.
    EXPECT_TRUE(Send(R"({"cmd":"load","scene":"sandbox"})")["ok"]);
}

// Each bad line gets an error that names what is wrong, and nothing of it runs.
TEST_F(DriverTest, EveryArgumentIsCheckedBeforeTheCommandActs) {
    ASSERT_TRUE(Send(R"({"cmd":"load","scene":"sandbox"})")["ok"]);
    // Advancing by zero reads the clock without moving it, which gives a baseline to compare with
    // after the refused lines.
    double time = Send(R"({"cmd":"advance","seconds":0})")["time"];
    struct Case {
        const char* line;
        const char* error;  // a part of the error text
    };
    // Repeated keys must be caught while parsing, since a parsed JSON object holds one value per
    // key and the repeat would no longer show; this applies to nested objects too. Unknown
    // arguments are refused by name. For load the extra argument is judged by the scene, so that
    // message names the scene and not the command.
    const Case cases[] = {
        {R"({"cmd":"advance","seconds":1e20})", "'seconds' must be a number from 0 to 3600"},
        {R"({"cmd":"advance","seconds":null})", "'seconds' must be a number"},
        {R"({"cmd":"advance"})", "'seconds' must be a number"},
        {R"({"cmd":"advance","seconds":1,"speed":2})", "'advance' takes no argument 'speed'"},
        {R"({"cmd":"advance","seconds":1,"seconds":2})", "duplicate key \"seconds\""},
        {R"({"cmd":"quit","cmd":"log"})", "duplicate key \"cmd\""},
        {R"({"cmd":"log","extra":{"a":1,"a":2}})", "duplicate key \"a\""},
        {R"({"cmd":"log","extra":1})", "'log' takes no argument 'extra'"},
        {R"({"cmd":"pointer","action":"down","x":0,"y":0,"button":1e20})", "'button' must be a whole number from 0 to 1"},
        {R"({"cmd":"pointer","action":"down","x":0,"y":0,"button":2})", "'button' must be a whole number from 0 to 1"},
        {R"({"cmd":"pointer","action":"down","x":0,"y":0,"button":"1"})", "'button' must be a whole number"},
        {R"({"cmd":"pointer","action":"down","x":0,"y":0,"button":0.5})", "'button' must be a whole number"},
        {R"({"cmd":"pointer","action":"down","x":1e300,"y":0})", "'x' must be a number from -100000 to 100000"},
        {R"({"cmd":"pointer","action":"down","x":0,"y":"0"})", "'y' must be a number"},
        {R"({"cmd":"pointer","action":"wiggle","x":0,"y":0})", "'action' must be move, down or up"},
        {R"({"cmd":"pointer","action":"down","x":0,"y":0,"space":"moon"})", "'space' must be world or screen"},
        {R"({"cmd":"key","key":"Space","action":"tap"})", "'action' must be down, up or press"},
        {R"({"cmd":"key","key":32})", "'key' must be a text"},
        {R"({"cmd":"press","path":["Sandbox","Button"]})", "'path' must be a text"},
        {R"({"cmd":"objects","path":7})", "'path' must be a text"},
        {R"({"cmd":"load","scene":"sandbox","level":3})", "scene 'sandbox' takes no argument 'level'"},
        {R"({"cmd":"load","scene":5})", "'scene' must be a text"},
    };
    for (const Case& c : cases) {
        json answer = Send(c.line);
        EXPECT_FALSE(answer["ok"]) << c.line;
        // Falling back to an empty string turns a missing error into a failed check that prints
        // the answer, instead of an exception.
        EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos) << c.line << " -> " << answer.dump();
    }
    EXPECT_EQ(Send(R"({"cmd":"advance","seconds":0})")["time"], time) << "no refused line ran a frame";
    EXPECT_TRUE(Send(R"({"cmd":"press","path":"Sandbox/Button"})")["ok"]) << "the scene is still open";
    bool quit = false;
    // Handle is called directly because Send hides the flag. The line puts quit last, so the flag
    // would be set if the later of two equal keys won.
    Driver::Handle(world, R"({"cmd":"log","cmd":"quit"})", quit);
    EXPECT_FALSE(quit) << "a repeated \"cmd\" runs neither";
}

// The shared checks, each at its edges, through a command that uses them all.
TEST_F(DriverTest, TheArgumentRulesHoldAtTheirEdges) {
    // The handler reads all five arguments on each call, so a case that gives one of them takes
    // the defaults for the others: 7, 0.25, "none", "a" and false. The list of names is what the
    // command accepts.
    Driver::Register("probe", {"int", "num", "text", "pick", "flag"}, [](World&, const json& a, nlohmann::ordered_json& out) {
        out["int"] = Driver::Integer(a, "int", 1, 100, 7);
        out["num"] = Driver::Number(a, "num", -1, 1, 0.25);
        out["text"] = Driver::Text(a, "text", "none");
        out["pick"] = Driver::Choice(a, "pick", {"a", "b"}, "a");
        out["flag"] = Driver::Bool(a, "flag", false);
    });
    struct Case {
        const char* args;
        const char* field;
        json expected;  // null: refused
    };
    // Both ends of a range are accepted and the next value out is refused: 1 and 100 pass, 0 and
    // 101 do not. An explicit null is refused although a missing argument gets the default.
    // 18446744073709551615 is the largest unsigned 64-bit number and would turn into -1 if read as
    // signed. Choices are case-sensitive, and neither 1 nor "true" counts as a flag.
    const Case cases[] = {
        {"", "int", 7},
        {R"("int":1)", "int", 1},
        {R"("int":100)", "int", 100},
        {R"("int":0)", "int", nullptr},
        {R"("int":101)", "int", nullptr},
        {R"("int":2.5)", "int", nullptr},
        {R"("int":1e20)", "int", nullptr},
        {R"("int":"3")", "int", nullptr},
        {R"("int":[1])", "int", nullptr},
        {R"("int":true)", "int", nullptr},
        {R"("int":null)", "int", nullptr},
        {R"("int":4294967299)", "int", nullptr},  // wraps to 3 in 32 bits
        {R"("int":18446744073709551615)", "int", nullptr},
        {R"("int":-9223372036854775808)", "int", nullptr},
        {R"("num":-1)", "num", -1},
        {R"("num":0.5)", "num", 0.5},
        {R"("num":1.0001)", "num", nullptr},
        {R"("num":"0.5")", "num", nullptr},
        {R"("text":"")", "text", ""},
        {R"("text":1)", "text", nullptr},
        {R"("pick":"b")", "pick", "b"},
        {R"("pick":"B")", "pick", nullptr},
        {R"("flag":true)", "flag", true},
        {R"("flag":1)", "flag", nullptr},
        {R"("flag":"true")", "flag", nullptr},
    };
    for (const Case& c : cases) {
        // The comma is added only when there are arguments, giving {"cmd":"probe"} or
        // {"cmd":"probe","int":1}; a stray comma would be refused as bad JSON and never reach the
        // checks.
        std::string line = std::string(R"({"cmd":"probe")") + (*c.args ? "," : "") + c.args + "}";
        json answer = Send(line);
        if (c.expected.is_null()) {
            EXPECT_FALSE(answer["ok"]) << line << " -> " << answer.dump();
            EXPECT_NE(answer.value("error", "").find(std::string("'") + c.field + "' must be"), std::string::npos)
                << line << " -> " << answer.dump();
        } else {
            // JSON numbers compare by value across integer and floating types, so an expected -1
            // matches an answer of -1.0.
            EXPECT_EQ(answer[c.field], c.expected) << line << " -> " << answer.dump();
        }
    }
}

TEST_F(DriverTest, RunStopsAtQuitOrEndOfInput) {
    // Of these four lines the blank one gets no answer and the log after quit is not run, which
    // leaves two answers: one for log and one for quit.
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
        // There is no quit among the lines, so the process has to end because its input does. The
        // broken last line must still be answered and must not change the exit status.
        f << "{\"cmd\":\"load\",\"scene\":\"sandbox\"}\n{\"cmd\":\"advance\",\"seconds\":0.5}\nbroken\n";
    }
    // popen gives a pipe in one direction only, here for reading, so the input comes from a file
    // through the shell's redirection.
    std::string cmd = std::string(LH_BINARY_PATH) + " --headless < " + input;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // The output is read to its end before this call, because a child blocked on a full pipe would
    // never exit and pclose would wait for it.
    int status = pclose(p);
    EXPECT_EQ(status, 0) << "end of input ends the process cleanly";
    std::istringstream lines(out);
    std::string line;
    std::vector<json> answers;
    while (std::getline(lines, line)) answers.push_back(json::parse(line));
    // Each line of standard output was parsed as JSON, so a log line printed there would fail the
    // test.
    ASSERT_EQ(answers.size(), 3u) << out;
    EXPECT_TRUE(answers[0]["ok"]);
    EXPECT_TRUE(answers[1]["ok"]);
    EXPECT_FALSE(answers[2]["ok"]);
}

}  // namespace
}  // namespace lh
