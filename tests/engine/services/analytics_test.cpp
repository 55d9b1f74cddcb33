/*
 * Checks that Analytics appends each event to analytics.jsonl as one JSON object per line. The
 * fixture gives a test its own temporary folder and a fake clock, the test sends events through
 * static calls, and Lines parses the file back for comparison. The folder, the enabled flag and
 * the installed Os are shared by the whole process, so SetUp and TearDown set and restore them
 * around each test.
 */
#include "engine/services/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/base/os.h"

namespace lh {
namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        // The error counts checked below must start from zero, whatever earlier tests logged.
        Debug::ClearCaptured();
        folder = std::filesystem::temp_directory_path() /
                 ("lh_analytics_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Events are appended, so a file left by an earlier run would add lines to the count.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The last field counts ten-millionths of a second: 4,560,000 of them are 0.456 seconds,
        // seen as ".456" in the expected time.
        fake.NowTicks = TicksFromDateTime({2024, 3, 9, 18, 5, 7, 4'560'000});
        SetOs(&fake);
        Analytics::SetFolder(folder.string());
        Analytics::SetEnabled(true);
    }
    void TearDown() override {
        // fake is a member of the fixture, so it must be uninstalled before the fixture is
        // destroyed.
        SetOs(nullptr);
        Analytics::SetFolder("");
        Analytics::SetEnabled(true);
        std::filesystem::remove_all(folder);
    }
    // Uses ordered_json because the plain json type sorts its keys and would hide the written
    // order. A missing file gives an empty list, and a malformed line throws and fails the test.
    std::vector<nlohmann::ordered_json> Lines() {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(folder / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
    std::filesystem::path folder;
    FakeOs fake;
};

TEST_F(AnalyticsTest, WritesOneJsonLinePerEventWithParamsInOrder) {
    Analytics::CustomEvent("Game Started", {{"Publisher", "Default"}});
    Analytics::CustomEvent("LevelCompleted 12", {{"time", 95}, {"stars", 3}, {"score", 12345}, {"gold", 700}});
    // 0.7f widened to double is about 0.69999999, so the short "0.7" expected below needs
    // float-aware printing. 1 << 40 does not fit in 32 bits.
    Analytics::CustomEvent("Tuning", {{"speed", 0.7f}, {"ratio", 2.5}, {"big", int64_t{1} << 40}});
    Analytics::CustomEvent("Empty");
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);

    EXPECT_EQ(lines[0]["event"], "Game Started");
    EXPECT_EQ(lines[0]["time"], "2024-03-09T18:05:07.456");
    EXPECT_EQ(lines[0]["params"]["Publisher"], "Default");

    std::vector<std::string> keys;
    for (auto& [k, v] : lines[1]["params"].items()) keys.push_back(k);
    // This order is not alphabetical, so a writer that sorted its keys would fail here.
    EXPECT_EQ(keys, (std::vector<std::string>{"time", "stars", "score", "gold"}));
    EXPECT_TRUE(lines[1]["params"]["score"].is_number_integer());
    EXPECT_EQ(lines[1]["params"]["score"], 12345);

    EXPECT_EQ(lines[2]["params"]["speed"].dump(), "0.7");
    EXPECT_EQ(lines[2]["params"]["ratio"], 2.5);
    EXPECT_EQ(lines[2]["params"]["big"], int64_t{1} << 40);
    // An event without parameters still carries an empty object, so readers need no special case.
    EXPECT_TRUE(lines[3]["params"].is_object());
    EXPECT_TRUE(lines[3]["params"].empty());
}

TEST_F(AnalyticsTest, EscapesAwkwardTexts) {
    const std::string awkward[] = {"quote \" and back\\slash", "line\nbreak\ttab", "\x01 control", "Zoë 🎃"};
    for (auto& text : awkward) Analytics::CustomEvent(text, {{"name", text}});
    auto lines = Lines();
    // One text holds a line break; written raw, it would split its event over two lines and break
    // the parse or this count.
    ASSERT_EQ(lines.size(), std::size(awkward));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["event"], awkward[i]);
        EXPECT_EQ(lines[i]["params"]["name"], awkward[i]);
    }
    // Broken UTF-8 is replaced, never thrown, and stays on one line.
    Analytics::CustomEvent("bad \xff\xfe utf8");
    EXPECT_EQ(Lines().size(), std::size(awkward) + 1);
}

TEST_F(AnalyticsTest, SwitchedOffOrWithoutFolderWritesNothing) {
    Analytics::SetEnabled(false);
    Analytics::CustomEvent("Hidden");
    Analytics::SetEnabled(true);
    Analytics::SetFolder("");
    Analytics::CustomEvent("Nowhere");
    EXPECT_FALSE(std::filesystem::exists(folder / "analytics.jsonl"));
    // Having no folder counts as a way to switch off, not as an error.
    EXPECT_EQ(Debug::ErrorCount(), 0);
}

TEST_F(AnalyticsTest, UnwritableFolderLogsOnce) {
    // Neither level exists and the writer does not create them, so opening the file fails for each
    // of the three events, yet one error is logged.
    Analytics::SetFolder((folder / "missing" / "deeper").string());
    for (int i = 0; i < 3; ++i) Analytics::CustomEvent("Lost");
    EXPECT_EQ(Debug::ErrorCount(), 1);
    EXPECT_TRUE(Debug::HasLine("analytics.jsonl", LogLevel::Error));
}

}  // namespace
}  // namespace lh
