#include "app/save_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/base/files.h"
#include "engine/scene/input.h"
#include "engine/base/log.h"
#include "engine/base/os.h"
#include "engine/base/settings.h"

namespace lh {

// ---- CardCharConfig ----

int* CardCharConfig::Slot(int card) {
    int* slots[] = {&Card1, &Card2, &Card3, &Card4,  &Card5,  &Card6, &Card7,
                    &Card8, &Card9, &Card10, &Card11, &Card12, &Card13};
    if (card < 1 || card > 13) return nullptr;
    return slots[card - 1];
}

bool CardCharConfig::IsUsing(int charNumber) const {
    for (int card = 1; card <= 13; ++card)
        if (GetCardChar(card) == charNumber) return true;
    return false;
}

void CardCharConfig::SetCardChar(int card, int cardchar) {
    if (int* slot = Slot(card)) *slot = cardchar;
}

int CardCharConfig::GetCardChar(int card) const {
    const int* slot = const_cast<CardCharConfig*>(this)->Slot(card);
    return slot ? *slot : 0;
}

void CardCharConfig::Fields(RecordVisitor& v) {
    v.Field("Card1", Card1);
    v.Field("Card2", Card2);
    v.Field("Card3", Card3);
    v.Field("Card4", Card4);
    v.Field("Card5", Card5);
    v.Field("Card6", Card6);
    v.Field("Card7", Card7);
    v.Field("Card8", Card8);
    v.Field("Card9", Card9);
    v.Field("Card10", Card10);
    v.Field("Card11", Card11);
    v.Field("Card12", Card12);
    v.Field("Card13", Card13);
}

// ---- small records ----

void StoreItemSave::Fields(RecordVisitor& v) {
    v.Field("Name", Name);
    v.Field("BoughtItem", BoughtItem);
    v.Field("Locked", Locked);
}

void BoosterSave::Fields(RecordVisitor& v) {
    v.Field("CardType", CardType);
    v.Field("Qtde", Qtde);
    v.Field("Locked", Locked);
    v.Field("ShowedUnlockedMessage", ShowedUnlockedMessage);
}

void LevelProgress::Fields(RecordVisitor& v) {
    v.Field("Cards", Cards);
    v.Field("Completed", Completed);
    v.Field("level", level);
    v.Field("Locked", Locked);
    v.Field("Played", Played);
    v.Field("Stars", Stars);
    v.Field("Time", Time);
}

void PlayerDialog::Fields(RecordVisitor& v) { v.Field("Dialogs", Dialogs); }

void PlayerHelp::Fields(RecordVisitor& v) {
    v.Field("Tesla", Tesla);
    v.Field("Dynamite", Dynamite);
    v.Field("Deck", Deck);
    v.Field("FirstMistake", FirstMistake);
    v.Field("GoldenSkull", GoldenSkull);
    v.Field("HammerRock", HammerRock);
    v.Field("HelpLowerHigherCard", HelpLowerHigherCard);
    v.Field("KeyLock", KeyLock);
    v.Field("Rocket", Rocket);
    v.Field("Task1", Task1);
    v.Field("Task2", Task2);
    v.Field("Vine", Vine);
    v.Field("WaterFire", WaterFire);
}

// ---- found-card key ----

namespace {
// Truncation toward zero, kept inside the int range so a wild position cannot
// overflow.
long long TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    double t = std::trunc(static_cast<double>(value));
    t = std::clamp(t, -2147483648.0, 2147483647.0);
    return static_cast<long long>(t);
}
}  // namespace

std::string FoundCardKey(int activeLevel, float x, float y, std::string_view cardTypeName) {
    std::string key = std::to_string(activeLevel);
    key += '_';
    key += std::to_string(TruncateToInt(x));
    key += '_';
    key += std::to_string(TruncateToInt(y));
    key += '_';
    key += cardTypeName;
    return key;
}

// ---- PlayerSaveData ----

LevelProgress& PlayerSaveData::Level(int levelNumber) {
    for (auto& p : Progress)
        if (p.level == levelNumber) return p;
    LevelProgress& created = Progress.emplace_back();
    created.level = levelNumber;
    return created;
}

BoosterSave& PlayerSaveData::BoosterSave(int32_t cardType) {
    for (auto& b : BoostersSave)
        if (b.CardType == cardType) return b;
    lh::BoosterSave& created = BoostersSave.emplace_back();
    created.CardType = cardType;
    return created;
}

StoreItemSave& PlayerSaveData::StoreItemSave(std::string_view name) {
    for (auto& s : StoreItemSaveList)
        if (s.Name == name) return s;
    lh::StoreItemSave& created = StoreItemSaveList.emplace_back();
    created.Name = std::string(name);
    return created;
}

std::string PlayerSaveData::FoundCardKey(Vec3 position, std::string_view cardTypeName) const {
    return lh::FoundCardKey(ActiveLevel, position.x, position.y, cardTypeName);
}

bool PlayerSaveData::AlreadyCollectedSpecialCard(Vec3 position, std::string_view cardTypeName) const {
    std::string key = FoundCardKey(position, cardTypeName);
    return std::find(SpecialCardsAlreadyFound.begin(), SpecialCardsAlreadyFound.end(), key) !=
           SpecialCardsAlreadyFound.end();
}

int PlayerSaveData::TotalBoostersUnlocked() const {
    return static_cast<int>(std::count_if(BoostersSave.begin(), BoostersSave.end(),
                                          [](const lh::BoosterSave& b) { return !b.Locked; }));
}

int PlayerSaveData::TotalStars() const {
    int total = 0;
    for (const auto& p : Progress)
        if (p.Completed) total += p.Stars;
    return total;
}

void PlayerSaveData::Fields(RecordVisitor& v) {
    v.Field("Gold", Gold);
    v.Field("Diamond", Diamond);
    v.Field("CardCharConfig", CardCharConfig);
    v.Field("LevelScrollY", LevelScrollY);
    v.Field("StoreItemSaveList", StoreItemSaveList);
    v.Field("Name", Name);
    v.Field("ActiveLevel", ActiveLevel);
    v.Field("ActiveLevelFileName", ActiveLevelFileName);
    v.Field("UnlockedLevel", UnlockedLevel);
    v.Field("NeedShowAd", NeedShowAd);
    v.Field("Ending", Ending);
    v.Field("BoostersSave", BoostersSave);
    v.Field("SpecialCardsAlreadyFound", SpecialCardsAlreadyFound);
    v.Field("CharacterFoundList", CharacterFoundList);
    v.Field("CharacterFoundListAlreadyShowedAnimation", CharacterFoundListAlreadyShowedAnimation);
    v.Field("PlayerDialog", PlayerDialog);
    v.Field("PlayerHelp", PlayerHelp);
    v.Field("PowerUps", PowerUps);
    v.Field("Progress", Progress);
    v.Field("GUID", GUID);
    v.Field("FacebookUserID", FacebookUserID);
    v.Field("FacebookToken", FacebookToken);
    v.Field("PlayFabID", PlayFabID);
    v.Field("SaveDateTime", SaveDateTime);
}

// ---- Player ----

const std::vector<std::string>& StartingCharacters() {
    static const std::vector<std::string> list = {"char_11", "char_01", "char_04", "char_36", "char_48",
                                                  "char_07", "char_25", "char_46", "char_20", "char_16",
                                                  "char_10", "char_35", "char_21"};
    return list;
}

Player::Player(std::string_view name) {
    SaveData.Name = std::string(name);
    SaveData.GUID = Os().NewGuid();
    const auto& start = StartingCharacters();
    SaveData.CharacterFoundList.insert(SaveData.CharacterFoundList.end(), start.begin(), start.end());
    SaveData.CharacterFoundListAlreadyShowedAnimation = SaveData.CharacterFoundList;
}

void Player::Update(bool cheatsEnabled, const std::function<void()>& save) {
    if (SaveData.GUID.empty()) {
        SaveData.GUID = Os().NewGuid();
        if (save) save();
    }
    if (cheatsEnabled && Input::GetKeyDown(Key::G)) {
        SaveData.Gold += 10000;
        SaveData.Diamond += 100;
    }
}

LevelProgress& Player::ActiveLevelProgress() { return SaveData.Level(SaveData.ActiveLevel); }

void Player::NextLevel(int cardsLeftOnTable, float playingSeconds, int totalStars) {
    LevelProgress& done = ActiveLevelProgress();
    done.Completed = true;
    done.Cards = cardsLeftOnTable;
    done.Time = playingSeconds;
    if (totalStars > done.Stars) done.Stars = totalStars;

    SaveData.ActiveLevel += 1;
    if (SaveData.UnlockedLevel < SaveData.ActiveLevel) {
        SaveData.UnlockedLevel = SaveData.ActiveLevel;
        LevelProgress& opened = SaveData.Level(SaveData.ActiveLevel);
        opened.Locked = false;
        opened.Completed = false;
        if (SaveData.Ending) SaveData.Ending = false;
    }
}

void Player::Fields(RecordVisitor& v) { v.Field("SaveData", SaveData); }

// ---- BaseSaveData / SaveData ----

namespace {
std::function<void(const BaseSaveData&)>& RestoreListener() {
    static std::function<void(const BaseSaveData&)> listener;
    return listener;
}
}  // namespace

bool BaseSaveData::ValidActivePlayerIndex() const {
    return ActivePlayerIndex >= 0 && ActivePlayerIndex < static_cast<int>(playerList.size());
}

bool BaseSaveData::TemPlayer(std::string_view text) const {
    for (const auto& p : playerList)
        if (p && p->SaveData.Name == text) return true;
    return false;
}

void BaseSaveData::Backup() {
    _MusicVolume = MusicVolume;
    _sfxVolumeBackup = SfxVolume;
    _cardDeckBackup = CardDeck;
    _cardFrontBackup = CardFront;
}

void BaseSaveData::Restore() {
    MusicVolume = _MusicVolume;
    SfxVolume = _sfxVolumeBackup;
    CardDeck = _cardDeckBackup;
    CardFront = _cardFrontBackup;
    if (RestoreListener()) RestoreListener()(*this);
}

void BaseSaveData::SetRestoreListener(std::function<void(const BaseSaveData&)> listener) {
    RestoreListener() = std::move(listener);
}

void BaseSaveData::Fields(RecordVisitor& v) {
    v.Field("ShowHelp", ShowHelp);
    v.Field("MusicVolume", MusicVolume);
    v.Field("SfxVolume", SfxVolume);
    v.Field("CardDeck", CardDeck);
    v.Field("CardFront", CardFront);
    v.Field("_MusicVolume", _MusicVolume);
    v.Field("ActivePlayerIndex", ActivePlayerIndex);
    v.Field("GameLanguage", GameLanguage);
    v.Field("playerList", playerList);
    v.Field("ShowRemoveAdsCountToShow", ShowRemoveAdsCountToShow);
    v.Field("ShowRemoveAdsCount", ShowRemoveAdsCount);
}

void SaveData::Fields(RecordVisitor& v) {
    BaseSaveData::Fields(v);
    v.Field("InfiniteGold", InfiniteGold);
}

// ---- the file ----

namespace SaveFile {

namespace {
constexpr const char* kFileName = "save.sav";

bool IsGoodSave(const std::string& text) {
    SaveData scratch;
    return FromJson(text, scratch).ok;
}

// save.sav.corrupt-YYYYMMDD-HHMMSS, with a counter if one of that second exists.
std::string CorruptPath() {
    DateTime now = Os().LocalNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year, now.Month, now.Day, now.Hour,
                  now.Minute, now.Second);
    std::string base = Path() + ".corrupt-" + stamp;
    std::string path = base;
    for (int n = 2; Files::Exists(path); ++n) path = base + "-" + std::to_string(n);
    return path;
}

// Reads and applies one file; logs the load error line on failure.
bool ApplyFile(const std::string& path, SaveData& root) {
    std::string readError;
    std::optional<std::string> text = Files::ReadText(path, &readError);
    if (!text) {
        Debug::LogError("Error Loading Game - " + readError + " - Load Data = ");
        return false;
    }
    JsonResult result = FromJson(*text, root);
    if (!result.ok) {
        Debug::LogError("Error Loading Game - " + result.error + " - Load Data = " + *text);
        return false;
    }
    return true;
}
}  // namespace

std::string Path() { return Files::Join(Files::DataDir(), kFileName); }
std::string BackupPath() { return Path() + ".bak"; }

bool Save(SaveData& root, Player* current) {
    if (root.playerList.empty()) return false;

    root.ActivePlayerIndex = -1;
    for (size_t i = 0; i < root.playerList.size(); ++i)
        if (current && root.playerList[i].get() == current) root.ActivePlayerIndex = static_cast<int>(i);

    if (!current) {
        Debug::LogError("Error Saving Game : there is no current profile");
        return false;
    }
    current->SaveData.SaveDateTime = Os().LocalNowTicks();

    std::string text = ToJson(root);
    const std::string path = Path();
    // The file being replaced becomes the backup, but only when it is good:
    // a damaged file must never push out the last good copy.
    if (Files::Exists(path)) {
        std::optional<std::string> previous = Files::ReadText(path);
        if (previous && IsGoodSave(*previous)) {
            if (FileResult kept = Files::WriteText(BackupPath(), *previous); !kept)
                Debug::LogError("Could not keep the previous save as " + BackupPath() + ": " + kept.error);
        }
    }
    if (FileResult written = Files::WriteText(path, text); !written) {
        Debug::LogError("Error Saving Game : " + written.error);
        return false;
    }

    Settings::SetFloat("MusicVolume", root.MusicVolume);
    Settings::SetFloat("SfxVolume", root.SfxVolume);
    Settings::SetString("Language", root.GameLanguage);
    return true;
}

LoadResult Load(SaveData& root) {
    Debug::Log("Load Game");
    Debug::Log("Persistent Data Path = " + Files::DataDir());
    const std::string path = Path();
    if (!Files::Exists(path)) {
        Debug::Log("No Previous Game Found...");
        return LoadResult::NoFile;
    }
    Debug::Log("Loading Previous Saved Game");
    if (ApplyFile(path, root)) return LoadResult::Loaded;

    if (Files::Exists(BackupPath())) {
        Debug::Log("Loading the backup save " + BackupPath());
        if (ApplyFile(BackupPath(), root)) return LoadResult::LoadedFromBackup;
    }

    // Move the unreadable file out of the way before any save can replace it.
    std::string aside = CorruptPath();
    if (FileResult moved = Files::Move(path, aside); moved)
        Debug::LogError("The save file could not be read; it was moved to " + aside);
    else
        Debug::LogError("The save file could not be read nor moved to " + aside + ": " + moved.error);
    return LoadResult::Failed;
}

}  // namespace SaveFile

}  // namespace lh
