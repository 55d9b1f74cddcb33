#include "program/keys_driver_commands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/driver/driver.h"
#include "support/game_fixture.h"

namespace lh {
namespace {
using json = nlohmann::json;

struct KeysDriverTest : test::GameFixture {
    json Send(const std::string& line) {
        bool quit = false;
        json answer = json::parse(Driver::Handle(*world, line, quit));
        EXPECT_TRUE(answer["ok"]) << line << " -> " << answer.dump();
        return answer;
    }
    bool DialogOpen(const std::string& name) {
        json d = Send(R"({"cmd":"dialogs"})")["dialogs"];
        return std::find(d.begin(), d.end(), name) != d.end();
    }
};

// A level from its first card to its completed dialog with nothing but keys: the hint picks, Enter
// plays it (or turns the stock), and the tutorial's bubbles are closed by a key. Level 1's stock
// never runs dry (and turns in another order than it lies); level 3's is the level's own.
TEST_F(KeysDriverTest, ALevelPlayedToItsEndByKeysOnly) {
  for (int level : {1, 3}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Send(R"({"cmd":"seed","value":3})");
    Send(R"({"cmd":"set-level","level":)" + std::to_string(level) + "}");
    Send(R"({"cmd":"load","scene":"level"})");
    Send(R"({"cmd":"advance","seconds":4})");
    json focus = Send(R"({"cmd":"focus"})");
    EXPECT_TRUE(focus["focus"].is_null());
    Send(R"({"cmd":"key","key":"RightArrow"})");
    focus = Send(R"({"cmd":"focus"})")["focus"];
    ASSERT_TRUE(focus.is_object());
    EXPECT_EQ(focus["pile"], "Mesa");

    int presses = 0;
    bool completed = false;
    for (; presses < 400 && !completed; ++presses) {
        Send(R"({"cmd":"key","key":"H"})");
        Send(R"({"cmd":"key","key":"Return"})");
        Send(R"({"cmd":"advance","seconds":0.8})");
        completed = DialogOpen("dialogLevelCompleted");
    }
    ASSERT_TRUE(completed) << "after " << presses << " rounds of keys";
    json board = Send(R"({"cmd":"board"})");
    EXPECT_TRUE(board["Mesa"].empty());
    json stats = Send(R"({"cmd":"stats-level","level":)" + std::to_string(level) + "}")["stats"];
    EXPECT_EQ(stats["attempts"], 1);
    EXPECT_EQ(stats["wins"], 1);
    // In a dialog the focus is its button, moved by the arrows.
    Send(R"({"cmd":"advance","seconds":3})");
    Send(R"({"cmd":"key","key":"RightArrow"})");
    focus = Send(R"({"cmd":"focus"})")["focus"];
    ASSERT_TRUE(focus.is_object()) << focus.dump();
    EXPECT_NE(focus["path"].get<std::string>().find("dialogLevelCompleted"), std::string::npos);
  }
}

TEST_F(KeysDriverTest, TheFocusOfABoosterButtonIsItsPath) {
    BoosterSave& undo = Profile().SaveData.BoosterSave(static_cast<int32_t>(CardType::Undo));
    undo.Locked = false;
    undo.Qtde = 1;
    Send(R"({"cmd":"set-level","level":3})");
    Send(R"({"cmd":"load","scene":"level"})");
    Send(R"({"cmd":"advance","seconds":4})");
    Send(R"({"cmd":"key","key":"DownArrow"})");  // the lowest card
    for (int i = 0; i < 6; ++i) Send(R"({"cmd":"key","key":"DownArrow"})");
    json focus = Send(R"({"cmd":"focus"})")["focus"];
    EXPECT_EQ(focus["pile"], "Deck");
    // Along the lower strip the booster bar's buttons come before the stock.
    Send(R"({"cmd":"key","key":"LeftArrow"})");
    focus = Send(R"({"cmd":"focus"})")["focus"];
    ASSERT_TRUE(focus.contains("path")) << focus.dump();
    EXPECT_NE(focus["path"].get<std::string>().find("Card"), std::string::npos);
}

}  // namespace
}  // namespace lh
