/*
 * Checks the services that stand between the game and the operating system: calendar arithmetic in
 * ticks, device language, identifiers, links, clipboard and display settings. The pure functions
 * are driven by tables of cases, while SystemOs is run for real with a harmless program in place
 * of the link opener. The last test installs a fake behind the global accessor and takes it out
 * before the fake is destroyed.
 */
#include "engine/base/os.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "engine/base/log.h"

namespace lh {
namespace {

TEST(TicksTest, KnownDates) {
    struct Case {
        DateTime dt;
        int64_t ticks;
    };
    // A tick is 100 nanoseconds, so one day is 86,400 s times 10,000,000 = 864,000,000,000 ticks,
    // counted from the first of January of year 1. In 2000, 29 February is 31 + 28 = 59 days after
    // New Year and 1 March is 60, which pins the leap day. The last row is the largest moment that
    // can be represented.
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0, 0}, 0},
        {{1, 1, 2, 0, 0, 0, 0}, 864'000'000'000},
        {{1970, 1, 1, 0, 0, 0, 0}, 621'355'968'000'000'000},
        {{2000, 1, 1, 0, 0, 0, 0}, 630'822'816'000'000'000},
        {{2000, 2, 29, 12, 0, 0, 0}, 630'822'816'000'000'000 + (59LL * 86400 + 12 * 3600) * TicksPerSecond},
        {{2000, 3, 1, 0, 0, 0, 0}, 630'822'816'000'000'000 + 60LL * TicksPerDay},
        {{1900, 3, 1, 0, 0, 0, 0}, 599'317'056'000'000'000},  // 1900 is not a leap year
        {{2024, 7, 15, 13, 45, 30, 1'234'567}, 638'566'479'301'234'567},
        {{9999, 12, 31, 23, 59, 59, 9'999'999}, MaxTicks},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TicksFromDateTime(c.dt), c.ticks) << FormatIso8601(c.dt);
        EXPECT_EQ(DateTimeFromTicks(c.ticks), c.dt) << c.ticks;
    }
}

// The Gregorian calendar repeats after 400 years, which are 146,097 days, so the range covers each
// kind of century and leap year.
TEST(TicksTest, RoundTripAcrossCenturies) {
    // One moment of every 37th day over four centuries, odd times of day.
    for (int64_t day = 693'000; day < 693'000 + 146'097; day += 37) {
        // Both remainders stay below one day and one second, so they never carry into the next
        // unit. Day 693,000 gives 1,800 s, half past midnight, plus 693,000 ticks.
        int64_t ticks = day * TicksPerDay + (day % 86'400) * TicksPerSecond + day % 9'999'999;
        DateTime dt = DateTimeFromTicks(ticks);
        ASSERT_TRUE(IsValidDateTime(dt)) << ticks;
        ASSERT_EQ(TicksFromDateTime(dt), ticks) << FormatIso8601(dt);
    }
}

TEST(TicksTest, InvalidInputLogsAndGivesZero) {
    Debug::SetEchoToStderr(false);
    Debug::ClearCaptured();
    // One value out of range in each: a 29 February outside a leap year, month 13, year 0, hour
    // 24, and a fraction of a full second.
    const DateTime bad[] = {
        {2023, 2, 29, 0, 0, 0, 0}, {2000, 13, 1, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0},
        {2000, 1, 1, 24, 0, 0, 0}, {2000, 1, 1, 0, 0, 0, 10'000'000},
    };
    for (const auto& dt : bad) EXPECT_EQ(TicksFromDateTime(dt), 0) << FormatIso8601(dt);
    EXPECT_EQ(DateTimeFromTicks(-1), DateTime{});
    EXPECT_EQ(DateTimeFromTicks(MaxTicks + 1), DateTime{});
    // Five bad dates and two bad tick counts, one below zero and one past the maximum, log one
    // error each.
    EXPECT_EQ(Debug::ErrorCount(), 7);
}

TEST(TicksTest, SystemClockIsPlausible) {
    SystemOs os;
    DateTime now = os.LocalNow();
    EXPECT_TRUE(IsValidDateTime(now));
    EXPECT_GE(now.Year, 2024);
}

TEST(Iso8601Test, Formats) {
    // The fraction is 123.9999 ms and is cut to 123, not rounded up to 124.
    EXPECT_EQ(FormatIso8601({2024, 7, 5, 3, 4, 5, 1'239'999}), "2024-07-05T03:04:05.123");
}

TEST(DeviceLanguageTest, LocaleNames) {
    struct Case {
        const char* locale;
        const char* name;
    };
    // The part before '_', '-', '.' or '@' decides, in either case, and the country plays no part.
    // An unknown code gives empty text, not a default.
    const Case cases[] = {
        {"de_DE.UTF-8", "German"}, {"fr", "French"},        {"pt-BR", "Portuguese"}, {"pt_BR.utf8", "Portuguese"},
        {"EN_us", "English"},      {"nl_NL@euro", "Dutch"}, {"zh_CN.GB2312", "Chinese"}, {"nb_NO", "Norwegian"},
        {"cs_CZ", "Czech"},        {"el_GR", "Greek"},      {"ja_JP", "Japanese"},   {"eo", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageNameFromLocale(c.locale), c.name) << c.locale;
}

TEST(DeviceLanguageTest, EnvironmentOrder) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        const char* what;
        Env env;
        const char* name;
    };
    // LANGUAGE comes first and is a colon-separated list, then LC_ALL, LC_MESSAGES and LANG. A
    // value that is empty, "C" or of unknown language does not end the search: "eo:nl" moves on to
    // Dutch, and "eo" alone leaves the choice to LANG. English is the answer when nothing matches.
    const Case cases[] = {
        {"nothing set", {}, "English"},
        {"LANG only", {{"LANG", "de_DE.UTF-8"}}, "German"},
        {"LC_ALL over LANG", {{"LC_ALL", "it_IT.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "Italian"},
        {"LC_MESSAGES over LANG", {{"LC_MESSAGES", "es_ES"}, {"LANG", "de_DE"}}, "Spanish"},
        {"LANGUAGE list first", {{"LANGUAGE", "fr:en"}, {"LC_ALL", "de_DE"}}, "French"},
        {"LANGUAGE skips unknown entries", {{"LANGUAGE", "eo:nl"}, {"LANG", "de_DE"}}, "Dutch"},
        {"LANGUAGE all unknown", {{"LANGUAGE", "eo"}, {"LANG", "pl_PL"}}, "Polish"},
        {"C says nothing", {{"LC_ALL", "C"}, {"LANG", "ru_RU.UTF-8"}}, "Russian"},
        {"C.UTF-8 says nothing", {{"LC_ALL", "C.UTF-8"}}, "English"},
        {"unknown code", {{"LANG", "xx_YY"}}, "English"},
        {"empty value skipped", {{"LC_ALL", ""}, {"LANG", "sv_SE"}}, "Swedish"},
    };
    for (const auto& c : cases) {
        // Null stands for an unset variable, as with getenv. The pointer leads into the map of the
        // current case, which outlives the call.
        auto getEnv = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(DeviceLanguageFromEnvironment(getEnv), c.name) << c.what;
    }
}

TEST(GuidTest, WellFormedAndDistinct) {
    // The fixed 4 is the version of a random identifier, and the 8, 9, a or b that opens the
    // fourth group marks the standard variant.
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    SystemOs os;
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        std::string g = os.NewGuid();
        ASSERT_TRUE(std::regex_match(g, form)) << g;
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(LinkTest, OnlyWebMailAndExistingFolders) {
    auto folder = std::filesystem::temp_directory_path().string();
    struct Case {
        std::string link;
        bool ok;
    };
    const Case cases[] = {
        {"https://example.org/games", true},
        {"HTTP://example.org", true},
        {"mailto:hello@example.org", true},
        {folder, true},
        {"", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"market://details?id=x", false},
        {"javascript:alert(1)", false},
        {"https://example.org/\nrm -rf", false},
        {"/no/such/folder/anywhere", false},
        {"; xdg-open evil", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsOpenableLink(c.link), c.ok) << c.link;
}

TEST(LinkTest, SystemOpenerRunsProgramWithOneArgument) {
    Debug::SetEchoToStderr(false);
    Debug::ClearCaptured();
    SystemOs os;
    os.SetOpenCommand("true");  // a harmless program that accepts any argument
    // The space and the semicolon must not split the link or keep the program from starting.
    // "true" exits with success whatever it is given, so the result depends on the launch alone.
    EXPECT_TRUE(os.OpenUrl("https://example.org/a b; echo hi"));
    EXPECT_TRUE(os.OpenUrl(std::filesystem::temp_directory_path().string()));
    EXPECT_EQ(Debug::ErrorCount(), 0);

    EXPECT_FALSE(os.OpenUrl("ftp://example.org"));
    os.SetOpenCommand("lh-no-such-opener-program");
    EXPECT_FALSE(os.OpenUrl("https://example.org"));
    EXPECT_TRUE(Debug::HasLine("lh-no-such-opener-program", LogLevel::Error));
    // One error for the refused scheme, one for the program that cannot be started.
    EXPECT_EQ(Debug::ErrorCount(), 2);
}

TEST(ClipboardTest, InProcessWithoutVideo) {
    SystemOs os;
    os.SetClipboard("level\t3\tstars\t2\n");
    EXPECT_EQ(os.GetClipboard(), "level\t3\tstars\t2\n");
}

TEST(WishesTest, FullScreenListenerAndFrameRate) {
    Debug::SetEchoToStderr(false);
    SystemOs os;
    std::vector<bool> told;
    os.SetFullScreenListener([&](bool on) { told.push_back(on); });
    os.SetFullScreen(true);
    os.SetFullScreen(true);
    os.SetFullScreen(false);
    // Three calls but two notices: the second call changes nothing, so the listener is not told.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_FALSE(os.FullScreen());

    os.SetTargetFrameRate(30);
    // Zero is refused and the earlier value of 30 stays.
    os.SetTargetFrameRate(0);  // refused
    EXPECT_EQ(os.TargetFrameRate(), 30);
    os.SetRunInBackground(false);
    EXPECT_FALSE(os.RunInBackground());
}

TEST(OsAccessorTest, FakeInstallsAndRecords) {
    Debug::SetEchoToStderr(false);
    FakeOs fake;
    // The accessor is given the address of a local object, so it must be reset before this test
    // returns.
    SetOs(&fake);
    Os().SetClipboard("copied");
    EXPECT_TRUE(Os().OpenUrl("https://example.org"));
    // The fake refuses this link too and does not record it, so a test that uses the fake still
    // notices a bad link.
    EXPECT_FALSE(Os().OpenUrl("market://details"));
    fake.Language = "Dutch";
    EXPECT_EQ(Os().DeviceLanguage(), "Dutch");
    EXPECT_EQ(Os().LocalNow(), (DateTime{2000, 1, 1, 0, 0, 0, 0}));
    // The fake's clock is fixed and its first identifier ends in 1, which lets tests compare exact
    // values.
    EXPECT_EQ(Os().NewGuid(), "00000000-0000-4000-8000-000000000001");
    EXPECT_EQ(fake.Clipboard, "copied");
    EXPECT_EQ(fake.OpenedLinks, (std::vector<std::string>{"https://example.org"}));
    SetOs(nullptr);
    EXPECT_NE(&Os(), static_cast<OsServices*>(&fake));
}

}  // namespace
}  // namespace lh
