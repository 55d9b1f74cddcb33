#include "level/table_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/localization.h"
#include "engine/scene/tween.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_build.h"
#include "support/board_fixture.h"

namespace lh {
namespace {

// A small table: two free cards low in the middle lying on a covered one, a free card at the
// right of their row and one high above; the face-up pile shows a 6.
struct TableKeysTest : test::BoardFixture {
    TableKeys* keys = nullptr;
    Card *low1 = nullptr, *low2 = nullptr, *covered = nullptr, *right = nullptr, *high = nullptr;

    void SetUp() override {
        BoardFixture::SetUp();
        covered = Table(4, {0, 0, 0});
        low1 = Table(7, {-65, -80, -1});
        low2 = Table(9, {65, -80, -1});
        right = Table(5, {320, 0, 0});
        high = Table(2, {0, 260, 0});
        for (int i = 0; i < 3; ++i) Stock(12);
        FaceUp(6);
        GameObject* root = world->CreateObject("Level");
        keys = BuildTableKeys(root, Ui::CreateCanvas(*world, "Canvas"));
        Step(0.1f);
        Settle();
    }
    // Where the focus is, by name: "low1", ..., "stock", or "" for none.
    std::string Where() const {
        const TableFocus& f = keys->Focus();
        if (f.Stock) return "stock";
        const Card* c = f.Card.Get();
        const std::pair<const Card*, const char*> names[] = {
            {low1, "low1"}, {low2, "low2"}, {covered, "covered"}, {right, "right"}, {high, "high"}};
        for (auto& [card, name] : names)
            if (c == card) return name;
        return c ? "other" : "";
    }
};

TEST_F(TableKeysTest, ArrowsMoveOverTheFreeCardsAndNeverOntoACoveredOne) {
    struct Press {
        lh::Key K;
        const char* Then;
    };
    const Press presses[] = {
        {Key::RightArrow, "low1"},  // the first arrow shows the focus on the lowest card, left first
        {Key::RightArrow, "low2"}, {Key::RightArrow, "right"},  // along the row
        {Key::RightArrow, "right"},                              // the row's end
        {Key::LeftArrow, "low2"},  {Key::UpArrow, "high"},       // past the covered card to the one above
        {Key::UpArrow, "high"},    {Key::DownArrow, "low1"},     // down again, the nearer first
        {Key::LeftArrow, "low1"},  {Key::DownArrow, "stock"},    // below the table: the stock
        {Key::UpArrow, "low1"},
    };
    for (const Press& p : presses) {
        Key(p.K);
        EXPECT_EQ(Where(), p.Then) << KeyName(p.K);
        if (const Card* c = keys->Focus().Card.Get()) EXPECT_FALSE(c->HasCardOnTop);
    }
}

TEST_F(TableKeysTest, EnterPlaysTheFocusedCardAndSpaceOnTheStockTurnsIt) {
    ASSERT_TRUE(keys->FocusCard(low1));  // a 7 on the 6
    Key(Key::Return);
    Step(0.1f);
    EXPECT_EQ(board->CartaDeckVirado(), low1);
    EXPECT_EQ(board->Stats.Mistakes, 0);
    // The focus never stays on a card that left the table.
    EXPECT_NE(keys->Focus().Card.Get(), low1);
    ASSERT_TRUE(keys->FocusCard(high));  // a 2 on the 7: a mistake, and the card shakes as a click makes it
    Key(Key::Space);
    EXPECT_EQ(board->Stats.Mistakes, 1);
    EXPECT_TRUE(Tween::IsTweening(high->Object()));

    keys->FocusStock();
    size_t stock = board->Deck.size();
    Key(Key::Space);
    Step(0.5f);
    EXPECT_EQ(board->Deck.size(), stock - 1);
    Key(Key::Tab);
    Step(0.5f);
    EXPECT_EQ(board->Deck.size(), stock - 2);
}

TEST_F(TableKeysTest, AFocusedCardThatGetsCoveredHandsTheFocusOn) {
    ASSERT_FALSE(keys->FocusCard(covered));
    ASSERT_TRUE(keys->FocusCard(right));
    // A card laid over it: the nearest free card (or the stock) takes the focus.
    Table(11, {330, -20, -2});
    Step(0.1f);
    EXPECT_TRUE(right->HasCardOnTop);
    EXPECT_NE(Where(), "right");
    EXPECT_NE(Where(), "");
    if (const Card* c = keys->Focus().Card.Get()) EXPECT_FALSE(c->HasCardOnTop);
}

TEST_F(TableKeysTest, TheHintKeyFocusesThePlayableCardAndTheUndoKeySaysWhenThereIsNone) {
    Key(Key::H);
    // The 7 and the 5 play on the 6; the 7 leaves the covered 4 face up sooner.
    ASSERT_NE(keys->Focus().Card.Get(), nullptr);
    EXPECT_TRUE(keys->Focus().Card->CombinaCom(*board->CartaDeckVirado()));
    Key(Key::U);
    ASSERT_TRUE(keys->Message);
    EXPECT_EQ(keys->Message->Text, Localization::Get("keys_noundo"));
}

// The hint's nudge swells the card's picture, never its trigger area: a card lying just below the
// hinted one (and so on top of it, were they to touch) does not cover it, and Enter straight after
// the hint plays it.
TEST_F(TableKeysTest, EnterRightAfterTheHintPlaysTheHintedCard) {
    board->RemoveAllCards(true);
    Card* seven = Table(7, {0, 0, 0});
    Table(12, {0, -174, -1});  // 6 units below the seven's lower edge
    Stock(12);
    FaceUp(6);
    Step(0.1f);
    Settle();
    Key(Key::H);
    ASSERT_EQ(keys->Focus().Card.Get(), seven);
    Step(0.1f);  // the nudge at its widest
    EXPECT_FALSE(seven->HasCardOnTop);
    Key(Key::Return);
    Step(0.1f);
    EXPECT_EQ(board->CartaDeckVirado(), seven);
    EXPECT_EQ(board->Stats.Mistakes, 0);
}

}  // namespace
}  // namespace lh
