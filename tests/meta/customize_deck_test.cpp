/*
 * Checks how found characters reach the collection and how their tokens change the faces of the
 * card ranks. The path under test runs from the profile's found list to a token in the strip,
 * through a drop onto a face into CardCharConfig, and from there to the sprites a level's table
 * draws. The helpers reach the forms through static instances, so they work only in order: map,
 * then collection, then deck. Found characters are entered into the profile before the map opens.
 */
#include "meta/customize_deck.h"

#include <gtest/gtest.h>

#include "app/save_data.h"
#include "core/card.h"
#include "core/card_board.h"
#include "core/card_table_host.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/input.h"
#include "meta/card_collection.h"
#include "support/map_fixture.h"

namespace lh {
namespace {

struct CustomizeDeckTest : test::MapFixture {
    void SetUp() override {
        MapFixture::SetUp();
        SeeStoryBefore({"dialog1", "help_play", "dialog4", "help_collection", "help_custom1", "help_custom2"});
    }
    // Needs an open map. The half second lets the form come up before its static instance is
    // dereferenced.
    formCardsCollection& OpenCollection() {
        Map().CardsCollection();
        world->Advance(0.5f);
        return *formCardsCollection::instance;
    }
    formCustomizeDeck& OpenDeck() {
        OpenCollection().ShowCollection();
        world->Advance(0.5f);
        return *formCustomizeDeck::Instance;
    }
    // Characters count from 1 and the list from 0, so character 42 is Entries.at(41). The form is
    // looked up again on each call, so a call after reopening reads the form that is open then.
    CardCollection& Entry(int character) {
        return *formCardsCollection::instance->Entries.at(character - 1).Get();
    }
    // The pictures the level's table draws on the plain cards of a rank.
    std::vector<std::string> FacesOfRank(int rank) {
        // One entry per matching card, duplicates included. Special cards and cards without a
        // character picture are skipped, so the result can be empty and a caller must check that
        // before looping over it.
        std::vector<std::string> out;
        CardBoard& board = *CardBoard::instance;
        for (auto* pile : {&board.Mesa, &board.Deck})
            for (Card* c : *pile)
                if (c->Info->CardType == CardType::Card && c->Info->CardNumber == rank && c->CardChar)
                    out.push_back(c->CardChar->Sprite);
        return out;
    }
};

TEST_F(CustomizeDeckTest, ACharacterFoundOnTheTableJoinsTheCollectionAndArrivesOnce) {
    Profile().SaveData.ActiveLevel = 2;
    world->LoadSceneNow("level");
    world->Advance(0.5f);
    // What a collected character card tells the profile.
    CardTableHost::Current().CharacterFound("char_42");
    OpenMap(2);
    OpenCollection();
    CardCollection& found = Entry(42);
    EXPECT_FALSE(found.Locked);
    EXPECT_TRUE(found.Unlocking) << "its arrival plays on the first visit";
    EXPECT_TRUE(Entry(43).Locked);
    EXPECT_FALSE(Entry(11).Locked) << "a starting character";
    EXPECT_FALSE(Entry(11).Unlocking);
    // The arrival has to be over after 2.5 seconds, which leaves the picture in plain white, that
    // is, untinted.
    world->Advance(2.5f);
    EXPECT_EQ(found.CharImage->Color, Color::White());
    Dialogs::CloseModals();
    OpenCollection();
    EXPECT_FALSE(Entry(42).Unlocking) << "the next visit simply shows it";
}

TEST_F(CustomizeDeckTest, ANewProfileHasEveryStartingCharacterOnARankAndTheOthersLockedInTheStrip) {
    OpenMap(2);
    formCustomizeDeck& deck = OpenDeck();
    // Thirteen characters for thirteen ranks, 11 on rank 1 and 21 on rank 13 among them. A
    // character already on a card has its token hidden and not draggable.
    for (int n : {11, 1, 4, 36, 48, 7, 25, 46, 20, 16, 10, 35, 21}) {
        CardChar& t = *deck.Token(n);
        EXPECT_FALSE(t.CanDrag) << n;
        EXPECT_FALSE(t.Object()->ActiveSelf()) << n;
    }
    CardChar& missing = *deck.Token(2);
    EXPECT_TRUE(missing.Locked);
    EXPECT_TRUE(missing.PadLock->Object()->ActiveSelf());
    EXPECT_EQ(deck.Face(13)->CardChar, 21);
}

TEST_F(CustomizeDeckTest, ADropChangesTheFaceOfThatRankOkKeepsItAndTheTableDrawsIt) {
    // The found list holds names such as "char_42", while tokens and CardCharConfig use the bare
    // number 42.
    Profile().SaveData.CharacterFoundList.push_back("char_42");
    OpenMap(2);
    formCustomizeDeck& deck = OpenDeck();
    CardChar& token = *deck.Token(42);
    ASSERT_TRUE(token.CanDrag);
    // The drop writes the profile at once, before Ok: rank 13 goes from 21 to 42, token 42 hides
    // and token 21 comes back.
    token.DropOn(deck.Face(13));
    EXPECT_EQ(Profile().SaveData.CardCharConfig.Card13, 42);
    EXPECT_EQ(deck.Face(13)->CardCharGO->Sprite, "char_42");
    EXPECT_FALSE(token.Object()->ActiveSelf()) << "placed, it leaves the strip";
    EXPECT_TRUE(deck.Token(21)->CanDrag) << "the king's old character is free again";
    deck.Ok();
    world->Advance(0.5f);
    Profile().SaveData.ActiveLevel = 1;
    world->LoadSceneNow("level");
    world->Advance(2.0f);
    std::vector<std::string> kings = FacesOfRank(13);
    // Without a king on the table the loop below would pass without checking anything.
    ASSERT_FALSE(kings.empty());
    for (const std::string& k : kings) EXPECT_EQ(k, "char_42");
}

// The pointer as a player moves it: down on a token, across, up over a face or over nothing.
TEST_F(CustomizeDeckTest, DraggingATokenOntoAFacePlacesItAndDroppingElsewherePutsItBack) {
    Profile().SaveData.CharacterFoundList.push_back("char_42");
    OpenMap(2);
    formCustomizeDeck& deck = OpenDeck();
    // Each pointer event gets a frame of its own, so the press, the moves and the release are seen
    // one after another. Step 3 of a 500 wide drag is 150 along, and step 10 lands exactly on the
    // target.
    auto drag = [&](GameObject* from, Vec2 to) {
        Vec2 start = from->GetComponent<RectTransform>()->ScreenCenter();
        Input::QueuePointerMove(start);
        world->AdvanceFrames(1);
        Input::QueuePointerButton(0, true);
        world->AdvanceFrames(1);
        for (int step = 1; step <= 10; ++step) {
            Input::QueuePointerMove(start + (to - start) * (step / 10.0f));
            world->AdvanceFrames(1);
        }
        Input::QueuePointerButton(0, false);
        world->AdvanceFrames(1);
    };
    CardChar& token = *deck.Token(42);
    // Beside the strip, left of every face.
    drag(token.Object(), deck.Strip->Object()->GetComponent<RectTransform>()->ScreenCenter() + Vec2{-760, 0});
    // Time for the picture to return to the strip; the second drag starts from the same token.
    world->Advance(1.0f);
    EXPECT_EQ(Profile().SaveData.CardCharConfig.Card13, 21) << "dropped on no face, nothing changes";
    EXPECT_FALSE(deck.CharDragging->Object()->ActiveSelf()) << "the picture went back";
    drag(token.Object(), deck.Face(13)->Object()->GetComponent<RectTransform>()->ScreenCenter());
    EXPECT_EQ(Profile().SaveData.CardCharConfig.Card13, 42);
    EXPECT_EQ(deck.Face(13)->CardCharGO->Sprite, "char_42");
}

TEST_F(CustomizeDeckTest, CancelPutsEveryRankBack) {
    for (const char* c : {"char_42", "char_43", "char_44"}) Profile().SaveData.CharacterFoundList.push_back(c);
    OpenMap(2);
    formCustomizeDeck& deck = OpenDeck();
    // A copy, not a reference: a reference would follow the drops and the comparison below could
    // never fail.
    const CardCharConfig before = Profile().SaveData.CardCharConfig;
    deck.Token(42)->DropOn(deck.Face(1));
    deck.Token(43)->DropOn(deck.Face(5));
    deck.Token(44)->DropOn(deck.Face(12));
    deck.Cancel();
    for (int rank = 1; rank <= 13; ++rank)
        EXPECT_EQ(Profile().SaveData.CardCharConfig.GetCardChar(rank), before.GetCardChar(rank)) << rank;
}

TEST_F(CustomizeDeckTest, ALockedCharacterCannotBePlaced) {
    OpenMap(2);
    formCustomizeDeck& deck = OpenDeck();
    // DropOn is called directly, without a drag, so the drop itself has to refuse the locked
    // character; rank 1 keeps its starting face 11.
    deck.Token(2)->DropOn(deck.Face(1));
    EXPECT_EQ(Profile().SaveData.CardCharConfig.Card1, 11);
}

}  // namespace
}  // namespace lh
