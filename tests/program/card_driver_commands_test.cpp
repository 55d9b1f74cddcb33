/*
 * Plays the card table through its text interface: JSON command lines go in through Driver::Handle
 * and the JSON answers are checked. One test walks through a session of seeding, loading,
 * advancing time, reading the board and pressing cards; the other sends malformed commands and
 * expects a refusal that leaves the table as it was. State lives in the fixture's world between
 * calls, so the order of commands within a test matters.
 */
#include "program/card_driver_commands.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "program/table_scene.h"
#include "engine/driver/driver.h"
#include "support/board_fixture.h"

namespace lh {
namespace {
using json = nlohmann::json;

struct CardDriverTest : test::BoardFixture {
    void SetUp() override {
        BoardFixture::SetUp();
        RegisterTableScene();
        RegisterCardDriverCommands();
    }
    // Sends one command line and returns the parsed answer. An answer that is not valid JSON makes
    // parse throw, which fails the test; the quit flag is dropped, as no test here looks at it.
    json Send(const std::string& line) {
        bool quit = false;
        return json::parse(Driver::Handle(*world, line, quit));
    }
};

TEST_F(CardDriverTest, ASessionOnTheTable) {
    ASSERT_TRUE(Send(R"({"cmd":"seed","value":42})")["ok"]);
    json loaded = Send(R"({"cmd":"load","scene":"table","level":6})");
    ASSERT_TRUE(loaded["ok"]) << loaded.dump();
    ASSERT_TRUE(Send(R"({"cmd":"advance","seconds":4})")["ok"]);

    json b = Send(R"({"cmd":"board"})");
    ASSERT_TRUE(b["ok"]) << b.dump();
    EXPECT_EQ(b["level"], 6);
    // An assertion that stops the test, because entries 0 and 3 of this pile are used below.
    ASSERT_EQ(b["Mesa"].size(), 4u);
    EXPECT_EQ(b["DeckVirado"].size(), 1u);
    EXPECT_EQ(b["Deck"].size(), 24u);
    EXPECT_TRUE(b["DeckPowerUps"].empty());
    const json& five = b["Mesa"][0];
    EXPECT_EQ(five["kind"], "Card");
    EXPECT_EQ(five["rank"], 5);
    EXPECT_EQ(five["faceUp"], false);
    EXPECT_EQ(five["covered"], true);
    EXPECT_EQ(five["depth"], -1);
    EXPECT_EQ(five["fixed"], true);
    EXPECT_EQ(five["position"]["x"], -65);

    // Read before the press, since a king that plays may change the top of this pile.
    int top = b["DeckVirado"][0]["rank"];
    json pressed = Send(R"({"cmd":"press-card","pile":"Mesa","index":3})");  // the king
    // The answer is ok even when the king does not fit: it tells that the press was carried out,
    // and the stats tell whether it was a good move.
    ASSERT_TRUE(pressed["ok"]) << pressed.dump();
    EXPECT_EQ(pressed["card"]["rank"], 13);
    json stats = Send(R"({"cmd":"stats"})");
    ASSERT_TRUE(stats["ok"]);
    // Ranks wrap around, so a king goes on a queen or an ace. On a 12 the combo becomes 1 with no
    // mistake; on a 7 it stays 0 and one mistake is counted.
    bool kingPlays = top == 12 || top == 1;
    EXPECT_EQ(stats["stats"]["Mistakes"], kingPlays ? 0 : 1);
    EXPECT_EQ(stats["stats"]["CardsCombo"], kingPlays ? 1 : 0);
    for (const char* field : {"MaxCombo", "Score", "CardsInARowAscending", "AlterningColorsInaRow", "LastCard",
                              "TemCardKeyLock", "MaxFirePower", "NoMistakes"})
        EXPECT_TRUE(stats["stats"].contains(field)) << field;

    ASSERT_TRUE(Send(R"({"cmd":"press-stock"})")["ok"]);
    json after = Send(R"({"cmd":"board"})");
    EXPECT_EQ(after["Deck"].size(), 23u);
}

TEST_F(CardDriverTest, BadArgumentsAreRefused) {
    ASSERT_TRUE(Send(R"({"cmd":"load","scene":"table","level":6})")["ok"]);
    // The list mixes missing, unknown, mistyped and out-of-range arguments. Some would turn into
    // plausible values if converted carelessly: index 0.5 would be cut to 0, and
    // 18446744073709551615, the largest unsigned 64-bit number, would become -1 as a signed one.
    // 1e20 is beyond any 64-bit integer.
    const char* bad[] = {
        R"({"cmd":"seed"})",
        R"({"cmd":"seed","value":-3})",
        R"({"cmd":"press-card","pile":"Table","index":0})",
        R"({"cmd":"press-card","pile":"Mesa","index":99})",
        R"({"cmd":"press-card","pile":"Mesa"})",
        R"({"cmd":"press-card","pile":"DeckVirado","index":0})",
        R"({"cmd":"press-card","pile":"Mesa","index":-1})",
        R"({"cmd":"press-card","pile":"Mesa","index":0.5})",
        R"({"cmd":"press-card","pile":"Mesa","index":"0"})",
        R"({"cmd":"press-card","pile":"Mesa","index":1e20})",
        R"({"cmd":"press-card","pile":3,"index":0})",
        R"({"cmd":"seed","value":1e20})",
        R"({"cmd":"seed","value":"7"})",
        R"({"cmd":"seed","value":18446744073709551615})",
        R"({"cmd":"board","level":1})",
        R"({"cmd":"load","scene":"table","level":1e20})",
        R"({"cmd":"load","scene":"table","level":"3"})",
        R"({"cmd":"load","scene":"table","level":[1]})",
        R"({"cmd":"load","scene":"table","level":2.5})",
    };
    for (const char* line : bad) {
        json answer = Send(line);
        EXPECT_FALSE(answer["ok"]) << line;
        EXPECT_TRUE(answer["error"].is_string()) << line;
    }
    EXPECT_EQ(Send(R"({"cmd":"board"})")["level"], 6) << "the refused loads kept the table";
}

}  // namespace
}  // namespace lh
