#include "app/save_data.h"

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/os.h"
#include "engine/base/settings.h"
#include "support/temp_dir.h"

namespace lh {
namespace {

using test::TempDir;

class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Debug::ClearCaptured();
        Files::SetDataDir(_dir.Path());
        Settings::Load();
        SetOs(&_os);
    }
    void TearDown() override {
        SetOs(nullptr);
        Files::SetDataDir("");
        Settings::Load();
        Debug::SetEchoToStderr(true);
    }
    std::string FileText(const std::string& name = "save.sav") {
        return Files::ReadText(_dir / name).value_or("<missing>");
    }
    // A root with one profile of everything, the profile current.
    static SaveData FullRoot() {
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
    ASSERT_TRUE(SaveFile::Save(root, current));
    std::string first = FileText();
    EXPECT_EQ(root.ActivePlayerIndex, 0);
    EXPECT_EQ(current->SaveData.SaveDateTime, _os.NowTicks);

    SaveData loaded;
    EXPECT_EQ(SaveFile::Load(loaded), SaveFile::LoadResult::Loaded);
    EXPECT_EQ(ToJson(loaded), ToJson(root));
    ASSERT_EQ(loaded.playerList.size(), 2u);
    const PlayerSaveData& s = loaded.playerList[0]->SaveData;
    EXPECT_EQ(s.Name, "Ana");
    EXPECT_EQ(s.CardCharConfig.Card5, 3);
    ASSERT_EQ(s.PowerUps.size(), 2u);
    EXPECT_EQ(s.PowerUps[0].CharInCard, "char_07");
    EXPECT_FLOAT_EQ(s.PowerUps[0].Position.y, -0.25f);
    EXPECT_EQ(s.TotalStars(), 3);
    EXPECT_EQ(s.TotalBoostersUnlocked(), 1);

    ASSERT_TRUE(SaveFile::Save(loaded, loaded.playerList[0].get()));
    EXPECT_EQ(FileText(), first);
    // The file replaced by the second save is the backup now.
    EXPECT_EQ(FileText("save.sav.bak"), first);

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
    EXPECT_EQ(json.substr(0, json.find("\"playerList\"")),
              R"({"ShowHelp":true,"MusicVolume":0.7,"SfxVolume":0.7,"CardDeck":1,"CardFront":1,)"
              R"("_MusicVolume":0,"ActivePlayerIndex":-1,"GameLanguage":"",)");
    EXPECT_NE(json.find(R"("ShowRemoveAdsCountToShow":5,"ShowRemoveAdsCount":0,"InfiniteGold":false})"),
              std::string::npos);
    const char* playerKeys[] = {"Gold", "Diamond", "CardCharConfig", "LevelScrollY", "StoreItemSaveList",
                                "Name", "ActiveLevel", "ActiveLevelFileName", "UnlockedLevel", "NeedShowAd",
                                "Ending", "BoostersSave", "SpecialCardsAlreadyFound", "CharacterFoundList",
                                "CharacterFoundListAlreadyShowedAnimation", "PlayerDialog", "PlayerHelp",
                                "PowerUps", "Progress", "GUID", "FacebookUserID", "FacebookToken",
                                "PlayFabID", "SaveDateTime"};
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
    EXPECT_TRUE(s.GUID.empty());
    EXPECT_EQ(Debug::ErrorCount(), 0);
}

struct BrokenFileCase {
    const char* name;
    const char* text;
};

class BrokenSaveFileTest : public SaveDataTest, public ::testing::WithParamInterface<BrokenFileCase> {};

TEST_P(BrokenSaveFileTest, RecoversFromTheBackup) {
    SaveData good = FullRoot();
    ASSERT_TRUE(SaveFile::Save(good, good.playerList[0].get()));
    ASSERT_TRUE(SaveFile::Save(good, good.playerList[0].get()));  // the first file becomes the backup
    ASSERT_TRUE(Files::WriteText(_dir / "save.sav", GetParam().text));

    SaveData root;
    EXPECT_EQ(SaveFile::Load(root), SaveFile::LoadResult::LoadedFromBackup);
    EXPECT_TRUE(Debug::HasLine(std::string("Error Loading Game - "), LogLevel::Error));
    EXPECT_TRUE(Debug::HasLine(std::string(" - Load Data = ") + GetParam().text, LogLevel::Error));
    ASSERT_EQ(root.playerList.size(), 2u);
    EXPECT_EQ(root.playerList[0]->SaveData.Name, "Ana");

    // Saving now must not let the broken file push out the good backup.
    std::string backup = FileText("save.sav.bak");
    ASSERT_TRUE(SaveFile::Save(root, root.playerList[0].get()));
    EXPECT_EQ(FileText("save.sav.bak"), backup);
}

TEST_P(BrokenSaveFileTest, WithoutABackupIsMovedAsideAndTheGameStartsEmpty) {
    ASSERT_TRUE(Files::WriteText(_dir / "save.sav", GetParam().text));
    SaveData root;
    EXPECT_EQ(SaveFile::Load(root), SaveFile::LoadResult::Failed);
    EXPECT_TRUE(root.playerList.empty());
    EXPECT_EQ(root.ActivePlayerIndex, -1);
    EXPECT_FALSE(Files::Exists(_dir / "save.sav"));
    // FakeOs's clock stands at 2000-01-01 00:00:00.
    EXPECT_EQ(FileText("save.sav.corrupt-20000101-000000"), GetParam().text);
    EXPECT_TRUE(Debug::HasLine("Error Loading Game - ", LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenSaveFileTest,
                         ::testing::Values(BrokenFileCase{"Truncated", R"({"ShowHelp":false,"playerList":[{"Sa)"},
                                           BrokenFileCase{"NotJson", "this is not a save file"}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    EXPECT_FALSE(Settings::HasKey("MusicVolume"));
    EXPECT_FALSE(Settings::HasKey("Language"));
}

TEST_F(SaveDataTest, AFailedWriteLogsAndLeavesSettingsAlone) {
    SaveData root = FullRoot();
    Files::SetWriteFailureHook([](const std::string& path) { return path.ends_with("save.sav"); });
    EXPECT_FALSE(SaveFile::Save(root, root.playerList[0].get()));
    Files::SetWriteFailureHook(nullptr);
    EXPECT_TRUE(Debug::HasLine("Error Saving Game : ", LogLevel::Error));
    EXPECT_FALSE(Files::Exists(_dir / "save.sav"));
    EXPECT_FALSE(Settings::HasKey("MusicVolume"));
}

TEST_F(SaveDataTest, ACurrentProfileOutsideTheListSavesWithNoIndex) {
    SaveData root = FullRoot();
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
        int number = p.SaveData.CardCharConfig.GetCardChar(card);
        EXPECT_EQ(expected[card - 1], "char_" + std::string(number < 10 ? "0" : "") + std::to_string(number));
    }
}

TEST_F(SaveDataTest, AProfileWithoutGuidGetsOneAndIsSaved) {
    Player p;
    int saves = 0;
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
    level40.Stars = 2;
    EXPECT_EQ(s.Level(40).Stars, 2);
    EXPECT_EQ(s.Progress.size(), 1u);

    s.BoosterSave(16).Qtde = 4;
    EXPECT_EQ(s.BoosterSave(16).Qtde, 4);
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
    EXPECT_EQ(s.TotalStars(), 3);

    SaveData root;
    root.playerList.push_back(std::make_shared<Player>("Ana"));
    EXPECT_TRUE(root.TemPlayer("Ana"));
    EXPECT_FALSE(root.TemPlayer("ana"));
}

TEST_F(SaveDataTest, ALookedUpLevelIsInTheNextFile) {
    SaveData root;
    root.playerList.push_back(std::make_shared<Player>("Ana"));
    root.playerList[0]->SaveData.Level(40);
    ASSERT_TRUE(SaveFile::Save(root, root.playerList[0].get()));
    EXPECT_NE(FileText().find(R"("level":40)"), std::string::npos);
}

TEST_F(SaveDataTest, NextLevelOnTheActiveLevelUnlocksTheNext) {
    Player p("Ana");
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
    EXPECT_FALSE(c.IsUsing(21));
}

TEST_F(SaveDataTest, FoundCardKeysTruncateTowardZero) {
    struct Case {
        float x, y;
        const char* key;
    };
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
    EXPECT_TRUE(s.AlreadyCollectedSpecialCard({0.9f, 3.2f, 0.5f}, "Dynamite"));
    EXPECT_FALSE(s.AlreadyCollectedSpecialCard({0.9f, 3.2f, 0}, "Tesla"));
    s.ActiveLevel = 8;
    EXPECT_FALSE(s.AlreadyCollectedSpecialCard({0.9f, 3.2f, 0}, "Dynamite"));
}

TEST_F(SaveDataTest, BackupAndRestoreTheOptions) {
    SaveData root;
    root.MusicVolume = 0.3f;
    root.SfxVolume = 0.4f;
    root.CardDeck = 2;
    root.CardFront = 2;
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

}  // namespace
}  // namespace lh
