/*
 * Checks how a card's rank, suit, language and profile are turned into picture names and character
 * numbers. The fixture's save and configuration are the input: a test changes them and then asks
 * CardArt again, so a change must show in the next call. The last test loads the shipped atlas and
 * looks up the pictures named by the special card configurations.
 */
#include "core/card_art.h"

#include "core/kind_configs.h"
#include "engine/gfx/sprite.h"
#include "level/table_host.h"
#include "support/app_fixture.h"

namespace lh {
namespace {

struct CardArtTest : test::AppFixture {
    // GoogleTest calls just the most derived SetUp, so the base version has to be called by hand,
    // and it comes before the table host is installed.
    void SetUp() override {
        AppFixture::SetUp();
        InstallControllerTableHost();
    }
};

struct FaceCase {
    const char* language;
    int rank;
    Naipe suit;
    const char* face;
};

// A name is the rank, the suit letter and, for some court cards, a language suffix. In German the
// jack and queen get DE while the king keeps the plain name, and Swiss German follows German. Rank
// 14 has no letter and comes out as its number.
TEST_F(CardArtTest, FacePictureNamesFollowRankSuitAndLanguage) {
    const FaceCase cases[] = {
        {"English", 1, Naipe::Heart, "A_H"},      {"English", 10, Naipe::Spade, "10_S"},
        {"French", 12, Naipe::Club, "Q_C_FR"},    {"German", 13, Naipe::Diamond, "K_D"},
        {"Dutch", 13, Naipe::Diamond, "K_D_NL"},  {"German", 11, Naipe::Spade, "J_S_DE"},
        {"German", 13, Naipe::Spade, "K_S"},      {"French", 13, Naipe::Heart, "K_H_FR"},
        {"English", 14, Naipe::Club, "14_C"},     {"Swiss German", 12, Naipe::Heart, "Q_H_DE"},
    };
    for (const auto& c : cases) {
        main->SaveData.GameLanguage = c.language;
        EXPECT_EQ(CardArt::GetCardSprite(c.rank, c.suit), c.face) << c.language << " " << c.rank;
    }
}

TEST_F(CardArtTest, LettersSuitsAndLetterPlaces) {
    EXPECT_EQ(CardArt::GetCardLetter(1), "a");
    EXPECT_EQ(CardArt::GetCardLetter(7), "7");
    EXPECT_EQ(CardArt::GetCardLetter(13), "k");
    GameObject* card = world->CreateObject("card");
    auto* letter = world->CreateObject("letter", card)->AddComponent<SpriteRenderer>();
    auto* suit = world->CreateObject("suit", card)->AddComponent<SpriteRenderer>();
    CardArt::UpdateLetterNaipeSprite(12, Naipe::Diamond, letter, suit);
    EXPECT_EQ(letter->Sprite, "q_red_small");
    EXPECT_EQ(suit->Sprite, "diamonds_small");
    CardArt::UpdateLetterNaipeSprite(10, Naipe::Spade, letter, suit);
    EXPECT_EQ(letter->Sprite, "10_black_small");
    EXPECT_EQ(suit->Sprite, "spades_small");
    CardArt::UpdateCardLetterPos(10, letter->Object());
    EXPECT_EQ(letter->Object()->LocalPosition(), (Vec3{-25.84f, 51.08f, 0}));
    // The letter already stands at the place for a 10, so an unchanged position shows that rank 0
    // writes nothing, not even a reset.
    CardArt::UpdateCardLetterPos(0, letter->Object());
    EXPECT_EQ(letter->Object()->LocalPosition(), (Vec3{-25.84f, 51.08f, 0})) << "other ranks stay put";
}

TEST_F(CardArtTest, CharacterOfARankComesFromTheProfileOrTheEditorTable) {
    EXPECT_EQ(CardArt::GetCardChar(1), 11) << "without a profile the starting characters show";
    main->Config.UseOnlyEditorPlayer = true;
    main->EditorPlayer = std::make_shared<Player>("Tester");
    main->EditorPlayer->SaveData.CardCharConfig.SetCardChar(13, 77);
    // With the profile in use its own entry for the king wins. In editor mode the same call gives
    // 21, so the profile's 77 is passed over.
    EXPECT_EQ(CardArt::GetCardChar(13), 77);
    CardArt::BoardInEditorMode = true;
    EXPECT_EQ(CardArt::GetCardChar(13), 21);
    // The flag belongs to CardArt and not to the fixture object, so it is switched off by hand.
    // The checks before it are EXPECTs, which let the test go on to this line even when they fail.
    CardArt::BoardInEditorMode = false;
    // Ranks just outside 1 to 13 fall back to character 1.
    EXPECT_EQ(CardArt::GetCardChar(0), 1);
    EXPECT_EQ(CardArt::GetCardChar(14), 1);
}

TEST_F(CardArtTest, ShippedConfigurationsCoverEveryKindAndCharacterWithPicturesThatExist) {
    // An empty list would let the loop at the end pass without checking a picture.
    ASSERT_FALSE(SpecialCardConfigList().empty());
    const SpecialCardConfig* joker = CardArt::GetSpecialCardConfig(CardType::Joker);
    ASSERT_NE(joker, nullptr);
    EXPECT_EQ(joker->CardItemSprite, "joker");
    EXPECT_GT(joker->Price5X, joker->Price);
    const SpecialCardConfig* c7 = CardArt::GetSpecialCardConfig("char_07");
    ASSERT_NE(c7, nullptr);
    EXPECT_EQ(c7->CardItemSprite, "char_07");
    EXPECT_EQ(CardArt::GetSpecialCardConfig("nothing"), nullptr);
    Atlas atlas;
    ASSERT_TRUE(atlas.LoadFolder(Files::ResourceDir() + "/atlas"));
    // Expectations that do not stop the test are used here, so one run reports the missing
    // pictures together, each with the name of its configuration.
    for (auto& c : SpecialCardConfigList()) {
        EXPECT_NE(atlas.Find(c.CardSprite), nullptr) << c.Name << " face " << c.CardSprite;
        EXPECT_NE(atlas.Find(c.CardItemSprite), nullptr) << c.Name << " item " << c.CardItemSprite;
    }
}

}  // namespace
}  // namespace lh
