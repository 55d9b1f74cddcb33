/*
 * Puts special cards on a test board, clicks or hits them, steps time and checks what became of
 * the cards, the player's profile, the sounds and the mistake count. A card's action reaches the
 * outside through the callbacks in CardEffects, and the tests replace these with ones that record
 * their calls. The bomb and rocket replacements also hit table cards through BombaVaiExplodir, so
 * a chain of explosions runs from card to callback and back to cards. Tests place their cards
 * first and step the board before clicking them, and later checks depend on the seconds stepped so
 * far.
 */
#include "core/kind_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "app/play_profile.h"
#include "core/card.h"
#include "core/card_board.h"
#include "core/card_effects.h"
#include "engine/audio/sound.h"
#include "engine/gfx/sprite.h"
#include "level/table_host.h"
#include "support/board_fixture.h"

namespace lh {
namespace {

// Board fixture with a player profile at level 7 and a log of effect calls. The level number
// matters to the tests of found cards, because it begins the keys they expect in the profile, such
// as 7_100_200_Shuffle.
struct SpecialCardsTest : test::BoardFixture {
    Player* player = nullptr;
    // What the moving effects were asked to do, in order.
    std::vector<std::string> effects;

    void SetUp() override {
        test::BoardFixture::SetUp();
        player = EnsurePlayProfile();
        player->SaveData.ActiveLevel = 7;
        Settle();
        // Hits in the first two seconds of a round are ignored, so the clock starts past them. A
        // test of explosions would otherwise see no card burn.
        board->LoadedLevelTickCount = 5;
    }
    void TearDown() override {
        // The installed callbacks hold a pointer to this fixture, so they are replaced with empty
        // ones before it goes away.
        CardEffects::Install({});
        test::BoardFixture::TearDown();
    }
    // Adds a special card to the table with rank 1 and clubs as its face, and moves it once the
    // board has made it. Only a character card gets a character name. In these tests a smaller z
    // lies on top, so -2 covers -1.
    Card* Special(CardType kind, Vec3 at, const std::string& obstacle = "") {
        Card* c = board->AddCard(CardPosition::Table, kind, 1, Naipe::Club, true, obstacle, false,
                                 kind == CardType::CharacterCard ? "char_05" : "");
        c->Object()->SetLocalPosition(at);
        return c;
    }
    bool OnTable(const Card* c) const { return std::find(board->Mesa.begin(), board->Mesa.end(), c) != board->Mesa.end(); }
    // Effects that act the way the effect actors do: the blast hits every table card within reach
    // (1 s chain delay), the rocket every card of its row ahead of it (at once).
    void InstallActingEffects() {
        CardEffects e;
        e.Bomb = [this](Vec3 at) {
            effects.push_back("bomb");
            // The loop walks a copy of Mesa, because a hit can set off another card and change the
            // table while the loop runs.
            for (Card* c : std::vector<Card*>(board->Mesa)) {
                Vec3 p = c->Object()->Position();
                // The reach is a box, not a circle, and its edges count. A card 110 to the side is
                // hit and one 220 away is not. The argument 1 is the delay after which a dynamite
                // that is hit goes off.
                if (std::abs(p.x - at.x) <= 130 && std::abs(p.y - at.y) <= 180) c->BombaVaiExplodir(1);
            }
        };
        e.Rocket = [this](Vec3 at, CardType direction) {
            effects.push_back(std::string(CardTypeName(direction)));
            for (Card* c : std::vector<Card*>(board->Mesa)) {
                Vec3 p = c->Object()->Position();
                // A card is in the row when its y differs by less than 1. The comparison of x is
                // strict, so a card at the rocket's own x is not hit, and any direction other than
                // RocketRight is taken as left.
                if (std::abs(p.y - at.y) < 1 && (direction == CardType::RocketRight ? p.x > at.x : p.x < at.x))
                    c->BombaVaiExplodir(0);
            }
        };
        // Slices and new boosters are only logged, so the tests can check that the call came and
        // in what order, with no actor or dialog involved.
        e.CortaCarta = [this](Vec3, Card&) { effects.push_back("slice"); };
        e.NewBoosterFound = [this](Card& c) { effects.push_back("new " + std::string(CardTypeName(c.Info->CardType))); };
        CardEffects::Install(e);
    }
};

TEST_F(SpecialCardsTest, TheTableHasOneRuleForEveryKind) {
    const SpecialCardRule& dynamite = SpecialCardRuleOf(CardType::Dynamite);
    EXPECT_EQ(dynamite.OnTable, SpecialAction::Explode);
    EXPECT_TRUE(dynamite.HeldBySword);
    EXPECT_TRUE(dynamite.NeedsNoObstacle);
    EXPECT_EQ(SpecialCardRuleOf(CardType::Joker).InBoosterPile, SpecialAction::PlayOntoFaceUpPile);
    EXPECT_EQ(SpecialCardRuleOf(CardType::Joker).Elsewhere, SpecialAction::CountUselessTurn);
    EXPECT_EQ(SpecialCardRuleOf(CardType::Key).OnTable, SpecialAction::NotHandled) << "keys act on pointer down";
    EXPECT_TRUE(SpecialCardRuleOf(CardType::MagicWand).HeldByWand);
    EXPECT_EQ(SpecialCardRuleOf(static_cast<CardType>(12)).Kind, CardType::Card) << "an unused number reads as plain";
    // Unused numbers in the range are skipped. For the others, the rule found must carry the kind
    // it was asked for, which catches a table whose rows are out of step with the enum.
    for (int k = 0; k <= 22; ++k) {
        if (!IsValidCardType(k)) continue;
        auto kind = static_cast<CardType>(k);
        SCOPED_TRACE(std::string(CardTypeName(kind)));
        EXPECT_EQ(SpecialCardRuleOf(kind).Kind, kind);
        EXPECT_EQ(SpecialCardRuleOf(kind).HitByExplosion, kind == CardType::Card || IsBoardPowerUp(kind));
    }
}

TEST_F(SpecialCardsTest, ExplosionsBurnPlainCardsAndPowerUpsAndPassTheRestBy) {
    struct Case {
        CardType kind;
        std::string obstacle;
        bool burns;
    } cases[] = {
        {CardType::Card, "", true},           {CardType::Card, "water", true},    {CardType::Card, "lock", false},
        {CardType::Card, "rock_1", false},    {CardType::Card, "ice", false},     {CardType::Tesla, "", true},
        {CardType::Joker, "", false},         {CardType::Key, "", false},         {CardType::CoinCard, "", false},
        {CardType::CharacterCard, "", false}, {CardType::MagicWand, "", false},
    };
    // The eleven cards stand 150 apart, from -800 to 700, so that none lies over another. Being
    // covered would change the outcome of a hit.
    float x = -800;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(CardTypeName(c.kind)) + " " + c.obstacle);
        Card* card = Special(c.kind, {x, 300, -1}, c.obstacle);
        x += 150;
        card->BombaVaiExplodir(0);
        // A burning card stays on the table for a while before it is removed, so the check has to
        // wait. The same wait gives a card that should survive the time to vanish wrongly.
        Step(1.2f);
        EXPECT_EQ(OnTable(card), !c.burns);
        if (c.burns) {
            EXPECT_EQ(card->Obstacle(), "") << "water explodes with its card";
        }
    }
    // Three cases burn: the plain card, the card under water and the tesla. A card that resists
    // must not play the sound either.
    EXPECT_EQ(Plays("sfx_cardburn"), 3);
}

TEST_F(SpecialCardsTest, HitsInTheFirstTwoSecondsOfARoundAreIgnored) {
    Card* card = Table(5, {0, 0, -1});
    // Just under the limit of two seconds. The card is free and plain, so the early hour of the
    // round is the one reason for it to survive.
    board->LoadedLevelTickCount = 1.9f;
    card->BombaVaiExplodir(0);
    Step(1.2f);
    EXPECT_TRUE(OnTable(card));
    EXPECT_EQ(Plays("sfx_cardburn"), 0);
}

TEST_F(SpecialCardsTest, ACoveredCardBurnsOnlyUnderExactlyOneDynamite) {
    struct Case {
        const char* name;
        std::vector<CardType> onTop;
        bool burns;
    } cases[] = {
        {"one dynamite", {CardType::Dynamite}, true},
        {"one plain card", {CardType::Card}, false},
        {"two dynamites", {CardType::Dynamite, CardType::Dynamite}, false},
    };
    float x = -600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Card* under = Table(4, {x, 0, -1});
        // The cards on top get falling z values, -2 and then -3, and a small offset, so both
        // overlap the card at -1. The groups stand 400 apart and do not touch each other.
        float dz = -2;
        for (CardType kind : c.onTop) {
            Card* top = Special(kind, {x + 20, 10, dz}, "");
            if (kind == CardType::Card) top->SetCardNumber(9);
            dz -= 1;
        }
        x += 400;
        Step();
        ASSERT_EQ(under->CardsOnTop.size(), c.onTop.size());
        // The hit goes straight to the covered card, not through a blast, so the cards on top are
        // not hit themselves and the result depends only on what covers it.
        under->BombaVaiExplodir(1);
        Step(1.2f);
        EXPECT_EQ(OnTable(under), !c.burns);
    }
}

TEST_F(SpecialCardsTest, ADynamiteBlastHitsItsNeighboursAndSetsOffAnotherDynamiteOneSecondLater) {
    InstallActingEffects();
    Card* dynamite = Special(CardType::Dynamite, {0, 0, -1});
    Card* neighbour = Table(3, {110, 0, -1});
    Card* second = Special(CardType::Dynamite, {-110, 0, -1});
    // At 220 from the first dynamite this card is outside its reach of 130, but it is 110 from the
    // second. It can burn only through the chain. The card at 600 is out of reach of both.
    Card* beyondSecond = Table(8, {-220, 0, -1});
    Card* far = Table(9, {600, 0, -1});
    board->SetCanUseUndowNow(true);
    Step();
    dynamite->Click();
    EXPECT_EQ(effects, std::vector<std::string>{"bomb"});
    EXPECT_FALSE(OnTable(dynamite));
    EXPECT_FALSE(board->CanUseUndowNow()) << "a dynamite going off takes the undo away";
    EXPECT_EQ(Plays("sfx-bomb-explode"), 1);
    EXPECT_TRUE(neighbour->Leaving()) << "the neighbour burns at once";
    EXPECT_FALSE(beyondSecond->Leaving());
    // The chain delay is one second: at 0.9 the second dynamite must still wait, and at 1.1, after
    // the next step, it must have gone off.
    Step(0.9f);
    EXPECT_EQ(effects.size(), 1u) << "the second dynamite waits its second";
    Step(0.2f);
    EXPECT_EQ(effects, (std::vector<std::string>{"bomb", "bomb"}));
    EXPECT_TRUE(beyondSecond->Leaving()) << "the chain reaches past the second dynamite";
    Step(2.0f);
    EXPECT_FALSE(OnTable(neighbour));
    EXPECT_FALSE(OnTable(second));
    EXPECT_FALSE(OnTable(beyondSecond));
    EXPECT_TRUE(OnTable(far));
}

TEST_F(SpecialCardsTest, ARocketCrossingARowBurnsItAndSetsOffTheDynamiteItReaches) {
    InstallActingEffects();
    Card* rocket = Special(CardType::RocketRight, {-400, 0, -1});
    Card* first = Table(3, {-200, 0, -1});
    Card* locked = Table(6, {0, 0, -1}, true, Naipe::Club, "lock");
    Special(CardType::Dynamite, {200, 0, -1});
    // This card is 150 above the row, so the rocket misses it, but the blast of the dynamite below
    // it reaches 180 upwards. The locked card is in the rocket's path and is hit, yet it must
    // stay.
    Card* nearDynamite = Table(7, {200, 150, -1});
    Card* behind = Table(9, {-600, 0, -1});
    Step();
    rocket->Click();
    // The rocket hits with a delay of 0, so a very short step is enough for the dynamite to go
    // off. In a chain from another dynamite it would take a second.
    Step(0.05f);
    EXPECT_FALSE(OnTable(rocket));
    EXPECT_EQ(effects, (std::vector<std::string>{"RocketRight", "bomb"})) << "the rocket's hit sets the dynamite off at once";
    EXPECT_TRUE(first->Leaving());
    EXPECT_TRUE(nearDynamite->Leaving()) << "the blast reaches off the rocket's row";
    Step(2.0f);
    EXPECT_FALSE(OnTable(first));
    EXPECT_FALSE(OnTable(nearDynamite));
    EXPECT_TRUE(OnTable(locked)) << "a lock is not hit";
    EXPECT_TRUE(OnTable(behind)) << "behind the rocket";
}

TEST_F(SpecialCardsTest, TheTeslaStrikesAtMostThreeFreeFaceUpCardsOnePerSecond) {
    struct Case {
        int freeCards;
        int hits;
    } cases[] = {{5, 3}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeCards);
        // Clears what the last case left, walking a copy because Kill changes the table.
        for (Card* old : std::vector<Card*>(board->Mesa)) old->Kill(false);
        std::vector<Card*> free;
        for (int i = 0; i < c.freeCards; ++i) free.push_back(Table(i + 1, {-700.0f + 150 * i, 300, -1}));
        Card* locked = Table(10, {-700, -200, -1}, true, Naipe::Club, "lock");
        Card* covered = Table(11, {300, -200, -1});
        // The card on top is locked as well, so neither it nor the one it covers is a target. The
        // free cards remain the only ones the tesla may strike.
        Table(12, {310, -190, -2}, true, Naipe::Club, "lock");
        Card* tesla = Special(CardType::Tesla, {0, -350, -1});
        Step();
        tesla->Click();
        // Counts the struck cards without asking which ones they are, so the test does not depend
        // on the order in which the tesla picks them.
        auto struck = [&] {
            return static_cast<int>(std::count_if(free.begin(), free.end(), [](Card* k) { return k->Leaving(); }));
        };
        // The checks fall at 0.3, 1.3 and 4.3 seconds after the click. With five free cards they
        // expect 1, 2 and 3 strikes, and the last wait also shows that no fourth one follows.
        Step(0.3f);
        EXPECT_EQ(struck(), std::min(c.hits, 1));
        Step(1.0f);
        EXPECT_EQ(struck(), std::min(c.hits, 2));
        Step(3.0f);
        EXPECT_EQ(struck(), c.hits);
        EXPECT_FALSE(locked->Leaving());
        EXPECT_FALSE(covered->Leaving());
        EXPECT_FALSE(OnTable(tesla)) << "the tesla card is used up";
        // The sound starts once however many cards are struck, and not at all without a target,
        // though the tesla card is used up even then. The history is cleared after each case so
        // that the count starts from zero.
        EXPECT_EQ(Plays("LightningLoop"), c.freeCards > 0 ? 1 : 0);
        Sound::ClearHistory();
    }
}

TEST_F(SpecialCardsTest, AJokerFlyingOntoTheFaceUpPileAcceptsAnyCard) {
    Stock(4);
    Step(0.1f);
    board->UseJoker({300, 300, 0});
    Step(1.0f);
    ASSERT_NE(board->CartaDeckVirado(), nullptr);
    EXPECT_EQ(board->CartaDeckVirado()->Info->CardType, CardType::Joker);
    // The joker must be back on the default layer once its flight has ended.
    EXPECT_EQ(board->CartaDeckVirado()->Object()->Layer, kDefaultLayer);
    Card* any = Table(11, {0, 0, -1});
    Step();
    any->Click();
    EXPECT_EQ(board->CartaDeckVirado(), any);
    EXPECT_EQ(board->Stats.Mistakes, 0);
}

TEST_F(SpecialCardsTest, AFreeJokerOnTheTableDoesNotMakeEveryStockTurnAMistake) {
    FaceUp(7);
    Special(CardType::Joker, {0, 0, -1});
    Table(2, {300, 0, -1});
    Card* stock = Stock(4);
    Stock(5);
    Step();
    stock->Click();
    EXPECT_EQ(board->Stats.Mistakes, 0);
    Table(8, {-300, 0, -1});
    Step();
    board->Deck.back()->Click();
    EXPECT_EQ(board->Stats.Mistakes, 1) << "a free plain card that would have matched still counts";
}

TEST_F(SpecialCardsTest, TheStockTurnsOnlyWhileThePlayCanGoOn) {
    // Once only coins, characters and power-ups are left the round is over: a turned card would be
    // lost to the cash-in or the next round.
    const struct {
        std::vector<CardType> left;
        bool turns;
    } cases[] = {
        {{CardType::CoinCard}, false},
        {{CardType::CharacterCard, CardType::Dynamite}, false},
        {{}, false},
        {{CardType::CoinCard, CardType::Card}, true},
        {{CardType::Joker}, true},
    };
    for (const auto& c : cases) {
        board->RemoveAllCards(true);
        FaceUp(7);
        float x = -300;
        // The increment comes before the use, so the cards stand at -100, 100 and so on.
        for (CardType kind : c.left) Special(kind, {x += 200, 0, -1});
        Stock(4);
        Stock(5);
        Step();
        const size_t stock = board->Deck.size();
        board->Deck.back()->Click();
        Step();
        // A turned card leaves the stock, so a smaller stock means that the click worked.
        // RoundDecided must say the opposite: an empty table, or one with only coins, characters
        // and power-ups, is decided, while a joker or a plain card keeps the round open.
        EXPECT_EQ(board->Deck.size() < stock, c.turns) << c.left.size() << " cards left";
        EXPECT_EQ(board->RoundDecided(), !c.turns);
    }
}

TEST_F(SpecialCardsTest, ABoosterCardFoundOnTheTableJoinsTheBoosterPileAndTheProfile) {
    InstallActingEffects();
    Card* found = Special(CardType::Shuffle, {100, 200, -1});
    // Lies at z 0 under the booster card at -1, so that it can show that the cover is lifted when
    // the booster leaves the table.
    Card* below = Table(5, {110, 210, 0}, false);
    Step();
    found->Click();
    EXPECT_EQ(Plays("found_item"), 1);
    EXPECT_TRUE(OnTable(found)) << "shown first";
    // A second click while the card is being shown must not collect it again: the pile, the
    // profile and the effect log each hold one entry afterwards.
    found->Click();
    Step(3.0f);
    EXPECT_FALSE(OnTable(found));
    ASSERT_EQ(board->DeckPowerUps.size(), 1u);
    EXPECT_EQ(board->DeckPowerUps[0], found);
    EXPECT_EQ(found->CardPosition(), CardPosition::DeckPowerUps);
    EXPECT_FALSE(below->HasCardOnTop) << "the card it covered is free";
    EXPECT_EQ(effects, std::vector<std::string>{"new Shuffle"});
    auto& save = player->SaveData;
    // The key is made of the level, the x and y of the card on the table, and the kind.
    EXPECT_EQ(save.SpecialCardsAlreadyFound, std::vector<std::string>{"7_100_200_Shuffle"});
    ASSERT_EQ(save.PowerUps.size(), 1u);
    EXPECT_EQ(save.PowerUps[0].CardType, CardType::Shuffle);

    // A second find of a kind whose message was shown opens no dialog.
    save.BoosterSave(static_cast<int32_t>(CardType::Joker)).ShowedUnlockedMessage = true;
    Card* joker = Special(CardType::Joker, {-300, 200, -1});
    Step();
    joker->Click();
    Step(3.0f);
    EXPECT_EQ(board->DeckPowerUps.size(), 2u);
    EXPECT_EQ(effects.size(), 1u);
    EXPECT_EQ(save.PowerUps.size(), 2u);

    // From the booster pile the joker is played as a wild card.
    FaceUp(6);
    // The undo is switched on first, so that the check below proves that playing the joker took it
    // away.
    board->SetCanUseUndowNow(true);
    joker->Click();
    EXPECT_EQ(board->CartaDeckVirado(), joker);
    EXPECT_EQ(Plays("sfx_wildcard"), 1);
    EXPECT_FALSE(board->CanUseUndowNow());
}

TEST_F(SpecialCardsTest, ACoinCardPaysTwoHundredTheFirstTimeAndTwentyOnEveryReplay) {
    std::vector<int> paid;
    CardTableHost host = ControllerTableHost();
    // The host is the controller's own with only the gold payment replaced, so the amounts are
    // recorded and the rest of the collection runs as usual.
    host.SpawnGold = [&](int amount, Vec3) { paid.push_back(amount); };
    CardTableHost::Install(host);
    player->SaveData.ActiveLevel = 8;
    for (int play = 0; play < 3; ++play) {
        SCOPED_TRACE(play);
        ASSERT_TRUE(board->Load(8, "", true));
        Card* coin = board->Mesa[0];
        ASSERT_EQ(coin->Info->CardType, CardType::CoinCard) << "a coin card stays a coin card on replay";
        // The first load finds no record of this card. Collecting it writes its key to the
        // profile, and the loads after that mark the card as collected, which lowers its pay from
        // 200 to 20.
        EXPECT_EQ(coin->AlreadyWasCollectedBefore, play > 0);
        Step();
        coin->Click();
        // The second click comes while the coin is already being collected and must not pay again:
        // three plays give three payments.
        coin->Click();
        Step(0.6f);
        EXPECT_FALSE(OnTable(coin));
        EXPECT_EQ(board->Stats.Mistakes, 0);
    }
    EXPECT_EQ(paid, (std::vector<int>{200, 20, 20}));
    // The list keeps repeats, one entry for each play, so its length is not the number of
    // different cards found.
    EXPECT_EQ(player->SaveData.SpecialCardsAlreadyFound,
              (std::vector<std::string>{"8_120_-60_CoinCard", "8_120_-60_CoinCard", "8_120_-60_CoinCard"}));
}

TEST_F(SpecialCardsTest, ACharacterCardJoinsTheCollection) {
    Card* card = Special(CardType::CharacterCard, {40, -80, -1});
    Step();
    card->Click();
    card->Click();
    EXPECT_EQ(player->SaveData.CharacterFoundList.back(), card->CardChar->Sprite);
    EXPECT_EQ(std::count(player->SaveData.SpecialCardsAlreadyFound.begin(),
                         player->SaveData.SpecialCardsAlreadyFound.end(), "7_40_-80_CharacterCard"),
              1)
        << "one collection for two clicks";
    EXPECT_EQ(board->Stats.Mistakes, 0);
    Step(3.2f);
    EXPECT_FALSE(OnTable(card));
}

TEST_F(SpecialCardsTest, ASwordCutsTheChosenCardOnly) {
    InstallActingEffects();
    player->SaveData.BoosterSave(static_cast<int32_t>(CardType::Sword)).Qtde = 2;
    Card* target = Table(5, {0, 0, -1});
    Card* other = Table(9, {300, 0, -1});
    FaceUp(1);
    // The mode is set up by hand: the list names the cards that may be cut, and the flag makes
    // clicks go to the sword.
    board->CardsBoosterWillAffect.emplace_back(target);
    board->UsingJusticeSword = true;
    Step();
    other->Click();
    EXPECT_TRUE(board->UsingJusticeSword) << "a click beside the target keeps the mode";
    EXPECT_TRUE(OnTable(other));
    EXPECT_EQ(board->Stats.Mistakes, 0);
    target->Click();
    EXPECT_TRUE(board->AnimatingPowerUp);
    // Two swords were held and one is left, so the click beside the target cost nothing. The sword
    // is spent at the click, before the cut is shown.
    EXPECT_EQ(player->SaveData.BoosterSave(static_cast<int32_t>(CardType::Sword)).Qtde, 1);
    // The cut comes about a second after the click and ends the sword mode, but AnimatingPowerUp
    // stays set until the card is gone.
    Step(1.1f);
    EXPECT_EQ(effects, std::vector<std::string>{"slice"});
    EXPECT_FALSE(board->UsingJusticeSword);
    target->Click();
    EXPECT_EQ(board->Stats.Mistakes, 0) << "a card being cut takes no more clicks";
    Step(5.0f);
    EXPECT_FALSE(OnTable(target));
    EXPECT_FALSE(board->AnimatingPowerUp);
    EXPECT_TRUE(OnTable(other));
}

TEST_F(SpecialCardsTest, TheWandFreesItsCardOfItsObstacle) {
    player->SaveData.BoosterSave(static_cast<int32_t>(CardType::MagicWand)).Qtde = 1;
    Card* rock = Table(5, {0, 0, -1}, true, Naipe::Club, "rock_1");
    Card* plain = Table(6, {300, 0, -1});
    EXPECT_TRUE(rock->CanBeKilledByMagicWand());
    EXPECT_FALSE(plain->CanBeKilledByMagicWand()) << "nothing to take off";
    board->CardsBoosterWillAffect.emplace_back(rock);
    board->UsingMagicWand = true;
    Step();
    // The wand is not spent on a card outside the list. The click on the rock then uses the one
    // wand held.
    plain->Click();
    EXPECT_TRUE(board->UsingMagicWand);
    rock->Click();
    Step(2.6f);
    EXPECT_EQ(rock->Obstacle(), "");
    EXPECT_FALSE(board->UsingMagicWand);
    EXPECT_FALSE(board->AnimatingPowerUp);
    EXPECT_TRUE(OnTable(rock)) << "the card stays, freed";
    EXPECT_EQ(player->SaveData.BoosterSave(static_cast<int32_t>(CardType::MagicWand)).Qtde, 0);
    EXPECT_EQ(Plays("sfx_magic"), 1);
}

TEST_F(SpecialCardsTest, AShuffleOfFiveSwapsTwoPairsAndDealsTheFifthAnew) {
    std::vector<Card*> cards;
    std::map<Card*, std::pair<int, Naipe>> faces;
    for (int i = 0; i < 5; ++i) {
        // Ranks 2 to 6, with the first, third and fifth card face up, 300 apart so that a place is
        // recognised by its position alone.
        Card* c = Table(i + 2, {-600.0f + 300 * i, 100, -1}, i % 2 == 0, Naipe::Heart);
        cards.push_back(c);
        board->CardsBoosterWillAffect.emplace_back(c);
    }
    Step();
    std::map<Card*, Vec3> before;
    std::map<Card*, bool> faceUp;
    for (Card* c : cards) {
        before[c] = c->Object()->Position();
        faceUp[c] = c->Info->Flipped;
        faces[c] = {c->CardNumber(), c->CardSuit()};
    }
    board->DoShuffle();
    // The interface is blocked while the cards fly. The test lets that time pass and then clears
    // the block itself.
    EXPECT_GE(main->BlockedUITickCount, 2.3f);
    world->Advance(2.5f);
    main->BlockedUITickCount = 0;
    EXPECT_TRUE(board->CardsBoosterWillAffect.empty());
    int swapped = 0, stayed = 0;
    for (Card* c : cards) {
        Vec3 now = c->Object()->Position();
        // The owner is the card that stood, before the shuffle, where this one stands now. Depth
        // is left out of the comparison.
        Card* owner = nullptr;
        for (Card* o : cards)
            if (std::abs(before[o].x - now.x) < 0.5f && std::abs(before[o].y - now.y) < 0.5f) owner = o;
        ASSERT_NE(owner, nullptr) << "every card lands on a place of the five";
        // A card that kept its place is the odd one out. Its face was dealt anew, so only its
        // face-up flag can be compared.
        if (owner == c) {
            ++stayed;
            EXPECT_EQ(c->Info->Flipped, faceUp[c]);
        } else {
            ++swapped;
            // If this card took the owner's place, the owner must have taken this card's. A ring
            // of three or more cards would fail here.
            Vec3 back = owner->Object()->Position();
            EXPECT_NEAR(back.x, before[c].x, 0.5f) << "swapped in pairs";
            EXPECT_EQ(c->Info->Flipped, faceUp[owner]) << "the face-up flags trade places too";
            EXPECT_EQ(c->CardNumber(), faces[c].first) << "a swapped card keeps its face";
        }
    }
    EXPECT_EQ(swapped, 4);
    EXPECT_EQ(stayed, 1);
    EXPECT_FALSE(board->CanUseUndowNow());
}

TEST_F(SpecialCardsTest, AColourSwitchTurnsBlackSuitsRedAndRedSuitsBlack) {
    struct Case {
        int rank;
        Naipe from, to;
    } cases[] = {
        {7, Naipe::Spade, Naipe::Heart},
        {12, Naipe::Diamond, Naipe::Club},
        {1, Naipe::Club, Naipe::Diamond},
        {13, Naipe::Heart, Naipe::Spade},
    };
    for (const Case& c : cases) {
        Card* card = Table(c.rank, {0, 0, -1}, true, c.from);
        // Spades trade with hearts and clubs with diamonds, so a second switch would bring the
        // first suit back. The suit changes at once, while its picture needs about a second to
        // fade in.
        card->DoColorSwitch();
        EXPECT_EQ(card->CardSuit(), c.to);
        EXPECT_EQ(card->CardNumber(), c.rank);
        Step(1.1f);
        EXPECT_FLOAT_EQ(card->CardNaipeSprite->Alpha(), 1) << "the new suit has faded in";
        // The next case uses the same place, so the card is taken away first.
        card->Kill(false);
    }
}

TEST_F(SpecialCardsTest, TheCrystalBallOnAStockOfThreeRevealsAllThree) {
    FaceUp(5);
    Card* a = Stock(1);
    Card* b = Stock(2);
    Card* c = Stock(3);
    board->RevealNext5DeckCards({0, 0, 0});
    Step(2.5f);
    // The last card added is the top of the stock, so the order is 3, 2, 1. With fewer than five
    // cards the reveal takes what there is.
    EXPECT_EQ(board->CrystallBallCards, (std::vector<Card*>{c, b, a})) << "top first";
    for (Card* k : {a, b, c}) EXPECT_TRUE(k->Info->Flipped);
    EXPECT_EQ(board->Deck.size(), 3u) << "they stay in the stock";
    EXPECT_EQ(Plays("found_item_map"), 1);
}

}  // namespace
}  // namespace lh
