/*
 * Takes the save file through its life in a temporary data folder: profiles become JSON, go to
 * disk with the replaced file kept as a backup, and come back through Load, which repairs values,
 * falls back to the backup or moves a broken file aside. Other tests cover the rules of profiles
 * in memory, such as lookups that create entries, level progress, currency limits and the profile
 * cap. The data folder, settings, log capture and clock are global, so the fixture sets them up
 * and resets them, and a test that switches folders sets the fixture's folder again.
 */
#include "app/save_data.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/os.h"
#include "engine/base/settings.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace lh {
namespace {

using test::TempDir;

class SaveDataTest : public ::testing::Test {
protected:
    // The data folder is switched before Settings::Load, so the settings come from this test's
    // empty folder. Lines logged by earlier tests are dropped so that HasLine and ErrorCount start
    // from nothing, and the echo is off because many tests here provoke error lines on purpose.
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Debug::ClearCaptured();
        Files::SetDataDir(_dir.Path());
        Settings::Load();
        SetOs(&_os);
    }
    // _os and _dir are destroyed with the fixture, so the global OS pointer and the data folder
    // let go of them here first. Settings::Load follows the folder change so that this test's
    // values don't stay in memory for the next one.
    void TearDown() override {
        SetOs(nullptr);
        Files::SetDataDir("");
        Settings::Load();
        Debug::SetEchoToStderr(true);
    }
    // A file that can't be read gives "<missing>", so a comparison fails with a telling text
    // instead of touching an empty optional.
    std::string FileText(const std::string& name = "save.sav") {
        return Files::ReadText(_dir / name).value_or("<missing>");
    }
    // A root with one profile of everything, the profile current.
    static SaveData FullRoot() {
        // Values are set away from their defaults, such as MusicVolume 0.25 against 0.7, so that a
        // field lost in saving or loading shows up as a difference. ActivePlayerIndex stays at -1
        // here, because Save works it out from the profile it is given.
        SaveData root;
        root.MusicVolume = 0.25f;
        root.SfxVolume = 0.5f;
        root.GameLanguage = "Portuguese";
        auto player = std::make_shared<Player>("Ana");
        PlayerSaveData& s = player->SaveData;
        s.Gold = 120;
        s.Diamond = 7;
        s.CardCharConfig.SetCardChar(5, 3);
        s.LevelScrollY = -12.5f;
        s.StoreItemSave("tree").BoughtItem = 2;
        s.StoreItemSave("fence").UnLock();
        s.ActiveLevel = 4;
        s.UnlockedLevel = 4;
        s.BoosterSave(10).Qtde = 3;
        s.BoosterSave(10).Locked = false;
        s.BoosterSave(13).ShowedUnlockedMessage = true;
        s.SpecialCardsAlreadyFound = {"3_1_-2_Dynamite"};
        s.PlayerDialog.Dialogs = {"dialog1", "help_play"};
        s.PlayerHelp.Tesla = true;
        s.PlayerHelp.WaterFire = true;
        CardSave carried;
        carried.CardType = CardType::Joker;
        carried.CardNumber = -1;
        carried.Flipped = true;
        carried.Position = {1.5f, -0.25f, 0.1f};
        carried.Obstacle = "ice";
        carried.CharInCard = "char_07";
        // A filled card beside a default one sends both kinds through the file, and two elements
        // let a test see that the list keeps its length and order.
        s.PowerUps = {carried, CardSave{}};
        s.Level(1).Completed = true;
        s.Level(1).Stars = 3;
        s.Level(1).Time = 61.5f;
        s.Level(2).Played = true;
        root.playerList.push_back(player);
        root.playerList.push_back(std::make_shared<Player>("Bruno"));
        return root;
    }

    TempDir _dir;
    FakeOs _os;
};

TEST_F(SaveDataTest, RoundTripKeepsEverythingAndIsStable) {
    SaveData root = FullRoot();
    Player* current = root.playerList[0].get();
    // Save gets the current profile as a pointer and derives two things from it: its place in the
    // list, here 0, and the SaveDateTime stamp, taken from the fake clock.
    ASSERT_TRUE(SaveFile::Save(root, current));
    std::string first = FileText();
    EXPECT_EQ(root.ActivePlayerIndex, 0);
    EXPECT_EQ(current->SaveData.SaveDateTime, _os.NowTicks);

    SaveData loaded;
    EXPECT_EQ(SaveFile::Load(loaded), SaveFile::LoadResult::Loaded);
    // Comparing the JSON covers each key that ToJson writes, but it can't reveal a field that
    // ToJson leaves out. Some fields are therefore compared directly below.
    EXPECT_EQ(ToJson(loaded), ToJson(root));
    ASSERT_EQ(loaded.playerList.size(), 2u);
    const PlayerSaveData& s = loaded.playerList[0]->SaveData;
    EXPECT_EQ(s.Name, "Ana");
    EXPECT_EQ(s.CardCharConfig.Card5, 3);
    ASSERT_EQ(s.PowerUps.size(), 2u);
    EXPECT_EQ(s.PowerUps[0].CharInCard, "char_07");
    EXPECT_FLOAT_EQ(s.PowerUps[0].Position.y, -0.25f);
    // Level 1 is completed with 3 stars and level 2 was only played, so the total is 3. Booster 10
    // was unlocked by hand, while the lookup of 13 made an entry that is still locked, so one
    // booster counts.
    EXPECT_EQ(s.TotalStars(), 3);
    EXPECT_EQ(s.TotalBoostersUnlocked(), 1);

    // The fake clock stands still, so this save writes the same SaveDateTime as the first one and
    // the two texts can match exactly.
    ASSERT_TRUE(SaveFile::Save(loaded, loaded.playerList[0].get()));
    EXPECT_EQ(FileText(), first);
    // The file replaced by the second save is the backup now.
    EXPECT_EQ(FileText("save.sav.bak"), first);

    // A successful save also copies the volumes and the language into the settings. GameLanguage
    // goes there under the shorter key "Language".
    EXPECT_FLOAT_EQ(Settings::GetFloat("MusicVolume"), 0.25f);
    EXPECT_FLOAT_EQ(Settings::GetFloat("SfxVolume"), 0.5f);
    EXPECT_EQ(Settings::GetString("Language"), "Portuguese");
    EXPECT_TRUE(Debug::HasLine("Loading Previous Saved Game"));
    EXPECT_TRUE(Debug::HasLine("Persistent Data Path = " + _dir.Path()));
}

TEST_F(SaveDataTest, KeysComeInTheirOrder) {
    SaveData root;
    root.playerList.push_back(std::make_shared<Player>());
    std::string json = ToJson(root);
    // The expected text fixes the number format as well as the order: the float 0.7f must be
    // written as 0.7, not with the longer digits it has as a double.
    EXPECT_EQ(json.substr(0, json.find("\"playerList\"")),
              R"({"ShowHelp":true,"MusicVolume":0.7,"SfxVolume":0.7,"CardDeck":1,"CardFront":1,)"
              R"("_MusicVolume":0,"ActivePlayerIndex":-1,"GameLanguage":"",)");
    // The version key comes last, after every key older files have.
    EXPECT_NE(json.find(R"("ShowRemoveAdsCountToShow":5,"ShowRemoveAdsCount":0,"InfiniteGold":false,)"
                        R"("SaveVersion":1})"),
              std::string::npos);
    const char* playerKeys[] = {"Gold", "Diamond", "CardCharConfig", "LevelScrollY", "StoreItemSaveList",
                                "Name", "ActiveLevel", "ActiveLevelFileName", "UnlockedLevel", "NeedShowAd",
                                "Ending", "BoostersSave", "SpecialCardsAlreadyFound", "CharacterFoundList",
                                "CharacterFoundListAlreadyShowedAnimation", "PlayerDialog", "PlayerHelp",
                                "PowerUps", "Progress", "GUID", "FacebookUserID", "FacebookToken",
                                "PlayFabID", "SaveDateTime"};
    // Each search starts where the previous key was found, so a key that comes too early in the
    // text isn't found again and its own name is reported.
    size_t at = 0;
    for (const char* key : playerKeys) {
        size_t found = json.find(std::string("\"") + key + "\":", at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
    CardSave card;
    EXPECT_EQ(ToJson(card), R"({"CardType":0,"CardNumber":1,"Flipped":false,"Position":{"x":0,"y":0,"z":0},)"
                            R"("Rotation":{"x":0,"y":0,"z":0},"Obstacle":"","FixedCard":false,"CharInCard":""})");
    LevelProgress progress;
    EXPECT_EQ(ToJson(progress),
              R"({"Cards":-1,"Completed":false,"level":-1,"Locked":true,"Played":false,"Stars":0,"Time":-1})");
}

TEST_F(SaveDataTest, AbsentKeysKeepDefaultsAndUnknownKeysLoad) {
    ASSERT_TRUE(Files::WriteText(_dir / "save.sav",
                                 R"({"SfxVolume":0.2,"FromAnotherBuild":[1,2],"playerList":[)"
                                 R"({"SaveData":{"Name":"Cleo","Gold":5,"Extra":{"a":1}}}],"ActivePlayerIndex":0})"));
    SaveData root;
    EXPECT_EQ(SaveFile::Load(root), SaveFile::LoadResult::Loaded);
    EXPECT_FLOAT_EQ(root.SfxVolume, 0.2f);
    EXPECT_FLOAT_EQ(root.MusicVolume, 0.7f);
    EXPECT_TRUE(root.ShowHelp);
    EXPECT_EQ(root.ShowRemoveAdsCountToShow, 5);
    ASSERT_TRUE(root.ValidActivePlayerIndex());
    const PlayerSaveData& s = root.playerList[0]->SaveData;
    EXPECT_EQ(s.Name, "Cleo");
    EXPECT_EQ(s.Gold, 5);
    EXPECT_EQ(s.ActiveLevel, 1);
    EXPECT_EQ(s.UnlockedLevel, 1);
    EXPECT_EQ(s.CardCharConfig.Card1, 11);
    EXPECT_EQ(s.CardCharConfig.Card13, 21);
    // Load doesn't make up a GUID for a profile that has none. Player::Update does that later, as
    // a test further down shows.
    EXPECT_TRUE(s.GUID.empty());
    // Neither an absent key nor an unknown one counts as an error, here at the root and inside the
    // profile.
    EXPECT_EQ(Debug::ErrorCount(), 0);
}

// One unreadable file. The name becomes the end of the gtest name, so it must be unique and made
// of letters, digits or underscores.
struct BrokenFileCase {
    const char* name;
    const char* text;
    const char* secret;  // a part of the text the log must not show
};

// SaveDataTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring a second Test base.
class BrokenSaveFileTest : public SaveDataTest, public ::testing::WithParamInterface<BrokenFileCase> {};

TEST_P(BrokenSaveFileTest, RecoversFromTheBackupAndMovesTheBrokenFileAside) {
    SaveData good = FullRoot();
    ASSERT_TRUE(SaveFile::Save(good, good.playerList[0].get()));
    ASSERT_TRUE(SaveFile::Save(good, good.playerList[0].get()));  // the first file becomes the backup
    // Written straight to the path and not through SaveFile::Save, so the backup from the two
    // saves above isn't replaced.
    ASSERT_TRUE(Files::WriteText(_dir / "save.sav", GetParam().text));
    std::string backup = FileText("save.sav.bak");

    SaveData root;
    EXPECT_EQ(SaveFile::Load(root), SaveFile::LoadResult::LoadedFromBackup);
    EXPECT_TRUE(Debug::HasLine(std::string("Error Loading Game - "), LogLevel::Error));
    // Goes through the captured lines of every level, not just the errors, since the content must
    // not slip out in an ordinary message either.
    for (const auto& line : Debug::Captured())
        EXPECT_EQ(line.text.find(GetParam().secret), std::string::npos) << line.text;
    ASSERT_EQ(root.playerList.size(), 2u);
    EXPECT_EQ(root.playerList[0]->SaveData.Name, "Ana");
    // The unreadable newer file is kept before anything can write over it.
    EXPECT_FALSE(Files::Exists(_dir / "save.sav"));
    EXPECT_EQ(FileText("save.sav.corrupt-20000101-000000"), GetParam().text);

    // Saving now must not let the broken file push out the good backup.
    ASSERT_TRUE(SaveFile::Save(root, root.playerList[0].get()));
    // The broken file has been moved aside, so this save finds no save.sav to turn into a backup
    // and the good one stays as it was.
    EXPECT_EQ(FileText("save.sav.bak"), backup);
    EXPECT_EQ(FileText("save.sav.corrupt-20000101-000000"), GetParam().text);
}

TEST_P(BrokenSaveFileTest, WithoutABackupIsMovedAsideAndTheGameStartsEmpty) {
    ASSERT_TRUE(Files::WriteText(_dir / "save.sav", GetParam().text));
    SaveData root;
    // A broken file gives Failed, unlike the NoFile of an empty folder, although root is left just
    // as empty in both cases. A caller can tell the two apart only by this result.
    EXPECT_EQ(SaveFile::Load(root), SaveFile::LoadResult::Failed);
    EXPECT_TRUE(root.playerList.empty());
    EXPECT_EQ(root.ActivePlayerIndex, -1);
    EXPECT_FALSE(Files::Exists(_dir / "save.sav"));
    // FakeOs's clock stands at 2000-01-01 00:00:00.
    EXPECT_EQ(FileText("save.sav.corrupt-20000101-000000"), GetParam().text);
    EXPECT_TRUE(Debug::HasLine("Error Loading Game - ", LogLevel::Error));
    // The error and its place go to the log, never the content.
    EXPECT_TRUE(Debug::HasLine("line 1, column ", LogLevel::Error));
    for (const auto& line : Debug::Captured())
        EXPECT_EQ(line.text.find(GetParam().secret), std::string::npos) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenSaveFileTest,
                         ::testing::Values(BrokenFileCase{"Truncated", R"({"ShowHelp":false,"playerList":[{"Sa)",
                                                          "playerList"},
                                           BrokenFileCase{"NotJson", "this is not a save file", "not a save"},
                                           BrokenFileCase{"NotAnObject", R"(["ShowHelp",false])", "ShowHelp"},
                                           BrokenFileCase{"TokenInside",
                                                          R"({"FacebookToken":"EAAB-secret-7" "Gold":1})",
                                                          "EAAB-secret"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveDataTest, AMissingFileWithAGoodBackupLoadsTheBackup) {
    SaveData good = FullRoot();
    // Two saves are needed: the first has no older file to keep, and the second turns the first
    // one's file into the backup.
    ASSERT_TRUE(SaveFile::Save(good, good.playerList[0].get()));
    ASSERT_TRUE(SaveFile::Save(good, good.playerList[0].get()));
    ASSERT_TRUE(Files::Remove(_dir / "save.sav"));
    SaveData root;
    EXPECT_EQ(SaveFile::Load(root), SaveFile::LoadResult::LoadedFromBackup);
    ASSERT_EQ(root.playerList.size(), 2u);
    EXPECT_EQ(root.playerList[0]->SaveData.Name, "Ana");
    // Nothing was there to move aside, so no corrupt copy may appear.
    EXPECT_TRUE(Files::List(_dir.Path(), "save.sav.corrupt-*").empty());
}

// Files that cannot be read as a save: the game takes the backup instead of
// hanging on them or paying for them in memory and time.
TEST_F(SaveDataTest, AFileThatIsNotARegularFileOrTooLargeIsNotRead) {
    struct Case {
        const char* name;
        // Plants the odd file at the given path. An ASSERT inside it leaves just this function,
        // not the test, so after such a failure the loop still goes on to the Load checks.
        std::function<void(const std::string&)> make;
        const char* why;
    };
    // Opening a FIFO for reading normally waits until someone opens it for writing, which nobody
    // does here, so a Load that simply read the path would hang the test. The second file has a
    // size of 48 MiB.
    const Case cases[] = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"huge",
         [](const std::string& p) {
             // Sparse: as large as the tester's file without using the disk.
             int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
             ASSERT_GE(fd, 0);
             // 48 << 20 is 50331648 bytes. ftruncate extends the file with a hole that reads as
             // zeros, so no data has to be written.
             ASSERT_EQ(::ftruncate(fd, 48 << 20), 0);
             ::close(fd);
         },
         "larger than"},
    };
    for (const Case& c : cases) {
        // A folder of its own for each case keeps the backup and any files moved aside from mixing
        // with those of the other case.
        TempDir dir;
        Files::SetDataDir(dir.Path());
        SaveData good = FullRoot();
        ASSERT_TRUE(SaveFile::Save(good, good.playerList[0].get()));
        ASSERT_TRUE(SaveFile::Save(good, good.playerList[0].get()));
        // The path must be free first, since mkfifo fails on a name that already exists.
        ASSERT_TRUE(Files::Remove(dir / "save.sav"));
        c.make(dir / "save.sav");
        // The saves above may have logged too. Clearing here ties the expected reason to the Load
        // that follows.
        Debug::ClearCaptured();
        SaveData root;
        EXPECT_EQ(SaveFile::Load(root), SaveFile::LoadResult::LoadedFromBackup) << c.name;
        EXPECT_EQ(root.playerList.size(), 2u) << c.name;
        EXPECT_TRUE(Debug::HasLine(c.why, LogLevel::Error)) << c.name;
    }
    // The folders of the loop are gone by now, so the global data folder is pointed back at the
    // fixture's.
    Files::SetDataDir(_dir.Path());
}

TEST_F(SaveDataTest, NoFileStartsEmpty) {
    SaveData root;
    EXPECT_EQ(SaveFile::Load(root), SaveFile::LoadResult::NoFile);
    EXPECT_TRUE(Debug::HasLine("No Previous Game Found..."));
    EXPECT_TRUE(root.playerList.empty());
    EXPECT_FALSE(root.ValidActivePlayerIndex());
}

TEST_F(SaveDataTest, SavingWithoutProfilesWritesNothing) {
    SaveData root;
    EXPECT_FALSE(SaveFile::Save(root, nullptr));
    EXPECT_FALSE(Files::Exists(_dir / "save.sav"));
    // A successful save would have set these keys, so their absence shows that the settings aren't
    // touched when nothing is written.
    EXPECT_FALSE(Settings::HasKey("MusicVolume"));
    EXPECT_FALSE(Settings::HasKey("Language"));
}

TEST_F(SaveDataTest, AFailedWriteLogsAndLeavesSettingsAlone) {
    SaveData root = FullRoot();
    // The hook is global and stays until it is cleared. Between setting and clearing it there is
    // an EXPECT, not an ASSERT, because a failing ASSERT would leave the test with the hook still
    // in place.
    Files::SetWriteFailureHook([](const std::string& path) { return path.ends_with("save.sav"); });
    EXPECT_FALSE(SaveFile::Save(root, root.playerList[0].get()));
    Files::SetWriteFailureHook(nullptr);
    EXPECT_TRUE(Debug::HasLine("Error Saving Game : ", LogLevel::Error));
    EXPECT_FALSE(Files::Exists(_dir / "save.sav"));
    EXPECT_FALSE(Settings::HasKey("MusicVolume"));
}

TEST_F(SaveDataTest, TheResultTellsAFailedWriteFromNothingToSave) {
    SaveData root = FullRoot();
    ASSERT_TRUE(SaveFile::Save(root, root.playerList[0].get()));
    std::string before = FileText();
    // Gold goes from 120 to 999, so a write that got through would change the text of the file and
    // be noticed below.
    root.playerList[0]->SaveData.Gold = 999;
    Files::SetWriteFailureHook([](const std::string& path) { return path.ends_with("save.sav"); });
    SaveFile::SaveResult failed = SaveFile::Save(root, root.playerList[0].get());
    Files::SetWriteFailureHook(nullptr);
    // Used as a bool, the result is false both for a failed write and for an empty list. Status
    // separates them, and Error names the file that couldn't be written.
    EXPECT_EQ(failed.Status, SaveFile::SaveStatus::Failed);
    EXPECT_NE(failed.Error.find("save.sav"), std::string::npos) << failed.Error;
    EXPECT_EQ(FileText(), before) << "the old save stays whole";

    SaveData empty;
    EXPECT_EQ(SaveFile::Save(empty, nullptr).Status, SaveFile::SaveStatus::NothingToSave);
}

TEST_F(SaveDataTest, ACurrentProfileOutsideTheListSavesWithNoIndex) {
    SaveData root = FullRoot();
    // The index starts at 1 so that the -1 below must have come from Save, which doesn't find
    // editorPlayer in the list. The profile still gets its time stamp.
    root.ActivePlayerIndex = 1;
    Player editorPlayer("editor");
    ASSERT_TRUE(SaveFile::Save(root, &editorPlayer));
    EXPECT_EQ(root.ActivePlayerIndex, -1);
    EXPECT_EQ(editorPlayer.SaveData.SaveDateTime, _os.NowTicks);
}

TEST_F(SaveDataTest, ANewProfileOwnsTheThirteenStartingCharactersAllAnimated) {
    Player p("Dora");
    const std::vector<std::string> expected = {"char_11", "char_01", "char_04", "char_36", "char_48",
                                               "char_07", "char_25", "char_46", "char_20", "char_16",
                                               "char_10", "char_35", "char_21"};
    EXPECT_EQ(p.SaveData.CharacterFoundList, expected);
    EXPECT_EQ(p.SaveData.CharacterFoundListAlreadyShowedAnimation, expected);
    EXPECT_EQ(p.SaveData.Name, "Dora");
    EXPECT_EQ(p.SaveData.GUID, "00000000-0000-4000-8000-000000000001");
    // The starting characters are the ones the card faces show by default.
    for (int card = 1; card <= 13; ++card) {
        // Cards count from 1 and the vector from 0, and a number below 10 gets a leading zero.
        // Card 2, for example, has character 1 and must match expected[1], "char_01".
        int number = p.SaveData.CardCharConfig.GetCardChar(card);
        EXPECT_EQ(expected[card - 1], "char_" + std::string(number < 10 ? "0" : "") + std::to_string(number));
    }
}

TEST_F(SaveDataTest, AProfileWithoutGuidGetsOneAndIsSaved) {
    Player p;
    int saves = 0;
    // The default constructor leaves the GUID empty, unlike the one that takes a name. The first
    // Update fills it in and calls the save callback, and the second finds it set and must not
    // save again.
    p.Update(false, [&] { ++saves; });
    p.Update(false, [&] { ++saves; });
    EXPECT_FALSE(p.SaveData.GUID.empty());
    EXPECT_EQ(saves, 1);
}

TEST_F(SaveDataTest, LookupsFindOrCreate) {
    PlayerSaveData s;
    LevelProgress& level40 = s.Level(40);
    EXPECT_EQ(level40.level, 40);
    EXPECT_TRUE(level40.Locked);
    EXPECT_EQ(level40.Stars, 0);
    EXPECT_EQ(level40.Cards, -1);
    EXPECT_FLOAT_EQ(level40.Time, -1);
    // Level returns a reference into the profile, so this write must be seen by the next lookup,
    // which finds the same entry instead of adding another.
    level40.Stars = 2;
    EXPECT_EQ(s.Level(40).Stars, 2);
    EXPECT_EQ(s.Progress.size(), 1u);

    s.BoosterSave(16).Qtde = 4;
    EXPECT_EQ(s.BoosterSave(16).Qtde, 4);
    // This check is itself a lookup and creates booster 19 in its locked default state, which is
    // why the list holds two entries on the next line.
    EXPECT_TRUE(s.BoosterSave(19).Locked);
    EXPECT_EQ(s.BoostersSave.size(), 2u);

    EXPECT_FALSE(s.StoreItemSave("Tree").IsBought());
    EXPECT_TRUE(s.StoreItemSave("Tree").IsLocked());
    s.StoreItemSave("Tree").UnLock();
    EXPECT_FALSE(s.StoreItemSave("Tree").IsLocked());
    EXPECT_TRUE(s.StoreItemSave("tree").IsLocked());  // names compare exactly
    EXPECT_EQ(s.StoreItemSaveList.size(), 2u);

    // TotalStars counts only completed levels.
    s.Level(3).Stars = 3;
    s.Level(3).Completed = true;
    // Level 40 has 2 stars but was never completed, so the total is 3 and not 5.
    EXPECT_EQ(s.TotalStars(), 3);

    SaveData root;
    root.playerList.push_back(std::make_shared<Player>("Ana"));
    EXPECT_TRUE(root.TemPlayer("Ana"));
    EXPECT_FALSE(root.TemPlayer("ana"));
}

TEST_F(SaveDataTest, ALookedUpLevelIsInTheNextFile) {
    SaveData root;
    root.playerList.push_back(std::make_shared<Player>("Ana"));
    // It looks like a plain read, but it adds an entry for level 40, and that entry is saved
    // although nothing in it was set.
    root.playerList[0]->SaveData.Level(40);
    ASSERT_TRUE(SaveFile::Save(root, root.playerList[0].get()));
    EXPECT_NE(FileText().find(R"("level":40)"), std::string::npos);
}

TEST_F(SaveDataTest, NextLevelOnTheActiveLevelUnlocksTheNext) {
    Player p("Ana");
    // Level 5 is both the active level and the furthest one unlocked, so finishing it moves both
    // marks to 6 and opens the entry of level 6. Ending starts as true so that its reset can be
    // seen.
    p.SaveData.ActiveLevel = 5;
    p.SaveData.UnlockedLevel = 5;
    p.SaveData.Ending = true;
    p.NextLevel(2, 93.5f, 2);
    const LevelProgress& done = p.SaveData.Level(5);
    EXPECT_TRUE(done.Completed);
    EXPECT_EQ(done.Cards, 2);
    EXPECT_FLOAT_EQ(done.Time, 93.5f);
    EXPECT_EQ(done.Stars, 2);
    EXPECT_EQ(p.SaveData.ActiveLevel, 6);
    EXPECT_EQ(p.SaveData.UnlockedLevel, 6);
    EXPECT_FALSE(p.SaveData.Level(6).Locked);
    EXPECT_FALSE(p.SaveData.Level(6).Completed);
    EXPECT_FALSE(p.SaveData.Ending);
}

TEST_F(SaveDataTest, NextLevelOnAReplayedLevelKeepsTheBestStars) {
    Player p("Ana");
    p.SaveData.Level(3).Stars = 3;
    // The active level 3 lies behind the unlocked level 9, so finishing it moves just the active
    // mark, to 4. The new result of 1 star doesn't replace the 3 already earned, Ending keeps its
    // value, and the entry of level 4 stays locked even though that level is now active.
    p.SaveData.ActiveLevel = 3;
    p.SaveData.UnlockedLevel = 9;
    p.SaveData.Ending = true;
    p.NextLevel(0, 40, 1);
    EXPECT_EQ(p.SaveData.Level(3).Stars, 3);
    EXPECT_EQ(p.SaveData.ActiveLevel, 4);
    EXPECT_EQ(p.SaveData.UnlockedLevel, 9);
    EXPECT_TRUE(p.SaveData.Ending);
    EXPECT_TRUE(p.SaveData.Level(4).Locked);  // nothing opened
}

TEST_F(SaveDataTest, SetCardCharIgnoresRanksOutsideTheDeck) {
    const CardCharConfig defaults;
    // 0 and 14 are the nearest values outside the valid ranks 1 to 13. Comparing the whole JSON
    // with the defaults would show a change to any of the card fields, not just to the first or
    // the last.
    for (int card : {0, 14, -1}) {
        CardCharConfig c;
        c.SetCardChar(card, 99);
        EXPECT_EQ(ToJson(c), ToJson(defaults)) << card;
        EXPECT_FALSE(c.IsUsing(99));
    }
    CardCharConfig c;
    c.SetCardChar(13, 99);
    EXPECT_EQ(c.Card13, 99);
    EXPECT_TRUE(c.IsUsing(99));
    // Character 21 was the default of card 13 and of no other card, so replacing it there means it
    // is no longer in use.
    EXPECT_FALSE(c.IsUsing(21));
}

TEST_F(SaveDataTest, FoundCardKeysTruncateTowardZero) {
    struct Case {
        float x, y;
        const char* key;
    };
    // A key is the level, x, y and the kind of card, joined by underscores, with the fractions cut
    // off as in a cast to int. So 2.6 gives 2, -1.4 gives -1, and both -0.9 and 0.9 give 0.
    // Rounding down would turn -0.9 into -1, and -0.1 must come out as 0 without a minus sign.
    const Case cases[] = {
        {2.6f, -1.4f, "7_2_-1_Dynamite"},
        {-0.9f, 3.2f, "7_0_3_Dynamite"},
        {0.9f, 3.2f, "7_0_3_Dynamite"},
        {-2.0f, -0.1f, "7_-2_0_Dynamite"},
    };
    for (const Case& c : cases) EXPECT_EQ(FoundCardKey(7, c.x, c.y, "Dynamite"), c.key) << c.x << "," << c.y;

    PlayerSaveData s;
    s.ActiveLevel = 7;
    s.SpecialCardsAlreadyFound.push_back(s.FoundCardKey({-0.9f, 3.2f, 0}, "Dynamite"));
    // The key was stored from x = -0.9 and is found from x = 0.9, as both cut to 0, and z plays no
    // part. Two cards of one kind whose positions cut to the same numbers therefore count as the
    // same card within a level.
    EXPECT_TRUE(s.AlreadyCollectedSpecialCard({0.9f, 3.2f, 0.5f}, "Dynamite"));
    EXPECT_FALSE(s.AlreadyCollectedSpecialCard({0.9f, 3.2f, 0}, "Tesla"));
    // The profile puts its active level into the key, so the same position on level 8 looks for
    // "8_0_3_Dynamite" and doesn't match the stored "7_0_3_Dynamite".
    s.ActiveLevel = 8;
    EXPECT_FALSE(s.AlreadyCollectedSpecialCard({0.9f, 3.2f, 0}, "Dynamite"));
}

TEST_F(SaveDataTest, BackupAndRestoreTheOptions) {
    SaveData root;
    root.MusicVolume = 0.3f;
    root.SfxVolume = 0.4f;
    root.CardDeck = 2;
    root.CardFront = 2;
    // The copies are kept in the root itself, in fields such as _MusicVolume, which is why that
    // key also appears in the saved JSON. Restore brings the options back from them after the
    // changes below.
    root.Backup();
    EXPECT_FLOAT_EQ(root._MusicVolume, 0.3f);
    root.MusicVolume = 1;
    root.SfxVolume = 0;
    root.CardDeck = 4;
    root.CardFront = 1;
    root.Restore();
    EXPECT_FLOAT_EQ(root.MusicVolume, 0.3f);
    EXPECT_FLOAT_EQ(root.SfxVolume, 0.4f);
    EXPECT_EQ(root.CardDeck, 2);
    EXPECT_EQ(root.CardFront, 2);
}


// One value of the wrong kind costs that value, not the save: it keeps its
// default with one log line naming it, and everything else is read.
TEST(Currency, SumsSaturateInsteadOfOverflowing) {
    struct Case {
        int purse;
        long long amount;
        int expected;
    };
    // Sums are held between 0 and MaxCurrency: 10 - 50 stops at 0, and a purse that already lies
    // above the limit comes down to it. 5 plus the largest long long doesn't fit into a long long,
    // so the limit has to be applied without first forming that sum.
    const Case cases[] = {
        {0, 100, 100},
        {MaxCurrency - 5, 100, MaxCurrency},
        {10, -50, 0},
        {std::numeric_limits<int>::max(), 1, MaxCurrency},
        {5, std::numeric_limits<long long>::max(), MaxCurrency},
        {5, std::numeric_limits<long long>::min(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(AddCurrency(c.purse, c.amount), c.expected) << c.purse << " + " << c.amount;
}

TEST_F(SaveDataTest, AWrongValueKeepsItsDefaultAndTheRestLoads) {
    struct Case {
        const char* rootKeys;     // before playerList
        const char* listHead;     // elements before the good profile
        const char* profileKeys;  // inside its SaveData
        const char* field;        // named in the one error line; "" when the value is taken
        std::function<void(const SaveData&, const PlayerSaveData&)> check;
    };
    // Some values of another form are taken without an error: 1 or 0 for a bool and 40.0 for an
    // int. Others are refused: 2.5 and 3000000000 for an int, the latter being above 2147483647, a
    // null name, a volume given as a string, and an array in place of an object.
    const Case cases[] = {
        {R"("InfiniteGold":1,)", "", "", "", [](auto& r, auto&) { EXPECT_TRUE(r.InfiniteGold); }},
        {"", "", R"("Gold":2.5,)", "'playerList[0].SaveData.Gold'", [](auto&, auto& p) { EXPECT_EQ(p.Gold, 0); }},
        {"", "", R"("Gold":3000000000,)", "'playerList[0].SaveData.Gold'",
         [](auto&, auto& p) { EXPECT_EQ(p.Gold, 0); }},
        {"", "", R"("Gold":40.0,)", "", [](auto&, auto& p) { EXPECT_EQ(p.Gold, 40); }},
        {"", "", R"("Name":null,)", "'playerList[0].SaveData.Name'",
         [](auto&, auto& p) { EXPECT_EQ(p.Name, ""); }},
        {"", "", R"("Progress":[{"level":3,"Locked":0}],)", "",
         [](auto&, auto& p) { EXPECT_FALSE(p.Progress.at(0).Locked); }},
        {R"("MusicVolume":"0.5",)", "", "", "'MusicVolume'",
         [](auto& r, auto&) { EXPECT_FLOAT_EQ(r.MusicVolume, 0.7f); }},
        {"", "null,", "", "'playerList[0]'", [](auto&, auto&) {}},
        {"", "", R"("CardCharConfig":[1],)", "'playerList[0].SaveData.CardCharConfig'",
         [](auto&, auto& p) { EXPECT_EQ(p.CardCharConfig.Card1, 11); }},
        // Readable but beyond what any sum may reach: the purse is kept at its limit.
        {"", "", R"("Gold":2147483647,)", "Profile Ana: Gold 2147483647 is out of range",
         [](auto&, auto& p) { EXPECT_EQ(p.Gold, MaxCurrency); }},
        {"", "", R"("Gold":-30,)", "Profile Ana: Gold -30 is out of range", [](auto&, auto& p) { EXPECT_EQ(p.Gold, 0); }},
    };
    for (const Case& c : cases) {
        // Good values stand on both sides of the bad one: SfxVolume before it, Diamond and GUID
        // after it in the profile, and CardDeck at the very end. Together they show that reading
        // goes on past the bad value at both depths.
        std::string text = std::string(R"({"SfxVolume":0.3,)") + c.rootKeys + R"("ActivePlayerIndex":0,"playerList":[)" +
                           c.listHead + R"({"SaveData":{)" + c.profileKeys +
                           R"("Name":"Ana","Diamond":9,"GUID":"g-1"}}],"CardDeck":3})";
        // The case with its own Name must not have the key twice, so the template's is cut out.
        // The text "Name":"Ana", with its quotes and comma is 13 characters long.
        if (std::string(c.profileKeys).find("Name") != std::string::npos)
            text.replace(text.find(R"("Name":"Ana",)"), 13, "");
        ASSERT_TRUE(Files::WriteText(_dir / "save.sav", text));
        // This resets the error count as well, so each pass counts the errors of its own Load.
        Debug::ClearCaptured();
        SaveData root;
        ASSERT_EQ(SaveFile::Load(root), SaveFile::LoadResult::Loaded) << text;
        // A null entry is dropped, not replaced by a blank profile. In that case Ana is second in
        // the file and yet ends up at index 0, the only profile in the list.
        ASSERT_EQ(root.playerList.size(), 1u) << text;
        const PlayerSaveData& p = root.playerList[0]->SaveData;
        EXPECT_EQ(p.Diamond, 9) << text;
        EXPECT_EQ(p.GUID, "g-1") << text;
        EXPECT_FLOAT_EQ(root.SfxVolume, 0.3f) << text;
        EXPECT_EQ(root.CardDeck, 3) << text;
        EXPECT_EQ(Debug::ErrorCount(), *c.field ? 1 : 0) << text;
        if (*c.field) {
            // The quotes belong to the expected text, so 'playerList[0]' can't be satisfied by a
            // line that names a field deeper inside that profile.
            EXPECT_TRUE(Debug::HasLine(c.field, LogLevel::Error)) << text;
        }
        c.check(root, p);
        EXPECT_TRUE(Files::Exists(_dir / "save.sav")) << "a readable file stays where it is";
    }
}

TEST_F(SaveDataTest, StaleTemporariesOfTheDataFolderAreRemovedAtStart) {
    // A process that has ended: its temporaries are left over from a kill.
    pid_t child = ::fork();
    // _exit ends the child at once, without running the exit handlers or flushing the output
    // buffers it copied from the parent.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // The child must have been waited for by now: until then it remains as a zombie and its
    // process id still exists.
    std::string dead = std::to_string(child), alive = std::to_string(::getpid());
    // A temporary's name carries the id of the process that wrote it, followed by a number. The
    // two of the ended process must go, whichever file they were for. The one with this process's
    // id stays, as it could still be in use, and so does notes.tmp-draft, which doesn't follow the
    // pattern.
    const std::string names[] = {"save.sav.tmp-" + dead + "-1", "settings.json.tmp-" + dead + "-7",
                                 "save.sav.tmp-" + alive + "-3", "notes.tmp-draft", "save.sav"};
    for (const std::string& name : names)
        ASSERT_TRUE(Files::WriteText(_dir / name, name == "save.sav" ? "{}" : "partial"));
    SaveData root;
    // The "{}" in save.sav is a valid empty object, so Load has no reason to move the file aside
    // and it must still be in the listing.
    SaveFile::Load(root);
    EXPECT_EQ(Files::List(_dir.Path()), (std::vector<std::string>{"notes.tmp-draft", "save.sav",
                                                                 "save.sav.tmp-" + alive + "-3"}));
}

TEST_F(SaveDataTest, ProfilesAreCappedUniqueAndOneIsCurrent) {
    auto file = [](int index, std::vector<std::string> names) {
        std::string text = R"({"ActivePlayerIndex":)" + std::to_string(index) + R"(,"playerList":[)";
        for (size_t i = 0; i < names.size(); ++i)
            text += (i ? "," : "") + std::string(R"({"SaveData":{"Name":")") + names[i] + R"(","Gold":)" +
                    std::to_string(i) + "}}";
        return text + "]}";
    };
    struct Case {
        std::string text;
        std::vector<std::string> names;
        int active;
    };
    // An index outside the list, such as 3 with two profiles or -1, becomes 0. The second "Ana"
    // can't become "Ana (2)", because the third profile has that name already, so it becomes "Ana
    // (3)" and the third keeps its own. Seven profiles are cut to the first five: index 1 survives
    // the cut, while 6 pointed at a dropped profile and becomes 0.
    const Case cases[] = {
        {file(3, {"Ana", "Bruno"}), {"Ana", "Bruno"}, 0},
        {file(-1, {"Ana", "Bruno"}), {"Ana", "Bruno"}, 0},
        {file(1, {"Ana", "Bruno"}), {"Ana", "Bruno"}, 1},
        {file(2, {"Ana", "Ana", "Ana (2)"}), {"Ana", "Ana (3)", "Ana (2)"}, 2},
        {file(1, {"A", "B", "C", "D", "E", "F", "G"}), {"A", "B", "C", "D", "E"}, 1},
        {file(6, {"A", "B", "C", "D", "E", "F", "G"}), {"A", "B", "C", "D", "E"}, 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Files::SetDataDir(dir.Path());
        ASSERT_TRUE(Files::WriteText(dir / "save.sav", c.text));
        SaveData root;
        ASSERT_EQ(SaveFile::Load(root), SaveFile::LoadResult::Loaded) << c.text;
        std::vector<std::string> names;
        for (auto& p : root.playerList) names.push_back(p->SaveData.Name);
        EXPECT_EQ(names, c.names) << c.text;
        EXPECT_EQ(root.ActivePlayerIndex, c.active) << c.text;
        // The profiles left out are not lost: the whole file is kept beside.
        std::vector<std::string> copies = Files::List(dir.Path(), "save.sav.all-profiles-*");
        // Five expected names stand for a list that was cut, since the cases with fewer names lose
        // no profile. A new case whose file holds exactly five would need a different condition
        // here.
        EXPECT_EQ(copies.size(), c.names.size() < 5 ? 0u : 1u) << c.text;
        if (!copies.empty()) {
            EXPECT_EQ(Files::ReadText(dir / copies[0]), c.text);
        }
    }
    Files::SetDataDir(_dir.Path());

    SaveData root;
    for (const char* name : {"A", "B", "C", "D", "E"}) ASSERT_NE(root.AddPlayer(name), nullptr) << name;
    // AddPlayer makes the profile it adds the current one, so after five additions the index is 4.
    EXPECT_EQ(root.ActivePlayerIndex, 4);
    EXPECT_EQ(root.AddPlayer("F"), nullptr) << "five at most";
    // Makes room again, so that the refusal of "A" below comes from its name and not from the
    // limit of five. The size check then shows that a refused name leaves the list unchanged.
    root.playerList.pop_back();
    EXPECT_EQ(root.AddPlayer("A"), nullptr) << "names are unique";
    EXPECT_EQ(root.playerList.size(), 4u);
}

// Reads from the source tree through a path set by the build. If the file isn't there, the text
// "<missing>" is no JSON, so the test that uses it fails at its Load check.
std::string Fixture(const std::string& name) {
    return Files::ReadText(std::string(LH_SOURCE_DIR) + "/tests/fixtures/save/" + name).value_or("<missing>");
}

// A file as the builds before the version key wrote it: everything loads, and
// writing it again gives the same text with only the version key added.
TEST_F(SaveDataTest, TodaysFileLoadsAndIsWrittenBackKeyForKey) {
    std::string text = Fixture("save_v0.sav");
    ASSERT_TRUE(Files::WriteText(_dir / "save.sav", text));
    SaveData root;
    ASSERT_EQ(SaveFile::Load(root), SaveFile::LoadResult::Loaded);
    EXPECT_EQ(Debug::ErrorCount(), 0);
    // The file has no version key, so this value is set in loading and will be written by the next
    // save.
    EXPECT_EQ(root.SaveVersion, CurrentSaveVersion);
    EXPECT_EQ(root.ActivePlayerIndex, 1);
    ASSERT_EQ(root.playerList.size(), 2u);
    const PlayerSaveData& ana = root.playerList[0]->SaveData;
    EXPECT_EQ(ana.Name, "Ana");
    EXPECT_EQ(ana.Gold, 120);
    EXPECT_EQ(ana.CardCharConfig.Card5, 3);
    EXPECT_EQ(ana.TotalStars(), 5);
    EXPECT_EQ(ana.PowerUps.at(0).CharInCard, "char_07");
    EXPECT_EQ(ana.SaveDateTime, 638400000000000000);
    // The last character of the fixture is dropped and the version key is added together with a
    // new closing brace. This works only while the fixture ends in its brace, with no newline
    // after it.
    EXPECT_EQ(ToJson(root), text.substr(0, text.size() - 1) + R"(,"SaveVersion":1})");
}

// Keys this build does not know, at any depth, survive a load and a save here; a file of a newer
// format loads but is never written over, so the version that wrote it finds it as it left it.
TEST_F(SaveDataTest, UnknownKeysSurviveAndANewerFormatIsNeverWrittenOver) {
    // These pieces are searched for word for word in the written file, so they must have the
    // writer's compact form, without spaces. They also require the raw text to be kept: -1.5e3 may
    // not come back as -1500, and the escaped quotes must stay escaped.
    const char* unknown[] = {R"("Weather":{"rain":[1,2],"note":"a \"b\""})", R"("Pets":["cat"])",
                             R"("Title":null)", R"("Best":-1.5e3)", R"("Colour":"teal")"};
    // Puts one unknown key at each depth: Weather at the root, Pets in the profile's SaveData,
    // Colour among the card characters, Best in a level's progress, and Title beside SaveData in
    // the list entry.
    auto fileOfVersion = [&](int version) {
        return std::string(R"({"SaveVersion":)") + std::to_string(version) + "," + unknown[0] +
               R"(,"ActivePlayerIndex":0,"playerList":[)" + R"({"SaveData":{"Name":"Ana",)" + unknown[1] +
               R"(,"CardCharConfig":{"Card1":2,)" + unknown[4] + R"(},"Progress":[{"level":2,)" + unknown[3] +
               R"(}]},)" + unknown[2] + "}]}";
    };

    const std::string current = fileOfVersion(CurrentSaveVersion);
    ASSERT_TRUE(Files::WriteText(_dir / "save.sav", current));
    SaveData root;
    ASSERT_EQ(SaveFile::Load(root), SaveFile::LoadResult::Loaded);
    EXPECT_EQ(root.playerList.at(0)->SaveData.CardCharConfig.Card1, 2);
    ASSERT_TRUE(SaveFile::Save(root, root.playerList[0].get()));
    std::string written = FileText();
    for (const char* key : unknown) EXPECT_NE(written.find(key), std::string::npos) << key << " in " << written;
    SaveData again;
    ASSERT_EQ(SaveFile::Load(again), SaveFile::LoadResult::Loaded);
    EXPECT_EQ(ToJson(again), ToJson(root)) << "a second round trip changes nothing";

    const std::string newer = fileOfVersion(7);
    // The first half of the test left a backup and settings keys behind. Both are cleared so that
    // the checks at the end can show that the refused save made neither.
    ASSERT_TRUE(Files::Remove(_dir / "save.sav.bak"));
    Settings::DeleteAll();
    ASSERT_TRUE(Files::WriteText(_dir / "save.sav", newer));
    SaveData played;
    ASSERT_EQ(SaveFile::Load(played), SaveFile::LoadResult::Loaded);
    EXPECT_TRUE(Debug::HasLine("written by a newer version of the game (format 7"));
    EXPECT_TRUE(played.FromNewerVersion());
    // A changed value makes sure that the file could not stay the same by chance if the save did
    // go through.
    played.playerList.at(0)->SaveData.Gold = 999;
    SaveFile::SaveResult refused = SaveFile::Save(played, played.playerList[0].get());
    EXPECT_EQ(refused.Status, SaveFile::SaveStatus::NewerVersion);
    EXPECT_TRUE(Debug::HasLine("Not saving: the save was written by a newer version", LogLevel::Error));
    EXPECT_EQ(FileText(), newer);
    EXPECT_FALSE(Files::Exists(_dir / "save.sav.bak"));
    EXPECT_FALSE(Settings::HasKey("MusicVolume")) << "nothing of the refused save reaches the settings";
}

}  // namespace
}  // namespace lh
