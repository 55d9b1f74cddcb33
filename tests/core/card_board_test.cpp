/*
 * Tests the board as it runs: laying out the stock, loading rounds, the fly-in, stock turns with
 * their help and rewards, and a level played from start to end. The first tests put cards on the
 * fixture's board with Stock, Table and FaceUp and step time by hand. TableSceneTest loads the
 * table scene instead and plays through pointer presses. Much of the board's work is timed, so a
 * check often depends on how far the clock has been advanced.
 */
#include "core/card_board.h"

#include <gtest/gtest.h>

#include "core/card.h"
#include "program/table_scene.h"
#include "engine/base/localization.h"
#include "engine/gfx/world_text.h"
#include "engine/scene/physics.h"
#include "engine/audio/sound.h"
#include "engine/scene/world.h"
#include "support/board_fixture.h"

namespace lh {
namespace {

using CardBoardTest = test::BoardFixture;

// A card's x is -58 plus 2 for each card below it, stopping at 0. With 29 cards the top one lies
// at -2, with 30 it reaches 0, and with 40 the top 11 share that place. The front of Deck is the
// bottom of the stock and the back is its top.
TEST_F(CardBoardTest, TheStockLiesInSlotsTwoUnitsApart) {
    struct Case {
        int cards;
        float bottomX, topX;
        int atZeroFromTop;  // top cards at x 0
    };
    const Case cases[] = {{1, -58, -58, 0}, {3, -58, -54, 0}, {29, -58, -2, 0}, {30, -58, 0, 1}, {40, -58, 0, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cards);
        board->RemoveAllCards(true);
        for (int i = 0; i < c.cards; ++i) board->AddRandomCardCard();
        board->AlignCardsDeck(false);
        ASSERT_EQ(board->Deck.size(), static_cast<size_t>(c.cards));
        EXPECT_FLOAT_EQ(board->Deck.front()->Object()->LocalPosition().x, c.bottomX);
        EXPECT_FLOAT_EQ(board->Deck.back()->Object()->LocalPosition().x, c.topX);
        int atZero = 0;
        // The comparison gives 0 or 1, so the sum counts the cards lying exactly at 0.
        for (Card* card : board->Deck) atZero += card->Object()->LocalPosition().x == 0;
        EXPECT_EQ(atZero, c.atZeroFromTop);
        // Depth goes on falling by 1 per card even where x is shared, which keeps the stacked
        // cards in order.
        for (size_t i = 0; i < board->Deck.size(); ++i)
            EXPECT_FLOAT_EQ(board->Deck[i]->Object()->LocalPosition().z, -static_cast<float>(i + 1));
    }
    // Animated: a card away from its slot glides there.
    Card* top = board->Deck.back();
    top->Object()->SetLocalPosition({300, 50, 0});
    board->AlignCardsDeck(true);
    // Right after the call the card has not moved yet; an unanimated layout would already have put
    // it at 0.
    EXPECT_FLOAT_EQ(top->Object()->LocalPosition().x, 300);
    Step(0.6f);
    EXPECT_FLOAT_EQ(top->Object()->LocalPosition().x, 0);
}

TEST_F(CardBoardTest, LoadBuildsTheRoundThroughTheLevelBuilder) {
    // Starting from -1 tells a callback that was not raised from one raised while the table was
    // empty.
    int builtWhenRaised = -1;
    board->OnLevelLoaded = [&] { builtWhenRaised = static_cast<int>(board->Mesa.size()); };
    board->Stats.Mistakes = 4;
    // The last argument asks for a fresh start: new stock and cleared statistics. Level 0 is taken
    // as level 1.
    ASSERT_TRUE(board->Load(0, "", true));
    EXPECT_EQ(board->Level, 1);
    EXPECT_EQ(builtWhenRaised, 0) << "raised before any card is built";
    EXPECT_EQ(board->Stats.Mistakes, 0) << "fresh statistics";
    EXPECT_EQ(board->Background, 4);
    ASSERT_EQ(board->Mesa.size(), 2u);
    EXPECT_EQ(board->Deck.size(), static_cast<size_t>(kStockSize));
    EXPECT_EQ(board->Mesa[0]->Object()->LocalPosition().y, 20);
    EXPECT_EQ(board->Mesa[0]->Object()->Parent(), board->MesaParent.Get());
    EXPECT_EQ(board->Deck.back()->Object()->LocalPosition().x, DeckCardPosition(kStockSize).x);

    // Round "b" keeps the stock and the statistics; only the table is rebuilt.
    Card* top = board->Deck.back();
    board->Stats.Mistakes = 2;
    ASSERT_TRUE(board->Load(1, "b", false));
    EXPECT_EQ(board->Deck.back(), top);
    EXPECT_EQ(board->Stats.Mistakes, 2);
    EXPECT_EQ(board->Background, 5);

    // Absent rounds and unknown suffixes change nothing.
    std::vector<Card*> table = board->Mesa;
    // A failed load must leave the board untouched. Comparing the saved pointers shows that the
    // table still holds the same card objects, not equal ones built again.
    EXPECT_FALSE(board->Load(4, "b", false));
    EXPECT_FALSE(board->Load(1, "x", false));
    EXPECT_EQ(board->Mesa, table);
}

TEST_F(CardBoardTest, RoundsAndBannerCounts) {
    // The banner text is checked word for word, so the language table has to be loaded first.
    Localization::Table().LoadFile(std::string(LH_SOURCE_DIR) + "/content/lang/terms.tsv");
    const std::pair<const char*, int> rounds[] = {{"", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 0}};
    for (auto [suffix, round] : rounds) {
        board->SubLevel = suffix;
        EXPECT_EQ(board->ActiveRound(), round) << suffix;
    }
    // The banner counts the level's own rounds: up to the first gap.
    const std::pair<int, int> totals[] = {{1, 2}, {5, 1}, {7, 1}};
    for (auto [level, total] : totals) {
        ASSERT_TRUE(board->Load(level, "", true)) << level;
        EXPECT_EQ(board->TotalRounds(), total) << level;
    }
    // Moves to the second round, so that the banner's round number comes from the suffix and its
    // total from the level.
    ASSERT_TRUE(board->Load(1, "b", false));
    board->ShowLevelStartMessage();
    GameObject* banner = board->Object()->FindChild("RoundBanner");
    ASSERT_NE(banner, nullptr);
    auto* bannerText = banner->GetComponent<TextRenderer>();
    ASSERT_NE(bannerText, nullptr);
    EXPECT_EQ(bannerText->Text(), "Round 2 of 2");
    // Input is held back for at least 2.5 s, while the banner is still full size at 0.6 s and gone
    // at 2.6 s.
    EXPECT_GE(main->BlockedUITickCount, 2.5f);
    world->Advance(0.6f);
    EXPECT_NEAR(banner->LocalScale().x, 1, 0.01);
    world->Advance(2.0f);
    EXPECT_NEAR(banner->LocalScale().x, 0, 0.01);
}

TEST_F(CardBoardTest, TheTableFliesInFromTheStockInPairs) {
    for (int i = 0; i < 8; ++i) Table(1 + i, {-450.0f + 130 * i, 200, -1});
    board->Playing = true;
    board->FlyCardsFromDeck();
    EXPECT_TRUE(board->NeedFinishFlyAnimation);
    // The play clock starts below zero to leave room for the flight. Eight cards give -0.9; the
    // single card in the next test gives -0.5.
    EXPECT_FLOAT_EQ(board->PlayingTickCount, -0.9f);
    EXPECT_FALSE(board->Mesa[0]->Collider->Enabled());
    // Cards 1 and 2 leave at 0.5 s, 3 and 4 at 0.6 s.
    world->Advance(0.55f);
    // At 0.55 s the first pair is on its way and the second still waits in one place. Indexes 1
    // and 2 therefore differ, while 2 and 3 are equal.
    EXPECT_NE(board->Mesa[1]->Object()->Position().x, board->Mesa[2]->Object()->Position().x);
    EXPECT_EQ(board->Mesa[2]->Object()->Position().x, board->Mesa[3]->Object()->Position().x);
    world->Advance(1.0f);
    EXPECT_FALSE(board->NeedFinishFlyAnimation);
    world->Advance(1.0f);
    for (size_t i = 0; i < board->Mesa.size(); ++i) {
        EXPECT_NEAR(board->Mesa[i]->Object()->Position().x, -450.0f + 130 * static_cast<float>(i), 0.01) << i;
        EXPECT_TRUE(board->Mesa[i]->Collider->Enabled());
    }
    Sound::Update(0.2f);
    // One sound covers the whole fly-in, not one per card or pair.
    EXPECT_EQ(Plays("sfx_flycards"), 1);
}

TEST_F(CardBoardTest, TheFirstStockTurnComesByItselfOnceSettledAndCannotBeUndone) {
    Stock(4);
    Stock(9);
    Table(2, {0, 200, -1});
    board->Playing = true;
    board->FlyCardsFromDeck();  // the play clock starts at -0.5
    world->Advance(2.0f);
    EXPECT_TRUE(board->DeckVirado.empty()) << "clock at 1.5 s";
    // The clock now stands at 1.7 s, so the turn must fall between 1.5 and 1.7. The 9 comes first
    // because it was stocked last and lies on top.
    world->Advance(0.2f);
    ASSERT_EQ(board->DeckVirado.size(), 1u);
    EXPECT_EQ(board->CartaDeckVirado()->CardNumber(), 9);
    EXPECT_FALSE(board->CanUseUndowNow());
    EXPECT_FALSE(board->UndoCardFromDeckVirado({0, 0, 0}));
    world->Advance(1.0f);
    EXPECT_EQ(board->DeckVirado.size(), 1u) << "only once";
}

TEST_F(CardBoardTest, UselessTurnsAreHelpedAtThresholdsOneTwoOne) {
    // The whole stock is kings, so another rank shows that a turn was helped. Help aims at the
    // free 5 and gives 4 or 6; 7 or 9 would mean that it had aimed at the blocked 8. Six cards for
    // five turns keep the stock from running out, since an empty stock skips the help.
    for (int i = 0; i < 6; ++i) Stock(13);
    FaceUp(9);
    Table(5, {0, 200, -1});
    Table(8, {300, 200, -1}, true, Naipe::Club, "rock_1");  // not playable: never helped to
    Step();
    // The help depends on this switch: with it off, a turn is counted but not helped.
    board->SetCanUseUndowNow(true);
    std::vector<bool> rigged;
    for (int i = 0; i < 5; ++i) {
        board->ViraCartaSeTiverNoDeck();
        int r = board->CartaDeckVirado()->CardNumber();
        rigged.push_back(r != 13);
        if (r != 13) {
            EXPECT_TRUE(r == 4 || r == 6) << r;
        }
    }
    EXPECT_EQ(rigged, (std::vector<bool>{true, false, true, true, true}));
}

TEST_F(CardBoardTest, WithNothingFreeToPlayTheHelpDealsAnAce) {
    Stock(13);
    FaceUp(9);
    // The lock leaves no free card to aim at, so the king on the stock is turned into rank 1. The
    // help also sets the count of useless turns back to 0.
    Table(5, {0, 200, -1}, true, Naipe::Club, "lock");
    Step();
    board->SetCanUseUndowNow(true);
    board->ViraCartaSeTiverNoDeck();
    EXPECT_EQ(board->CartaDeckVirado()->CardNumber(), 1);
    EXPECT_EQ(board->TotalViradasSemUtilidade, 0);
}

TEST_F(CardBoardTest, LongCombosAddStockCardsAtTheBottom) {
    const std::pair<int, int> cases[] = {{15, 0}, {16, 1}, {19, 1}, {20, 2}, {24, 2}, {25, 3}, {40, 3}};
    for (auto [combo, extra] : cases) {
        SCOPED_TRACE(combo);
        board->RemoveAllCards(true);
        // Thresholds this high keep the help out of the test, so the turned cards hold the ranks
        // they were given.
        board->CartasSemUtilizadaAVerificarLista = {99, 99, 99, 99};
        Card* bottom = Stock(3);
        Stock(4);
        board->Stats.SetCardsCombo(combo);
        board->SetCanUseUndowNow(true);
        // The turn first pays out the combo and then clears it. One of the two cards leaves the
        // stock, so 1 plus the reward remains; a combo of 20, for example, ends with 3 cards.
        board->ViraCartaSeTiverNoDeck();
        EXPECT_EQ(board->Stats.CardsCombo(), 0);
        Step(1.2f);
        if (extra > 0) {
            EXPECT_EQ(board->Stats.PlusCardsAnimating, extra);
        }
        Step(2.5f);
        EXPECT_EQ(board->Deck.size(), static_cast<size_t>(1 + extra));
        EXPECT_EQ(board->Deck.back(), bottom) << "new cards go under the stock";
        EXPECT_EQ(board->Stats.PlusCardsAnimating, 0);
        // A turn that brought extra cards can no longer be undone; one without a reward still can.
        EXPECT_EQ(board->CanUseUndowNow(), extra == 0);
        for (size_t i = 0; i < board->Deck.size(); ++i) {
            EXPECT_NEAR(board->Deck[i]->Object()->LocalPosition().x, DeckCardPosition(static_cast<int>(i) + 1).x, 0.01);
            EXPECT_EQ(board->Deck[i]->Object()->Layer, kDefaultLayer);
        }
    }
}

TEST_F(CardBoardTest, TheFirstLevelsStockNeverRunsDry) {
    board->Level = 1;
    board->CartasSemUtilizadaAVerificarLista = {99, 99, 99, 99};
    Card* s0 = Stock(2);
    Stock(3);
    Stock(4);
    board->ViraCartaSeTiverNoDeck();
    EXPECT_EQ(board->Deck.size(), 2u) << "the first card onto an empty pile adds none";
    // From the second turn on, level 1 puts a new card under the stock for the one taken. The
    // count stays at 2, and s0 moves from the bottom to the top.
    board->ViraCartaSeTiverNoDeck();
    ASSERT_EQ(board->Deck.size(), 2u);
    EXPECT_EQ(board->Deck.back(), s0) << "the former bottom card comes to the top";
    EXPECT_NE(board->Deck.front(), s0);
    // Elsewhere the stock runs down.
    board->Level = 2;
    board->ViraCartaSeTiverNoDeck();
    EXPECT_EQ(board->Deck.size(), 1u);
}

TEST_F(CardBoardTest, AMissingPictureIsLogged) {
    // Earlier log lines are dropped so that the line found below must come from this lookup.
    Debug::ClearCaptured();
    EXPECT_EQ(board->GetSprite("no_such_picture"), nullptr);
    EXPECT_TRUE(Debug::HasLine("Sprite no_such_picture not found on HudAtlas", LogLevel::Error));
}

// ---- a whole level through the table scene ----

class TableSceneTest : public test::BoardFixture {
protected:
    // The scene argument must be set before the load that reads it. The load brings its own board,
    // so the fixture's pointer is then set to the current instance, and the help is turned off to
    // keep the stock as the test writes it.
    void SetUp() override {
        BoardFixture::SetUp();
        RegisterTableScene();
        SceneArgs::Set("level", "6");
        ASSERT_TRUE(world->LoadSceneNow("table"));
        world->Frame(1.0f / 60);
        board = CardBoard::instance;
        ASSERT_NE(board, nullptr);
        board->CartasSemUtilizadaAVerificarLista = {99, 99, 99, 99};
    }
    Card* Find(int rank) {
        for (Card* c : board->Mesa)
            if (c->CardNumber() == rank) return c;
        return nullptr;
    }
    // A real pointer press at the card's centre, then the card has landed.
    void Press(Card* c, float landing = 0.6f) {
        ASSERT_NE(c, nullptr);
        // Input may still be held back by the banner or an animation; clearing the count lets the
        // press reach the card. A failed ASSERT in here ends just this helper, not the test that
        // called it.
        main->BlockedUITickCount = 0;
        ASSERT_TRUE(world->Press(c->Object()));
        world->Advance(landing);
    }
    void PressStock() {
        ASSERT_FALSE(board->Deck.empty());
        Press(board->Deck.back());
    }
    // Needs at least one face-up card, because the pointer is used without a check.
    int Top() const { return board->CartaDeckVirado()->CardNumber(); }
};

TEST_F(TableSceneTest, APlayedLevelOfTwoRounds) {
    ASSERT_EQ(board->Mesa.size(), 4u);
    ASSERT_EQ(board->Deck.size(), static_cast<size_t>(kStockSize));
    // The stock from the top: 3, 10, 6, 12.
    const int stock[] = {3, 10, 6, 12};
    // The top of the stock is the back of Deck, so the ranks are written from the end towards the
    // front.
    for (size_t i = 0; i < std::size(stock); ++i) board->Deck[board->Deck.size() - 1 - i]->SetCardNumber(stock[i]);

    world->Advance(4.0f);  // banner, fly-in, settle, first turn
    ASSERT_TRUE(board->PlayingForMoreThanOneSecond());
    ASSERT_EQ(board->DeckVirado.size(), 1u);
    EXPECT_EQ(Top(), 3);
    EXPECT_FALSE(board->CanUseUndowNow());
    Card* five = Find(5);
    Card* nine = Find(9);
    Card* king = Find(13);
    // Both the 4 and the 9 cover the 5, so it stays face down until the two have been played.
    EXPECT_TRUE(five->CheckHasCardsOnTop());
    EXPECT_FALSE(five->Info->Flipped);

    Press(Find(4));
    EXPECT_EQ(Top(), 4);
    EXPECT_EQ(board->Mesa.size(), 3u);
    EXPECT_EQ(board->Stats.CardsCombo(), 1);
    EXPECT_TRUE(five->CheckHasCardsOnTop()) << "the 9 still covers it";

    Press(king);  // wrong
    EXPECT_EQ(board->Stats.Mistakes, 1);
    EXPECT_EQ(board->Mesa.size(), 3u);

    // The 5 would fit on the 4, but it is still covered, and the 9 and the king do not fit. The
    // turn therefore costs no mistake, though it does end the combo.
    PressStock();  // nothing was playable on the 4: no miss
    EXPECT_EQ(Top(), 10);
    EXPECT_EQ(board->Stats.Mistakes, 1);
    EXPECT_EQ(board->Stats.CardsCombo(), 0);

    Press(nine);
    EXPECT_EQ(Top(), 9);
    EXPECT_FALSE(five->CheckHasCardsOnTop());
    EXPECT_TRUE(five->Info->Flipped) << "uncovered, it turned face up";
    EXPECT_EQ(board->Stats.CardsInARow, 1);

    // The undo puts the 9 back on the table and the 10 on top of the pile. The mistake made
    // earlier stays, and a second undo in a row is refused.
    ASSERT_TRUE(board->UndoCardFromDeckVirado({0, 0, 0}));
    EXPECT_FALSE(board->UndoCardFromDeckVirado({0, 0, 0}));
    world->Advance(2.0f);
    EXPECT_EQ(Top(), 10);
    EXPECT_EQ(nine->CardPosition(), CardPosition::Table);
    EXPECT_EQ(board->Stats.CardsInARow, 0);
    EXPECT_EQ(board->Stats.Mistakes, 1);
    EXPECT_TRUE(five->CheckHasCardsOnTop()) << "covered again";

    Press(nine);
    PressStock();
    EXPECT_EQ(Top(), 6);
    EXPECT_EQ(board->Stats.Mistakes, 1);
    Press(five);
    EXPECT_EQ(Top(), 5);
    PressStock();
    EXPECT_EQ(Top(), 12);
    // No landing time is given, so the empty table is seen before the next round is dealt.
    Press(king, 0);
    EXPECT_TRUE(board->Mesa.empty());

    world->Advance(3.5f);  // the next round lands
    EXPECT_EQ(board->SubLevel, "b");
    ASSERT_EQ(board->Mesa.size(), 2u);
    EXPECT_EQ(Top(), 13) << "the face-up pile carries over";
    Press(Find(12));
    Press(Find(11));
    // The combo runs on across the rounds: the king made 1, the 12 made 2 and the 11 makes 3.
    EXPECT_EQ(board->Stats.CardsCombo(), 3);
    EXPECT_EQ(board->Stats.MaxCombo, 3);
    world->Advance(1.5f);
    EXPECT_TRUE(board->Stats.LevelCompleted);
    EXPECT_FALSE(board->Playing);
    EXPECT_EQ(board->Stats.Mistakes, 1);
    EXPECT_GT(board->Stats.Score, 0);
}

}  // namespace
}  // namespace lh

namespace lh {
namespace {

TEST_F(CardBoardTest, ASpecialCardThePlayerAlreadyFoundIsDealtPlainWhilePlaying) {
    main->Config.UseOnlyEditorPlayer = true;
    main->EditorPlayer = std::make_shared<Player>("Finder");
    PlayerSaveData& save = main->EditorPlayer->SaveData;
    save.ActiveLevel = 7;
    // The key is made for level 7 and the name Joker, matching the level loaded below and the
    // special card it deals first.
    save.SpecialCardsAlreadyFound = {FoundCardKey(7, 30, 40, "Joker")};
    struct Case {
        bool playing;
        CardType expected;
    } cases[] = {{false, CardType::Joker}, {true, CardType::Card}};
    for (const Case& c : cases) {
        // Has to be set before Load, since the kind of card is decided while the table is being
        // built. The same level and save give a joker when not playing and a plain card when
        // playing.
        board->Playing = c.playing;
        ASSERT_TRUE(board->Load(7, "", true));
        ASSERT_EQ(board->Mesa.size(), 2u);
        EXPECT_EQ(board->Mesa[0]->Info->CardType, c.expected) << "playing " << c.playing;
    }
}

}  // namespace
}  // namespace lh
