// The front door end to end, through the program's driver on a new data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace lh {
namespace {
using json = nlohmann::json;

// The path goes in unescaped, so it must not contain a quote or a backslash.
std::string Press(const std::string& path) { return R"({"cmd":"press","path":")" + path + R"("})"; }
// to_string writes six decimals, so Advance(6) sends "seconds":6.000000, which is still a valid
// JSON number.
std::string Advance(double s) { return R"({"cmd":"advance","seconds":)" + std::to_string(s) + "}"; }
const std::string Scene = R"({"cmd":"scene"})";
const std::string Profiles = R"({"cmd":"profiles"})";

TEST(MenuDriverTest, FromTheSplashToTheMapWithTwoProfilesMadeSwitchedAndOneDeleted) {
    test::TempDir data;
    // The numbers in the comments are positions in this list, and the answers below are read at
    // the same positions. A command put in or taken out shifts everything after it.
    const std::vector<std::string> lines = {
        R"({"cmd":"load","scene":"splash"})",  // 0
        Advance(6), Scene,                       // 2: waiting on the terms notice
        Press("Canvas/formTermsPrivacy/Panel/btClose"),
        Advance(6), Scene,                       // 5: the main menu
        R"({"cmd":"text","text":"Anna"})",     // 6: the create dialog's field has the keys
        R"({"cmd":"key","key":"Return"})", Advance(4), Profiles,  // 9
        Press("Canvas/Menu/btPlayers"), Advance(1), Press("Canvas/formPlayers/Panel/btNew"), Advance(1),
        R"({"cmd":"text","text":"Ben"})", R"({"cmd":"key","key":"Return"})", Advance(1), Profiles,  // 17
        Press("Canvas/Menu/btPlayers"), Advance(1), Press("Canvas/formPlayers/Panel/Player1"),
        Press("Canvas/formPlayers/Panel/btOk"), Advance(1), Profiles,  // 23
        Press("Canvas/Menu/btPlayers"), Advance(1), Press("Canvas/formPlayers/Panel/Player2"),
        Press("Canvas/formPlayers/Panel/btDelete"), Advance(1), Press("Canvas/dialogDeletePlayer/Panel/btYes"),
        Advance(1), Press("Canvas/formPlayers/Panel/btOk"), Advance(1), Profiles,  // 33
        Press("Canvas/Menu/btPlay"), Scene,  // 35: a change is under way
        Advance(6), Scene,                   // 37
        R"({"cmd":"text","text":"x"})",    // 38: no field has the keys in the level
        R"({"cmd":"save"})",                // 39
    };
    auto a = test::RunProgram(data, lines);
    ASSERT_EQ(a.size(), lines.size());
    for (size_t i = 0; i < a.size(); ++i) {
        if (i == 38) continue;
        EXPECT_TRUE(a[i]["ok"].get<bool>()) << "line " << i << ": " << a[i].dump();
    }
    // Six seconds have passed and the scene has not moved on, because the terms notice waits to be
    // closed.
    EXPECT_EQ(a[2]["scene"], "preloading");
    EXPECT_EQ(a[5]["scene"], "mainmenu");
    EXPECT_EQ(a[5]["history"], json({"splash", "preloading", "mainmenu"}));
    EXPECT_EQ(a[9]["profiles"], json({"Anna"}));
    EXPECT_EQ(a[17]["profiles"], json({"Anna", "Ben"}));
    // Making a profile also selects it. The index counts from 0, while the rows pressed above
    // count from 1: Player1 is index 0.
    EXPECT_EQ(a[17]["active"], 1);
    EXPECT_EQ(a[23]["active"], 0) << "switched back to Anna";
    EXPECT_EQ(a[33]["profiles"], json({"Anna"}));
    EXPECT_EQ(a[33]["active"], 0);
    // Asked right after the press, with no time between, so the change is still under way.
    EXPECT_TRUE(a[35]["loading"].get<bool>());
    EXPECT_EQ(a[37]["scene"], "cemetery") << "Play opens the story map";
    EXPECT_FALSE(a[37]["loading"].get<bool>());
    EXPECT_EQ(a[37]["history"], json({"splash", "preloading", "mainmenu", "loading", "cemetery"}));
    EXPECT_FALSE(a[38]["ok"].get<bool>());
    EXPECT_EQ(a[38]["error"], "no text field has the keyboard focus");
    ASSERT_EQ(a[39]["save"]["playerList"].size(), 1u);
    EXPECT_EQ(a[39]["save"]["playerList"][0]["SaveData"]["Name"], "Anna");
    // Reads the file itself, since the save command's answer alone does not show what is on disk.
    std::ifstream file(data / "save.sav");
    std::stringstream saved;
    saved << file.rdbuf();
    // The search relies on JSON written without a space after the colon. With spaces this check
    // would fail, and the next one would pass without proving anything.
    EXPECT_NE(saved.str().find("\"Name\":\"Anna\""), std::string::npos) << "the file holds the profile";
    EXPECT_EQ(saved.str().find("\"Name\":\"Ben\""), std::string::npos);
}

}  // namespace
}  // namespace lh
