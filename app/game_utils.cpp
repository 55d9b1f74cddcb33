/*
 * Turns languages, publishers, versions, dates and durations into text, and gathers small helpers
 * for sprites, language choice and scene objects. Static tables tie enumeration values to their
 * strings, and lookups scan them row by row. Language choice travels as a plain name: pressing a
 * button hands it to the localization and the save data, and refreshing compares the saved name
 * with the button's own. The sprite list is built on the first lookup after its source is set.
 * Helpers that act on a whole subtree share one recursive walk, which visits a parent before its
 * children.
 */
#include "app/game_utils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "app/save_data.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/tween.h"

namespace lh {

namespace {

struct LanguageRow {
    GameLanguage lang;
    const char* enumName;
    const char* name;
    const char* code;
    const char* flag;
};

// Each language has one row, so the first match is the only one. A new language also needs a word
// in kLanguageWords before AsGameLanguage can return it.
const LanguageRow kLanguages[] = {
    {GameLanguage::AutoDetect, "AutoDetect", "", "", "Usa"},
    {GameLanguage::English, "English", "English", "en", "Usa"},
    {GameLanguage::French, "French", "French", "fr", "France"},
    {GameLanguage::German, "German", "German", "de", "Germany"},
    {GameLanguage::Portuguese, "Portuguese", "Portuguese", "ptbr", "Brazil"},
    {GameLanguage::Spanish, "Spanish", "Spanish", "es", "Spain"},
    {GameLanguage::Italian, "Italian", "Italian", "it", "Italy"},
    {GameLanguage::Dutch, "Dutch", "Dutch", "nl", "Netherlands"},
    {GameLanguage::Polish, "Polish", "Polish", "pl", "Poland"},
    {GameLanguage::Czech, "Czech", "Czech", "cz", "Czech-Republic"},
    {GameLanguage::Russian, "Russian", "Russian", "ru", "Russia"},
    {GameLanguage::Japanese, "Japanese", "Japanese", "ja", "Japan"},
    {GameLanguage::Chinese, "Chinese", "Chinese", "zh", "China"},
};

// The pointer leads into the static table, so it stays valid and must not be freed. It is null for
// a value without a row, which callers have to check.
const LanguageRow* FindLanguage(GameLanguage lang) {
    for (const auto& row : kLanguages)
        if (row.lang == lang) return &row;
    return nullptr;
}

// Portuguese is tested before German, so the order is not the numbering.
const std::pair<const char*, GameLanguage> kLanguageWords[] = {
    {"english", GameLanguage::English},   {"french", GameLanguage::French},
    {"portuguese", GameLanguage::Portuguese}, {"german", GameLanguage::German},
    {"spanish", GameLanguage::Spanish},   {"italian", GameLanguage::Italian},
    {"dutch", GameLanguage::Dutch},       {"polish", GameLanguage::Polish},
    {"czech", GameLanguage::Czech},       {"russian", GameLanguage::Russian},
    {"japanese", GameLanguage::Japanese}, {"chinese", GameLanguage::Chinese},
};

const std::pair<Publisher, const char*> kPublishers[] = {
    {Publisher::Default, "Default"},
    {Publisher::Pellucid, "Pellucid"},
    {Publisher::MacAppStore, "MacAppStore"},
    {Publisher::Brindle, "Brindle"},
    {Publisher::Fennick, "Fennick"},
    {Publisher::Morrow, "Morrow"},
    {Publisher::Caddis, "Caddis"},
    {Publisher::WindowsStore, "WindowsStore"},
    {Publisher::Tallowick, "Tallowick"},
    {Publisher::Oxlip, "Oxlip"},
    {Publisher::Sorrel, "Sorrel"},
    {Publisher::Quaystone, "Quaystone"},
    {Publisher::Tindle, "Tindle"},
    {Publisher::GoogleAndroidFree, "GoogleAndroidFree"},
    {Publisher::GoogleAndroidFull, "GoogleAndroidFull"},
    {Publisher::iOSFree, "iOSFree"},
    {Publisher::iOSFull, "iOSFull"},
    {Publisher::AmazonAndroidFree, "AmazonAndroidFree"},
    {Publisher::AmazonAndroidFull, "AmazonAndroidFull"},
    {Publisher::Steam, "Steam"},
    {Publisher::MacAppStoreFull, "MacAppStoreFull"},
    {Publisher::WindowsStoreFull, "WindowsStoreFull"},
};

// Whole-number formatting with at least `digits` digits; a negative value
// keeps its sign in front of the padding ("-05").
std::string Digits(long long value, int digits) {
    std::string text = std::to_string(value < 0 ? -value : value);
    // The width is a minimum, so 123 with two digits stays "123". The size test also keeps the
    // unsigned subtraction from wrapping around.
    if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    if (value < 0) text.insert(0, 1, '-');
    return text;
}

// Whole seconds of a duration, rounded to the millisecond first so that
// 59.9999 reads as a minute.
long long WholeSeconds(double seconds) {
    // NaN would pass through the clamp below, and converting it to an integer is undefined, so
    // non-finite input counts as zero.
    if (!std::isfinite(seconds)) return 0;
    double ms = std::round(seconds * 1000.0);
    // Keeps the cast inside the range of long long, and within the span where a double still holds
    // every whole number exactly.
    ms = std::clamp(ms, -9.0e15, 9.0e15);
    return static_cast<long long>(ms) / 1000;  // truncates toward zero
}

// Depth-first walk that accepts null. It makes no check of the active state, and passes the same
// callable down to every level.
template <class F>
void ForEachInHierarchy(GameObject* object, F&& visit) {
    if (!object) return;
    visit(object);
    for (GameObject* child : object->Children()) ForEachInHierarchy(child, visit);
}

// Case-sensitive match anywhere in the name: "card_shadow2" counts, "Shadow" does not.
bool IsShadow(const GameObject* object) { return object->Name.find("shadow") != std::string::npos; }

}  // namespace

// ---- enumerations ----

std::string EnumName(GameLanguage lang) {
    // A value without a row comes out as its number, so the text still identifies it.
    if (const LanguageRow* row = FindLanguage(lang)) return row->enumName;
    return std::to_string(static_cast<int>(lang));
}

std::string EnumName(Publisher publisher) {
    for (const auto& [value, name] : kPublishers)
        if (value == publisher) return name;
    return std::to_string(static_cast<int>(publisher));
}

// A subset of kLanguages: Polish, Czech, Russian, Japanese and Chinese have rows there but are not
// listed here. Being a vector filled at startup, it should not be read from static initializers in
// other source files.
const std::vector<GameLanguage> PublisherAndLanguageExternsions::ListLanguages = {
    GameLanguage::AutoDetect, GameLanguage::English, GameLanguage::French,  GameLanguage::German,
    GameLanguage::Spanish,    GameLanguage::Dutch,   GameLanguage::Italian, GameLanguage::Portuguese,
};

const std::vector<Publisher> PublisherAndLanguageExternsions::SitePublishers = {
    Publisher::Tallowick, Publisher::Pellucid, Publisher::Brindle,  Publisher::Oxlip,     Publisher::Fennick,
    Publisher::Morrow,    Publisher::Caddis,   Publisher::Sorrel,   Publisher::Quaystone,
};

// ---- version and date ----

std::string GameVersion::GameVersionAsText() const {
    std::string text = std::to_string(Major);
    text += '.';
    text += std::to_string(Minor);
    // A build of zero is left out: 1.2.0 reads "1.2", while 1.2.3 reads "1.2.3".
    if (Build > 0) {
        text += '.';
        text += std::to_string(Build);
    }
    return text;
}

std::string GameVersion::GameVersionAsTextWithBetaLabel() const {
    std::string text = GameVersionAsText();
    // The major number alone decides the label, so 0.9.4 reads "0.9.4 Beta" and 1.0 has none.
    if (Major <= 0) text += " Beta";
    return text;
}

void GameVersion::Fields(RecordVisitor& v) {
    v.Field("Major", Major);
    v.Field("Minor", Minor);
    v.Field("Build", Build);
}

std::string GameDate::MonthText(int month) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Ago", "Sep", "Out", "Nov", "Dec"};
    // Months count from one. Outside 1 to 12 the text is empty rather than read past the table, so
    // AsText for month 0, day 5, year 2020 gives "-5-2020".
    if (month < 1 || month > 12) return "";
    return kMonths[month - 1];
}

std::string GameDate::AsText() const {
    return MonthText(Month) + "-" + std::to_string(Day) + "-" + std::to_string(Year);
}

std::string GameDate::AsTextNoYear() const { return MonthText(Month) + std::to_string(Day); }

void GameDate::Fields(RecordVisitor& v) {
    v.Field("Day", Day);
    v.Field("Month", Month);
    v.Field("Year", Year);
}

// ---- sprite atlas ----

void GameSpriteAtlas::SetSource(std::string atlasName, std::vector<std::string> spriteNames) {
    _atlasName = std::move(atlasName);
    _source = std::move(spriteNames);
    // Makes the next GetSprite rebuild the list from the new names. Clearing the list also ends
    // the life of sprites that GetSprite handed out earlier.
    Started = false;
    SpriteList.clear();
}

void GameSpriteAtlas::StartSpriteList() {
    Started = true;
    SpriteList.clear();
    SpriteList.reserve(_source.size());
    static constexpr std::string_view kClone = "(Clone)";
    for (size_t i = 0; i < _source.size(); ++i) {
        std::string name = _source[i];
        // The search resumes at the erased position because the following text has moved there, so
        // "Card(Clone)(Clone)" becomes "Card".
        for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone, at))
            name.erase(at, kClone.size());
        // Keeps the position in _source along with the cleaned name.
        SpriteList.push_back({std::move(name), static_cast<int>(i)});
    }
}

// Matches the cleaned name exactly, and the first of several equal names wins. The pointer leads
// into SpriteList, so it must not be kept across a call to SetSource or StartSpriteList.
const AtlasSprite* GameSpriteAtlas::GetSprite(std::string_view spritename) {
    if (!Started) StartSpriteList();
    for (const auto& sprite : SpriteList)
        if (sprite.Name == spritename) return &sprite;
    Debug::LogError("Sprite " + std::string(spritename) + " not Found on Atlas " + _atlasName + "! ");
    return nullptr;
}

// ---- language button ----

void LanguageButton::Refresh(const BaseSaveData& root) {
    IsOn = root.GameLanguage == GameUtils::AsLanguageName(GameLanguage);
}

// Only this button's IsOn changes; other buttons keep their old state until their own Refresh runs
// against the same save data.
void LanguageButton::Press(BaseSaveData& root) {
    std::string name = GameUtils::AsLanguageName(GameLanguage);
    Localization::SetCurrentLanguage(name);
    root.GameLanguage = name;
    IsOn = true;
}

// ---- GameUtils ----

std::string GameUtils::AsLanguageName(GameLanguage lang) {
    const LanguageRow* row = FindLanguage(lang);
    return row ? row->name : "";
}

std::string GameUtils::AsLanguageCode(GameLanguage lang) {
    const LanguageRow* row = FindLanguage(lang);
    return row ? row->code : "";
}

// Finds a language word anywhere in the text, ignoring case, so "Portuguese (Brazil)" gives
// Portuguese. With several words, table order decides, not their order in the text. Text without a
// match gives English, and that includes "AutoDetect".
GameLanguage GameUtils::AsGameLanguage(std::string_view lang) {
    std::string lower(lang);
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // of non-ASCII text can be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [word, value] : kLanguageWords)
        if (lower.find(word) != std::string::npos) return value;
    return GameLanguage::English;
}

// Unrecognized text has already become English by the time the row is looked up, so it gets the
// "Usa" flag.
std::string GameUtils::AsFlagSprite(std::string_view langtext) {
    const LanguageRow* row = FindLanguage(AsGameLanguage(langtext));
    return row ? row->flag : "Usa";
}

namespace {
// "H:MM:SS" once there are hours (never wrapped at a day), otherwise minutes and seconds; one sign
// in front of a negative duration.
std::string TimeText(double seconds, int minuteDigits) {
    long long whole = WholeSeconds(seconds);
    // Splitting the magnitude keeps the minus sign out of the single parts. 3725 gives 1 hour, 2
    // minutes and 5 seconds; -75 gives "-1:15" with one minute digit. A duration that truncates to
    // zero, such as -0.4, shows no sign.
    long long total = whole < 0 ? -whole : whole;
    long long hours = total / 3600;
    long long minutes = (total / 60) % 60;
    long long secs = total % 60;
    std::string text = whole < 0 ? "-" : "";
    if (hours > 0) return text + Digits(hours, minuteDigits) + ":" + Digits(minutes, 2) + ":" + Digits(secs, 2);
    return text + Digits(minutes, minuteDigits) + ":" + Digits(secs, 2);
}
}  // namespace

std::string GameUtils::SecondsToTimeText(double seconds) { return TimeText(seconds, 1); }

// Pads the leading part to two digits, hours included: 65 gives "01:05" and 3725 gives "01:02:05",
// where SecondsToTimeText gives "1:05" and "1:02:05".
std::string GameUtils::SecondsToTimeTextWithOutLabels(double seconds) { return TimeText(seconds, 2); }

bool GameUtils::IsSpecialCard(int cardType) { return cardType == 2 || (cardType >= 10 && cardType <= 22); }

// Differs from IsSpecialCard only in also accepting type 9.
bool GameUtils::IsSpecialCardOrCoinCard(int cardType) {
    return cardType == 2 || (cardType >= 9 && cardType <= 22);
}

void GameUtils::SetLayer(GameObject* object, int layer, bool includeChildren) {
    if (!object) return;
    if (!includeChildren) {
        object->Layer = layer;
        return;
    }
    ForEachInHierarchy(object, [layer](GameObject* o) { o->Layer = layer; });
}

// The cast picks out components that implement ParticlePlayback, whatever their concrete type, and
// skips the rest.
void GameUtils::StopAllParticles(GameObject* object) {
    ForEachInHierarchy(object, [](GameObject* o) {
        for (const auto& c : o->Components())
            if (auto* p = dynamic_cast<ParticlePlayback*>(c.get())) p->StopParticles();
    });
}

void GameUtils::PlayAllParticles(GameObject* object) {
    ForEachInHierarchy(object, [](GameObject* o) {
        for (const auto& c : o->Components())
            if (auto* p = dynamic_cast<ParticlePlayback*>(c.get())) p->PlayParticles();
    });
}

void GameUtils::DisableShadows(GameObject* object) {
    ForEachInHierarchy(object, [](GameObject* o) {
        if (IsShadow(o)) o->SetActive(false);
    });
}

void GameUtils::FadeInShadows(GameObject* object) {
    // Hidden shadows are the point: DisableShadows hid them.
    ForEachInHierarchy(object, [](GameObject* o) {
        if (!IsShadow(o)) return;
        o->SetActive(true);
        // The fade starts after a delay, so alpha has to be zero beforehand; otherwise the
        // reactivated shadow would show at its old alpha while waiting.
        ChangeAlpha(o, 0);
        Tween::Fade(o, 1, 1).SetDelay(2);
    });
}

// Affects this object's own components only; children keep their alpha.
void GameUtils::ChangeAlpha(GameObject* object, float alpha) {
    if (!object) return;
    // Anything that draws with an alpha answers the tween property; the
    // colour channels are untouched.
    const float value[4] = {alpha, 0, 0, 0};
    for (const auto& c : object->Components()) {
        float current[4] = {};
        // The read serves only as a test of whether the component supports alpha, and the value it
        // returns is dropped.
        if (c->GetTweenValue(TweenProperty::Alpha, current)) c->SetTweenValue(TweenProperty::Alpha, value);
    }
}

// Negates the sum of both local positions and ignores z: a viewport at (0, -50) and an item at
// (10, -200) give (-10, 250).
Vec2 GameUtils::GetSnapToPositionToBringChildIntoView(const GameObject* viewport, const GameObject* item) {
    if (!viewport || !item) return {};
    Vec3 v = viewport->LocalPosition();
    Vec3 i = item->LocalPosition();
    return {-(v.x + i.x), -(v.y + i.y)};
}

}  // namespace lh
