/*
 * Exercises a settings store that keeps ints, floats and strings in a JSON file and writes changes
 * through at once. Each test starts in a fresh temporary folder, changes values through the static
 * Settings calls, then looks at the raw file text, at a reload or at the captured log. The data
 * folder, write hook and log echo are process-wide, so the fixture sets them up and puts them back
 * around each test. Tests that need a prepared file make their own folder and let the next read
 * load it.
 */
#include "engine/base/settings.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "support/temp_dir.h"

namespace lh {
namespace {

using test::TempDir;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Debug::ClearCaptured();
        // The folder must be set before Load, which reads settings.json from it. A new folder
        // holds no such file, so the store starts empty.
        Files::SetDataDir(_dir.Path());
        Settings::Load();
    }
    void TearDown() override {
        // The hook has to come off here: one test's hook holds a local by reference and another
        // fails each write, and either would otherwise reach the next test.
        Files::SetWriteFailureHook(nullptr);
        Files::SetDataDir("");
        Debug::SetEchoToStderr(true);
    }
    std::string FileText() { return Files::ReadText(_dir / "settings.json").value_or("<missing>"); }

    TempDir _dir;
};

TEST_F(SettingsTest, ValuesSurviveAReloadWithTheirTypes) {
    Settings::SetFloat("MusicVolume", 0.7f);
    Settings::SetFloat("Whole", 1.0f);
    Settings::SetInt("StartCount", -3);
    Settings::SetString("Language", "Português ♠");
    Settings::SetString("Empty", "");
    // The exact text pins the layout: ints, floats, strings, with keys sorted inside each group,
    // so Empty precedes Language although it was set later. 0.7f is written as 0.7, and 1.0 keeps
    // its decimal point.
    EXPECT_EQ(FileText(),
              R"({"ints":{"StartCount":-3},"floats":{"MusicVolume":0.7,"Whole":1.0},)"
              R"("strings":{"Empty":"","Language":"Português ♠"}})");
    Settings::Load();
    EXPECT_EQ(Settings::GetFloat("MusicVolume", 0), 0.7f);
    EXPECT_EQ(Settings::GetFloat("Whole", 0), 1.0f);
    EXPECT_EQ(Settings::GetInt("StartCount", 0), -3);
    EXPECT_EQ(Settings::GetString("Language", "x"), "Português ♠");
    EXPECT_EQ(Settings::GetString("Empty", "x"), "");
    // The indexes below rely on one sort by key across the types: Empty, Language, MusicVolume,
    // StartCount, Whole.
    std::vector<Setting> all = Settings::All();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0].Key, "Empty");
    EXPECT_EQ(all[2].Key, "MusicVolume");
    EXPECT_EQ(all[2].Type, SettingType::Float);
}

TEST_F(SettingsTest, WrongTypeOrMissingKeyGivesTheDefault) {
    Settings::SetInt("gridsize", 4);
    Settings::SetString("Language", "German");
    struct Case {
        const char* key;
        SettingType asked;
    };
    // Each stored key is asked for as the two types it does not have. Nothing is converted: the
    // int 4 read as a float gives the default 0.5, not 4.0.
    const Case cases[] = {{"gridsize", SettingType::Float}, {"gridsize", SettingType::String},
                          {"Language", SettingType::Int},   {"Language", SettingType::Float},
                          {"Nope", SettingType::Int},       {"Nope", SettingType::String}};
    for (const Case& c : cases) {
        switch (c.asked) {
            case SettingType::Int: EXPECT_EQ(Settings::GetInt(c.key, 77), 77) << c.key; break;
            case SettingType::Float: EXPECT_EQ(Settings::GetFloat(c.key, 0.5f), 0.5f) << c.key; break;
            case SettingType::String: EXPECT_EQ(Settings::GetString(c.key, "d"), "d") << c.key; break;
        }
    }
    // A key holds one type: setting another replaces it.
    Settings::SetFloat("gridsize", 2.5f);
    EXPECT_EQ(Settings::GetInt("gridsize", -1), -1);
    EXPECT_EQ(Settings::GetFloat("gridsize", -1), 2.5f);
}

TEST_F(SettingsTest, DeleteKeyAndDeleteAllAreWrittenThrough) {
    Settings::SetInt("A", 1);
    Settings::SetInt("B", 2);
    EXPECT_TRUE(Settings::HasKey("A"));
    Settings::DeleteKey("A");
    Settings::DeleteKey("missing");
    // Reloading makes the next checks read what reached the file, not what is left in memory.
    Settings::Load();
    EXPECT_FALSE(Settings::HasKey("A"));
    EXPECT_TRUE(Settings::HasKey("B"));
    Settings::DeleteAll();
    Settings::Load();
    EXPECT_TRUE(Settings::All().empty());
    // An emptied store still has a file, with its three groups present and empty.
    EXPECT_EQ(FileText(), R"({"ints":{},"floats":{},"strings":{}})");
}

TEST_F(SettingsTest, UnchangedValuesAreNotWrittenAgain) {
    int writes = 0;
    // Returning false lets the write go ahead, so this hook only counts.
    Files::SetWriteFailureHook([&](const std::string&) {
        ++writes;
        return false;
    });
    Settings::SetFloat("SfxVolume", 0.3f);
    Settings::SetFloat("SfxVolume", 0.3f);
    Settings::SetString("Language", "English");
    Settings::SetString("Language", "English");
    // Four calls but two changes: the second call of each pair finds the same value and writes
    // nothing.
    EXPECT_EQ(writes, 2);
}

TEST_F(SettingsTest, FailedWriteKeepsTheOldFileAndTheNewValueInMemory) {
    Settings::SetInt("EventCount", 1);
    std::string before = FileText();
    // Returning true makes each write fail. Memory then holds 2 while the file still holds 1.
    Files::SetWriteFailureHook([](const std::string&) { return true; });
    Settings::SetInt("EventCount", 2);
    EXPECT_EQ(Settings::GetInt("EventCount", 0), 2);
    EXPECT_EQ(FileText(), before);
    EXPECT_TRUE(Debug::HasLine("Cannot save settings", LogLevel::Error));
}

TEST_F(SettingsTest, CorruptFileIsMovedAsideAndDefaultsUsed) {
    const char* texts[] = {
        "{\"ints\":{\"A\":1}",                   // cut short
        "[1,2,3]",                               // not an object
        "\x01\x02 binary junk",
    };
    for (const char* text : texts) {
        // A folder for each text keeps the search for moved files down to the one this case
        // produced.
        TempDir dir;
        Files::SetDataDir(dir.Path());
        ASSERT_TRUE(Files::WriteText(dir / "settings.json", text).ok);
        Debug::ClearCaptured();
        EXPECT_EQ(Settings::GetInt("A", 42), 42) << text;  // reading follows the new folder
        EXPECT_FALSE(Settings::HasKey("A")) << text;
        EXPECT_TRUE(Debug::HasLine("is unreadable", LogLevel::Error)) << text;
        EXPECT_FALSE(Files::Exists(dir / "settings.json")) << text;
        std::vector<std::string> aside = Files::List(dir.Path(), "settings.json.corrupt-*");
        ASSERT_EQ(aside.size(), 1u) << text;
        // The time stamp differs from run to run, so only the length of the name is compared.
        EXPECT_EQ(aside[0].size(), std::string("settings.json.corrupt-YYYYMMDD-HHMMSS").size());
        EXPECT_EQ(Files::ReadText(dir / aside[0]), text);
        // The game carries on and the next change writes a good file.
        Settings::SetInt("A", 1);
        Settings::Load();
        EXPECT_EQ(Settings::GetInt("A", 0), 1) << text;
    }
}

// One bad value costs that value only: the rest of the file is kept, the file stays.
TEST_F(SettingsTest, ABadValueIsLeftOutAndTheRestKept) {
    struct Case {
        const char* text;
        const char* key;  // named in the error line; "" when the value is taken
    };
    // 1.5 is not whole, 99999999999 does not fit a 32-bit int and 1e300 is beyond a float's range
    // of about 3.4e38. 3.0 is accepted as the int 3, because its value is whole.
    const Case cases[] = {
        {R"({"ints":{"A":1.5,"StartCount":3}})", "\"A\""},
        {R"({"ints":{"A":99999999999,"StartCount":3}})", "\"A\""},
        {R"({"ints":{"A":true,"StartCount":3}})", "\"A\""},
        {R"({"ints":{"StartCount":3},"floats":{"A":1e300}})", "\"A\""},
        {R"({"ints":{"StartCount":3},"strings":{"A":3}})", "\"A\""},
        {R"({"ints":{"StartCount":3},"floats":5})", "\"floats\" is not an object"},
        {R"({"ints":{"StartCount":3.0}})", ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Files::SetDataDir(dir.Path());
        ASSERT_TRUE(Files::WriteText(dir / "settings.json", c.text).ok);
        Debug::ClearCaptured();
        EXPECT_EQ(Settings::GetInt("StartCount", 0), 3) << c.text;
        EXPECT_FALSE(Settings::HasKey("A")) << c.text;
        // An empty key means no error is expected; any other case must log exactly one.
        EXPECT_EQ(Debug::ErrorCount(), *c.key ? 1 : 0) << c.text;
        if (*c.key) {
            EXPECT_TRUE(Debug::HasLine(c.key, LogLevel::Error)) << c.text;
        }
        // Loading does not write the cleaned-up values back: the file keeps its text, bad value
        // included.
        EXPECT_EQ(Files::ReadText(dir / "settings.json"), c.text);
        EXPECT_TRUE(Files::List(dir.Path(), "settings.json.corrupt-*").empty()) << c.text;
    }
}

TEST_F(SettingsTest, StoreFollowsTheDataFolder) {
    Settings::SetString("Language", "French");
    TempDir other;
    Files::SetDataDir(other.Path());
    // No Load is called here. The lookup itself has to notice that the folder changed and drop the
    // values of the old one.
    EXPECT_FALSE(Settings::HasKey("Language"));
    Settings::SetString("Language", "Dutch");
    Files::SetDataDir(_dir.Path());
    EXPECT_EQ(Settings::GetString("Language"), "French");
    EXPECT_EQ(Settings::FilePath(), _dir / "settings.json");
}

}  // namespace
}  // namespace lh
