// The commands only the whole program has (levels, autoplay, screenshots), through its driver.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace lh {
namespace {
using json = nlohmann::json;

using test::RunProgram;

// All commands go to one run of the program, so a refused command that ended or upset the session
// would show in the answers after it.
TEST(ProgramDriverTest, LevelsSpeedsAndScreenshotSizesAreCheckedAndTheSessionGoesOn) {
    test::TempDir data;
    struct Case {
        // A std::string, not a plain pointer, because some of the lines are put together with the
        // path of the screenshot.
        std::string line;
        const char* error;  // nullptr: accepted
    };
    std::string shot = data / "shot.png";
    // The numbers are picked to catch careless conversion: 4294967299 is 2^32 + 3 and would become
    // a valid 3 if cut to 32 bits, while 1e20 fits no 64-bit integer. The misspelled names lvl and
    // widht must be refused by name, not passed over. Where the expected text is shortened, an
    // earlier row has already checked the full range.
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
    // Asked last, so the board shows what is left after every accepted and refused command.
    lines.push_back(R"({"cmd":"board"})");
    std::vector<json> answers = RunProgram(data, lines);
    // There is one answer for each command, in the same order. The loop relies on this when it
    // pairs answer i with case i.
    ASSERT_EQ(answers.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const json& a = answers[i];
        if (!c.error) {
            EXPECT_TRUE(a["ok"]) << c.line << " -> " << a.dump();
            continue;
        }
        EXPECT_FALSE(a["ok"]) << c.line;
        // A missing error reads as an empty text, so a command that was wrongly accepted fails
        // this check with its answer printed instead of throwing.
        EXPECT_NE(a.value("error", "").find(c.error), std::string::npos) << c.line << " -> " << a.dump();
    }
    // Level 3 comes from the one accepted load. The accepted set-level 2 ran before it, and the
    // commands after it must not change the level.
    EXPECT_EQ(answers.back()["level"], 3) << "the refused loads left the level that was asked";
    EXPECT_TRUE(std::filesystem::exists(shot));
}

// The stream is a temporary, so the file is written and closed when the statement ends, before the
// program is started to read it. The folder has to exist already.
void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Lays the cards out on a grid of 13 columns so that none covers another: 130 apart across and 200
// apart down. Card i = 15 falls in column 2 of row 1, which gives number 3, x = -780 + 260 = -520
// and y = 300 - 200 = 100. The obstacle goes into the JSON as it is, so it must hold no quotes.
std::string CardJson(int kind, const std::string& obstacle, int i) {
    return R"({"CardType":)" + std::to_string(kind) + R"(,"CardNumber":)" + std::to_string(1 + i % 13) +
           R"(,"Flipped":true,"Position":{"x":)" + std::to_string(-780 + 130 * (i % 13)) + R"(,"y":)" +
           std::to_string(300 - 200 * (i / 13)) + R"(,"z":0},"Obstacle":")" + obstacle + R"("})";
}

// Expects the answer to a log command. The text may match in part, but the line must be at error
// level; a warning with the same words does not count.
bool HasErrorLine(const json& log, const std::string& part) {
    for (const json& l : log["lines"])
        if (l["level"] == "error" && l["text"].get<std::string>().find(part) != std::string::npos) return true;
    return false;
}

TEST(ProgramDriverTest, ALevelsFolderIsReadFirstAndABrokenFileThereIsRefused) {
    test::TempDir data;
    // The space in the name is deliberate: the option has to take a path with a space, which is
    // why the path is quoted when the program is run.
    std::string dir = data / "my levels";
    std::filesystem::create_directory(dir);
    // Level 1: every obstacle on a plain card and every special kind, each where nothing covers it.
    const char* obstacles[] = {"", "rock_1", "rock_2", "fire", "water", "lock", "root", "ice"};
    std::vector<std::pair<std::string, std::string>> written;  // kind, obstacle
    std::string mesa;
    // Adds a card to the JSON and to the list of expectations together. The index is the size of
    // the list before it grows, so card i in the file matches entry i in the list.
    auto add = [&](int kind, const std::string& obstacle, const char* name) {
        if (!mesa.empty()) mesa += ",";
        mesa += CardJson(kind, obstacle, static_cast<int>(written.size()));
        written.emplace_back(name, obstacle);
    };
    for (const char* o : obstacles) add(0, o, "Card");
    // The numbers are not continuous. 12 is left out here and serves as the unknown kind in the
    // broken level 3 below. With the eight plain cards this makes 28, which fills two grid rows
    // and two places of a third.
    const std::pair<int, const char*> specials[] = {
        {1, "Dynamite"},   {2, "Joker"},        {3, "Key"},      {4, "Hammer"},       {5, "RocketLeft"},
        {6, "RocketRight"}, {7, "RocketUp"},    {8, "RocketDown"}, {9, "CoinCard"},   {10, "Shuffle"},
        {11, "ExtraCards"}, {13, "Undo"},       {14, "CrystalBall"}, {15, "Sword"},   {16, "Cannon"},
        {17, "Tesla"},     {19, "CardTwist"},   {20, "ColorSwitch"}, {21, "MagicWand"}, {22, "CharacterCard"}};
    for (auto [kind, name] : specials) add(kind, "", name);
    Write(dir + "/001.txt", R"({"Background":3,"Mesa":[)" + mesa + "]}");
    // Level 2: a file that is not JSON; level 3: a card of an unknown kind; level 4: an obstacle no
    // rule knows. Each level falls back to its packaged files whole.
    Write(dir + "/002.txt", R"({"Background":3,"Mesa":[)");
    Write(dir + "/003.txt", R"({"Background":3,"Mesa":[{"CardType":12}]})");
    Write(dir + "/004.txt", R"({"Background":3,"Mesa":[{"CardNumber":4,"Obstacle":"rock2"}]})");
    // Level 4 gets a config file as well, so the refusal of its table concerns a level with two
    // files in the folder.
    Write(dir + "/004.cfg.txt", R"({"Level":4,"Score1Star":1})");

    // Answers 0 and 1 belong to level 1. Each broken level then adds a block of four answers: log,
    // load, board, log.
    std::vector<std::string> lines = {R"({"cmd":"load","scene":"level","level":1})", R"({"cmd":"board"})"};
    for (int level : {2, 3, 4}) {
        lines.push_back(R"({"cmd":"log"})");
        lines.push_back(R"({"cmd":"load","scene":"level","level":)" + std::to_string(level) + "}");
        lines.push_back(R"({"cmd":"board"})");
        lines.push_back(R"({"cmd":"log"})");
    }
    std::vector<json> answers = RunProgram(data, lines, " --levels '" + dir + "'");
    ASSERT_EQ(answers.size(), lines.size());
    // Loading a level with a broken file still answers ok. The refusal shows only in the log and
    // in the table that is used instead.
    for (const json& a : answers) ASSERT_TRUE(a["ok"]) << a.dump();

    const json& table = answers[1]["Mesa"];
    ASSERT_EQ(table.size(), written.size()) << "the folder's level 1 replaces the packaged one";
    // The order counts too: the board must list the cards as the file does.
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(table[i]["kind"], written[i].first) << i;
        EXPECT_EQ(table[i]["obstacle"], written[i].second) << i;
    }

    struct Refused {
        int level;
        const char* error;
    };
    // The table cards in these messages are counted from 0, so the single card of each broken file
    // is card 0.
    const Refused refused[] = {{2, "002.txt is not valid"},
                               {3, "003.txt: table card 0 has the unknown kind 12"},
                               {4, "004.txt: table card 0 has the unknown obstacle \"rock2\""}};
    for (size_t i = 0; i < std::size(refused); ++i) {
        const Refused& r = refused[i];
        SCOPED_TRACE(r.level);
        // Skips the two answers of level 1 and the blocks before this one, then takes the third
        // and fourth of the block. For level 3, i is 1, so the block starts at 6, the board is
        // answer 8 and the log after the load is answer 9.
        const json& board = answers[2 + 4 * i + 2];
        const json& log = answers[2 + 4 * i + 3];
        EXPECT_EQ(board["level"], r.level);
        // The broken files hold one card at most, so a larger table cannot have come from them.
        EXPECT_GT(board["Mesa"].size(), 1u) << "the packaged table, whole";
        for (const json& c : board["Mesa"]) EXPECT_EQ(c["obstacle"], "");
        // Two error lines are needed: one that says what is wrong in which file, and one that says
        // the packaged level is read instead.
        EXPECT_TRUE(HasErrorLine(log, r.error)) << log.dump();
        EXPECT_TRUE(HasErrorLine(log, "files of this level are not used; the packaged level is read")) << log.dump();
    }
}


TEST(ProgramDriverTest, AFolderLevelPlaysItsObstaclesAndItsDynamiteByTheRules) {
    test::TempDir data;
    std::string dir = data / "levels";
    std::filesystem::create_directory(dir);
    // Unlike CardJson, this takes the rank and the position from the caller, because the test
    // depends on which cards overlap.
    auto card = [](int kind, int rank, const char* obstacle, int x, int y) {
        return R"({"CardType":)" + std::to_string(kind) + R"(,"CardNumber":)" + std::to_string(rank) +
               R"(,"Flipped":true,"Position":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) +
               R"(,"z":0},"Obstacle":")" + obstacle + R"("})";
    };
    // Four uncovered cards that no click may play, a dynamite between two cards it overlaps, and a
    // card far away.
    std::string mesa = card(0, 5, "lock", -780, 300) + "," + card(0, 5, "ice", -650, 300) + "," +
                       card(0, 5, "rock_1", -520, 300) + "," + card(0, 5, "fire", -390, 300) + "," +
                       card(1, -1, "", 300, 0) + "," + card(0, 9, "", 220, 0) + "," + card(0, 9, "", 380, 0) +
                       "," + card(0, 9, "", 780, -200);
    // The indexes used below follow this order: 0 to 3 are the blocked cards, 4 is the dynamite at
    // x 300, 5 and 6 lie 80 to either side of it at 220 and 380, and 7 is the far card at 780.
    Write(dir + "/001.txt", R"({"Background":3,"Mesa":[)" + mesa + "]}");
    // The hints this table brings (higher or lower, the lock, the fire) are closed as a player
    // closes them, with a key once each takes it.
    std::vector<std::string> lines = {R"({"cmd":"load","scene":"level","level":1})", R"({"cmd":"advance","seconds":4})"};
    // One round for each of the three hints. The wait of 3 seconds comes before the key because a
    // hint ignores keys in its first 2 seconds.
    for (int i = 0; i < 3; ++i) {
        lines.push_back(R"({"cmd":"advance","seconds":3})");
        lines.push_back(R"({"cmd":"key","key":"Space"})");
    }
    lines.push_back(R"({"cmd":"advance","seconds":1})");
    // Presses each blocked card and leaves a second for a play to show. The board asked afterwards
    // tells whether one was taken.
    for (int i = 0; i < 4; ++i) {
        lines.push_back(R"({"cmd":"press-card","pile":"Mesa","index":)" + std::to_string(i) + "}");
        lines.push_back(R"({"cmd":"advance","seconds":1})");
    }
    lines.push_back(R"({"cmd":"board"})");
    // Index 4 is the dynamite only while the four cards before it are still on the table, which
    // the board before this press confirms.
    lines.push_back(R"({"cmd":"press-card","pile":"Mesa","index":4})");
    lines.push_back(R"({"cmd":"advance","seconds":5})");
    lines.push_back(R"({"cmd":"board"})");
    std::vector<json> answers = RunProgram(data, lines, " --levels '" + dir + "'");
    ASSERT_EQ(answers.size(), lines.size());
    // Pressing a blocked card is answered with ok as well, so these answers alone do not prove
    // that the card stayed.
    for (const json& a : answers) ASSERT_TRUE(a["ok"]) << a.dump();

    // The last four answers are board, press-card, advance and board, so the fourth from the end
    // is the table just before the dynamite was pressed.
    const json& before = answers[answers.size() - 4]["Mesa"];
    ASSERT_EQ(before.size(), 8u) << "no blocked card was played";
    const char* kept[] = {"lock", "ice", "rock_1", "fire"};
    for (size_t i = 0; i < std::size(kept); ++i) EXPECT_EQ(before[i]["obstacle"], kept[i]) << i;

    const json& after = answers.back()["Mesa"];
    std::vector<std::string> left;
    // Cards are named by kind and x position, since indexes shift when cards leave the table.
    for (const json& c : after)
        left.push_back(c["kind"].get<std::string>() + "@" + std::to_string(c["position"]["x"].get<int>()));
    EXPECT_EQ(left, (std::vector<std::string>{"Card@-780", "Card@-650", "Card@-520", "Card@-390", "Card@780"}))
        << "the dynamite and the two cards it overlaps are gone; the far card stays";
}

}  // namespace
}  // namespace lh

namespace lh {
namespace {

// A new profile plays level 1: the first hint points at a table card, the driver names it, and a
// key closes it once the bubble takes keys.
TEST(ProgramDriverTest, ANewProfileMeetsTheFirstHintOnLevelOne) {
    // An empty data folder is what makes the profile new, so no hint is marked as seen yet.
    test::TempDir data;
    // The answers are read by position: 3 and 4 show the open hint, 6 follows the key that comes
    // too early, 9 follows the key sent 3 seconds later, and 10 is the save.
    std::vector<json> answers =
        RunProgram(data, {R"({"cmd":"help"})", R"({"cmd":"load","scene":"level","level":1})",
                          R"({"cmd":"advance","seconds":5})", R"({"cmd":"help"})", R"({"cmd":"dialogs"})",
                          R"({"cmd":"key","key":"Space"})", R"({"cmd":"help"})", R"({"cmd":"advance","seconds":3})",
                          R"({"cmd":"key","key":"Space"})", R"({"cmd":"help"})", R"({"cmd":"save"})"});
    ASSERT_EQ(answers.size(), 11u);
    EXPECT_TRUE(answers[0]["help"].is_null()) << "no level, no hint";
    EXPECT_EQ(answers[3]["help"], "HelpLowerHigherCard");
    // The whole list is compared, so the hint must be the only dialog open.
    EXPECT_EQ(answers[4]["dialogs"], json::array({"dialogHelp"}));
    EXPECT_EQ(answers[6]["help"], "HelpLowerHigherCard") << "a key in the first 2 s is ignored";
    EXPECT_TRUE(answers[9]["help"].is_null());
    const json& players = answers[10]["save"]["playerList"];
    ASSERT_EQ(players.size(), 1u);
    // Closing the hint is recorded in the player's own save data, under the same name the driver
    // reports.
    EXPECT_EQ(players[0]["SaveData"]["PlayerHelp"]["HelpLowerHigherCard"], true);
}

}  // namespace
}  // namespace lh

namespace lh {
namespace {

// The device's locale picks the start language, --language wins over it, an unknown one is English;
// the driver's language and fit commands then act on the running game.
TEST(ProgramDriverTest, TheStartLanguageComesFromTheOptionOrTheLocale) {
    struct Case {
        const char* lang;
        const char* option;
        const char* expected;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "", "German"},
        {"nl_NL.UTF-8", "", "Dutch"},
        {"xx_YY.UTF-8", "", "English"},
        {"pl_PL.UTF-8", "", "English"},  // a language the game does not speak
        {"de_DE.UTF-8", " --language pt", "Portuguese"},
    };
    // The text is copied because the pointer from getenv may no longer be valid once setenv has
    // changed the variable. After that the pointer only tells whether LANG was set at all.
    const char* saved = std::getenv("LANG");
    const std::string before = saved ? saved : "";
    // These variables rank above LANG when a locale is looked up, so any of them left set could
    // decide the language instead of the cases below.
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(var);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + c.option);
        // A new folder for each case keeps a language saved by the case before from deciding this
        // one.
        test::TempDir data;
        // The program inherits the environment of the test, so LANG has to be set before the run
        // starts.
        setenv("LANG", c.lang, 1);
        std::vector<json> answers = RunProgram(data, {R"({"cmd":"save"})"}, c.option);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0]["save"]["GameLanguage"], c.expected);
    }
    // Puts LANG back as it was, or removes it if it was not set, so the last case does not reach
    // the run below or later tests.
    if (saved) setenv("LANG", before.c_str(), 1); else unsetenv("LANG");

    test::TempDir data;
    std::vector<json> answers = RunProgram(
        data, {R"({"cmd":"language","name":"Polish"})", R"({"cmd":"language","name":"German"})",
               R"({"cmd":"load","scene":"mainmenu"})",
               R"({"cmd":"fit","path":"Canvas/Menu/btOptions/Label","terms":["play","termsprivacytext"]})",
               R"({"cmd":"fit","path":"Canvas/Menu/btPlay/Label","terms":["nosuchterm"]})",
               R"({"cmd":"fit","path":"Canvas/Menu","terms":["play"]})", R"({"cmd":"save"})"});
    ASSERT_EQ(answers.size(), 7u);
    EXPECT_FALSE(answers[0]["ok"]) << "the options offer no Polish";
    EXPECT_EQ(answers[1]["language"], "German");
    const json& overflow = answers[3]["overflow"];
    // Two terms were asked and only the one that overflows is listed, so a term that fits leaves
    // no entry.
    ASSERT_EQ(overflow.size(), 1u) << answers[3].dump();
    EXPECT_EQ(overflow[0]["term"], "termsprivacytext") << "the long notice cannot fit a button; Spielen does";
    // The German opening words show that fit measures the text of the language chosen two commands
    // earlier.
    EXPECT_EQ(overflow[0]["text"].get<std::string>().rfind("Lantern Hollow speichert", 0), 0u);
    EXPECT_FALSE(answers[4]["ok"]);
    EXPECT_FALSE(answers[5]["ok"]) << "the menu is no label";
    EXPECT_EQ(answers[6]["save"]["GameLanguage"], "German");
}

}  // namespace
}  // namespace lh
