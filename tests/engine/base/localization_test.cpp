/*
 * Checks the path from tab-separated text to the string a player sees: splitting into rows,
 * loading or importing them into a table, looking a term up in the current language and filling
 * its numbered items. Failures are observed through the captured log, which is shared state, so
 * the tests that count errors clear it first. The fixture loads a small table of three languages
 * for each test; the later tests build their own table or use the global one.
 */
#include "engine/base/localization.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/base/log.h"

namespace lh {
namespace {

// Counts error lines alone, so a warning with the same fragment does not disturb the result.
int ErrorsContaining(std::string_view fragment) {
    int n = 0;
    for (auto& line : Debug::Captured())
        if (line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

class LocalizationTest : public ::testing::Test {
protected:
    // A failed assertion here makes gtest skip the test body, so the tests can rely on the table
    // being loaded. The French cell of "welcome" is empty on purpose, to give the fallback to
    // English something to do.
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Debug::ClearCaptured();
        ASSERT_TRUE(table.LoadSheet(
            "Key\tEnglish\tFrench\tGerman\r\n"
            "play\tPlay\tJouer\tSpielen\r\n"
            "round\tRound {0} of {1}\tManche {0} sur {1}\tRunde {0} von {1}\r\n"
            "welcome\tWelcome, {0}!\t\tWillkommen, {0}!\r\n"));
    }
    LocalizationTable table;
};

TEST(TabSeparatedTest, SplitsCellsAndRows) {
    struct Case {
        const char* name;
        std::string_view text;
        std::vector<std::vector<std::string>> rows;
    };
    // A quote opens a quoted cell only at the cell's start, so 5" tall keeps its quote. Inside
    // quotes, tabs and line breaks are content and two quotes stand for one. The characters
    // backslash and n become a line break. A final line break does not add an empty row, but a
    // blank line in the middle does.
    const Case cases[] = {
        {"crlf and lf", "a\tb\r\nc\td\ne\tf", {{"a", "b"}, {"c", "d"}, {"e", "f"}}},
        {"trailing empty cell", "a\t\nb\tc\n", {{"a", ""}, {"b", "c"}}},
        {"leading empty cell", "\tx\n", {{"", "x"}}},
        {"quoted tab and newline", "k\t\"one\ttwo\r\nthree\"\tz\n", {{"k", "one\ttwo\r\nthree", "z"}}},
        {"doubled quote", "k\t\"say \"\"hi\"\"\"\n", {{"k", "say \"hi\""}}},
        {"quote inside plain cell stays", "k\t5\" tall\n", {{"k", "5\" tall"}}},
        {"escaped newline", "k\tline1\\nline2\n", {{"k", "line1\nline2"}}},
        {"byte order mark", "\xEF\xBB\xBFKey\tEnglish\n", {{"Key", "English"}}},
        {"blank line kept as empty row", "a\n\nb\n", {{"a"}, {}, {"b"}}},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<std::string>> rows;
        ASSERT_TRUE(ParseTabSeparated(c.text, rows)) << c.name;
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

TEST(TabSeparatedTest, UnclosedQuoteFailsAndKeepsOutput) {
    // The list starts with a row in it to prove that a failed parse leaves the caller's output as
    // it was.
    std::vector<std::vector<std::string>> rows = {{"before"}};
    EXPECT_FALSE(ParseTabSeparated("k\t\"never closed\nmore", rows));
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"before"}}));
}

TEST(FormatTextTest, FillsItems) {
    struct Case {
        std::string_view pattern;
        std::vector<std::string> args;
        std::string expected;
        int missing;
    };
    // An item is replaced by its argument's text and the part after the colon has no effect:
    // {0:D2} with "7" gives "7", not "07". Doubled braces give single ones. An item without an
    // argument stays in the text and its index is reported, here 1; braces that form no item stay
    // too, but are not reported.
    const Case cases[] = {
        {"Round {0} of {1}", {"2", "3"}, "Round 2 of 3", -1},
        {"{1} before {0}, {0} again", {"a", "b"}, "b before a, a again", -1},
        {"{0:D2}:{1}", {"7", "05"}, "7:05", -1},
        {"{{0}} is literal", {"x"}, "{0} is literal", -1},
        {"Round {0} of {1}", {"2"}, "Round 2 of {1}", 1},
        {"no items", {}, "no items", -1},
        {"{x} and {", {"a"}, "{x} and {", -1},
        {"<sprite=2>{0}", {"100"}, "<sprite=2>100", -1},
    };
    for (const auto& c : cases) {
        // Starting from 99 shows that the output is written even when nothing is missing, where it
        // must become -1.
        int missing = 99;
        EXPECT_EQ(FormatText(c.pattern, c.args, &missing), c.expected) << c.pattern;
        EXPECT_EQ(missing, c.missing) << c.pattern;
    }
}

TEST_F(LocalizationTest, LooksUpInCurrentLanguageWithEnglishFallback) {
    EXPECT_EQ(table.CurrentLanguage(), "English");
    // The languages are the header cells after the key column, in sheet order; the index taken by
    // LanguageAt follows the same order.
    EXPECT_EQ(table.Languages(), (std::vector<std::string>{"English", "French", "German"}));
    EXPECT_EQ(table.Get("play"), "Play");
    ASSERT_TRUE(table.SetCurrentLanguage("French"));
    EXPECT_EQ(table.Get("play"), "Jouer");
    EXPECT_EQ(table.Format("welcome", {"Ana"}), "Welcome, Ana!");  // empty French cell
    EXPECT_EQ(table.Format("round", {"1", "3"}), "Manche 1 sur 3");
    EXPECT_EQ(table.LanguageAt(1), "French");
    // An index past the end gives empty text and logs nothing, as the error count below confirms.
    EXPECT_EQ(table.LanguageAt(7), "");
    EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(LocalizationTest, MissingArgumentIsLeftAndLogged) {
    EXPECT_EQ(table.Format("round", {"2"}), "Round 2 of {1}");
    EXPECT_EQ(ErrorsContaining("round"), 1);
}

TEST_F(LocalizationTest, UnknownLanguageKeepsCurrent) {
    // Starting from German rather than the default tells "keeps the current language" apart from
    // "falls back to English".
    ASSERT_TRUE(table.SetCurrentLanguage("German"));
    EXPECT_FALSE(table.SetCurrentLanguage("Klingon"));
    EXPECT_EQ(table.CurrentLanguage(), "German");
    EXPECT_EQ(ErrorsContaining("Klingon"), 1);
    // An empty name (a build that auto-detects) is not an error.
    EXPECT_FALSE(table.SetCurrentLanguage(""));
    EXPECT_EQ(table.CurrentLanguage(), "German");
    EXPECT_EQ(Debug::ErrorCount(), 1);
}

TEST_F(LocalizationTest, MissingTermGivesItsNameAndLogsOncePerName) {
    // Six lookups of two missing names must leave two errors in the log, so a text that is redrawn
    // often does not flood it. Get and Format both return the name itself.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(table.Get("nosuchterm"), "nosuchterm");
        EXPECT_EQ(table.Format("other_missing", {"1"}), "other_missing");
    }
    EXPECT_EQ(ErrorsContaining("nosuchterm"), 1);
    EXPECT_EQ(ErrorsContaining("other_missing"), 1);
    EXPECT_EQ(Debug::ErrorCount(), 2);
}

TEST_F(LocalizationTest, ImportReplacesTermsAndAddsLanguages) {
    ASSERT_TRUE(table.SetCurrentLanguage("German"));
    // The import has no English or French column and brings one new language, Dutch, which is
    // appended after the existing ones.
    ASSERT_TRUE(table.ImportSheet(
        "Key\tGerman\tDutch\n"
        "play\tLos\tSpelen\n"
        "newterm\tNeu\tNieuw\n"));
    EXPECT_EQ(table.Languages(), (std::vector<std::string>{"English", "French", "German", "Dutch"}));
    EXPECT_EQ(table.CurrentLanguage(), "German");
    EXPECT_EQ(table.Get("play"), "Los");
    EXPECT_EQ(table.Get("newterm"), "Neu");
    EXPECT_EQ(table.GetIn("play", "French"), "Jouer");  // columns not in the import stay
    EXPECT_EQ(table.GetIn("play", "Dutch"), "Spelen");
    EXPECT_EQ(table.GetIn("round", "Dutch"), "Round {0} of {1}");  // falls back to English
    // The term exists but has no English cell, so the result is empty text, not the term's name.
    EXPECT_EQ(table.GetIn("newterm", "English"), "");
}

TEST_F(LocalizationTest, LoadReplacesTableAndKeepsLanguageWhenPresent) {
    ASSERT_TRUE(table.SetCurrentLanguage("French"));
    ASSERT_TRUE(table.LoadSheet("Term\tEnglish\tFrench\nyes\tYes\tOui\n"));
    EXPECT_EQ(table.CurrentLanguage(), "French");
    EXPECT_FALSE(table.HasTerm("play"));
    EXPECT_EQ(table.Get("yes"), "Oui");
    // French is gone from this sheet, so the language becomes English even though Spanish is the
    // first column.
    ASSERT_TRUE(table.LoadSheet("Term\tSpanish\tEnglish\nyes\tSí\tYes\n"));
    EXPECT_EQ(table.CurrentLanguage(), "English");
}

TEST_F(LocalizationTest, MalformedSheetKeepsTable) {
    // No header, a header without a language, and a quote that is never closed: each must be
    // refused before the table is touched.
    const std::string_view bad[] = {
        "",
        "Key\n",
        "Key\tEnglish\nplay\t\"unclosed\n",
    };
    for (auto text : bad) {
        EXPECT_FALSE(table.LoadSheet(text)) << text;
        EXPECT_FALSE(table.ImportSheet(text)) << text;
    }
    EXPECT_EQ(table.Get("play"), "Play");
    EXPECT_EQ(table.Languages().size(), 3u);
    // Three texts through two calls give at least six errors; the check allows a call to log more
    // than one.
    EXPECT_GE(Debug::ErrorCount(), 6);
}

TEST_F(LocalizationTest, RowsShorterOrLongerThanHeader) {
    // "short" has no French cell and falls back to English. "long" has two cells more than the
    // header has columns, and these are dropped. The blank row and the row of white space add no
    // term.
    ASSERT_TRUE(table.LoadSheet("Key\tEnglish\tFrench\nshort\tOnly\nlong\ta\tb\tc\td\n\n  \t \n"));
    ASSERT_TRUE(table.SetCurrentLanguage("French"));
    EXPECT_EQ(table.Get("short"), "Only");
    EXPECT_EQ(table.Get("long"), "b");
    // Terms come back sorted, not in sheet order.
    EXPECT_EQ(table.Terms(), (std::vector<std::string>{"long", "short"}));
}

TEST_F(LocalizationTest, LanguageChangeCallbacksFireAndUnsubscribe) {
    int first = 0, second = 0;
    // The returned subscription keeps the callback registered, so it has to be stored; its
    // destruction ends the subscription, as b shows at the end of the block.
    auto a = table.OnLanguageChanged([&] { ++first; });
    {
        auto b = table.OnLanguageChanged([&] { ++second; });
        ASSERT_TRUE(table.SetCurrentLanguage("French"));
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
        table.SetCurrentLanguage("French");  // no change, no call
        table.SetCurrentLanguage("Klingon");
        EXPECT_EQ(first, 1);
    }
    table.SetCurrentLanguage("German");
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    // Fires the callbacks without a change of language.
    table.ReapplyTexts();
    EXPECT_EQ(first, 3);

    // Moving hands the registration over without ending it, so the callback stops at Reset on the
    // new owner.
    LanguageSubscription moved = std::move(a);
    EXPECT_TRUE(moved.Active());
    EXPECT_FALSE(a.Active());  // NOLINT(bugprone-use-after-move): moved-from is empty by design
    moved.Reset();
    table.ReapplyTexts();
    EXPECT_EQ(first, 3);
}

TEST_F(LocalizationTest, CallbackMayUnsubscribeAnotherDuringFiring) {
    int laterCalls = 0;
    // Declared before the first callback, which captures it by reference and empties it while the
    // table is going through its subscribers. The second callback must then be skipped in that
    // same round, not just in the next one.
    LanguageSubscription later;
    auto first = table.OnLanguageChanged([&] { later.Reset(); });
    later = table.OnLanguageChanged([&] { ++laterCalls; });
    table.ReapplyTexts();
    EXPECT_EQ(laterCalls, 0);
}

TEST(LocalizationSubscriptionTest, TokenMayOutliveTable) {
    // Declared outside the block so that it is destroyed after the table it was obtained from.
    LanguageSubscription token;
    {
        LocalizationTable t;
        token = t.OnLanguageChanged([] {});
        EXPECT_TRUE(token.Active());
    }
    EXPECT_FALSE(token.Active());
}  // token destroyed here without touching the table

TEST(LocalizationFileTest, LoadsFromFileAndReportsMissingFile) {
    Debug::SetEchoToStderr(false);
    Debug::ClearCaptured();
    auto path = std::filesystem::temp_directory_path() / "lh_localization_test_terms.tsv";
    {
        std::ofstream out(path, std::ios::binary);
        out << "Key\tEnglish\tItalian\r\nplay\tPlay\tGioca\r\n";
    }
    LocalizationTable t;
    ASSERT_TRUE(t.LoadFile(path.string()));
    ASSERT_TRUE(t.SetCurrentLanguage("italian"));  // names match regardless of case
    EXPECT_EQ(t.CurrentLanguage(), "Italian");
    EXPECT_EQ(t.Get("play"), "Gioca");
    std::filesystem::remove(path);
    // Importing a file that has just been deleted fails, logs one error with its path and leaves
    // the loaded terms in place.
    EXPECT_FALSE(t.ImportFile(path.string()));
    EXPECT_EQ(t.Get("play"), "Gioca");
    EXPECT_EQ(ErrorsContaining("lh_localization_test_terms.tsv"), 1);
}

TEST(LocalizationGlobalTest, VariadicFormatTurnsValuesIntoText) {
    Debug::SetEchoToStderr(false);
    auto& t = Localization::Table();
    ASSERT_TRUE(t.LoadSheet("Key\tEnglish\nmix\t{0}|{1}|{2}|{3}\n"));
    // A float is written in its short form, "0.7", without the extra digits that widening it to
    // double would bring out.
    EXPECT_EQ(Localization::Format("mix", 3, "three", 0.7f, std::string("s")), "3|three|0.7|s");
    EXPECT_EQ(Localization::Format("mix", {"a", "b", "c", "d"}), "a|b|c|d");
    EXPECT_EQ(Localization::Get("mix"), "{0}|{1}|{2}|{3}");
    // The global table is shared by the tests in this process, so the terms loaded here are taken
    // out again.
    t.Clear();
}

}  // namespace
}  // namespace lh
