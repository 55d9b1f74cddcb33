// The editor end to end through the program's driver, as a designer works: cards placed with the
// pointer and keys, the level saved to 42 through the save dialog, the program quit and started
// again, 42 found in the load dialog and test-played.
#include "editor/editor_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_run.h"

namespace lh {
namespace {
using json = nlohmann::json;

std::string Line(const json& j) { return j.dump(); }

json Pointer(const char* action, float x, float y) { return {{"cmd", "pointer"}, {"action", action}, {"x", x}, {"y", y}}; }

const json* Answer(const std::vector<json>& answers, const std::string& cmd, int nth = 0) {
    for (const json& a : answers)
        if (a.value("cmd", "") == cmd && nth-- == 0) return &a;
    return nullptr;
}

TEST(EditorSceneTest, ALevelPlacedSavedTo42IsFoundAfterARestartAndTestPlayed) {
    test::TempDir data;
    std::vector<std::string> first{R"({"cmd":"seed","value":5})", R"({"cmd":"load","scene":"editor"})",
                                   R"({"cmd":"advance","seconds":0.5})"};
    // Three cards from the stock, dragged to their places and turned face up; the last one a step
    // nearer and on fire.
    const float places[][2] = {{-240, 150}, {0, 150}, {240, 90}};
    for (auto [x, y] : places) {
        for (const json& j : {Pointer("move", -90, -395), Pointer("down", -90, -395), Pointer("move", x / 2, y / 2),
                              Pointer("move", x, y), Pointer("up", x, y)})
            first.push_back(Line(j));
        first.push_back(R"({"cmd":"key","key":"Space"})");
    }
    first.push_back(R"({"cmd":"key","key":"2","action":"press"})");
    first.push_back(R"({"cmd":"key","key":"F"})");  // a fire on the selected card
    for (const char* l : {R"({"cmd":"press","path":"Canvas/RightBar/btSave"})", R"({"cmd":"advance","seconds":1.5})",
                          R"({"cmd":"press","path":"Canvas/formSave/Panel/Buttons/42"})",
                          R"({"cmd":"advance","seconds":1})", R"({"cmd":"board"})", R"({"cmd":"quit"})"})
        first.push_back(l);
    std::vector<json> a = test::RunProgram(data, first);
    const json* saved = Answer(a, "board");
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["level"], 42);
    ASSERT_EQ((*saved)["Mesa"].size(), 3u);
    EXPECT_EQ((*saved)["Mesa"][2]["obstacle"], "fire");
    EXPECT_EQ((*saved)["Mesa"][2]["depth"], -2.0);
    EXPECT_TRUE((*saved)["Mesa"][0]["faceUp"]);

    std::vector<std::string> second{
        R"({"cmd":"load","scene":"editor"})", R"({"cmd":"advance","seconds":0.5})",
        R"({"cmd":"press","path":"Canvas/RightBar/btLoad"})", R"({"cmd":"advance","seconds":1.5})",
        R"({"cmd":"objects","path":"Canvas/formLoad/Panel/Buttons"})",
        R"({"cmd":"press","path":"Canvas/formLoad/Panel/Buttons/042"})", R"({"cmd":"advance","seconds":1})",
        R"({"cmd":"board"})", R"({"cmd":"press","path":"Canvas/RightBar/btPlay"})",
        R"({"cmd":"advance","seconds":3})", R"({"cmd":"board"})", R"({"cmd":"objects","path":"Canvas/hud_lowerleft/btEditor"})"};
    std::vector<json> b = test::RunProgram(data, second);
    const json* listed = Answer(b, "objects");
    ASSERT_TRUE(listed);
    ASSERT_EQ((*listed)["objects"][0]["children"].size(), 1u);
    EXPECT_EQ((*listed)["objects"][0]["children"][0]["name"], "042");
    const json* loaded = Answer(b, "board");
    ASSERT_TRUE(loaded);
    EXPECT_EQ((*loaded)["level"], 42);
    EXPECT_EQ((*loaded)["Mesa"].size(), 3u);
    const json* played = Answer(b, "board", 1);
    ASSERT_TRUE(played);
    EXPECT_TRUE((*played)["playing"]) << "the level scene plays it";
    EXPECT_EQ((*played)["level"], 42);
    EXPECT_EQ((*played)["Mesa"].size(), 3u);
    const json* back = Answer(b, "objects", 1);
    ASSERT_TRUE(back);
    EXPECT_TRUE((*back)["objects"][0]["active"]) << "the way back to the editor is offered";
}

}  // namespace
}  // namespace lh
