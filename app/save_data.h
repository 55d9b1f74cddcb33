#pragma once
// The save root and every record under it. The JSON keys are the field names,
// in declaration order (base record first), so the order of the fields below
// is the order of the keys in "save.sav" and must not change.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/card_types.h"
#include "engine/base/math.h"
#include "engine/base/record.h"

namespace lh {

// The character printed on each rank (Card1 the ace ... Card13 the king), as
// the number in the character's sprite name.
struct CardCharConfig {
    int Card1 = 11;
    int Card2 = 1;
    int Card3 = 4;
    int Card4 = 36;
    int Card5 = 48;
    int Card6 = 7;
    int Card7 = 25;
    int Card8 = 46;
    int Card9 = 20;
    int Card10 = 16;
    int Card11 = 10;
    int Card12 = 35;
    int Card13 = 21;
    JsonExtras Extras;  // keys of a newer build, written back as read

    bool IsUsing(int charNumber) const;
    // A card outside 1 to 13 changes nothing.
    void SetCardChar(int card, int cardchar);
    // The character on a rank; 0 outside 1 to 13.
    int GetCardChar(int card) const;

    void Fields(RecordVisitor& v);

private:
    int* Slot(int card);
};

struct StoreItemSave {
    std::string Name;
    int BoughtItem = -1;  // the variant built, 1 to 3; 0 or less: not built
    int Locked = -1;      // 0: unlocked
    JsonExtras Extras;

    bool IsBought() const { return BoughtItem > 0; }
    bool IsLocked() const { return Locked != 0; }
    void UnLock() { Locked = 0; }

    void Fields(RecordVisitor& v);
};

struct BoosterSave {
    int32_t CardType = 0;  // the card kind, as its number
    int Qtde = 0;
    bool Locked = true;
    bool ShowedUnlockedMessage = false;
    JsonExtras Extras;

    void Fields(RecordVisitor& v);
};

struct LevelProgress {
    int Cards = -1;
    bool Completed = false;
    int level = -1;
    bool Locked = true;
    bool Played = false;
    int Stars = 0;
    float Time = -1;
    JsonExtras Extras;

    void Fields(RecordVisitor& v);
};

struct PlayerDialog {
    std::vector<std::string> Dialogs;
    JsonExtras Extras;

    void Fields(RecordVisitor& v);
};

struct PlayerHelp {
    bool Tesla = false;
    bool Dynamite = false;
    bool Deck = false;
    bool FirstMistake = false;
    bool GoldenSkull = false;
    bool HammerRock = false;
    bool HelpLowerHigherCard = false;
    bool KeyLock = false;
    bool Rocket = false;
    bool Task1 = false;
    bool Task2 = false;
    bool Vine = false;
    bool WaterFire = false;
    JsonExtras Extras;

    void Fields(RecordVisitor& v);
};

// The key that marks a special card as collected: "7_2_-1_Dynamite" for level
// 7, position (2.6, -1.4) and the kind named "Dynamite". The position is cut
// toward zero, so -0.9 and 0.9 give the same key.
std::string FoundCardKey(int activeLevel, float x, float y, std::string_view cardTypeName);

// Gold and diamonds stay in [0, MaxCurrency]: every change goes through AddCurrency, which
// saturates instead of overflowing.
inline constexpr int MaxCurrency = 999'999'999;
int AddCurrency(int purse, long long amount);

struct PlayerSaveData {
    int Gold = 0;
    int Diamond = 0;
    lh::CardCharConfig CardCharConfig;
    float LevelScrollY = 0;
    std::vector<lh::StoreItemSave> StoreItemSaveList;
    std::string Name;
    int ActiveLevel = 1;
    int ActiveLevelFileName = 0;
    int UnlockedLevel = 1;
    int NeedShowAd = 0;
    bool Ending = false;
    std::vector<lh::BoosterSave> BoostersSave;
    std::vector<std::string> SpecialCardsAlreadyFound;
    std::vector<std::string> CharacterFoundList;
    std::vector<std::string> CharacterFoundListAlreadyShowedAnimation;
    lh::PlayerDialog PlayerDialog;
    lh::PlayerHelp PlayerHelp;
    std::vector<CardSave> PowerUps;
    std::vector<LevelProgress> Progress;
    std::string GUID;
    std::string FacebookUserID;
    std::string FacebookToken;
    std::string PlayFabID;
    int64_t SaveDateTime = 0;
    JsonExtras Extras;

    // Lookups that append a fresh entry with the key set when none matches.
    // The reference lives until the list next grows.
    LevelProgress& Level(int levelNumber);
    lh::BoosterSave& BoosterSave(int32_t cardType);
    lh::StoreItemSave& StoreItemSave(std::string_view name);

    // The card's key for the active level.
    std::string FoundCardKey(Vec3 position, std::string_view cardTypeName) const;
    bool AlreadyCollectedSpecialCard(Vec3 position, std::string_view cardTypeName) const;

    int TotalBoostersUnlocked() const;
    // Stars of completed levels only.
    int TotalStars() const;

    void Fields(RecordVisitor& v);
};

// The thirteen characters a new profile starts with, in the order of the
// card-face defaults.
const std::vector<std::string>& StartingCharacters();

struct Player {
    PlayerSaveData SaveData;
    JsonExtras Extras;

    Player() = default;
    // A new profile: defaults, the name, a new GUID and the starting characters,
    // already marked as animated so they never play their arrival.
    explicit Player(std::string_view name);

    // Every frame for the current profile. A profile without a GUID gets one
    // and the game is saved through `save`; with cheats on, G gives gold and
    // diamonds.
    void Update(bool cheatsEnabled, const std::function<void()>& save);

    LevelProgress& ActiveLevelProgress();
    // Records the completion of the active level and moves on. Does not save.
    void NextLevel(int cardsLeftOnTable, float playingSeconds, int totalStars);

    void Fields(RecordVisitor& v);
};

struct BaseSaveData {
    bool ShowHelp = true;
    float MusicVolume = 0.7f;
    float SfxVolume = 0.7f;
    int CardDeck = 1;
    int CardFront = 1;
    float _MusicVolume = 0;  // the options screen's backup; public, so it is saved too
    int ActivePlayerIndex = -1;
    std::string GameLanguage;
    // Shared, so the controller's current profile survives the list growing.
    std::vector<std::shared_ptr<Player>> playerList;
    int ShowRemoveAdsCountToShow = 5;
    int ShowRemoveAdsCount = 0;

    // Profiles a save holds at most.
    static constexpr size_t MaxPlayers = 5;

    bool ValidActivePlayerIndex() const;
    bool TemPlayer(std::string_view text) const;
    // A new profile, appended and made current; null (with a log line) when
    // there are MaxPlayers already or the name is taken. The caller saves.
    Player* AddPlayer(std::string_view name);

    // The options screen takes a copy of the four values when it opens and
    // puts them back when it is cancelled.
    void Backup();
    void Restore();
    // Run after Restore: the card faces redraw and the controller applies the
    // restored volumes.
    static void SetRestoreListener(std::function<void(const BaseSaveData&)> listener);

    void Fields(RecordVisitor& v);

private:
    float _sfxVolumeBackup = 0;
    int _cardDeckBackup = 0;
    int _cardFrontBackup = 0;
};

// The format this build writes. A file without "SaveVersion" is version 0, the
// format before the key existed; loading brings an older file up step by step.
constexpr int CurrentSaveVersion = 1;

struct SaveData : BaseSaveData {
    bool InfiniteGold = false;
    // Last, so the keys of older files keep their places.
    int SaveVersion = CurrentSaveVersion;
    JsonExtras Extras;  // keys this build does not know, written back as read

    // Read from a newer version of the game: this build must not write it.
    bool FromNewerVersion() const { return SaveVersion > CurrentSaveVersion; }

    void Fields(RecordVisitor& v);
};

// After reading: no empty profile slots, at most MaxPlayers profiles, unique
// names ("Ana", "Ana (2)") and a current profile whenever there is one. Each
// change is logged; returns whether anything changed.
bool TidyProfiles(SaveData& root);

// Reading and writing "save.sav" in the data folder. The controller calls
// these; nothing else touches the file.
namespace SaveFile {

std::string Path();        // "save.sav" in the data folder
std::string BackupPath();  // "save.sav.bak", the last good file before the latest save

enum class SaveStatus {
    Written,
    NothingToSave,  // no profiles: nothing is written
    Failed,         // the file could not be written; the one on disk is as it was
    NewerVersion,   // the save came from a newer version of the game: it is kept as it is, unwritten
};
struct SaveResult {
    SaveStatus Status = SaveStatus::Written;
    std::string Error;
    explicit operator bool() const { return Status == SaveStatus::Written; }
};

// Does nothing without profiles, nor when the loaded save is of a newer format than
// CurrentSaveVersion (that file stays untouched for the version that wrote it). Otherwise records the current profile's index
// and save time, writes the file (the previous good one is kept as the
// backup) and mirrors "MusicVolume", "SfxVolume" and "Language" into the
// settings. True when the file was written.
SaveResult Save(SaveData& root, Player* current);

enum class LoadResult {
    Loaded,            // from "save.sav"
    LoadedFromBackup,  // "save.sav" was missing or unreadable (then moved aside); the backup was good
    NoFile,            // a first start
    Failed,            // neither file was readable; the bad one was moved aside
};
// Removes stale temporaries of the data folder, then applies the file onto
// root field by field: a value of the wrong kind keeps its default with a log
// line; only a file that is not JSON at all counts as unreadable. On failure
// root keeps what it had. The caller applies the loaded volumes.
LoadResult Load(SaveData& root);

}  // namespace SaveFile

}  // namespace lh
