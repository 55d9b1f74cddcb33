/*
 * Runs the editor's group actions on cards laid out on a board and checks the outcome. Take moves
 * a card from the stock (board->Deck) to the table (board->Mesa), Select marks cards for the
 * selection object, and the results are read from card positions, the sizes of the two piles and
 * captured log lines. Steps within a test build on one another, so changing an early position or
 * stock size shifts the numbers expected further down.
 */
#include "editor/selection_area.h"

#include <gtest/gtest.h>

#include "core/editor_level_files.h"
#include "editor/card_drag_grid_editor.h"
#include "editor/editor_fixture.h"
#include "engine/base/files.h"

namespace lh {
namespace {

struct SelectionAreaTest : test::EditorFixture {};

TEST_F(SelectionAreaTest, MovingFlippingAndDuplicatingTheSelection) {
    Card* a = Take({0, 0, -1});
    Card* b = Take({20, 0, -2});
    Card* c = Take({40, 0, -3});
    a->Object()->SetLocalEulerAngles({0, 0, 10});
    Select({a, b, c});

    selection->MoveRight();
    EXPECT_FLOAT_EQ(a->Object()->LocalPosition().x, 20) << "one grid step of 20";
    selection->MoveLeft();

    // The mirror line is the largest x in the selection, so the new x is 2 * 40 - x: 0 becomes 80
    // and 20 becomes 60. The tilt is mirrored too, 10 degrees reading back as 350.
    selection->FlipX();
    EXPECT_FLOAT_EQ(a->Object()->LocalPosition().x, 80);
    EXPECT_FLOAT_EQ(b->Object()->LocalPosition().x, 60);
    EXPECT_FLOAT_EQ(c->Object()->LocalPosition().x, 40) << "the rightmost card stays";
    EXPECT_FLOAT_EQ(a->Object()->LocalEulerAngles().z, 350);
    EXPECT_TRUE(Debug::HasLine("editor: X Flipped"));

    // Depths are reversed within the selection's own range, so the cards at -1 and -3 trade
    // depths.
    selection->InvertZ();
    EXPECT_FLOAT_EQ(a->Object()->LocalPosition().z, -3);
    EXPECT_FLOAT_EQ(c->Object()->LocalPosition().z, -1);

    // Five selected, three left in the stock: three copies, five reported.
    while (board->Deck.size() > 5) Take({0, 300, -1});
    Card* d = Take({200, 0, -1});
    Card* e = Take({300, 0, -1});
    Select({a, b, c, d, e});
    size_t table = board->Mesa.size();
    selection->Duplicate();
    EXPECT_EQ(board->Mesa.size(), table + 3);
    EXPECT_TRUE(board->Deck.empty());
    EXPECT_TRUE(Debug::HasLine("<color=#FFFFFF>5</color> cards duplicated"));
    // Copies follow the order of the selection until the stock runs out, so the third and last one
    // belongs to c.
    EXPECT_EQ(board->Mesa.back()->Object()->Position(), c->Object()->Position()) << "a copy lies on its card";

    // One card: mirroring does nothing and says nothing.
    Debug::ClearCaptured();
    Select({a});
    Vec3 before = a->Object()->LocalPosition();
    selection->FlipY();
    EXPECT_EQ(a->Object()->LocalPosition(), before);
    EXPECT_FALSE(Debug::HasLine("Y Flipped"));
}

TEST_F(SelectionAreaTest, ObstacleKeysCycleAndDeleteSendsCardsBack) {
    Card* a = Take({0, 0, -1});
    a->SetObstacle("fire");
    // From an obstacle that is no rock the cycle starts at rock_2, then goes to rock_1, then to
    // none.
    selection->ChangeRock(a);
    EXPECT_EQ(a->Obstacle(), "rock_2");
    selection->ChangeRock(a);
    EXPECT_EQ(a->Obstacle(), "rock_1");
    selection->ChangeRock(a);
    EXPECT_EQ(a->Obstacle(), "");
    selection->ChangeLocked(a);
    EXPECT_EQ(a->Obstacle(), "lock");

    editor->AddCard(CardType::Dynamite);
    Card* dynamite = board->Mesa.back();
    Select({a, dynamite});
    size_t stock = board->Deck.size();
    selection->ModeBackToDeck();
    EXPECT_TRUE(board->Mesa.empty()) << "the dynamite is gone, the plain card back in the stock";
    EXPECT_EQ(board->Deck.size(), stock + 1);
    EXPECT_EQ(board->Deck.back()->Obstacle(), "");

    // Sending both cards away counts as one undo step, although one was removed and the other
    // returned to the stock.
    editor->UndoLast();
    EXPECT_EQ(board->Mesa.size(), 2u) << "the undo lays both back";
}

TEST_F(SelectionAreaTest, PresetsAreSavedAndLaidWithTheStockCards) {
    Card* a = Take({-100, 50, -1});
    Card* b = Take({0, 50, -2});
    Card* c = Take({100, 50, -3});
    Card* d = Take({200, 50, -4});
    Select({a});
    EXPECT_FALSE(selection->SaveNewPreset()) << "one card is no preset";
    Select({a, b, c, d});
    ASSERT_TRUE(selection->SaveNewPreset());
    EXPECT_EQ(selection->TotalPresets, 1);
    EXPECT_TRUE(Files::Exists(*PresetPath(1)));

    editor->New();
    while (board->Deck.size() > 2) Take({0, -200, -1});
    size_t table = board->Mesa.size();
    selection->Clear();
    selection->LoadPreset(1);
    EXPECT_EQ(board->Mesa.size(), table + 2) << "two stock cards for a four-card preset";
    EXPECT_TRUE(board->Deck.empty());
    // Preset cards are appended to the table in their saved order, so the first new one sits at
    // the index equal to the old size and takes the position a had when saved.
    EXPECT_EQ(board->Mesa[table]->Object()->LocalPosition(), (Vec3{-100, 50, -1}));
    EXPECT_EQ(selection->Cards().size(), 2u) << "the laid cards are the selection";
}

TEST_F(SelectionAreaTest, SnapRoundsHalvesToTheEvenNeighbour) {
    // With a grid step of 20, 30 is 1.5 steps and 50 is 2.5 steps; both go to the even count 2,
    // giving 40. 10 is half a step and goes to 0, while 11 is past the half and goes up to 20.
    const std::pair<float, float> cases[] = {{30, 40}, {50, 40}, {-30, -40}, {10, 0}, {11, 20}};
    for (auto [in, out] : cases) EXPECT_FLOAT_EQ(CardDragGridEditor::SnapCalculate({in, 0, 0}).x, out) << in;
}

}  // namespace
}  // namespace lh
