#pragma once
// Small pieces many screens share: languages and editions with their text
// forms, the build's version and date texts, pictures by name, the options
// screen's language buttons, and GameUtils, a box of static helpers.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/record.h"

namespace lh {

class GameObject;
struct BaseSaveData;

// The story's levels are numbered 1 to 100.
inline constexpr int kStoryLevels = 100;

enum class GameLanguage : int {
    AutoDetect = 0,
    English = 1,
    French = 2,
    German = 3,
    Portuguese = 4,
    Spanish = 5,
    Italian = 6,
    Dutch = 7,
    Polish = 8,
    Czech = 9,
    Russian = 10,
    Japanese = 11,
    Chinese = 12,
};

// Distribution editions; there is no 21.
enum class Publisher : int {
    Default = 0,
    Pellucid = 1,
    MacAppStore = 2,
    Brindle = 3,
    Fennick = 4,
    Morrow = 5,
    Caddis = 6,
    WindowsStore = 7,
    Tallowick = 8,
    Oxlip = 9,
    Sorrel = 10,
    Quaystone = 11,
    Tindle = 12,
    GoogleAndroidFree = 13,
    GoogleAndroidFull = 14,
    iOSFree = 15,
    iOSFull = 16,
    AmazonAndroidFree = 17,
    AmazonAndroidFull = 18,
    Steam = 19,
    MacAppStoreFull = 20,
    WindowsStoreFull = 22,
};

// The enumeration names: "AutoDetect", "Steam". A value without a name gives
// its number ("21").
std::string EnumName(GameLanguage lang);
std::string EnumName(Publisher publisher);

struct PublisherAndLanguageExternsions {
    // The languages the options screen offers.
    static const std::vector<GameLanguage> ListLanguages;
    // The web-portal editions.
    static const std::vector<Publisher> SitePublishers;
};

struct GameVersion {
    int Major = 0;
    int Minor = 1;
    int Build = 0;

    // "1.2", or "1.2.7" when there is a build number.
    std::string GameVersionAsText() const;
    // The same, with " Beta" while the major number is 0 or less.
    std::string GameVersionAsTextWithBetaLabel() const;

    void Fields(RecordVisitor& v);
};

struct GameDate {
    int Day = 0;
    int Month = 0;
    int Year = 0;

    // "Jan", ..., "Ago", "Sep", "Out", ...; "" outside 1 to 12.
    static std::string MonthText(int month);
    std::string AsText() const;        // "Jan-5-2020"
    std::string AsTextNoYear() const;  // "Jan5"

    void Fields(RecordVisitor& v);
};

// One picture of the atlas, by name. The drawing side fills in what it needs
// to find the pixels; here only the name matters.
struct AtlasSprite {
    std::string Name;
    int Index = -1;  // position in the atlas the list was built from
};

// Pictures of the game's atlas looked up by name.
class GameSpriteAtlas {
public:
    // What StartSpriteList builds from: the atlas's name and its picture names.
    void SetSource(std::string atlasName, std::vector<std::string> spriteNames);
    const std::string& AtlasName() const { return _atlasName; }

    // Takes every picture of the source, with "(Clone)" removed from its name.
    void StartSpriteList();
    // The first picture of that exact name; nullptr (and an error line) when
    // there is none.
    const AtlasSprite* GetSprite(std::string_view spritename);

    std::vector<AtlasSprite> SpriteList;
    bool Started = false;

private:
    std::string _atlasName;
    std::vector<std::string> _source;
};

// The options screen's toggle for one language (its data and its two moments;
// the toggle control itself belongs to the options screen).
struct LanguageButton {
    lh::GameLanguage GameLanguage = lh::GameLanguage::English;
    bool IsOn = false;

    // When enabled: on exactly when the save root's language is this one.
    void Refresh(const BaseSaveData& root);
    // Makes the language current in the localisation table and in the save
    // root. The options screen then refreshes its flag.
    void Press(BaseSaveData& root);
};

// Particle effects implement this so GameUtils can start and stop them in a
// whole hierarchy without knowing how they draw.
class ParticlePlayback {
public:
    virtual ~ParticlePlayback() = default;
    virtual void PlayParticles() = 0;
    virtual void StopParticles() = 0;
};

struct GameUtils {
    // Languages.
    static std::string AsLanguageName(GameLanguage lang);
    static std::string AsLanguageCode(GameLanguage lang);
    // The first language named in the text (case does not matter); English
    // when none is.
    static GameLanguage AsGameLanguage(std::string_view lang);
    static std::string AsFlagSprite(std::string_view langtext);

    // Time texts: "1:15" for 75 s, "1:01:40" for 3700 s, "-1:15" for -75 s.
    static std::string SecondsToTimeText(double seconds);
    // The same with two-digit leading parts: "01:15", "-01:15", "01:00:05".
    static std::string SecondsToTimeTextWithOutLabels(double seconds);

    // Card kinds, by their numbers.
    static bool IsSpecialCard(int cardType);
    static bool IsSpecialCardOrCoinCard(int cardType);

    // Vectors.
    static Vec3 ChangeZ(Vec3 position, float z) { return {position.x, position.y, z}; }
    static Vec3 Translate(Vec3 position, int x, int y, int z) {
        return {position.x + static_cast<float>(x), position.y + static_cast<float>(y),
                position.z + static_cast<float>(z)};
    }
    static Vec2 Translate(Vec2 position, int x, int y) {
        return {position.x + static_cast<float>(x), position.y + static_cast<float>(y)};
    }

    // Objects. Null objects are ignored.
    static void SetLayer(GameObject* object, int layer, bool includeChildren);
    // Hidden descendants included.
    static void StopAllParticles(GameObject* object);
    static void PlayAllParticles(GameObject* object);
    // Hides the object and every descendant whose name contains "shadow".
    static void DisableShadows(GameObject* object);
    // Shows them again at alpha 0 and fades them in over 1 s after 2 s.
    static void FadeInShadows(GameObject* object);
    // Sets the alpha of whatever on the object draws with one (sprites,
    // labels), keeping the colour; anything else is left alone.
    static void ChangeAlpha(GameObject* object, float alpha);
    // The content position that brings an item of a scroll view into view:
    // -(viewport + item) local positions. The caller brings the layout up to
    // date first.
    static Vec2 GetSnapToPositionToBringChildIntoView(const GameObject* viewport, const GameObject* item);

    // Lists. Shuffle swaps each index with a random one from itself to the end.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i < n; ++i) Swap(list, i, Random::Range(i, n));
    }
    template <class T>
    static void Swap(std::vector<T>& list, int a, int b) {
        using std::swap;
        swap(list[static_cast<size_t>(a)], list[static_cast<size_t>(b)]);
    }

    // A snapshot of a record (the undo takes them): every field copied over.
    template <class T>
    static void CopyAll(const T& source, T& target) {
        target = source;
    }
};

// Per-axis helpers on vectors.
namespace Extensions {
inline Vec3 SetX(Vec3 v, float x) { return {x, v.y, v.z}; }
inline Vec3 SetY(Vec3 v, float y) { return {v.x, y, v.z}; }
inline Vec3 SetZ(Vec3 v, float z) { return {v.x, v.y, z}; }
inline Vec3 AddX(Vec3 v, float x) { return {v.x + x, v.y, v.z}; }
inline Vec3 AddY(Vec3 v, float y) { return {v.x, v.y + y, v.z}; }
inline Vec3 AddZ(Vec3 v, float z) { return {v.x, v.y, v.z + z}; }
inline float GetX(Vec3 v) { return v.x; }
inline float GetY(Vec3 v) { return v.y; }
inline float GetZ(Vec3 v) { return v.z; }
}  // namespace Extensions

}  // namespace lh
