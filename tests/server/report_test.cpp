/*
 * Checks the path of a report form from raw text to a record, and from records to JSON. Parsing
 * splits and decodes the form and refuses broken escapes and repeated keys; the check then turns
 * the values into a report or an error that names the field. Most cases start from one good form
 * and change a single thing, so a failure points at that change.
 */
#include "server/report.h"

#include <gtest/gtest.h>

namespace lhs {
namespace {

// The name holds a plus sign, which decodes to a space, and %C3%A9, which decodes to one two-byte
// UTF-8 letter.
const char* GoodForm =
    "operation=savelog&game=4&gameversion=0.1.2&username=Ann+B%C3%A9&level=3&levelfilename=0&time=62"
    "&cardsontable=0&cardsondeck=4&cardsondeckvirado=30&stars=2&usedboosters=1";

TEST(ReportCheck, AGoodFormGivesEveryField) {
    Checked c = CheckReport(ParseForm(GoodForm));
    ASSERT_TRUE(c.Value) << c.Error;
    EXPECT_EQ(c.Value->username, "Ann B\xC3\xA9");
    EXPECT_EQ(c.Value->gameversion, "0.1.2");
    EXPECT_EQ(c.Value->level, 3);
    EXPECT_EQ(c.Value->time, 62);
    EXPECT_EQ(c.Value->cardsondeckvirado, 30);
    EXPECT_EQ(c.Value->stars, 2);
    EXPECT_EQ(c.Value->usedboosters, 1);
}

TEST(ReportCheck, EveryBadFieldIsRefusedByName) {
    // Numbers must be plain digits within range: %2B1 decodes to +1 and is refused for its sign,
    // and 99999999999 does not fit 32 bits. In names, %0A is a line break and %FF%FE is not valid
    // UTF-8.
    const struct {
        const char* change;  // replaces or adds one field
        const char* named;
    } cases[] = {
        {"game=5", "'game'"},
        {"game=4x", "'game'"},
        {"level=-1", "'level'"},
        {"level=3.5", "'level'"},
        {"level=99999999999", "'level'"},
        {"level=", "'level'"},
        {"time=1e3", "'time'"},
        {"stars=4", "'stars'"},
        {"cardsontable=%2B1", "'cardsontable'"},
        {"gameversion=", "'gameversion'"},
        {"username=a%0Ab", "'username'"},
        {"username=%FF%FE", "'username'"},
        {"username=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "'username'"},
    };
    for (const auto& c : cases) {
        // For level=-1 this gives level. The good form is rebuilt without that field before the
        // change is added, since a field given twice would already fail in the parser and the
        // range check would not be reached.
        std::string name = std::string(c.change).substr(0, std::string(c.change).find('='));
        std::string form;
        for (const auto& [key, value] : ParseForm(GoodForm).Values)
            if (key != name) form += key + "=" + value + "&";
        form += c.change;
        Checked checked = CheckReport(ParseForm(form));
        EXPECT_FALSE(checked.Value) << c.change;
        EXPECT_NE(checked.Error.find(c.named), std::string::npos) << c.change << ": " << checked.Error;
    }
}

TEST(ReportCheck, AMissingFieldAndATwiceGivenFieldAreErrors) {
    EXPECT_NE(CheckReport(ParseForm("operation=savelog&game=4")).Error.find("missing"), std::string::npos);
    // Refused by the parser itself, so neither the first nor the last value silently wins.
    EXPECT_FALSE(ParseForm(std::string(GoodForm) + "&level=4").Ok()) << "a second level is not a choice";
    EXPECT_FALSE(ParseForm("a=%zz").Ok());
    EXPECT_FALSE(ParseForm("a=%4").Ok());
}

TEST(ReportJson, KeysComeInRecordOrderAndTextsAreEscaped) {
    Report r;
    r.code = 7;
    r.username = "a\"b";
    std::string json = ReportsToJson({r});
    // The game is not set here, so the 4 comes from the record's default.
    EXPECT_EQ(json.substr(0, 30), "[{\"code\":7,\"game\":4,\"gameversi");
    EXPECT_NE(json.find("\"username\":\"a\\\"b\""), std::string::npos);
    EXPECT_EQ(ReportsToJson({}), "[]");
}

}  // namespace
}  // namespace lhs
