/*
 * Drives cards on a fixture board through presses, stock turns, tool use, undo and editor
 * dragging, then checks where each card ended and what the board counted. A press moves the card
 * between the board's piles and updates the shared Stats. Covering links are made, and turns and
 * flights run, as frames pass, so the tests call Step before reading them. Of two overlapping
 * cards the one with the smaller z is on top. The loops over matches and tools empty the table and
 * the statistics before each row, since the expected counts are absolute.
 */
#include "core/card.h"

#include <gtest/gtest.h>

#include "core/card_board.h"
#include "core/card_template.h"
#include "engine/audio/sound.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/world.h"
#include "engine/gfx/world_text.h"
#include "level/table_host.h"
#include "support/board_fixture.h"

namespace lh {
namespace {

using CardTest = test::BoardFixture;

bool Links(const CardList& list, const Card* c) {
    for (auto& h : list)
        if (h.Get() == c) return true;
    return false;
}

TEST_F(CardTest, TheTemplateIsATaggedCardSizedAreaWithItsParts) {
    GameObject* o = Templates::Instantiate(kCardTemplate);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Tag, "Card");
    auto* area = o->GetComponent<BoxCollider2D>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Size.x, 120);
    EXPECT_EQ(area->Size.y, 168);
    Card* c = o->GetComponent<Card>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->FrontSprite && c->BackSprite && c->CardLetterSprite && c->CardNaipeSprite && c->CardChar);
    EXPECT_NE(c->CardChar->Object()->GetComponentInParent<SpriteMask>(), nullptr);
    EXPECT_FALSE(c->Selection.Get()->ActiveSelf());
}

TEST_F(CardTest, FacesDrawPlainCardsAndTheBackTurnsWithTheBody) {
    Card* down = Table(12, {0, 0, -1}, false, Naipe::Heart);
    Card* up = Table(1, {200, 0, -1}, true, Naipe::Spade);
    world->Frame(1.0f / 60);
    EXPECT_EQ(up->FrontSprite->Sprite, "plaincard");
    EXPECT_EQ(up->CardLetterSprite->Sprite, "a_black_small");
    EXPECT_EQ(up->BackSprite->Sprite, "backcard01");
    EXPECT_TRUE(up->FrontSprite->Object()->ActiveSelf());
    EXPECT_FALSE(up->BackSprite->Object()->ActiveSelf());
    EXPECT_FALSE(down->FrontSprite->Object()->ActiveSelf()) << "a face-down card shows its back";
    EXPECT_TRUE(down->BackSprite->Object()->ActiveSelf());
    main->SaveData.CardDeck = 3;
    // The back design is taken from the save when graphics are refreshed, so design 3 reaches a
    // card that is already on the table.
    Card::UpdateGraphics();
    EXPECT_EQ(down->BackSprite->Sprite, "backcard03");
    // Turning over: the body's y turn swaps the faces halfway.
    down->FlipAnimating();
    EXPECT_TRUE(down->Info->Flipped);
    Step(0.3f);
    EXPECT_TRUE(down->FrontSprite->Object()->ActiveSelf());
    EXPECT_FALSE(down->BackSprite->Object()->ActiveSelf());
    EXPECT_EQ(Plays("card_flip"), 1);
}

TEST_F(CardTest, SpecialAndCharacterFacesComeFromTheirConfigurations) {
    struct Case {
        CardType type;
        std::string charInCard;
        std::string front, item;
    };
    const Case cases[] = {
        {CardType::Dynamite, "", "card_dynamite", "dynamite"},
        {CardType::RocketLeft, "", "card_rocket_left", "rocket_left"},
        {CardType::Key, "", "card_key", "key"},
        {CardType::CoinCard, "", "card_coin", "coin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(CardTypeName(c.type)));
        // Rank 7 goes in, yet these kinds drop it and report -1, while the character card further
        // down keeps its 3.
        Card* card = board->AddCard(CardPosition::Table, c.type, 7, Naipe::Club, true, "", false, c.charInCard);
        EXPECT_EQ(card->FrontSprite->Sprite, c.front);
        EXPECT_EQ(card->SpecialCardSprite->Sprite, c.item);
        EXPECT_TRUE(card->SpecialCardSprite->Object()->ActiveSelf());
        EXPECT_FALSE(card->CardLetterSprite->Object()->ActiveSelf());
        EXPECT_EQ(card->CardNumber(), -1);
        EXPECT_EQ(card->Object()->Name, c.item);
    }
    // Adding a card also registers it in Stats. One of the four cases is a Key, hence one entry,
    // and the Dynamite and RocketLeft cases set the two flags.
    EXPECT_EQ(board->Stats.TemCardKeyLock->size(), 1u);
    EXPECT_TRUE(board->Stats.TemCardDynamite);
    EXPECT_TRUE(board->Stats.TemCardRocket);

    Card* character = board->AddCard(CardPosition::Table, CardType::CharacterCard, 3, Naipe::Club, true, "", false, "char_05");
    EXPECT_EQ(character->FrontSprite->Sprite, "plaincard");
    EXPECT_TRUE(character->CardChar->VisibleInsideMask);
    EXPECT_TRUE(character->CardChar->Object()->ActiveSelf());
    EXPECT_FALSE(character->CardLetterSprite->Object()->ActiveSelf());
    EXPECT_EQ(character->CardNumber(), 3) << "a character card keeps its rank";
    Card* plain = Table(3, {0, 0, -1});
    EXPECT_FALSE(plain->CardChar->VisibleInsideMask);
    EXPECT_FALSE(plain->SpecialCardSprite->Object()->ActiveSelf());
}

TEST_F(CardTest, CoveringFollowsDepthAndAPlayFreesTheCardBelowInTheSameStep) {
    Card* below = Table(5, {0, 0, -1}, false);
    // Card areas are 120 by 168, so an offset of 60 and -80 leaves a 60 by 88 overlap, and z -2
    // lies above z -1. The card at x 400 is 280 clear of the first one's edge.
    Card* above = Table(8, {60, -80, -2});
    Card* apart = Table(2, {400, 0, -1});
    FaceUp(7);
    Step();
    EXPECT_TRUE(Links(below->CardsOnTop, above));
    EXPECT_TRUE(Links(above->CardsBellow, below));
    EXPECT_TRUE(below->HasCardOnTop);
    EXPECT_FALSE(above->HasCardOnTop);
    EXPECT_TRUE(apart->CardsInCollision.empty());
    EXPECT_TRUE(below->CheckHasCardsOnTop());

    // No Step follows the press, so the play itself has to drop the links; waiting for the overlap
    // to end would leave the lower card covered for a while.
    above->PointerDown();
    EXPECT_EQ(above->CardPosition(), CardPosition::DeckActive);
    EXPECT_FALSE(Links(below->CardsOnTop, above)) << "unlinked at once, before the overlap ends";
    EXPECT_FALSE(below->CheckHasCardsOnTop());
}

TEST_F(CardTest, AClickOnACoveredCardIsIgnored) {
    Card* below = Table(6, {0, 0, -1});
    Table(2, {60, -80, -2});
    FaceUp(7);
    Step();
    below->PointerDown();
    EXPECT_EQ(below->CardPosition(), CardPosition::Table);
    EXPECT_EQ(board->Stats.Mistakes, 0);
}

TEST_F(CardTest, TheFaceUpTurnWaitsUntilPlayHasSettled) {
    Card* below = Table(5, {0, 0, -1}, false);
    Card* above = Table(8, {60, -80, -2});
    FaceUp(7);
    Step();
    board->Playing = true;
    // The play clock starts from zero here. The card below is still down at 1 s and up at 1.7 s,
    // so the waiting time lies between the two.
    board->PlayingTickCount = 0;
    above->PointerDown();
    Step(1.0f);
    EXPECT_FALSE(below->Info->Flipped) << "play clock at 1 s";
    Step(0.7f);
    EXPECT_TRUE(below->Info->Flipped);
    // A card with an obstacle that forbids turning stays down.
    Card* rock = Table(9, {-400, 0, -1}, false, Naipe::Club, "rock_1");
    // The clock is past the waiting time by now, so the obstacle is what holds this card down.
    Step(0.1f);
    EXPECT_FALSE(rock->Info->Flipped);
}

TEST_F(CardTest, TablePlaysMatchNeighbourRanksAndMistakesShake) {
    // One press of clicked on a face-up pile showing top. Ranks one apart match, and the ends
    // join: 13 takes 1 and 12, and 1 takes 13 and 2. An equal rank or one two away is refused. A 7
    // would not fit on a 1 either, but there the top is a Joker, which takes it.
    struct Case {
        int top;
        int clicked;
        CardType topKind;
        bool played;
    };
    const Case cases[] = {
        {7, 6, CardType::Card, true},   {7, 8, CardType::Card, true},  {7, 7, CardType::Card, false},
        {7, 5, CardType::Card, false},  {7, 9, CardType::Card, false}, {13, 1, CardType::Card, true},
        {13, 12, CardType::Card, true}, {1, 13, CardType::Card, true}, {1, 2, CardType::Card, true},
        {1, 7, CardType::Joker, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.top) + " <- " + std::to_string(c.clicked));
        // Later rows count from zero only because the table, the statistics and the sound history
        // are all emptied; a left-over pile would also change which card is on top.
        board->RemoveAllCards(true);
        board->Stats = CoardBoardStatistics{};
        Sound::ClearHistory();
        Card* top = FaceUp(c.top, c.topKind);
        Card* card = Table(c.clicked, {0, 200, -1});
        Step();
        card->PointerDown();
        EXPECT_EQ(card->CardPosition(), c.played ? CardPosition::DeckActive : CardPosition::Table);
        EXPECT_EQ(board->CartaDeckVirado(), c.played ? card : top);
        EXPECT_EQ(board->Stats.Mistakes, c.played ? 0 : 1);
        EXPECT_EQ(Plays("sfx_wrongcard"), c.played ? 0 : 1);
        EXPECT_EQ(Plays("match1"), c.played ? 1 : 0);
        Step(0.5f);
        EXPECT_NEAR(card->Object()->LocalEulerAngles().z, 0, 0.01) << "the shake ends where it began";
    }
}

TEST_F(CardTest, AClickWithAnEmptyFaceUpPileIsAMistakeAndALockOnlyShakes) {
    Card* card = Table(4, {0, 0, -1});
    Step();
    card->PointerDown();
    EXPECT_EQ(board->Stats.Mistakes, 1);
    FaceUp(3);
    // A 4 fits on the 3, so the lock alone refuses it. The count stays at the 1 left by the first
    // press.
    Card* locked = Table(4, {300, 0, -1}, true, Naipe::Club, "lock");
    Step(0.5f);
    locked->PointerDown();
    EXPECT_EQ(locked->CardPosition(), CardPosition::Table);
    EXPECT_EQ(Plays("sfx_locked"), 1);
    EXPECT_EQ(board->Stats.Mistakes, 1);
}

TEST_F(CardTest, ScoreTextsGrowWithTheComboAndAStockTurnStartsAgain) {
    std::vector<int> points;
    // The sink keeps the points in the order of the plays. Each play in a run adds 20 to the last:
    // 100, 120, 140. The stock turn brings up the 9 and ends the run, so the 10 pays 100 again
    // while MaxCombo keeps 3.
    board->ScoreTextSink = [&](int p, Vec3) { points.push_back(p); };
    board->CartasSemUtilizadaAVerificarLista = {99, 99, 99, 99};
    FaceUp(5);
    Stock(9);
    Card* a = Table(6, {-300, 0, -1});
    Card* b = Table(7, {0, 0, -1});
    Card* c = Table(8, {300, 0, -1});
    Card* d = Table(10, {-300, 300, -1});
    Step();
    a->PointerDown();
    b->PointerDown();
    c->PointerDown();
    board->Deck.back()->PointerDown();
    d->PointerDown();
    EXPECT_EQ(points, (std::vector<int>{100, 120, 140, 100}));
    EXPECT_EQ(board->Stats.MaxCombo, 3);
    EXPECT_EQ(board->Stats.CardsCombo(), 1);
}

TEST_F(CardTest, AStockTurnThatMissedAPlayIsAMistakeButStillTurns) {
    board->CartasSemUtilizadaAVerificarLista = {99, 99, 99, 99};
    FaceUp(7);
    Stock(2);
    Stock(3);
    // A 6 would go on the 7, so turning the stock passes a play by. The turn still happens and
    // brings up the 3, the card stocked last.
    Card* missed = Table(6, {0, 0, -1});
    Step();
    board->Deck.front()->PointerDown();  // any stock card stands for the stock
    EXPECT_EQ(board->Stats.Mistakes, 1);
    EXPECT_EQ(Plays("sfx_miss"), 1);
    EXPECT_EQ(board->DeckVirado.size(), 2u);
    EXPECT_EQ(board->CartaDeckVirado()->CardNumber(), 3);
    EXPECT_EQ(missed->CardPosition(), CardPosition::Table);
    // Nothing to play on a 3 now: the next turn is no mistake.
    board->Deck.back()->PointerDown();
    EXPECT_EQ(board->Stats.Mistakes, 1);
}

TEST_F(CardTest, OnlyTheTopThreeFaceUpCardsShow) {
    for (int i = 0; i < 10; ++i) FaceUp(1 + i);
    Step(0.6f);
    int shown = 0;
    for (size_t i = 0; i < board->DeckVirado.size(); ++i) {
        bool visible = board->DeckVirado[i]->Base.Get()->ActiveSelf();
        shown += visible;
        EXPECT_EQ(visible, i >= 7) << i;
    }
    EXPECT_EQ(shown, 3);
    // The pile is restacked: the top has the smallest depth.
    for (size_t i = 1; i < board->DeckVirado.size(); ++i)
        EXPECT_LT(board->DeckVirado[i]->Object()->LocalPosition().z, board->DeckVirado[i - 1]->Object()->LocalPosition().z);
}

TEST_F(CardTest, KillAndScaleDownTakeCardsOffTheTable) {
    Card* below = Table(5, {0, 0, -1});
    Card* killed = Table(8, {60, -80, -2});
    Card* spent = Table(9, {400, 0, -1});
    Step();
    board->TotalViradasSemUtilidade = 3;
    killed->Kill();
    EXPECT_EQ(board->TotalViradasSemUtilidade, 0);
    EXPECT_FALSE(killed->Object()->ActiveSelf());
    EXPECT_TRUE(below->CardsOnTop.empty());
    EXPECT_EQ(board->Mesa.size(), 2u);
    spent->ScaleDownAndKill();
    // Kill removes its card within the call, whereas this one shrinks first, so Mesa is read after
    // a wait.
    Step(0.6f);
    EXPECT_FALSE(spent->Object()->ActiveSelf());
    EXPECT_EQ(board->Mesa.size(), 1u);
}

TEST_F(CardTest, UndoOfATablePlayReturnsTheCardAndTheStatistics) {
    Card* below = Table(5, {0, 0, -1}, false);
    Card* played = Table(8, {60, -80, -2});
    FaceUp(7);
    Step();
    // Undo must leave this counter alone. A snapshot restored whole would bring back the 2 held at
    // the time of the play instead of the later 5.
    board->Stats.Mistakes = 2;
    played->PointerDown();
    EXPECT_EQ(board->Stats.CardsCombo(), 1);
    EXPECT_EQ(board->Stats.CardsInARow, 1);
    board->Stats.Mistakes = 5;  // made after the play: the undo takes back the play, not the mistakes
    Step(0.5f);
    ASSERT_TRUE(board->CanUseUndowNow());
    EXPECT_TRUE(board->UndoCardFromDeckVirado({0, 0, 0}));
    EXPECT_EQ(board->Stats.Mistakes, 5);
    EXPECT_EQ(board->Stats.CardsInARow, 0);
    EXPECT_FALSE(board->UndoCardFromDeckVirado({0, 0, 0})) << "one undo in a row";
    // The flight home must end before the place is compared, and z -2 has to come back too, or the
    // card would not cover the 5 again.
    Step(2.0f);
    EXPECT_EQ(played->CardPosition(), CardPosition::Table);
    EXPECT_EQ(board->DeckVirado.size(), 1u);
    Vec3 p = played->Object()->Position();
    EXPECT_NEAR(p.x, 60, 0.01);
    EXPECT_NEAR(p.y, -80, 0.01);
    EXPECT_NEAR(p.z, -2, 0.01);
    EXPECT_TRUE(played->Info->Flipped);
    EXPECT_TRUE(below->CheckHasCardsOnTop()) << "covers its card again";
}

TEST_F(CardTest, UndoOfAStockTurnPutsTheCardBackFaceDown) {
    board->CartasSemUtilizadaAVerificarLista = {99, 99, 99, 99};
    FaceUp(7);
    Stock(2);
    Card* turned = Stock(11);
    Step();
    // The 11 was stocked last, so it is the one turned, and the undo has to put it back at the end
    // of Deck to be next in line again.
    board->ViraCartaSeTiverNoDeck();
    Step(0.5f);
    ASSERT_EQ(board->CartaDeckVirado(), turned);
    EXPECT_TRUE(board->UndoCardFromDeckVirado({0, 0, 0}));
    Step(2.0f);
    EXPECT_EQ(turned->CardPosition(), CardPosition::Deck);
    EXPECT_EQ(board->Deck.back(), turned);
    EXPECT_FALSE(turned->Info->Flipped);
    EXPECT_FALSE(board->UndoCardFromDeckVirado({0, 0, 0}));
}

TEST_F(CardTest, AKeyOrHammerOpensTheOnlyTargetAKeyWithoutOnePaysGoldAndSeveralWait) {
    // The targets field is how many cards carry the obstacle. With none, a key pays 50 and is
    // spent, and a hammer is spent for nothing. With one, the tool opens it and is gone. With two,
    // the tool stays and waits for a choice.
    struct Case {
        CardType tool;
        std::string obstacle;
        int targets;
        int gold;  // paid from the tool's place
    };
    const Case cases[] = {
        {CardType::Key, "lock", 0, 50},     {CardType::Key, "lock", 1, 0},     {CardType::Key, "lock", 2, 0},
        {CardType::Hammer, "rock_1", 0, 0}, {CardType::Hammer, "rock_2", 1, 0}, {CardType::Hammer, "rock_1", 2, 0},
    };
    int paid = 0;
    Vec3 paidFrom;
    CardTableHost host = ControllerTableHost();
    host.SpawnGold = [&](int amount, Vec3 from) {
        paid += amount;
        paidFrom = from;
    };
    CardTableHost::Install(host);
    for (const Case& c : cases) {
        paid = 0;
        SCOPED_TRACE(std::string(CardTypeName(c.tool)) + " with " + std::to_string(c.targets));
        board->RemoveAllCards(true);
        board->Stats = CoardBoardStatistics{};
        // A row with two targets leaves its tool waiting in one of these handles, so they are
        // cleared before the next row.
        board->UsingKey = Handle<Card>();
        board->UsingHammer = Handle<Card>();
        Card* tool = board->AddCard(CardPosition::Table, c.tool, 0, Naipe::Club, true, "", false, "");
        tool->Object()->SetLocalPosition({-400, 0, -1});
        for (int i = 0; i < c.targets; ++i) Table(5, {float(i) * 300, 0, -1}, true, Naipe::Club, c.obstacle);
        FaceUp(7);
        Step();
        // Raised by hand so that a false after the press can only come from using the tool.
        board->SetCanUseUndowNow(true);
        // The address is taken before the press; an equal address afterwards shows that the tool
        // did not swap in another list.
        const CardList* toolList = (c.tool == CardType::Key ? board->Stats.TemCardKeyLock : board->Stats.TemHammerRock).get();
        tool->PointerDown();
        EXPECT_EQ(board->CanUseUndowNow(), c.targets != 1) << "using the tool on its target cannot be undone";
        EXPECT_EQ(paid, c.gold);
        if (c.gold) {
            EXPECT_FLOAT_EQ(paidFrom.x, tool->Object()->Position().x);
        }
        bool waits = c.targets > 1;
        EXPECT_EQ(c.tool == CardType::Key ? board->UsingKey.Get() : board->UsingHammer.Get(), waits ? tool : nullptr);
        if (waits) {
            EXPECT_FALSE(tool->SpecialCardSprite->Object()->ActiveSelf());
        }
        // The statistics keep their own lists: the tool registered at its start, nothing replaced.
        const auto& list = c.tool == CardType::Key ? board->Stats.TemCardKeyLock : board->Stats.TemHammerRock;
        EXPECT_EQ(list.get(), toolList);
        EXPECT_TRUE(Links(*list, tool));
        Step(0.6f);
        EXPECT_EQ(tool->Object()->ActiveSelf(), waits) << "spent at once or scaled away";
        // An opened card stays on the table: one target leaves 1 card, and two targets leave 2
        // plus the waiting tool, 3 in all.
        EXPECT_EQ(board->Mesa.size(), static_cast<size_t>(c.targets) + (waits ? 1 : 0));
    }
}

TEST_F(CardTest, APlayMakesTheCardItCoversUnableToBeUndone) {
    Card* first = FaceUp(7);
    Card* played = Table(8, {0, 0, -1});
    Step();
    EXPECT_TRUE(first->UndoInfo.CanUndo);
    // The play switches off the older card's permission to be undone and records in its own
    // UndoInfo that it came from the table.
    played->PointerDown();
    EXPECT_FALSE(first->UndoInfo.CanUndo);
    EXPECT_TRUE(played->UndoInfo.CanUndo);
    EXPECT_EQ(played->UndoInfo.CardPosition, CardPosition::Table);
}

}  // namespace
}  // namespace lh

namespace lh {
namespace {

TEST_F(CardTest, InTheEditorAPressPicksACardUpAndTheStockGivesItToTheTable) {
    // Editor mode is set before the cards are made, because it decides how they are made: these do
    // not come from the pool.
    board->EditorMode = true;
    Card* stock = Stock(4);
    Card* table = Table(9, {0, 0, -3});
    EXPECT_FALSE(world->GetPool(kCardPoolName).IsSpawned(stock->Object())) << "the editor makes its own actors";
    Vec3 before = stock->Object()->Position();
    // In the editor a press on a stock card moves it to the table at z -1, keeping its x and y,
    // and drags it until the pointer is released.
    stock->PointerDown();
    EXPECT_EQ(stock->CardPosition(), CardPosition::Table);
    EXPECT_FLOAT_EQ(stock->Object()->LocalPosition().z, -1);
    EXPECT_FLOAT_EQ(stock->Object()->Position().x, before.x) << "picked up where it lies";
    EXPECT_FLOAT_EQ(stock->Object()->Position().y, before.y);
    EXPECT_EQ(board->DraggingCard(), stock);
    EXPECT_TRUE(stock->InEditorSelection);
    PointerEvent e;
    stock->OnPointerUp(e);
    EXPECT_EQ(board->DraggingCard(), nullptr);
    table->PointerDown();
    EXPECT_FALSE(stock->InEditorSelection) << "the selection is the picked card alone";
    EXPECT_EQ(board->Stats.Mistakes, 0) << "no play in the editor";
    stock->MoveBackToDeck();
    EXPECT_EQ(stock->CardPosition(), CardPosition::Deck);
    EXPECT_EQ(board->Deck.back(), stock);
    EXPECT_EQ(board->DraggingCard(), nullptr);
    // The depth label is read after a frame and shows z without its sign: -3 reads as 3.
    Step();
    EXPECT_TRUE(table->LabelZ && table->LabelZ->Object()->ActiveSelf());
    EXPECT_EQ(table->LabelZ->Text(), "3");
}

}  // namespace
}  // namespace lh
