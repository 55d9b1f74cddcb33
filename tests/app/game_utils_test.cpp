/*
 * Checks the small game helpers by comparing their results with fixed tables, and by applying them
 * to a small object tree. The table tests walk rows of input and expected text and print the input
 * when a row fails. The hierarchy tests share a fixture that builds a card of four objects, each
 * carrying a FakeSprite whose alpha and particle counters show which objects a helper reached. The
 * log capture and the random seed are shared outside a single test, so the tests that depend on
 * them set them first.
 */
#include "app/game_utils.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/save_data.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"

namespace lh {
namespace {

// Values 0, 13 and -1 stand for no named language: name and code must both come back empty there,
// so a number outside the table does not borrow a neighbour's text.
TEST(GameUtilsTest, LanguageTable) {
    struct Row {
        int value;
        const char* name;
        const char* code;
        const char* flag;
    };
    const Row rows[] = {
        {0, "", "", "Usa"},
        {1, "English", "en", "Usa"},
        {2, "French", "fr", "France"},
        {3, "German", "de", "Germany"},
        {4, "Portuguese", "ptbr", "Brazil"},
        {5, "Spanish", "es", "Spain"},
        {6, "Italian", "it", "Italy"},
        {7, "Dutch", "nl", "Netherlands"},
        {8, "Polish", "pl", "Poland"},
        {9, "Czech", "cz", "Czech-Republic"},
        {10, "Russian", "ru", "Russia"},
        {11, "Japanese", "ja", "Japan"},
        {12, "Chinese", "zh", "China"},
        {13, "", "", "Usa"},
        {-1, "", "", "Usa"},
    };
    // The flag and the reverse lookup are skipped for rows without a name, because an empty text
    // cannot lead back to its row: it gives English, whatever value the row has.
    for (const Row& r : rows) {
        auto lang = static_cast<GameLanguage>(r.value);
        EXPECT_EQ(GameUtils::AsLanguageName(lang), r.name) << r.value;
        EXPECT_EQ(GameUtils::AsLanguageCode(lang), r.code) << r.value;
        // Every name finds its own flag and its own language again.
        if (*r.name) {
            EXPECT_EQ(GameUtils::AsFlagSprite(r.name), r.flag) << r.value;
            EXPECT_EQ(GameUtils::AsGameLanguage(r.name), lang) << r.value;
        }
    }
    // Covers the flag of the nameless rows, which the loop above leaves out.
    EXPECT_EQ(GameUtils::AsFlagSprite(""), "Usa");
    EXPECT_EQ(GameUtils::AsFlagSprite("German"), "Germany");
    EXPECT_EQ(EnumName(GameLanguage::AutoDetect), "AutoDetect");
}

// The lookup searches for a language name inside the text and ignores case, so "SPANISH" and
// "Swiss German" both match. With no match, as for "Klingon" or an empty text, the answer is
// English. When two names occur, the order of the tests decides and not the place in the text:
// "german portuguese" gives Portuguese although German stands first.
TEST(GameUtilsTest, AsGameLanguageFindsTheFirstLanguageNamed) {
    const std::pair<const char*, GameLanguage> cases[] = {
        {"Brazilian Portuguese", GameLanguage::Portuguese},
        {"Klingon", GameLanguage::English},
        {"English (UK)", GameLanguage::English},
        {"", GameLanguage::English},
        {"SPANISH", GameLanguage::Spanish},
        {"Swiss German", GameLanguage::German},
        // Portuguese is tested before German, English before everything.
        {"german portuguese", GameLanguage::Portuguese},
        {"chinese english", GameLanguage::English},
    };
    for (const auto& [text, lang] : cases) EXPECT_EQ(GameUtils::AsGameLanguage(text), lang) << text;
}

TEST(GameUtilsTest, EditionsAndLists) {
    const std::pair<int, const char*> names[] = {
        {0, "Default"},       {1, "Pellucid"},           {2, "MacAppStore"},        {3, "Brindle"},
        {4, "Fennick"},       {5, "Morrow"},             {6, "Caddis"},             {7, "WindowsStore"},
        {8, "Tallowick"},     {9, "Oxlip"},              {10, "Sorrel"},            {11, "Quaystone"},
        {12, "Tindle"},       {13, "GoogleAndroidFree"}, {14, "GoogleAndroidFull"}, {15, "iOSFree"},
        {16, "iOSFull"},      {17, "AmazonAndroidFree"}, {18, "AmazonAndroidFull"}, {19, "Steam"},
        {20, "MacAppStoreFull"}, {21, "21"},             {22, "WindowsStoreFull"},
    };
    // A value without a name prints as its number: 21 lies between two named editions and gives
    // "21".
    for (const auto& [value, name] : names) EXPECT_EQ(EnumName(static_cast<Publisher>(value)), name) << value;

    using L = GameLanguage;
    // Comparing whole vectors fixes the order as well as the content. The order is not that of the
    // enum values: Spanish (5) and Dutch (7) come before Italian (6) and Portuguese (4).
    EXPECT_EQ(PublisherAndLanguageExternsions::ListLanguages,
              (std::vector<L>{L::AutoDetect, L::English, L::French, L::German, L::Spanish, L::Dutch, L::Italian,
                              L::Portuguese}));
    using P = Publisher;
    EXPECT_EQ(PublisherAndLanguageExternsions::SitePublishers,
              (std::vector<P>{P::Tallowick, P::Pellucid, P::Brindle, P::Oxlip, P::Fennick, P::Morrow, P::Caddis,
                              P::Sorrel, P::Quaystone}));
}

// Fractions are cut, yet a value a hair below a whole second counts as that second: 61.7 gives
// 1:01, while 59.9999 gives 1:00. Hours appear from 3600 seconds on, and the minutes are then
// padded to two digits: 3725 is 1 h, 2 min and 5 s, so "1:02:05".
TEST(GameUtilsTest, TimeTexts) {
    struct Case {
        double seconds;
        const char* text;
        // Differs from text only in padding the leading field to two digits, so 90000 seconds
        // reads the same in both.
        const char* withoutLabels;
    };
    const Case cases[] = {
        {0, "0:00", "00:00"},
        {75, "1:15", "01:15"},
        {-75, "-1:15", "-01:15"},
        {3700, "1:01:40", "01:01:40"},
        {3725, "1:02:05", "01:02:05"},
        {3605, "1:00:05", "01:00:05"},  // hours show even when the minutes are 0
        {3600, "1:00:00", "01:00:00"},
        {-3725, "-1:02:05", "-01:02:05"},
        {90000, "25:00:00", "25:00:00"},  // a day does not wrap the hours
        {-0.4, "0:00", "00:00"},         // no sign on a duration that rounds to nothing
        {59.9999, "1:00", "01:00"},
        {61.7, "1:01", "01:01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameUtils::SecondsToTimeText(c.seconds), c.text) << c.seconds;
        EXPECT_EQ(GameUtils::SecondsToTimeTextWithOutLabels(c.seconds), c.withoutLabels) << c.seconds;
    }
}

TEST(GameUtilsTest, VersionAndDateTexts) {
    struct VersionCase {
        GameVersion version;
        const char* text;
        const char* withBeta;
    };
    // The third number is shown only when it is above zero: 0 and -1 are dropped, 3 gives "2.0.3".
    // The Beta label appears on the row whose first number is 0.
    const VersionCase versions[] = {
        {{0, 1, 0}, "0.1", "0.1 Beta"},
        {{2, 0, 3}, "2.0.3", "2.0.3"},
        {{1, 2, 7}, "1.2.7", "1.2.7"},
        {{1, 2, -1}, "1.2", "1.2"},
    };
    for (const auto& c : versions) {
        EXPECT_EQ(c.version.GameVersionAsText(), c.text);
        EXPECT_EQ(c.version.GameVersionAsTextWithBetaLabel(), c.withBeta);
    }
    // A default-made version has to read the same as {0, 1, 0}.
    EXPECT_EQ(GameVersion{}.GameVersionAsTextWithBetaLabel(), "0.1 Beta");

    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Ago", "Sep", "Out", "Nov", "Dec"};
    // Months count from 1, so month m is compared with entry m - 1; 0 and 13, one step outside
    // either end, give an empty text.
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(GameDate::MonthText(m), months[m - 1]);
    EXPECT_EQ(GameDate::MonthText(0), "");
    EXPECT_EQ(GameDate::MonthText(13), "");
    // The initialiser takes the day first, while the text puts the month first: {5, 1, 2020} is
    // the fifth of January. The short form drops the separator along with the year.
    EXPECT_EQ((GameDate{5, 1, 2020}).AsText(), "Jan-5-2020");
    EXPECT_EQ((GameDate{5, 1, 2020}).AsTextNoYear(), "Jan5");
    EXPECT_EQ((GameDate{14, 8, 2021}).AsText(), "Ago-14-2021");
    EXPECT_EQ((GameDate{2, 10, 2021}).AsTextNoYear(), "Out2");
}

TEST(GameUtilsTest, CardKindTests) {
    // Runs one step past both ends of the range, so a wrong bound shows up at 9, 10, 22 or 23.
    // Kind 9 is the one value on which the two functions differ.
    for (int kind = -1; kind <= 23; ++kind) {
        bool special = kind == 2 || (kind >= 10 && kind <= 22);
        EXPECT_EQ(GameUtils::IsSpecialCard(kind), special) << kind;
        EXPECT_EQ(GameUtils::IsSpecialCardOrCoinCard(kind), special || kind == 9) << kind;
    }
}

TEST(GameUtilsTest, AtlasFindsPicturesWithoutTheirCloneMark) {
    // The failed lookup below logs an error on purpose; the echo is turned off to keep it out of
    // the test output. Clearing the capture makes sure that the line found later comes from this
    // test.
    Debug::SetEchoToStderr(false);
    Debug::ClearCaptured();
    GameSpriteAtlas atlas;
    atlas.SetSource("GameAtlas", {"card_back", "heart_small(Clone)", "card_back"});
    const AtlasSprite* heart = atlas.GetSprite("heart_small");
    ASSERT_NE(heart, nullptr);
    // The index is the position in the source list, and the "(Clone)" ending is ignored in the
    // comparison.
    EXPECT_EQ(heart->Index, 1);
    EXPECT_TRUE(atlas.Started);
    EXPECT_EQ(atlas.GetSprite("card_back")->Index, 0);  // the first of a name
    // Names are matched with their case: a capital H is enough to miss, and a miss returns null
    // and logs the name together with the atlas.
    EXPECT_EQ(atlas.GetSprite("Heart_small"), nullptr);
    EXPECT_TRUE(Debug::HasLine("Sprite Heart_small not Found on Atlas GameAtlas! ", LogLevel::Error));
    Debug::SetEchoToStderr(true);
}

TEST(GameUtilsTest, LanguageButtonFollowsTheSaveRoot) {
    SaveData root;
    root.GameLanguage = "French";
    LanguageButton french{GameLanguage::French};
    LanguageButton german{GameLanguage::German};
    french.Refresh(root);
    german.Refresh(root);
    EXPECT_TRUE(french.IsOn);
    EXPECT_FALSE(german.IsOn);
    // Press stores the language's name in the save root, and a button takes over its state from
    // the root in Refresh. That is why french is refreshed again before its state is read.
    german.Press(root);
    EXPECT_EQ(root.GameLanguage, "German");
    french.Refresh(root);
    EXPECT_FALSE(french.IsOn);
}

TEST(GameUtilsTest, ShuffleKeepsTheElementsAndSwapExchanges) {
    // A fixed seed makes each run shuffle the same way, so a failure can be repeated.
    Random::Seed(7);
    std::vector<int> list = {1, 2, 3, 4, 5, 6, 7, 8};
    GameUtils::Shuffle(list);
    // Sorting a copy shows that no element was lost or doubled; the shuffled order itself is not
    // checked.
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // An empty list has no element to pick, and Shuffle has to return without touching it.
    std::vector<int> empty;
    GameUtils::Shuffle(empty);
    std::vector<int> two = {1, 2};
    GameUtils::Swap(two, 0, 1);
    EXPECT_EQ(two, (std::vector<int>{2, 1}));
}

// Something that draws with an alpha and plays particles, as sprites and
// effects will.
struct FakeSprite : Behaviour, ParticlePlayback {
    float Alpha = 1;
    // Neither tween accessor exposes this value, so it must still be 0.25 after a fade.
    float Red = 0.25f;
    int Plays = 0;
    int Stops = 0;
    // Returning false tells the caller that the property is not supported, and out is then left
    // unwritten.
    bool GetTweenValue(TweenProperty p, float* out) const override {
        if (p != TweenProperty::Alpha) return false;
        out[0] = Alpha;
        return true;
    }
    bool SetTweenValue(TweenProperty p, const float* in) override {
        if (p != TweenProperty::Alpha) return false;
        Alpha = in[0];
        return true;
    }
    void PlayParticles() override { ++Plays; }
    void StopParticles() override { ++Stops; }
};

// The tree is root with the children shadow and body, and hiddenShadow below body. This gives the
// tests a direct child, a grandchild and an inactive object to reach.
struct HierarchyTest : ::testing::Test {
    World world;
    GameObject* root = nullptr;
    GameObject* shadow = nullptr;
    GameObject* hiddenShadow = nullptr;
    GameObject* body = nullptr;
    void SetUp() override {
        root = world.CreateObject("card");
        shadow = world.CreateObject("card_shadow", root);
        body = world.CreateObject("body", root);
        hiddenShadow = world.CreateObject("shadow_small", body);
        for (GameObject* o : {root, shadow, body, hiddenShadow}) o->AddComponent<FakeSprite>();
        hiddenShadow->SetActive(false);
        // A frame of zero length lets the world process the new objects without any time passing
        // for tweens.
        world.Frame(0);
    }
    // Returns null for an object without a FakeSprite; SetUp gives one to all four, so the tests
    // use the result directly.
    static FakeSprite* Sprite(GameObject* o) { return o->GetComponent<FakeSprite>(); }
};

TEST_F(HierarchyTest, ShadowsHideAndFadeBackIn) {
    // Switched on first, since the fixture leaves it inactive and the check after DisableShadows
    // would otherwise hold without any work done.
    hiddenShadow->SetActive(true);
    GameUtils::DisableShadows(root);
    EXPECT_FALSE(shadow->ActiveSelf());
    EXPECT_FALSE(hiddenShadow->ActiveSelf());
    EXPECT_TRUE(body->ActiveSelf());

    // The shadows become active at once but with alpha 0, so they stay invisible until the fade
    // begins. At 1.9 s nothing has changed; at 3.4 s in total the fade is complete.
    GameUtils::FadeInShadows(root);
    EXPECT_TRUE(shadow->ActiveSelf());
    EXPECT_TRUE(hiddenShadow->ActiveSelf());
    EXPECT_FLOAT_EQ(Sprite(shadow)->Alpha, 0);
    EXPECT_FLOAT_EQ(Sprite(body)->Alpha, 1);
    world.Advance(1.9f);
    EXPECT_FLOAT_EQ(Sprite(shadow)->Alpha, 0) << "the fade waits 2 s";
    world.Advance(1.5f);
    EXPECT_FLOAT_EQ(Sprite(shadow)->Alpha, 1);
    EXPECT_FLOAT_EQ(Sprite(hiddenShadow)->Alpha, 1);
    EXPECT_FLOAT_EQ(Sprite(shadow)->Red, 0.25f);
}

TEST_F(HierarchyTest, LayersAndParticlesReachHiddenDescendants) {
    // With false only the object itself changes; with true the whole tree below it does, inactive
    // objects included.
    GameUtils::SetLayer(root, 5, false);
    EXPECT_EQ(root->Layer, 5);
    EXPECT_EQ(hiddenShadow->Layer, 0);
    GameUtils::SetLayer(root, 7, true);
    for (GameObject* o : {root, shadow, body, hiddenShadow}) EXPECT_EQ(o->Layer, 7) << o->Name;

    // Stopping starts at root and playing at body. hiddenShadow lies below both and counts one of
    // each, while shadow, beside body, must not be played.
    GameUtils::StopAllParticles(root);
    GameUtils::PlayAllParticles(body);
    EXPECT_EQ(Sprite(hiddenShadow)->Stops, 1);
    EXPECT_EQ(Sprite(hiddenShadow)->Plays, 1);
    EXPECT_EQ(Sprite(shadow)->Plays, 0);
    GameUtils::ChangeAlpha(body, 0.5f);
    EXPECT_FLOAT_EQ(Sprite(body)->Alpha, 0.5f);
    // A null object is accepted and does nothing.
    GameUtils::SetLayer(nullptr, 1, true);
    GameUtils::ChangeAlpha(nullptr, 1);
}

}  // namespace
}  // namespace lh
