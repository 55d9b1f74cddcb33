/*
 * Runs the command line parser on good and bad argument lists and reads the outcome back. A parse
 * yields ok, an error text and the parsed Values; the tests look at Values after a success and at
 * the error after a refusal. Both entry points are used: a vector holding just the arguments, and
 * an argc/argv pair that begins with the program name. The option table and the usage text are
 * then held against one ordered list, so adding, renaming or moving an option means changing that
 * list too.
 */
#include "program/options.h"

#include <gtest/gtest.h>

namespace lh {
namespace {

TEST(Options, ParsesEveryOptionInBothForms) {
    std::vector<std::string> spaced = {"--data-dir",   "saves/a",  "--headless", "--screenshot", "shot.png",
                                       "--scene",      "level",    "--advance",  "2.5",          "--level",
                                       "42",           "--fullscreen", "--window", "1280x800",   "--seed",
                                       "18446744073709551615", "--demo-services", "--help", "--version", "--renderer", "software",
                                       "--levels",     "my levels", "--log-server", "http://127.0.0.1:8080", "--replay",
                                       "r.json", "--reduced-motion", "--animation-speed", "0.5", "--four-colour-suits",
                                       "--hint-button"};
    // Options without a value look the same in both lists, so this one varies other spellings
    // instead: -h for --help, and a capital X in 1280X800.
    std::vector<std::string> joined = {"--data-dir=saves/a", "--headless", "--screenshot=shot.png", "--scene=level",
                                       "--advance=2.5", "--level=42", "--fullscreen", "--window=1280X800",
                                       "--seed=18446744073709551615", "--demo-services", "-h", "--version", "--renderer=software",
                                       "--levels=my levels", "--log-server=http://127.0.0.1:8080", "--replay=r.json",
                                       "--reduced-motion", "--animation-speed=0.5", "--four-colour-suits", "--hint-button"};
    // One set of expectations serves both lists, which shows that the two forms mean the same. The
    // loop goes over pointers, so the vectors are not copied.
    for (const auto* args : {&spaced, &joined}) {
        OptionsResult r = ParseOptions(*args);
        ASSERT_TRUE(r.ok) << r.error;
        const Options& o = r.Values;
        EXPECT_EQ(o.DataDir, "saves/a");
        EXPECT_TRUE(o.Headless);
        EXPECT_EQ(o.Screenshot, "shot.png");
        EXPECT_EQ(o.Scene, "level");
        // 2.5, like the 0.5 further down, is exact in binary, so plain equality needs no
        // tolerance.
        EXPECT_EQ(o.Advance, 2.5);
        EXPECT_EQ(o.Level, 42);
        EXPECT_TRUE(o.Fullscreen);
        EXPECT_EQ(o.Window, (WindowSize{1280, 800}));
        // 18446744073709551615 is 2^64 - 1. A seed read through a signed 64-bit integer or a
        // double could not keep this value.
        EXPECT_EQ(o.Seed, UINT64_MAX);
        EXPECT_TRUE(o.DemoServices);
        EXPECT_TRUE(o.Help);
        EXPECT_TRUE(o.Version);
        EXPECT_EQ(o.Renderer, "software");
        EXPECT_EQ(o.LevelsDir, "my levels");
        EXPECT_EQ(o.LogServer, "http://127.0.0.1:8080");
        EXPECT_EQ(o.Replay, "r.json");
        EXPECT_TRUE(o.ReducedMotion);
        EXPECT_EQ(o.AnimationSpeed, 0.5f);
        EXPECT_TRUE(o.FourColourSuits);
        EXPECT_TRUE(o.HintButton);
    }
}

TEST(Options, NothingGivenLeavesEverythingUnset) {
    // Only the program name is passed. The argc/argv form has to skip it, or it would be refused
    // as an unexpected argument the way 'save.sav' is below.
    const char* argv[] = {"lantern-hollow"};
    OptionsResult r = ParseOptions(1, argv);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.Values.Headless);
    EXPECT_FALSE(r.Values.DataDir);
    EXPECT_FALSE(r.Values.Level);
    EXPECT_FALSE(r.Values.Seed);
    EXPECT_FALSE(r.Values.Window);
    // The renderer has no unset state to test for: without the option it holds the word "auto".
    EXPECT_EQ(r.Values.Renderer, "auto");
}

TEST(Options, LaterValueWins) {
    // Both forms write to the same value, so 4 replaces 3. The text --scene=a=b is split at its
    // first equals sign, which leaves a=b as the value.
    OptionsResult r = ParseOptions(std::vector<std::string>{"--level", "3", "--level=4", "--scene=a=b"});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.Values.Level, 4);
    EXPECT_EQ(r.Values.Scene, "a=b");
}

TEST(Options, ErrorsNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // A following argument that is itself a long option is not taken as a value, so --scene
    // --headless reports a missing value; -5 after --level is taken and then refused as a bad one.
    // An empty value after the equals sign is bad, not missing. Number limits are tried just
    // outside: 18446744073709551616 is one more than the largest seed, and 0.4 lies below the
    // animation speed 0.5 accepted above.
    const Case cases[] = {
        {{"--colour"}, "unknown option '--colour'"},
        {{"--colour=red"}, "unknown option '--colour'"},
        {{"-x"}, "unknown option '-x'"},
        {{"save.sav"}, "unexpected argument 'save.sav'"},
        {{"--headless=yes"}, "option --headless takes no value"},
        {{"--level"}, "option --level needs a value N"},
        {{"--scene", "--headless"}, "option --scene needs a value NAME"},
        {{"--level", "0"}, "bad value '0' for --level"},
        {{"--level", "-5"}, "bad value '-5' for --level"},
        {{"--level", "4x"}, "bad value '4x' for --level"},
        {{"--level", "99999999999"}, "bad value '99999999999' for --level"},
        {{"--advance", "-1"}, "bad value '-1' for --advance"},
        {{"--advance", "inf"}, "bad value 'inf' for --advance"},
        {{"--advance="}, "bad value '' for --advance"},
        {{"--window", "1280"}, "bad value '1280' for --window"},
        {{"--window", "0x800"}, "bad value '0x800' for --window"},
        {{"--window", "1280x"}, "bad value '1280x' for --window"},
        {{"--seed", "-1"}, "bad value '-1' for --seed"},
        {{"--seed", "+1"}, "bad value '+1' for --seed"},
        {{"--seed", "18446744073709551616"}, "bad value '18446744073709551616' for --seed"},
        {{"--data-dir="}, "bad value '' for --data-dir"},
        {{"--renderer", "vulkan"}, "bad value 'vulkan' for --renderer"},
        {{"--levels="}, "bad value '' for --levels"},
        {{"--headless", "--screenshot"}, "option --screenshot needs a value FILE"},
        {{"--log-server", "127.0.0.1:8080"}, "bad value '127.0.0.1:8080' for --log-server"},
        {{"--animation-speed", "3"}, "bad value '3' for --animation-speed"},
        {{"--animation-speed", "0.4"}, "bad value '0.4' for --animation-speed"},
        {{"--animation-speed", "nan"}, "bad value 'nan' for --animation-speed"},
        {{"--replay="}, "bad value '' for --replay"},
        {{"--language", "Klingon"}, "bad value 'Klingon' for --language"},
        {{"--language", "Polish"}, "bad value 'Polish' for --language"},
    };
    for (const Case& c : cases) {
        OptionsResult r = ParseOptions(c.args);
        EXPECT_FALSE(r.ok) << c.error;
        // The expected text only has to occur in the message, so the parser may put more words
        // around it.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << "got: " << r.error;
    }
}

// The sheet's names in any case, or their usual codes.
TEST(Options, LanguageTakesANameOrACode) {
    // Each pair holds the word given and the name that must be stored. Codes are turned into
    // names, so NL becomes Dutch, and both pt and ptbr become Portuguese.
    const std::pair<const char*, const char*> cases[] = {
        {"German", "German"}, {"dutch", "Dutch"}, {"NL", "Dutch"}, {"pt", "Portuguese"}, {"ptbr", "Portuguese"},
        {"fr", "French"},     {"ES", "Spanish"},  {"it", "Italian"}, {"English", "English"},
    };
    for (auto& [given, name] : cases) {
        OptionsResult r = ParseOptions(std::vector<std::string>{"--language", given});
        ASSERT_TRUE(r.ok) << given << ": " << r.error;
        EXPECT_EQ(r.Values.Language, name) << given;
    }
}

TEST(Options, HelpListsEveryOptionOnItsOwnLine) {
    std::string usage = OptionsUsage("lantern-hollow");
    // With a start position of 0, rfind can match only at the very beginning, so this is a test
    // for a prefix.
    EXPECT_EQ(usage.rfind("Usage: lantern-hollow [options]\n", 0), 0u);
    const char* expected[] = {"--data-dir DIR", "--headless",  "--screenshot FILE", "--scene NAME",
                              "--advance SECONDS", "--level N", "--levels DIR", "--editor", "--fullscreen", "--window WxH",
                              "--renderer KIND", "--seed N", "--replay FILE", "--reduced-motion", "--animation-speed X",
                              "--four-colour-suits", "--hint-button", "--language NAME", "--demo-services", "--log-server URL", "--help", "--version"};
    // Stops the test on a different count, because the loop below indexes the option table with
    // the size of the expected list.
    ASSERT_EQ(OptionList().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        std::string shown(OptionList()[i].Name);
        if (!OptionList()[i].ValueName.empty()) shown.append(" ").append(OptionList()[i].ValueName);
        EXPECT_EQ(shown, expected[i]);
        // The line break and two spaces tie the match to the start of a line. The closing space
        // ends it, so a short name cannot match the beginning of a longer one.
        size_t at = usage.find(std::string("\n  ") + expected[i] + " ");
        ASSERT_NE(at, std::string::npos) << expected[i];
        // The match begins on a line break, so the search for the line's end starts one further.
        // With at = 100 and end = 150, the line is the 49 characters from 101 to 149.
        size_t end = usage.find('\n', at + 1);
        std::string line = usage.substr(at + 1, end - at - 1);
        EXPECT_NE(line.find(std::string(OptionList()[i].Description)), std::string::npos) << line;
        EXPECT_FALSE(OptionList()[i].Description.empty());
    }
}

}  // namespace
}  // namespace lh
