/*
 * Plays the decorated map screen at chosen levels of progress and checks its story dialogs,
 * unlocks, purchases, guide and ending. A test usually prepares the profile first, by marking
 * story steps as seen or giving gold, then opens the map at a progress value and reads which
 * dialog is open. The order matters, because the map picks its dialogs and unlocks from the
 * profile when it opens. Dismissing a dialog is what records it as seen, may unlock decorations
 * and lets the next one appear. Two tests also read the captured log, where missing terms and
 * pictures show up as errors.
 */
#include "meta/cemetery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "app/save_data.h"
#include "app/scene_flow.h"
#include "engine/base/files.h"
#include "engine/base/record_json.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/scene/input.h"
#include "meta/card_collection.h"
#include "meta/store_items.h"
#include "support/map_fixture.h"

namespace lh {
namespace {

struct CemeteryTest : test::MapFixture {};

// False covers three cases: no such slot, a slot without a save entry, and a locked one.
bool Unlocked(Cemetery& map, const std::string& decoration) {
    StoreItem* s = map.Slot(decoration);
    return s && s->Save() && !s->Save()->IsLocked();
}

// Each story step opens at its progress, is kept once dismissed and never shows again.
TEST_F(CemeteryTest, EachStoryStepShowsAtItsProgressAndOnlyOnce) {
    struct Case {
        int u;
        std::vector<std::string> expected;  // in the order they open, one after the other
    } cases[] = {
        {1, {"dialog1", "help_play"}},      {2, {"dialog4", "help_collection"}}, {3, {"dialog5"}},
        {4, {"dialog8"}},                   {8, {"dialog15"}},                   {10, {"replaylevel"}},
        // From level 10 on the guide to the level list comes first.
        {20, {"replaylevel", "dialog16"}},  {36, {"replaylevel", "dialog17"}},   {56, {"replaylevel", "dialog18"}},
    };
    Debug::SetEchoToStderr(false);
    Debug::ClearCaptured();
    for (const Case& c : cases) {
        SCOPED_TRACE("U = " + std::to_string(c.u));
        // With the seen list empty, the steps of lower levels are unseen too, and still must not
        // appear. At U = 20 the map opens replaylevel and then dialog16, but not dialog1 or
        // dialog4.
        Profile().SaveData.PlayerDialog.Dialogs.clear();
        OpenMap(c.u);
        for (const std::string& tag : c.expected) {
            EXPECT_EQ(OpenDialog(), tag);
            EXPECT_FALSE(Seen(tag)) << "kept only once dismissed";
            DismissDialog();
            EXPECT_TRUE(Seen(tag));
        }
        EXPECT_EQ(OpenDialog(), "") << "nothing else at this progress";
        // Opened at the same progress without clearing the seen list, so only the record made by
        // dismissing keeps the steps away.
        OpenMap(c.u);
        EXPECT_EQ(OpenDialog(), "") << "a dismissed step does not come back";
    }
    // The log was last cleared before the loop, so this covers the dialogs of all the cases
    // together.
    for (const LogLine& l : Debug::Captured())
        EXPECT_NE(l.level, LogLevel::Error) << l.text << " (every line has its term)";
}

TEST_F(CemeteryTest, EveryDecorationHasItsTitleDescriptionAndPictures) {
    // The names the art tool drew, from the atlas index the build wrote next to the program.
    std::set<std::string> drawn;
    const std::string index = std::filesystem::path(LH_BINARY_PATH).parent_path() / "share/lantern-hollow/atlas/atlas.txt";
    // An index that cannot be read gives empty text, so the set stays empty and the assertion
    // below stops the test with the path, instead of reporting each picture as not drawn.
    std::istringstream lines(Files::ReadText(index).value_or(""));
    // The name is the part of a line before its first space; blank lines and those starting with #
    // are skipped. A line without a space is taken whole, because find then returns npos.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#') drawn.insert(line.substr(0, line.find(' ')));
    ASSERT_FALSE(drawn.empty()) << index;
    for (const CemeteryItemInfo& info : CemeteryItemInfos()) {
        SCOPED_TRACE(info.Name);
        EXPECT_TRUE(Localization::Table().HasTerm(info.Name));
        EXPECT_TRUE(Localization::Table().HasTerm(info.Name + "_desc"));
        for (const std::string* picture : {&info.Item1, &info.Item2, &info.Item3, &info.SpriteStore})
            EXPECT_TRUE(drawn.count(*picture)) << *picture;
    }
}

TEST_F(CemeteryTest, TheGuideOnPlayPointsAtTheButtonAndSpotlightsIt) {
    // With dialog1 already seen, the guide is the first thing to open at level 1.
    SeeStoryBefore({"dialog1"});
    Cemetery& map = OpenMap(1);
    ASSERT_EQ(OpenDialog(), "help_play");
    world->Advance(1.0f);
    CemeteryDialogNoChar& guide = *map.CemeteryDialogNoChar.Get();
    ASSERT_TRUE(guide.ArrowParent->Object()->ActiveSelf());
    ASSERT_TRUE(guide.Spotlight->Object()->ActiveSelf());
    // The clear rectangle between the shades is the Play button's.
    Rect play = map.btPlay->Object()->GetComponent<RectTransform>()->CanvasRect();
    Rect below = guide.ShadeBottom->CanvasRect();
    Rect above = guide.ShadeTop->CanvasRect();
    // The y of a rectangle is its lower edge and grows upwards. For a button at y 200 with height
    // 80 the middle is 240, so the lower shade ends at 140, the upper one starts at 340 and the
    // arrow is centred at 420, each within 1 unit.
    const float playMiddle = play.y + play.h / 2;
    EXPECT_NEAR(below.y + below.h, playMiddle - 100, 1);
    EXPECT_NEAR(above.y, playMiddle + 100, 1);
    Rect arrow = guide.ArrowParent->CanvasRect();
    EXPECT_NEAR(arrow.y + arrow.h / 2, playMiddle + 180, 1) << "the arrow stands above the button";
}

TEST_F(CemeteryTest, AClickFinishesTheTypingAndTheNextMovesOn) {
    Cemetery& map = OpenMap(1);
    CemeteryDialog& d = *map.CemeteryDialog.Get();
    ASSERT_EQ(OpenDialog(), "dialog1");
    EXPECT_TRUE(d.ShowintText);
    EXPECT_EQ(d.labelDialogText->MaxVisibleCharacters, 0) << "typing waits a second";
    d.ShowNext();
    EXPECT_FALSE(d.ShowintText);
    EXPECT_EQ(d.labelDialogText->MaxVisibleCharacters, -1) << "the whole line shows at once";
    EXPECT_NE(d.labelDialogText->Text.find("Player"), std::string::npos) << "{0} is the profile's name";
    // The line on screen stays in the list until it is left, so two entries remain after the first
    // click, which only finished the typing. The second click removes one and starts typing the
    // next.
    EXPECT_EQ(d.DialogsList.size(), 2u);
    d.ShowNext();
    EXPECT_EQ(d.DialogsList.size(), 1u) << "the second line";
    EXPECT_TRUE(d.ShowintText);
    EXPECT_EQ(d.CurrentDialogVoiceOver, "dialog2");
}

TEST_F(CemeteryTest, DecorationGroupsUnlockAtTheirLevels) {
    // The cases come in pairs around a threshold. At U = 8 the dialog that unlocks group 1 is
    // still open, so the group is locked until it is dismissed; at U = 9 the group is already open
    // when the map appears. Group 4 has no such wait and is open at once at 56.
    struct Case {
        int u;
        int group;
        bool unlockedAtOnce;  // before its dialog is dismissed
    } cases[] = {{8, 1, false}, {9, 1, true}, {20, 2, false}, {21, 2, true}, {36, 3, false}, {37, 3, true},
                 {56, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("U = " + std::to_string(c.u));
        // Both lists are emptied for each case: unlocks from the case before would otherwise carry
        // over, and dialogs already seen would not open again.
        Profile().SaveData.StoreItemSaveList.clear();
        Profile().SaveData.PlayerDialog.Dialogs.clear();
        // From level 10 on this guide would open first, and the single DismissDialog below would
        // then close it instead of the dialog that unlocks the group.
        SeeStoryBefore({"replaylevel"});
        Cemetery& map = OpenMap(c.u);
        for (const std::string& slot : UnlockGroupSlots(c.group))
            EXPECT_EQ(Unlocked(map, slot), c.unlockedAtOnce) << slot;
        // The next group must still be locked, which shows that thresholds do not open groups
        // early. Group 4 is the last, so there is no group 5 to ask for.
        if (c.group < 4)
            for (const std::string& slot : UnlockGroupSlots(c.group + 1)) EXPECT_FALSE(Unlocked(map, slot)) << slot;
        DismissDialog();
        for (const std::string& slot : UnlockGroupSlots(c.group)) EXPECT_TRUE(Unlocked(map, slot)) << slot;
    }
}

TEST_F(CemeteryTest, ANewProfileStartsWithOnlyTheFirstTwoDecorationsOpenAndZoomsToTheFirst) {
    Cemetery& map = OpenMap(1);
    // Comparing for equality tests both directions: the two named decorations must be open and the
    // others must not be.
    for (const CemeteryItemInfo& info : CemeteryItemInfos())
        EXPECT_EQ(Unlocked(map, info.Name), info.Name == Decorations::FirstItem || info.Name == Decorations::Guitar)
            << info.Name;
    EXPECT_FALSE(map.btCollection->Object()->ActiveSelf()) << "the collection opens from level 2";
    EXPECT_LT(map.Map->HorizontalNormalizedPosition(), 0.1f) << "the first slot is at the map's left end";
}

TEST_F(CemeteryTest, BuyingTheGuitarTellsItsStoryOnceAndChangingItTellsNothing) {
    // Marks the steps that would open at levels 1 and 2, so that the map starts with no dialog in
    // the way of the purchase.
    SeeStoryBefore({"dialog1", "help_play", "dialog4", "help_collection"});
    Profile().SaveData.Gold = 1000;
    Cemetery& map = OpenMap(2);
    ASSERT_EQ(OpenDialog(), "");
    map.Slot(Decorations::Guitar)->Click();
    world->Advance(0.5f);
    ASSERT_TRUE(map.FormBuyItem->Buy());
    EXPECT_EQ(OpenDialog(), "") << "not while the buy animation holds the input";
    world->Advance(4.0f);
    EXPECT_EQ(OpenDialog(), "dialog9");
    DismissDialog();
    world->Advance(4.0f);
    map.Slot(Decorations::Guitar)->Click();
    world->Advance(0.5f);
    map.FormBuyItem->Choose(2);
    ASSERT_TRUE(map.FormBuyItem->Buy());
    // Waits as long as after the first purchase, when dialog9 had appeared by this point, so an
    // empty result means that no story was started and not that it is still to come.
    world->Advance(4.0f);
    EXPECT_EQ(OpenDialog(), "");
}

TEST_F(CemeteryTest, AfterTheLastLevelTheEndingPlaysOnceThenTheCredits) {
    SeeStoryBefore({"replaylevel", "dialog16", "dialog17", "dialog18"});
    // The levels end at 100, so a progress of 101 means that the last one has been completed.
    // Opening the map brings both the active and the unlocked level back to 100.
    OpenMap(101);
    EXPECT_EQ(Profile().SaveData.ActiveLevel, 100);
    EXPECT_EQ(OpenDialog(), "ending");
    EXPECT_EQ(Profile().SaveData.UnlockedLevel, 100) << "the list never shows a level 101";
    Map().CemeteryDialog->ShowNext();
    EXPECT_EQ(Map().CemeteryDialog->CurrentDialogVoiceOver, "dialog19");
    DismissDialog();
    EXPECT_TRUE(Profile().SaveData.Ending);
    world->Advance(1.5f);
    EXPECT_EQ(world->ActiveSceneName(), "credits");
    // The map asks for no return: a click ends the credits on the main menu.
    EXPECT_EQ(SceneFlow::NeedBackTo(), "");
    // The press gets a frame of its own before the release is queued, so the world sees the button
    // go down and come up in different frames.
    world->Advance(0.5f);
    Input::QueuePointerButton(0, true);
    world->Frame(1.0f / 60);
    Input::QueuePointerButton(0, false);
    world->Advance(1.5f);
    EXPECT_EQ(world->ActiveSceneName(), "mainmenu");
}

TEST_F(CemeteryTest, AnotherDialogInTheFrameOfTheEndingPutsItOffUntilTheNextCompletion) {
    SeeStoryBefore({"replaylevel", "dialog16", "dialog17", "dialog18"});
    // The mariachi's dialog comes first in the list.
    Profile().SaveData.StoreItemSave(Decorations::Mariachi).BoughtItem = 1;
    // Progress 101 calls for the ending, but the bought mariachi also has its dialog14 to tell,
    // and one opening of the map starts with one dialog. The unlocked level still goes back to
    // 100, so the reason for the ending is used up.
    OpenMap(101);
    EXPECT_EQ(OpenDialog(), "dialog14");
    EXPECT_EQ(Profile().SaveData.UnlockedLevel, 100);
    DismissDialog();
    EXPECT_EQ(OpenDialog(), "") << "the ending waits for level 100 to be completed again";
    EXPECT_FALSE(Profile().SaveData.Ending);
}

TEST_F(CemeteryTest, TheArrowsStepTheMapAndStopAtItsEnds) {
    Profile().SaveData.PlayerDialog.Dialogs = {"dialog1", "help_play"};
    Cemetery& map = OpenMap(1);
    map.Map->SetHorizontalNormalizedPosition(0);
    map.Left();
    world->Advance(0.3f);
    EXPECT_EQ(map.Map->HorizontalNormalizedPosition(), 0) << "nothing left of the left end";
    map.Right();
    map.Right();  // the first step jumps to its end before the second starts
    world->Advance(0.3f);
    // Two steps of 0.0625 make 0.125. Had the second started from wherever the first had got to,
    // the map would stop short of that.
    EXPECT_NEAR(map.Map->HorizontalNormalizedPosition(), 0.125f, 1e-3);
}

// A picture or a term the map asks for and the game lacks shows as an error line.
TEST_F(CemeteryTest, EveryScreenOfTheMapOpensWithoutAnErrorLine) {
    Debug::SetEchoToStderr(false);
    Debug::ClearCaptured();
    Cemetery& map = OpenMap(2);
    // Level 2 opens two steps in turn, dialog4 and help_collection, so two dismissals are needed
    // before the screens can be tried.
    DismissDialog();
    DismissDialog();
    // Runs the three screens through pointers to member functions on the same map, closing each
    // one before the next so that they do not pile up.
    for (auto open : {&Cemetery::ShowLevels, &Cemetery::CardsCollection, &Cemetery::Menu}) {
        (map.*open)();
        world->Advance(1.0f);
        Dialogs::CloseModals();
    }
    map.Slot(Decorations::Guitar)->Click();
    world->Advance(1.0f);
    Dialogs::CloseModals();
    // The loop has closed the collection, so it is opened again before its inner view is asked
    // for.
    map.CardsCollection();
    world->Advance(0.5f);
    formCardsCollection::instance->ShowCollection();
    world->Advance(1.0f);
    // Joined into one string, so that a failure prints all the error lines at once.
    std::string errors;
    for (const LogLine& l : Debug::Captured())
        if (l.level == LogLevel::Error) errors += l.text + "\n";
    EXPECT_EQ(errors, "");
}

TEST_F(CemeteryTest, EveryFourthVisitCountsAnAdvertisement) {
    for (int visit = 1; visit <= 5; ++visit) OpenMap(1);
    EXPECT_EQ(Profile().SaveData.NeedShowAd, 1) << "four visits, then one more";
}

}  // namespace
}  // namespace lh
