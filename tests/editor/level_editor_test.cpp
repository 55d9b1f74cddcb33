/*
 * Works the level editor through its button handlers and queued keys, then looks at the board, the
 * labels and the saved files. The longest test builds two rounds, saves them as level 42, reads
 * them back with the game's own reader, and goes into the test play and back. The others cover the
 * star thresholds, computed or set by hand, and the counters, keys and undo. Handlers act on the
 * board the fixture found when it opened the editor, and a step or frame is run where labels,
 * dialogs or key states need time to follow.
 */
#include "editor/level_editor.h"

#include <gtest/gtest.h>

#include "app/dialogs.h"
#include "core/editor_level_files.h"
#include "core/level_files.h"
#include "editor/editor_fixture.h"
#include "editor/editor_file_dialogs.h"
#include "engine/base/files.h"
#include "engine/ui/ui_widgets.h"
#include "level/level.h"

namespace lh {
namespace {

struct LevelEditorTest : test::EditorFixture {
    void ExpectSameCard(const CardSave& saved, const CardSave& read, const std::string& where) {
        EXPECT_EQ(read.CardType, saved.CardType) << where;
        EXPECT_EQ(read.Flipped, saved.Flipped) << where;
        EXPECT_EQ(read.Position, saved.Position) << where;
        EXPECT_EQ(read.Rotation, saved.Rotation) << where;
        EXPECT_EQ(read.Obstacle, saved.Obstacle) << where;
        EXPECT_EQ(read.FixedCard, saved.FixedCard) << where;
        EXPECT_EQ(read.CharInCard, saved.CharInCard) << where;
        // The face is compared just for fixed cards, since other cards are dealt a new one. The
        // where label names the round and index, such as a1.
        if (saved.FixedCard) EXPECT_EQ(read.CardNumber, saved.CardNumber) << where;
    }
};

TEST_F(LevelEditorTest, ALevelBuiltInTheEditorReadsBackEqualAndIsTestPlayed) {
    EXPECT_EQ(board->Level, -1);
    EXPECT_EQ(board->Deck.size(), 52u) << "a new level has the whole pack in the stock";
    // The cards of this round differ in depth, rotation, obstacle and fixed face, so a field lost
    // in saving shows up in the comparison.
    Card* a = Take({-200, 100, -1});
    Card* b = Take({0, 100, -2});
    b->Object()->SetLocalEulerAngles({0, 0, 15});
    b->SetObstacle("lock");
    a->Info->FixedCard = true;
    editor->AddCard(CardType::Key);
    board->Mesa.back()->Object()->SetLocalPosition({300, 100, -1});
    // Objectives and hand-set thresholds.
    editor->NoErrors->SetIsOn(true);
    // The text names the button and the direction: two presses of 2p raise the run of cards from 0
    // to 2.
    editor->PlusMinCardSequence("2p");
    editor->PlusMinCardSequence("2p");
    editor->PlusMinScore();
    // One step by hand sets the third threshold to 100 and turns the computing off. Computed from
    // the four plain cards it would be 540, so the 100 read back later proves that saving kept it.
    editor->Plus3Star();
    Step();

    // Level is still -1, so SaveOk returns false and opens a dialog instead of writing a file.
    EXPECT_FALSE(editor->SaveOk()) << "an unsaved level asks for its number";
    EXPECT_TRUE(Dialogs::IsThereAnyVisible());
    editor->Close();
    Step(1);
    editor->SaveAsNumber(42);
    ASSERT_TRUE(EditorRoundExists(42, ""));
    std::vector<CardSave> roundA;
    // The card data is copied by value, because switching to the second round empties the table
    // before the comparison is made.
    for (Card* c : board->Mesa) roundA.push_back(*c->Info);

    // A second round: the level number stays, the table starts empty.
    auto* subB = Canvas("TopBar/SubLevel_b")->GetComponent<EditorLoadSubLevel>();
    ASSERT_TRUE(subB);
    subB->SubButtonClick();
    EXPECT_EQ(board->Level, 42);
    EXPECT_EQ(board->SubLevel, "b");
    EXPECT_TRUE(board->Mesa.empty());
    Take({50, -50, -1});
    Take({170, -50, -1})->SetObstacle("rock_2");
    ASSERT_TRUE(editor->SaveOk());
    std::vector<CardSave> roundB;
    for (Card* c : board->Mesa) roundB.push_back(*c->Info);
    EXPECT_TRUE(Debug::HasLine("Level <color=#FFFFFF>42b</color> Saved!"));

    LevelRounds read;
    // The last argument is true to read what the editor saved; the packaged levels are read with
    // false.
    ASSERT_TRUE(PreLoadLevel(42, read, true));
    ASSERT_EQ(read.LevelA.Mesa.size(), roundA.size());
    ASSERT_EQ(read.LevelB.Mesa.size(), roundB.size());
    // Cards are matched by index, so saving must also keep their order on the table.
    for (size_t i = 0; i < roundA.size(); ++i) ExpectSameCard(roundA[i], *read.LevelA.Mesa[i], "a" + std::to_string(i));
    for (size_t i = 0; i < roundB.size(); ++i) ExpectSameCard(roundB[i], *read.LevelB.Mesa[i], "b" + std::to_string(i));
    EXPECT_TRUE(read.Config.Tasks.NoErrors);
    EXPECT_EQ(read.Config.Tasks.CardsInARow, 2);
    EXPECT_EQ(read.Config.Tasks.MinScore, 100);
    EXPECT_EQ(read.Config.Score3Star, 100) << "hand-set, kept on save";
    EXPECT_FALSE(read.Config.CanCalculateScore);
    // Two cards from each round; the key in the first is not a plain card and is left out.
    EXPECT_EQ(read.Config.TotalCards, 4) << "plain cards over both rounds";
    EXPECT_EQ(read.Config.Levels.size(), 2u);

    // The test play opens the level with the editor's files and comes back.
    editor->PlayLevel();
    world->Advance(2.5f);
    // From here on the test uses the static instances: the fixture's pointers were taken from the
    // editor scene opened at the start.
    ASSERT_TRUE(Level::instance);
    EXPECT_TRUE(CardBoard::TestingFromEditor);
    EXPECT_EQ(CardBoard::instance->Level, 42);
    // The test play starts with the first round, although the second was the one open in the
    // editor.
    EXPECT_EQ(CardBoard::instance->Mesa.size(), roundA.size());
    Level::instance->Map();
    world->Advance(2.5f);
    ASSERT_TRUE(LevelEditor::instance);
    EXPECT_EQ(CardBoard::instance->Level, 42) << "the editor reopens the level it played";
    world->LoadSceneNow("table");
    world->Advance(0.1f);
    EXPECT_FALSE(CardBoard::TestingFromEditor) << "leaving the editor ends the test play";
}

TEST_F(LevelEditorTest, ThresholdsAreComputedFromTheCardsUnlessSetByHand) {
    struct Case {
        int cards;
        int s1, s2, s3;
    };
    // The thresholds are 100, 120 and 135 points a card: 7 cards give 700, 840 and 945.
    for (Case c : {Case{30, 3000, 3600, 4050}, Case{7, 700, 840, 945}, Case{0, 0, 0, 0}}) {
        board->Config.TotalCards = c.cards;
        board->Config.CanCalculateScore = true;
        editor->CalculateStarsScore();
        EXPECT_EQ(board->Config.Score1Star, c.s1) << c.cards;
        EXPECT_EQ(board->Config.Score2Star, c.s2) << c.cards;
        EXPECT_EQ(board->Config.Score3Star, c.s3) << c.cards;
    }
    // Steps: 100, 10 with Shift, 1000 with Ctrl; a hand change switches the computing off.
    int before = board->Config.Score2Star;
    editor->Plus2Star();
    EXPECT_EQ(board->Config.Score2Star, before + 100);
    Input::QueueKey(Key::LeftShift, true);
    // A queued key counts once a frame has run, so one frame follows the press and another the
    // release; without the second, Shift would still be held.
    world->Frame(1.0f / 60);
    editor->Plus2Star();
    Input::QueueKey(Key::LeftShift, false);
    world->Frame(1.0f / 60);
    EXPECT_EQ(board->Config.Score2Star, before + 110);
    EXPECT_FALSE(board->Config.CanCalculateScore);
    EXPECT_FALSE(editor->AutoCalculateOnSave->IsOn());
    // Fifty cards would compute to 6000 for two stars, so an unchanged 110 shows that the
    // computing really is off.
    board->Config.TotalCards = 50;
    editor->CalculateStarsScore();
    EXPECT_EQ(board->Config.Score2Star, before + 110) << "kept";
    editor->PlusMinCardSequence("11p");
    EXPECT_EQ(board->Config.Tasks.BlackCardsInaRow + board->Config.Tasks.NoDiamondsInaRow, 0) << "no button 11";
}

TEST_F(LevelEditorTest, CountersAndKeysFollowTheTable) {
    Card* a = Take({0, 0, -1});
    a->SetObstacle("rock_2");
    Step();
    // The label shows rocks on the table, then hammers. A rock_2 counts as one rock, and one
    // hammer balances it.
    EXPECT_EQ(editor->labelRock->Text, "Rock 1/0");
    EXPECT_EQ(editor->labelRock->Color, BalanceColor(1, 0));
    editor->AddCard(CardType::Hammer);
    Step();
    EXPECT_EQ(editor->labelRock->Text, "Rock 1/1");
    EXPECT_EQ(editor->labelRock->Color, BalanceColor(0, 0));

    // With nothing selected, the rock key acts on the card under the pointer; arrows do nothing.
    selection->Clear();
    // Setting FocusedCard stands in for the pointer resting on the card.
    board->FocusedCard = a;
    Vec3 at = a->Object()->LocalPosition();
    Key(Key::RightArrow);
    EXPECT_EQ(a->Object()->LocalPosition(), at);
    Key(Key::R);
    EXPECT_EQ(a->Obstacle(), "rock_1");
    Select({a});
    Key(Key::RightArrow);
    EXPECT_FLOAT_EQ(a->Object()->LocalPosition().x, at.x + 20);
    Key(Key::U);
    // The card is looked up again through Mesa, so the check does not depend on undo keeping the
    // same Card object.
    EXPECT_FLOAT_EQ(board->Mesa.front()->Object()->LocalPosition().x, at.x) << "undone";
}

}  // namespace
}  // namespace lh
