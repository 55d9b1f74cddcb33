/*
 * Holds the behaviour of the save records and moves the whole tree between memory and disk. Each
 * record lists its keys in Fields, which the JSON reader and writer work from. Load parses a file
 * into a copy of the root, migrates it, tidies the profiles and only then replaces the root,
 * falling back to the backup when the main file is bad. Save turns the root into text, keeps the
 * previous good file as the backup and then writes. Both share a memory of the file's last known
 * text and stamp, which spares Save a second read.
 */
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
    // The table is built from this object's own members on each call, so the returned pointer
    // leads into this object and writing through it changes the field. Card 1 is at index 0 and
    // card 13 at index 12.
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
    // The cast lets this const lookup share Slot's range check; the pointer is only read here.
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
    v.Extras(Extras);
}

// ---- small records ----

void StoreItemSave::Fields(RecordVisitor& v) {
    v.Field("Name", Name);
    v.Field("BoughtItem", BoughtItem);
    v.Field("Locked", Locked);
    v.Extras(Extras);
}

void BoosterSave::Fields(RecordVisitor& v) {
    v.Field("CardType", CardType);
    v.Field("Qtde", Qtde);
    v.Field("Locked", Locked);
    v.Field("ShowedUnlockedMessage", ShowedUnlockedMessage);
    v.Extras(Extras);
}

void LevelProgress::Fields(RecordVisitor& v) {
    v.Field("Cards", Cards);
    v.Field("Completed", Completed);
    v.Field("level", level);
    v.Field("Locked", Locked);
    v.Field("Played", Played);
    v.Field("Stars", Stars);
    v.Field("Time", Time);
    v.Extras(Extras);
}

void PlayerDialog::Fields(RecordVisitor& v) {
    v.Field("Dialogs", Dialogs);
    v.Extras(Extras);
}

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
    v.Extras(Extras);
}

// ---- found-card key ----

namespace {
// Truncation toward zero, kept inside the int range so a wild position cannot
// overflow.
long long TruncateToInt(float value) {
    // NaN passes through std::clamp, and converting it to an integer is undefined, so it is mapped
    // to 0 first.
    if (std::isnan(value)) return 0;
    double t = std::trunc(static_cast<double>(value));
    // The work is done in double because float cannot hold 2147483647 exactly and would round it
    // up past the int range.
    t = std::clamp(t, -2147483648.0, 2147483647.0);
    return static_cast<long long>(t);
}
}  // namespace

// These keys are stored in the profile and compared as whole strings. A change to the order, the
// separators or the rounding would make cards already collected look new.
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
    // If two entries carry the same number, the first one is used and the later one is never
    // reached from here.
    for (auto& p : Progress)
        if (p.level == levelNumber) return p;
    // A lookup can therefore change what gets saved. The new entry has the record's defaults:
    // locked, not completed and with no stars.
    LevelProgress& created = Progress.emplace_back();
    created.level = levelNumber;
    return created;
}

BoosterSave& PlayerSaveData::BoosterSave(int32_t cardType) {
    for (auto& b : BoostersSave)
        if (b.CardType == cardType) return b;
    // The type needs its namespace here, since inside this class the plain name means the member
    // function.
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
    // Only kinds that already have an entry are counted. A kind nobody has looked up yet is absent
    // from the list and so counts as locked.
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
    v.Extras(Extras);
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
    // This happens once per profile, because the next frame finds the GUID filled in. The save
    // callback may be empty, in which case the GUID waits for some later save.
    if (SaveData.GUID.empty()) {
        SaveData.GUID = Os().NewGuid();
        if (save) save();
    }
    // The gift is not saved here. A purse close to the limit stops there: 999,995,000 gold plus
    // 10,000 gives 999,999,999.
    if (cheatsEnabled && Input::GetKeyDown(Key::G)) {
        SaveData.Gold = AddCurrency(SaveData.Gold, 10000);
        SaveData.Diamond = AddCurrency(SaveData.Diamond, 100);
    }
}

LevelProgress& Player::ActiveLevelProgress() { return SaveData.Level(SaveData.ActiveLevel); }

void Player::NextLevel(int cardsLeftOnTable, float playingSeconds, int totalStars) {
    // This reference must be finished with before the Level call further down, which may append to
    // the list and move its entries.
    LevelProgress& done = ActiveLevelProgress();
    done.Completed = true;
    done.Cards = cardsLeftOnTable;
    done.Time = playingSeconds;
    // Stars keep the best result, while cards and time are overwritten by the latest run.
    // Finishing with 2 stars after an earlier 3 leaves 3.
    if (totalStars > done.Stars) done.Stars = totalStars;

    SaveData.ActiveLevel += 1;
    // Replaying an old level opens nothing: with level 12 unlocked, finishing 7 only makes 8
    // active. Finishing 12 makes 13 active, raises the unlocked level to 13 and prepares its
    // entry.
    if (SaveData.UnlockedLevel < SaveData.ActiveLevel) {
        SaveData.UnlockedLevel = SaveData.ActiveLevel;
        LevelProgress& opened = SaveData.Level(SaveData.ActiveLevel);
        opened.Locked = false;
        opened.Completed = false;
        if (SaveData.Ending) SaveData.Ending = false;
    }
}

void Player::Fields(RecordVisitor& v) {
    v.Field("SaveData", SaveData);
    v.Extras(Extras);
}

// ---- BaseSaveData / SaveData ----

namespace {
// One listener serves every save object, and setting another replaces it. As a local static it is
// built on first use, so it exists whenever it is first asked for.
std::function<void(const BaseSaveData&)>& RestoreListener() {
    static std::function<void(const BaseSaveData&)> listener;
    return listener;
}
}  // namespace

bool BaseSaveData::ValidActivePlayerIndex() const {
    // An empty list makes every index invalid, including 0.
    return ActivePlayerIndex >= 0 && ActivePlayerIndex < static_cast<int>(playerList.size());
}

bool BaseSaveData::TemPlayer(std::string_view text) const {
    // Empty slots are skipped because a list just read from a file may hold them until
    // TidyProfiles has run.
    for (const auto& p : playerList)
        if (p && p->SaveData.Name == text) return true;
    return false;
}

Player* BaseSaveData::AddPlayer(std::string_view name) {
    if (playerList.size() >= MaxPlayers) {
        Debug::LogError("No new profile: there are " + std::to_string(MaxPlayers) + " already");
        return nullptr;
    }
    if (TemPlayer(name)) {
        Debug::LogError("No new profile: the name " + std::string(name) + " is taken");
        return nullptr;
    }
    playerList.push_back(std::make_shared<Player>(name));
    ActivePlayerIndex = static_cast<int>(playerList.size()) - 1;
    return playerList.back().get();
}

void BaseSaveData::Backup() {
    _MusicVolume = MusicVolume;
    _sfxVolumeBackup = SfxVolume;
    _cardDeckBackup = CardDeck;
    _cardFrontBackup = CardFront;
}

// Backup must have run first. Without it the effects volume, deck and front would be overwritten
// with the 0 their backup fields start with.
void BaseSaveData::Restore() {
    MusicVolume = _MusicVolume;
    SfxVolume = _sfxVolumeBackup;
    CardDeck = _cardDeckBackup;
    CardFront = _cardFrontBackup;
    // The listener comes last so that it sees all four values already put back.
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
    // The other three backup values have no key, so they live in memory only. They outlast a load
    // because ApplyFile starts from a copy of the root.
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
    v.Field("SaveVersion", SaveVersion);
    v.Extras(Extras);
}

int AddCurrency(int purse, long long amount) {
    // Limiting the amount first keeps the sum far from overflowing, whatever is passed in. Twice
    // the maximum is wide enough that the limit does not alter the result for a purse in range.
    long long sum = static_cast<long long>(purse) + std::clamp<long long>(amount, -2LL * MaxCurrency, 2LL * MaxCurrency);
    // A purse cannot go below zero: 500 with an amount of -800 gives 0, not -300. A caller that
    // must refuse an unaffordable price has to compare before calling.
    return static_cast<int>(std::clamp<long long>(sum, 0, MaxCurrency));
}

bool TidyProfiles(SaveData& root) {
    bool changed = false;
    auto& list = root.playerList;
    size_t before = list.size();
    // Empty slots go first, because every later step dereferences the entries without checking
    // them.
    std::erase_if(list, [](const std::shared_ptr<Player>& p) { return !p; });
    if (list.size() != before) changed = true;
    for (auto& p : list)
        for (auto [purse, name] : {std::pair{&p->SaveData.Gold, "Gold"}, std::pair{&p->SaveData.Diamond, "Diamond"}}) {
            // Adding 0 reuses the clamping of AddCurrency: -50 becomes 0 and 2,000,000,000 becomes
            // 999,999,999.
            int kept = AddCurrency(*purse, 0);
            if (kept == *purse) continue;
            Debug::LogError("Profile " + p->SaveData.Name + ": " + name + " " + std::to_string(*purse) +
                            " is out of range; " + std::to_string(kept) + " is kept");
            *purse = kept;
            changed = true;
        }
    if (list.size() > BaseSaveData::MaxPlayers) {
        std::string names;
        for (size_t i = BaseSaveData::MaxPlayers; i < list.size(); ++i)
            names += (names.empty() ? "" : ", ") + list[i]->SaveData.Name;
        Debug::LogError("The save holds " + std::to_string(list.size()) + " profiles; kept the first " +
                        std::to_string(BaseSaveData::MaxPlayers) + ", left out: " + names);
        // The current one stays current when it is among those kept.
        if (root.ActivePlayerIndex >= static_cast<int>(BaseSaveData::MaxPlayers)) root.ActivePlayerIndex = -1;
        // The names are gathered and the index is checked before this cut, while the surplus
        // entries still exist.
        list.resize(BaseSaveData::MaxPlayers);
        changed = true;
    }
    // The first profile has nothing before it and keeps its name. In any clash the earlier profile
    // wins.
    for (size_t i = 1; i < list.size(); ++i) {
        std::string& name = list[i]->SaveData.Name;
        // The range is a parameter because the two uses differ: a clash is looked for among
        // earlier profiles only, but a replacement name must be free in the whole list. With
        // "Ana", "Ana" and "Ana (2)", the second becomes "Ana (3)", since "Ana (2)" belongs to the
        // third, which then keeps it.
        auto usedBefore = [&](const std::string& candidate, size_t end) {
            for (size_t j = 0; j < end; ++j)
                if (j != i && list[j]->SaveData.Name == candidate) return true;
            return false;
        };
        if (!usedBefore(name, i)) continue;
        std::string unique;
        int n = 2;
        do unique = name + " (" + std::to_string(n++) + ")";
        while (usedBefore(unique, list.size()));
        Debug::Log("Two profiles were named " + name + "; the later one is now " + unique);
        name = unique;
        changed = true;
    }
    // This runs last so that the index is judged against the final list. It also resolves the -1
    // set above when the current profile was among those left out. An empty list keeps whatever
    // index it has.
    if (!list.empty() && !root.ValidActivePlayerIndex()) {
        Debug::Log("The save's current profile " + std::to_string(root.ActivePlayerIndex) +
                   " is not in its list; the first profile is current");
        root.ActivePlayerIndex = 0;
        changed = true;
    }
    return changed;
}

// ---- the file ----

namespace SaveFile {

namespace {
constexpr const char* kFileName = "save.sav";
// More warnings than this in one file are counted, not listed.
constexpr size_t kMaxWarningLines = 20;

// What this run last read from or wrote to "save.sav", so that a save can keep
// it as the backup without reading the file again.
struct OnDisk {
    // The text counts as the content of the file only while both the path and the stamp still
    // match.
    std::string path;
    std::optional<FileStamp> stamp;
    std::string text;
};
OnDisk& Known() {
    static OnDisk known;
    return known;
}
void Remember(const std::string& path, std::string text) {
    OnDisk& k = Known();
    k.path = path;
    // The stamp is taken once the file has been read or written, so a change made to it later can
    // show up as a different stamp.
    k.stamp = Files::Stamp(path);
    k.text = std::move(text);
}

// A text that parses as a JSON object; single bad values do not count against it.
bool IsGoodSave(const std::string& text) {
    // Parsing goes into a throwaway root, so checking a file never disturbs the game's own data.
    SaveData scratch;
    return FromJson(text, scratch, JsonRead::Lenient).ok;
}

// save.sav.<what>-YYYYMMDD-HHMMSS, with a counter if one of that second exists.
std::string AsidePath(const std::string& what) {
    DateTime now = Os().LocalNow();
    // The pattern gives 15 characters, eight for the day, a dash and six for the time, so the
    // buffer has room to spare.
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year, now.Month, now.Day, now.Hour,
                  now.Minute, now.Second);
    std::string base = Path() + "." + what + "-" + stamp;
    std::string path = base;
    for (int n = 2; Files::Exists(path); ++n) path = base + "-" + std::to_string(n);
    return path;
}

// Moves an unreadable file out of the way before any save can replace it.
void MoveAside(const std::string& path) {
    std::string aside = AsidePath("corrupt");
    // A failed move is logged and nothing more; Load returns the same result either way.
    if (FileResult moved = Files::Move(path, aside); moved)
        Debug::LogError("The save file could not be read; it was moved to " + aside);
    else
        Debug::LogError("The save file could not be read nor moved to " + aside + ": " + moved.error);
}

// Each save step from one version to the next, in order: steps[v] brings a
// version v file to v + 1.
using Migration = void (*)(SaveData& root);
const Migration kMigrations[] = {
    // 0 to 1: the version key is new; the fields are as they were.
    [](SaveData&) {},
};
// Raising CurrentSaveVersion without adding a step stops the build here. Otherwise Migrate would
// index past the end of the table.
static_assert(std::size(kMigrations) == CurrentSaveVersion);

void Migrate(SaveData& root) {
    if (root.SaveVersion > CurrentSaveVersion) {
        // Its fields this build does not know are kept and written back.
        Debug::Log("The save was written by a newer version of the game (format " + std::to_string(root.SaveVersion) +
                   ", this build knows " + std::to_string(CurrentSaveVersion) + ")");
        // The version is left as read, and that is what later makes Save refuse to write this
        // root.
        return;
    }
    // A negative version from a damaged file would index before the start of the table.
    if (root.SaveVersion < 0) root.SaveVersion = 0;
    // The version is also the index of the step to run, and it rises only after that step has
    // returned. A file at version 0 runs step 0 and ends at 1; a file at version 1 runs none.
    for (; root.SaveVersion < CurrentSaveVersion; ++root.SaveVersion) kMigrations[root.SaveVersion](root);
}

// Reads and applies one file; logs the load error line, with its place but not
// the file's content, on failure.
bool ApplyFile(const std::string& path, SaveData& root) {
    std::string readError;
    std::optional<std::string> text = Files::ReadText(path, &readError);
    if (!text) {
        Debug::LogError("Error Loading Game - " + readError);
        return false;
    }
    // Starting from a copy means that keys the file lacks keep the root's values, and the root is
    // assigned only after everything has succeeded.
    SaveData loaded = root;
    // The copy carries the root's own version, normally the current one. Left in place, it would
    // make an old file without the key skip its migrations.
    loaded.SaveVersion = 0;  // a file without the key is from before versions
    JsonResult result = FromJson(*text, loaded, JsonRead::Lenient);
    if (!result.ok) {
        Debug::LogError("Error Loading Game - " + path + ", " + result.error);
        return false;
    }
    // With 25 warnings, the first 20 are listed and one more line reports the other 5.
    for (size_t i = 0; i < result.warnings.size() && i < kMaxWarningLines; ++i)
        Debug::LogError("Save file " + path + ", " + result.warnings[i]);
    if (result.warnings.size() > kMaxWarningLines)
        Debug::LogError("Save file " + path + ": " + std::to_string(result.warnings.size() - kMaxWarningLines) +
                        " more values kept as they were");
    // Migration comes before tidying, so TidyProfiles can rely on the current format.
    Migrate(loaded);
    // This has to look at the list before TidyProfiles shortens it. What gets written is the text
    // as it was read, not the migrated data. A failed copy does not stop the load.
    if (loaded.playerList.size() > BaseSaveData::MaxPlayers) {
        // The profiles left out stay in a copy of the file.
        std::string copy = AsidePath("all-profiles");
        if (FileResult kept = Files::WriteText(copy, *text); kept)
            Debug::Log("The whole save, with every profile, is kept in " + copy);
        else
            Debug::LogError("Could not keep a copy of the whole save: " + kept.error);
    }
    TidyProfiles(loaded);
    root = std::move(loaded);
    // Only the main file is remembered. Recording the backup's text here would make Save take it
    // for the content of "save.sav".
    if (path == Path()) Remember(path, std::move(*text));
    return true;
}
}  // namespace

std::string Path() { return Files::Join(Files::DataDir(), kFileName); }
std::string BackupPath() { return Path() + ".bak"; }

SaveResult Save(SaveData& root, Player* current) {
    if (root.playerList.empty()) return {SaveStatus::NothingToSave, "there are no profiles"};
    if (root.FromNewerVersion()) {
        // Writing it in this build's format would drop what the newer one keeps; play on unsaved.
        Debug::LogError("Not saving: the save was written by a newer version of the game (format " +
                        std::to_string(root.SaveVersion) + "); " + Path() + " is kept as it is");
        return {SaveStatus::NewerVersion, "the save belongs to a newer version of the game"};
    }

    // The index is worked out afresh from the pointer, as the stored one may no longer fit the
    // list. A profile that is not in the list leaves -1, which the next load turns into the first
    // profile.
    root.ActivePlayerIndex = -1;
    for (size_t i = 0; i < root.playerList.size(); ++i)
        if (current && root.playerList[i].get() == current) root.ActivePlayerIndex = static_cast<int>(i);

    if (!current) {
        Debug::LogError("Error Saving Game : there is no current profile");
        return {SaveStatus::Failed, "there is no current profile"};
    }
    // The time must be set before the root is turned into text, or the file would carry that of
    // the previous save.
    current->SaveData.SaveDateTime = Os().LocalNowTicks();

    std::string text = ToJson(root);
    const std::string path = Path();
    // The file being replaced becomes the backup, but only when it is good:
    // a damaged file must never push out the last good copy. The one this run
    // read or wrote is known good and is not read again.
    if (Files::Exists(path)) {
        const OnDisk& known = Known();
        std::optional<std::string> previous;
        // The stamp must be present as well as equal, because two empty optionals compare equal
        // and a file without a stamp would then pass as known.
        if (known.path == path && known.stamp && known.stamp == Files::Stamp(path)) {
            // When the file cannot be read or does not parse, nothing is left to keep and the
            // existing backup stays untouched.
            previous = known.text;
        } else if ((previous = Files::ReadText(path)) && !IsGoodSave(*previous)) {
            previous.reset();
        }
        if (previous) {
            // The backup is written before the main file is replaced. If that fails, the error is
            // logged and the save goes ahead, so the player's progress is still written.
            if (FileResult kept = Files::WriteText(BackupPath(), *previous); !kept)
                Debug::LogError("Could not keep the previous save as " + BackupPath() + ": " + kept.error);
        }
    }
    // A failure returns before the file is remembered and the settings are mirrored, so both still
    // describe the last successful save.
    if (FileResult written = Files::WriteText(path, text); !written) {
        Debug::LogError("Error Saving Game : " + written.error);
        return {SaveStatus::Failed, written.error};
    }
    Remember(path, std::move(text));

    Settings::SetFloat("MusicVolume", root.MusicVolume);
    Settings::SetFloat("SfxVolume", root.SfxVolume);
    Settings::SetString("Language", root.GameLanguage);
    // An empty result stands for success, since the status defaults to Written.
    return {};
}

LoadResult Load(SaveData& root) {
    Debug::Log("Load Game");
    Debug::Log("Persistent Data Path = " + Files::DataDir());
    Files::RemoveStaleTemporaries(Files::DataDir());
    // What was known may belong to an earlier load or another data folder, so it is dropped; only
    // a successful read of the main file fills it again here.
    Known() = {};
    const std::string path = Path();
    // The answer is kept from the start because the later steps need to tell a missing file from
    // an unreadable one.
    const bool haveFile = Files::Exists(path);
    if (haveFile) {
        Debug::Log("Loading Previous Saved Game");
        if (ApplyFile(path, root)) return LoadResult::Loaded;
    }
    if (Files::Exists(BackupPath())) {
        Debug::Log(std::string(haveFile ? "The save file is unreadable" : "The save file is missing") +
                   "; loading the backup save " + BackupPath());
        // Once the bad file is out of the way, the next Save finds no file to turn into a backup.
        // The backup just loaded therefore survives that save and is replaced only by a later one.
        if (ApplyFile(BackupPath(), root)) {
            // The next save would write over the unreadable file: keep it.
            if (haveFile) MoveAside(path);
            return LoadResult::LoadedFromBackup;
        }
    }
    // Control gets here only when no backup could be used either.
    if (!haveFile) {
        Debug::Log("No Previous Game Found...");
        return LoadResult::NoFile;
    }
    MoveAside(path);
    return LoadResult::Failed;
}

}  // namespace SaveFile

}  // namespace lh
