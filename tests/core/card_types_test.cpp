/*
 * Pins down the card vocabulary without a board: which type numbers belong to which kind set, how
 * enum names convert both ways, and what the JSON of cards, layouts, configurations and run
 * objectives contains. The writers are compared with whole strings, so key order, number format
 * and left-out fields are all fixed. The readers fill an object that already has defaults and
 * change only what the text names. Type numbers 12 and 18 are gaps in the enum, so loops over 0 to
 * 22 skip them.
 */
#include "core/card_types.h"

#include <gtest/gtest.h>

#include <set>

namespace lh {
namespace {

TEST(CardTypes, KindSetsMatchTheirMembers) {
    struct Case {
        const char* name;
        bool (*test)(CardType);
        std::set<int> members;
    };
    const Case cases[] = {
        {"rocket", IsRocket, {5, 6, 7, 8}},
        {"board power-up", IsBoardPowerUp, {1, 5, 6, 7, 8, 17}},
        {"power-up", IsPowerUp, {1, 5, 6, 7, 8, 17, 21}},
        {"booster card", IsBoosterCard, {2, 3, 4, 10, 11, 13, 14, 15, 16, 19, 20, 21}},
        {"special", IsSpecialCard, {2, 10, 11, 13, 14, 15, 16, 17, 19, 20, 21, 22}},
        {"special or coin", IsSpecialCardOrCoinCard, {2, 9, 10, 11, 13, 14, 15, 16, 17, 19, 20, 21, 22}},
    };
    for (const Case& c : cases) {
        for (int n = 0; n <= 22; ++n) {
            if (!IsValidCardType(n)) continue;
            // Comparing with set membership checks both sides at once: a listed type must pass and
            // an unlisted one must fail. For example, 9 must fail "special" and pass "special or
            // coin".
            EXPECT_EQ(c.test(static_cast<CardType>(n)), c.members.count(n) == 1) << c.name << " " << n;
        }
    }
    EXPECT_FALSE(IsValidCardType(12));
    EXPECT_FALSE(IsValidCardType(18));
    EXPECT_FALSE(IsValidCardType(23));
    EXPECT_FALSE(IsValidCardType(-1));
}

TEST(CardTypes, NamesRoundTrip) {
    for (int n = 0; n <= 22; ++n) {
        if (!IsValidCardType(n)) continue;
        auto type = static_cast<CardType>(n);
        ASSERT_FALSE(CardTypeName(type).empty()) << n;
        EXPECT_EQ(CardTypeFromName(CardTypeName(type)), type);
    }
    EXPECT_EQ(CardTypeName(CardType::CharacterCard), "CharacterCard");
    // A number in a gap gets an empty name, while in the other direction a name in the wrong case
    // gives no value at all.
    EXPECT_EQ(CardTypeName(static_cast<CardType>(12)), "");
    EXPECT_EQ(NaipeName(Naipe::Diamond), "Diamond");
    EXPECT_EQ(NaipeFromName("Spade"), Naipe::Spade);
    EXPECT_EQ(CardPositionName(CardPosition::DeckActive), "DeckActive");
    EXPECT_EQ(CardPositionFromName("DeckPowerUps"), CardPosition::DeckPowerUps);
    EXPECT_FALSE(CardTypeFromName("joker").has_value());
    EXPECT_EQ(CharacterConfigName(7), "char_07");
    EXPECT_EQ(CharacterConfigName(12), "char_12");
}

TEST(CardTypes, CardJsonHasItsKeysInOrderAndNoSuit) {
    CardSave card;
    card.CardType = CardType::Joker;
    // A heart is set here and a spade in the object read into; since the suit is neither written
    // nor read, the spade survives the round trip.
    card.CardSuit = Naipe::Heart;
    card.CardNumber = 12;
    card.Flipped = true;
    card.Position = {1.5f, -2, -3};
    card.Obstacle = "lock";
    EXPECT_EQ(ToJson(card),
              R"({"CardType":2,"CardNumber":12,"Flipped":true,"Position":{"x":1.5,"y":-2,"z":-3},)"
              R"("Rotation":{"x":0,"y":0,"z":0},"Obstacle":"lock","FixedCard":false,"CharInCard":""})");

    CardSave back;
    back.CardSuit = Naipe::Spade;
    ASSERT_TRUE(FromJson(ToJson(card), back).ok);
    EXPECT_EQ(back.CardType, CardType::Joker);
    EXPECT_EQ(back.CardNumber, 12);
    EXPECT_EQ(back.Position.x, 1.5f);
    EXPECT_EQ(back.Obstacle, "lock");
    EXPECT_EQ(back.CardSuit, Naipe::Spade) << "the suit is not read either";
}

TEST(CardTypes, AbsentKeysKeepDefaults) {
    CardSave card;
    ASSERT_TRUE(FromJson(R"({"CardNumber":7,"Unknown":3})", card).ok);
    EXPECT_EQ(card.CardNumber, 7);
    EXPECT_EQ(card.CardType, CardType::Card);
    EXPECT_FALSE(card.FixedCard);

    CardBoardConfig config;
    // Tasks holds one key, so MinScore is overwritten inside the nested object while ClearAllCards
    // keeps its default of true.
    ASSERT_TRUE(FromJson(R"({"Level":4,"Tasks":{"MinScore":900}})", config).ok);
    EXPECT_EQ(config.Level, 4);
    EXPECT_EQ(config.Tasks.MinScore, 900);
    EXPECT_TRUE(config.Tasks.ClearAllCards);
    EXPECT_TRUE(config.CanCalculateScore);

    CardBoardSave layout;
    // An empty object still adds a card, with the default rank of 1. Without a Background key the
    // value stays -1.
    ASSERT_TRUE(FromJson(R"({"Mesa":[{"CardNumber":3},{}]})", layout).ok);
    EXPECT_EQ(layout.Background, -1);
    ASSERT_EQ(layout.Mesa.size(), 2u);
    EXPECT_EQ(layout.Mesa[0]->CardNumber, 3);
    EXPECT_EQ(layout.Mesa[1]->CardNumber, 1);
}

TEST(CardTypes, LayoutWritesOnlyBackgroundAndTable) {
    CardBoardSave layout;
    layout.Background = 3;
    // Each of the three lists gets a card, so the text below, which has only Mesa, shows that Deck
    // and DeckVirado are left out on purpose of the format; the reader passes over them too.
    layout.Mesa.push_back(std::make_shared<CardSave>());
    layout.Deck.push_back(std::make_shared<CardSave>());
    layout.DeckVirado.push_back(std::make_shared<CardSave>());
    EXPECT_EQ(ToJson(layout),
              R"({"Background":3,"Mesa":[{"CardType":0,"CardNumber":1,"Flipped":false,)"
              R"("Position":{"x":0,"y":0,"z":0},"Rotation":{"x":0,"y":0,"z":0},"Obstacle":"",)"
              R"("FixedCard":false,"CharInCard":""}]})");

    CardBoardSave back;
    ASSERT_TRUE(FromJson(R"({"Background":2,"Mesa":[],"Deck":[{}],"DeckVirado":[{}]})", back).ok);
    EXPECT_EQ(back.Background, 2);
    EXPECT_TRUE(back.Deck.empty());
    EXPECT_TRUE(back.DeckVirado.empty());
}

TEST(CardTypes, ConfigurationJson) {
    CardBoardConfig config;
    config.Level = 12;
    // GetLevel makes an entry the first time a name is used and returns the same one later: 20
    // plus 1 gives 21, and the list holds two entries, not three.
    config.GetLevel("12").Cards = 20;
    config.GetLevel("12b").Cards = 8;
    config.GetLevel("12").Cards += 1;
    ASSERT_EQ(config.Levels.size(), 2u);
    EXPECT_EQ(ToJson(config),
              R"({"Level":12,"TotalCards":0,"Score1Star":0,"Score2Star":0,"Score3Star":0,)"
              R"("Tasks":{"NoErrors":false,"ClearAllCards":true,"MinScore":0,"CardsInARow":0,)"
              R"("CardsInARowAscending":0,"CardsInARowDescending":0,"ClubsInaRow":0,"HeartsInaRow":0,)"
              R"("SpadesInaRow":0,"DiamondsInaRow":0,"RedCardsInaRow":0,"BlackCardsInaRow":0,)"
              R"("NoClubsInaRow":0,"NoHeartsInaRow":0,"NoSpadesInaRow":0,"NoDiamondsInaRow":0,)"
              R"("NoFacedCardsInaRow":0,"FacedCardsInaRow":0,"AlterningColorsInaRow":0},)"
              R"("Levels":[{"Level":"12","Cards":21},{"Level":"12b","Cards":8}],"CanCalculateScore":true})");

    CardBoardConfig back;
    ASSERT_TRUE(FromJson(ToJson(config), back).ok);
    EXPECT_EQ(ToJson(back), ToJson(config));
}

// Level files name each run objective by its key; a key read into another run would change levels.
TEST(CardTypes, EachRunObjectiveIsReadFromItsOwnKeyAndCountedByItsRun) {
    // Each key is tied to its field by a member pointer, so a key read into a neighbouring field
    // is caught. The size check below makes a run added to kCardRuns fail here until it gets a
    // row.
    const std::pair<const char*, int CardBoardTasks::*> keys[] = {
        {"CardsInARow", &CardBoardTasks::CardsInARow},
        {"CardsInARowAscending", &CardBoardTasks::CardsInARowAscending},
        {"CardsInARowDescending", &CardBoardTasks::CardsInARowDescending},
        {"ClubsInaRow", &CardBoardTasks::ClubsInaRow},
        {"HeartsInaRow", &CardBoardTasks::HeartsInaRow},
        {"SpadesInaRow", &CardBoardTasks::SpadesInaRow},
        {"DiamondsInaRow", &CardBoardTasks::DiamondsInaRow},
        {"RedCardsInaRow", &CardBoardTasks::RedCardsInaRow},
        {"BlackCardsInaRow", &CardBoardTasks::BlackCardsInaRow},
        {"NoClubsInaRow", &CardBoardTasks::NoClubsInaRow},
        {"NoHeartsInaRow", &CardBoardTasks::NoHeartsInaRow},
        {"NoSpadesInaRow", &CardBoardTasks::NoSpadesInaRow},
        {"NoDiamondsInaRow", &CardBoardTasks::NoDiamondsInaRow},
        {"NoFacedCardsInaRow", &CardBoardTasks::NoFacedCardsInaRow},
        {"FacedCardsInaRow", &CardBoardTasks::FacedCardsInaRow},
        {"AlterningColorsInaRow", &CardBoardTasks::AlterningColorsInaRow},
    };
    ASSERT_EQ(std::size(keys), kCardRuns.size());
    for (const auto& [key, field] : keys) {
        SCOPED_TRACE(key);
        CardBoardTasks tasks;
        ASSERT_TRUE(FromJson(std::string(R"({")") + key + R"(":7})", tasks).ok);
        EXPECT_EQ(tasks.*field, 7);
        int others = 0;
        const CardRunInfo* run = nullptr;
        // Adds up the objectives of the other runs through their Kind; one key set to 7 must leave
        // that sum at 0 and show the 7 under its own run.
        for (const CardRunInfo& r : kCardRuns) {
            if (r.Name == key) run = &r;
            else others += tasks[r.Kind];
        }
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(tasks[run->Kind], 7);
        EXPECT_EQ(others, 0);
    }
}

TEST(CardTypes, SpecialCardConfigJson) {
    SpecialCardConfig config;
    // The name is set but does not appear in the text below, so reading that text back cannot
    // restore it.
    config.Name = "char_03";
    config.CardType = CardType::CharacterCard;
    config.CardSprite = "plaincard";
    config.Price = 5;
    EXPECT_EQ(ToJson(config),
              R"({"CardType":22,"CardSprite":"plaincard","CardItemSprite":"",)"
              R"("Scale":{"x":0,"y":0,"z":0},"Position":{"x":0,"y":0,"z":0},)"
              R"("ScaleCharacterInCardWithoutNumber":{"x":0,"y":0,"z":0},)"
              R"("PositionCharacterInCardWithOutNumber":{"x":0,"y":0,"z":0},)"
              R"("UnlockOnLevel":0,"Price":5,"Price2X":0,"Price5X":0})");
}

TEST(CardTypes, FaceRules) {
    // The number and flipped fields are results; every row starts face down with rank 7. A joker
    // or coin loses its rank and gets -1, while a character card keeps it. Root and water turn a
    // plain card up and ice does not, and a character card under root stays down.
    struct Case {
        CardType type;
        const char* obstacle;
        int number;
        bool flipped;
    };
    const Case cases[] = {
        {CardType::Card, "", 7, false},       {CardType::Card, "root", 7, true},
        {CardType::Card, "water", 7, true},   {CardType::Card, "ice", 7, false},
        {CardType::Joker, "", -1, false},     {CardType::CoinCard, "water", -1, true},
        {CardType::CharacterCard, "root", 7, false},
    };
    for (const Case& c : cases) {
        CardSave card;
        card.CardType = c.type;
        card.CardNumber = 7;
        card.Obstacle = c.obstacle;
        ApplyFaceRules(card);
        EXPECT_EQ(card.CardNumber, c.number) << CardTypeName(c.type) << " " << c.obstacle;
        EXPECT_EQ(card.Flipped, c.flipped) << CardTypeName(c.type) << " " << c.obstacle;
    }
}

}  // namespace
}  // namespace lh
