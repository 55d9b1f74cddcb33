// The story map through the whole program's driver, from a new profile: the map, level 1 by the
// bot, back to the map, the story, a decoration bought with the gold won, level 2 from the level
// list; then a restart that finds all of it again. And the way in from the main menu.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace lh {
namespace {
using json = nlohmann::json;

// One line of driver input: a second of game time, enough for a dialog to open, close or move on a
// step.
const std::string Advance = R"({"cmd":"advance","seconds":1})";
// Asks for a snapshot of the map with its dialog, gold, diamonds, story step and decorations. The
// tests place it between actions and later pick the answers out by their order.
const std::string Map = R"({"cmd":"map"})";

// Clicks a character dialog through its lines, as a player does: one click finishes the typing, the next
// moves on.
void ThroughDialog(std::vector<std::string>& lines, int lineCount) {
    // Three lines of dialog make six presses, each followed by a second: twelve commands in all.
    // The count must match the dialog's length, or the steps after it meet the wrong screen.
    for (int i = 0; i < lineCount * 2; ++i) {
        lines.push_back(R"({"cmd":"press","path":"Canvas/CemeteryDialog/Panel/btNext"})");
        lines.push_back(Advance);
    }
}

// The guide without a character is a dialog of its own with its own path. The first second lets it
// open after the dialog before it, the last lets it close.
void CloseGuide(std::vector<std::string>& lines) {
    lines.push_back(Advance);
    lines.push_back(R"({"cmd":"press","path":"Canvas/CemeteryDialogNoChar/Panel/Close"})");
    lines.push_back(Advance);
}

// The answers to the map command, in order.
std::vector<json> MapAnswers(const std::vector<json>& answers) {
    // Each answer is recognized by the command it echoes; one without that key counts as an empty
    // name and is passed over.
    std::vector<json> out;
    for (const json& a : answers)
        if (a.value("cmd", "") == "map") out.push_back(a);
    return out;
}

// Returns a pointer into the given answer, valid only as long as that answer lives, or null when
// no decoration has the name.
const json* Decoration(const json& map, const std::string& name) {
    for (const json& d : map["decorations"])
        if (d["name"] == name) return &d;
    return nullptr;
}

TEST(MapDriverCommandsTest, ANewProfileGoesFromTheMapThroughTwoLevelsAndARestartKeepsIt) {
    // Shared by both runs below, which is how the second one finds the save of the first.
    test::TempDir data;
    std::vector<std::string> lines = {R"({"cmd":"seed","value":11})", R"({"cmd":"load","scene":"cemetery"})", Advance,
                                      Map};
    // The first story dialog has three lines; the guide to Play comes up after it.
    ThroughDialog(lines, 3);
    lines.push_back(Map);  // the guide to Play
    CloseGuide(lines);
    // A change of screen passes through the loading screen, about four seconds.
    lines.insert(lines.end(), {R"({"cmd":"press","path":"Canvas/btPlay"})", R"({"cmd":"advance","seconds":6})",
                               R"({"cmd":"autoplay"})", R"({"cmd":"advance","seconds":2})",
                               R"({"cmd":"press","path":"Canvas/dialogLevelCompleted/Panel/btContinue"})",
                               R"({"cmd":"advance","seconds":6})", Map});
    // Back on the map the next story dialog has a single line, and the collection's guide follows
    // it.
    ThroughDialog(lines, 1);
    CloseGuide(lines);
    // The four seconds after the purchase let its animation finish, since it blocks input, before
    // the level list is pressed.
    lines.insert(lines.end(), {Map, R"({"cmd":"buy","item":"Cake"})", R"({"cmd":"buy","item":"Candles","variant":2})",
                               R"({"cmd":"advance","seconds":4})", Map,
                               R"({"cmd":"press","path":"Canvas/btLevel"})", Advance,
                               R"({"cmd":"press","path":"Canvas/formLevels/Panel/Scroll/Viewport/Content/Level2"})",
                               R"({"cmd":"advance","seconds":6})", R"({"cmd":"board"})"});
    std::vector<json> answers = RunProgram(data, lines);
    ASSERT_EQ(answers.size(), lines.size());
    // A refused purchase still answers ok: the Cake command passes here and reports its refusal in
    // "bought" and "reason".
    for (size_t i = 0; i < answers.size(); ++i) EXPECT_TRUE(answers[i]["ok"]) << lines[i] << " " << answers[i];

    std::vector<json> maps = MapAnswers(answers);
    // In order: on arrival, after the first dialog, back from level 1, after the collection's
    // guide, and after the purchase.
    ASSERT_EQ(maps.size(), 5u);
    EXPECT_EQ(maps[0]["dialog"], "dialog1");
    EXPECT_EQ(maps[1]["dialog"], "help_play");
    EXPECT_EQ(maps[2]["dialog"], "dialog4") << "back from level 1, the story goes on";
    EXPECT_EQ(maps[2]["unlockedLevel"], 2);
    EXPECT_EQ(maps[3]["dialog"], nullptr);
    EXPECT_EQ(maps[3]["storyStep"], 4) << "the collection's guide was the last step";
    // The amount depends on how the level was played, so later checks are relative to it: with 250
    // won, 150 must be left after the candles.
    const int goldWon = maps[3]["gold"];
    ASSERT_GE(goldWon, 100) << "level 1 pays for the candles";

    // Counted from the end: the last batch has ten commands and the Cake is its second, so size -
    // 9, with the candles next at size - 8. A command added after them shifts both.
    const json& cake = answers[answers.size() - 9];
    EXPECT_EQ(cake["bought"], false);
    EXPECT_EQ(cake["reason"], "locked");
    const json& candles = answers[answers.size() - 8];
    EXPECT_EQ(candles["bought"], true);
    EXPECT_EQ(candles["gold"], goldWon - 100);
    EXPECT_EQ(candles["diamond"], 20);
    const json* built = Decoration(maps[4], "Candles");
    ASSERT_TRUE(built);
    EXPECT_EQ((*built)["bought"], true);
    EXPECT_EQ((*built)["variant"], 2);
    EXPECT_EQ(answers.back()["level"], 2) << "level 2 started from the list";

    // A restart over the same data folder.
    std::vector<json> again = RunProgram(data, {R"({"cmd":"load","scene":"cemetery"})", Advance, Map,
                                                 R"({"cmd":"save"})"});
    ASSERT_EQ(again.size(), 4u);
    // Index 2 is the map's answer and index 3 the save's, in the order of the commands above.
    const json& map = again[2];
    EXPECT_EQ(map["dialog"], nullptr) << "no story step shows twice";
    EXPECT_EQ(map["gold"], goldWon - 100);
    EXPECT_EQ(map["diamond"], 20);
    EXPECT_EQ((*Decoration(map, "Candles"))["variant"], 2);
    const json& profile = again[3]["save"]["playerList"][0]["SaveData"];
    // Level 2 was started from the list but not finished, so both numbers stand at 2.
    EXPECT_EQ(profile["ActiveLevel"], 2);
    EXPECT_EQ(profile["UnlockedLevel"], 2);
    bool completed = false;
    // Looks through all entries instead of relying on their order. The keys are case-sensitive:
    // "level" is small and "Completed" is not.
    for (const json& p : profile["Progress"]) completed |= p["level"] == 1 && p["Completed"] == true;
    EXPECT_TRUE(completed);
}

// The way a new player comes in: the splash, the terms notice, the first name, the menu's Play, the
// map's story, the map's Play; every change of screen through the loading screen.
TEST(MapDriverCommandsTest, ANewPlayerGoesFromTheMainMenuThroughTheMapToLevelOneAndBack) {
    test::TempDir data;
    // Reports the current scene, whether a change is under way, and the scenes passed through so
    // far.
    const std::string Scene = R"({"cmd":"scene"})";
    std::vector<std::string> lines = {R"({"cmd":"seed","value":11})", R"({"cmd":"load","scene":"splash"})",
                                      R"({"cmd":"advance","seconds":6})",
                                      R"({"cmd":"press","path":"Canvas/formTermsPrivacy/Panel/btClose"})",
                                      R"({"cmd":"advance","seconds":6})", R"({"cmd":"text","text":"Anna"})",
                                      R"({"cmd":"key","key":"Return"})", R"({"cmd":"advance","seconds":2})", Scene,
                                      R"({"cmd":"key","key":"Return"})",  // Play has the keys
                                      R"({"cmd":"advance","seconds":6})", Scene, Map};
    ThroughDialog(lines, 3);
    CloseGuide(lines);
    // The first scene query follows the press with no time between, to catch the change while it
    // is still loading; the second comes after it.
    lines.insert(lines.end(), {R"({"cmd":"press","path":"Canvas/btPlay"})", Scene, R"({"cmd":"advance","seconds":6})",
                               Scene, R"({"cmd":"board"})", R"({"cmd":"autoplay"})",
                               R"({"cmd":"advance","seconds":2})",
                               R"({"cmd":"press","path":"Canvas/dialogLevelCompleted/Panel/btContinue"})",
                               R"({"cmd":"advance","seconds":6})", Scene, Map, R"({"cmd":"save"})"});
    std::vector<json> a = RunProgram(data, lines);
    ASSERT_EQ(a.size(), lines.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i]["ok"]) << lines[i] << " " << a[i];

    std::vector<json> scenes;
    for (const json& x : a)
        if (x.value("cmd", "") == "scene") scenes.push_back(x);
    // In order: the menu after the name is entered, the map, the change just begun, the level, and
    // the map again.
    ASSERT_EQ(scenes.size(), 5u);
    EXPECT_EQ(scenes[0]["scene"], "mainmenu");
    EXPECT_EQ(scenes[1]["scene"], "cemetery") << "the menu's Play opens the story map";
    EXPECT_TRUE(scenes[2]["loading"].get<bool>()) << "the map's Play starts a change of screen";
    EXPECT_EQ(scenes[3]["scene"], "level");
    EXPECT_EQ(scenes[4]["scene"], "cemetery") << "back to the map after the level";
    // Each change from the main menu onwards passes through "loading"; the steps before the menu
    // do not.
    EXPECT_EQ(scenes[4]["history"], json({"splash", "preloading", "mainmenu", "loading", "cemetery", "loading",
                                          "level", "loading", "cemetery"}));
    std::vector<json> maps = MapAnswers(a);
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0]["dialog"], "dialog1") << "the story starts for the new player";
    EXPECT_EQ(maps[0]["unlockedLevel"], 1);
    EXPECT_EQ(maps[1]["unlockedLevel"], 2);
    // These point into the answers, which are not changed from here on. Each command was sent
    // once, so there is one match for each.
    const json* board = nullptr;
    const json* played = nullptr;
    for (const json& x : a) {
        if (x.value("cmd", "") == "board") board = &x;
        if (x.value("cmd", "") == "autoplay") played = &x;
    }
    ASSERT_TRUE(board && played);
    EXPECT_EQ((*board)["level"], 1);
    EXPECT_EQ((*board)["subLevel"], "");
    EXPECT_FALSE((*board)["Mesa"].empty());
    EXPECT_EQ((*played)["result"], "completed");
    // The save command was sent last, so its answer is at the back.
    const json& profile = a.back()["save"]["playerList"][0]["SaveData"];
    EXPECT_EQ(profile["Name"], "Anna") << "the level was played on the profile made in the menu";
    EXPECT_EQ(profile["UnlockedLevel"], 2);
    // Neither the map nor the level has added a second profile.
    EXPECT_EQ(a.back()["save"]["playerList"].size(), 1u);
}

TEST(MapDriverCommandsTest, MapAndBuyNeedTheMapAndANamedDecoration) {
    test::TempDir data;
    // By index: 0 asks for the map before a scene is loaded, 2 names an unknown decoration, 3
    // names none, 4 asks for a variant beyond the three there are, and 5 is well formed but comes
    // while the story dialog is still up, since nothing here clicks it away.
    std::vector<json> answers = RunProgram(data, {Map, R"({"cmd":"load","scene":"cemetery"})",
                                                   R"({"cmd":"buy","item":"Nothing"})", R"({"cmd":"buy"})",
                                                   R"({"cmd":"buy","item":"Candles","variant":4})",
                                                   R"({"cmd":"buy","item":"Candles"})"});
    ASSERT_EQ(answers.size(), 6u);
    EXPECT_NE(answers[0]["error"].get<std::string>().find("story map is not open"), std::string::npos);
    EXPECT_NE(answers[2]["error"].get<std::string>().find("no decoration is named 'Nothing'"), std::string::npos);
    EXPECT_FALSE(answers[3]["ok"]);
    EXPECT_FALSE(answers[4]["ok"]);
    EXPECT_NE(answers[5]["error"].get<std::string>().find("a dialog is open"), std::string::npos)
        << "the first story dialog is up";
}

}  // namespace
}  // namespace lh
