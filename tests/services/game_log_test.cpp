/*
 * Checks how a list of reports becomes text: a rich table of fixed-width columns for the screen
 * and tab-separated tables for the clipboard. Most tests share one sample report whose name is
 * longer than the screen column, so the same data shows where text is cut and where it stays
 * whole.
 */
#include "services/game_log.h"

#include <gtest/gtest.h>

namespace lh {
namespace {

TEST(GameLogs, FormatStringFitsTextsAndNumbersToTheirWidth) {
    // True and False become a mark or a blank with the given number of spaces on both sides, 3 + 1
    // + 3 = 7 characters for size 3. Other texts are padded or cut to the size itself.
    const struct {
        const char* text;
        int size;
        const char* expected;
    } texts[] = {
        {"True", 3, "   X   "}, {"False", 3, "       "}, {"abc", 5, "abc  "}, {"abcdef", 4, "abcd"}, {"", 2, "  "},
    };
    for (const auto& c : texts) EXPECT_EQ(GameLogs::FormatString(c.text, c.size), c.expected) << c.text;
    EXPECT_EQ(GameLogs::FormatString(42, 5), "42   ");
    // A number that is too long loses its last digits, just as a text would.
    EXPECT_EQ(GameLogs::FormatString(1234567, 3), "123");
    EXPECT_EQ(GameLogs::FormatTime(62).size(), 10u);
}

// Fields left out here keep their defaults and show up as zeros in the tables.
GameLogs Sample() {
    GameLogs logs;
    GameLog g;
    g.datetime = "2026-12-23 10:00:00";
    g.gameversion = "1.2 Beta";
    g.username = "ABCDEFGHIJKLMNOPQRST";  // 20 characters
    g.level = 7;
    g.time = 62;
    g.cardsondeck = 4;
    g.stars = 3;
    logs.GameLogsList.push_back(g);
    return logs;
}

TEST(GameLogs, OnlyBetIsTakenOutOfTheVersionAndLongNamesAreCutOnlyInTheRichTable) {
    GameLogs logs = Sample();
    EXPECT_EQ(GameLogs::VersionText("1.2 Beta"), "1.2a");
    std::string text = logs.ToText();
    // Fifteen letters of the name fit. The next check looks for sixteen, so together they fix the
    // exact place of the cut.
    EXPECT_NE(text.find("ABCDEFGHIJKLMNO</size>"), std::string::npos) << text;
    EXPECT_EQ(text.find("ABCDEFGHIJKLMNOP"), std::string::npos);
    // The version 1.2a is padded to eight characters inside its size tag.
    EXPECT_EQ(text.rfind("<size=14><mspace=2.2em>1.2a    </size><mspace=2.5em>", 0), 0u) << text;
    EXPECT_NE(text.find("<color=green>"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');

    std::string csv = logs.ToCSV();
    const std::string header =
        "Date\tVersion\tUsername\tTime\tCardsOnTable\tCardsOnDeck\tCardsOnDeckVirado\tStars\tUsedBoosters\n";
    ASSERT_EQ(csv.rfind(header, 0), 0u);
    std::string row = csv.substr(header.size());
    EXPECT_EQ(row.rfind("2026-12-23 10:00:00\t1.2a\tABCDEFGHIJKLMNOPQRST\t", 0), 0u) << row;
    // Five tabs, five digits and the line end are 11 characters: 0 on the table, 4 on the deck, 0
    // virado, 3 stars and 0 boosters.
    EXPECT_EQ(row.substr(row.size() - 11), "\t0\t4\t0\t3\t0\n") << row;
    // The time is formatted to ten characters, so its padding would leave double spaces here if it
    // were kept.
    EXPECT_EQ(row.find("  "), std::string::npos) << "the time is trimmed in the tab-separated table";

    std::string all = logs.AllLevelsToCSV();
    EXPECT_EQ(all.rfind("Date\tVersion\tUsername\tLevel\tTime\t", 0), 0u);
    // The level comes right after the name, the one column this table has in addition.
    EXPECT_NE(all.find("ABCDEFGHIJKLMNOPQRST\t7\t"), std::string::npos);
}

TEST(GameLogs, AnEmptyListGivesAnEmptyTableAndTheHeaderLineOnly) {
    GameLogs logs;
    EXPECT_EQ(logs.ToText(), "");
    EXPECT_EQ(logs.ToCSV(),
              "Date\tVersion\tUsername\tTime\tCardsOnTable\tCardsOnDeck\tCardsOnDeckVirado\tStars\tUsedBoosters\n");
}

}  // namespace
}  // namespace lh
