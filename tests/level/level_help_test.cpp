/*
 * Plays levels until a hint bubble opens and checks which hint it is, what it lifts in front of
 * the darkened table and what is put back when it closes. Which hints may appear is controlled by
 * the flags in the profile, where true means already seen. The cases set those flags before
 * loading a level, then step the world with NextHint, which stops as soon as a bubble is open. A
 * bubble has to be closed before the next hint can be awaited.
 */
#include "level/level_help.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/play_profile.h"
#include "core/card.h"
#include "core/card_board.h"
#include "engine/base/localization.h"
#include "engine/base/random.h"
#include "engine/scene/time.h"
#include "level/board_tasks.h"
#include "level/form_help.h"
#include "level/level.h"
#include "program/program.h"
#include "support/game_fixture.h"

namespace lh {
namespace {

// The names that LevelHelp::Flag looks up. Cases silence all hints by going through this list, so
// a hint missing here would still show up in them.
const char* const kHints[] = {"Tesla",  "Dynamite", "Deck",  "GoldenSkull", "HammerRock", "HelpLowerHigherCard",
                              "KeyLock", "Rocket",  "Task1", "Task2",       "Vine",       "WaterFire"};

struct LevelHelpTest : test::GameFixture {
    // Lets no time pass after loading, so that hints can be watched from the very start of the
    // level.
    CardBoard& Play(int n) {
        Profile().SaveData.ActiveLevel = n;
        world->LoadSceneNow("level");
        return *CardBoard::instance;
    }
    // Looked up on each call because loading a level replaces the scene. Null while there is no
    // level or no help dialog.
    formHelp* Bubble() {
        Level* l = Level::instance;
        Dialog* d = l ? l->dialogHelp.Get() : nullptr;
        return d ? d->Object()->GetComponent<formHelp>() : nullptr;
    }
    // The flag of the next hint that opens within `seconds`, "" when none does.
    std::string NextHint(float seconds = 8) {
        for (float t = 0; t < seconds; t += 0.1f) {
            world->Advance(0.1f);
            // Looks every tenth of a second, so the caller gets control almost as soon as the
            // bubble opens.
            if (formHelp* b = Bubble(); b && b->IsOpen()) return b->ShownFlag;
        }
        return "";
    }
    // Every hint the level shows from its start, each closed by a tap once it takes clicks.
    std::vector<std::string> HintsShown(int level) {
        Play(level);
        std::vector<std::string> shown;
        for (std::string flag = NextHint(); !flag.empty(); flag = NextHint()) {
            shown.push_back(flag);
            EXPECT_TRUE(LevelHelp::instance->ShowingHelp);
            // Outlasts the two seconds in which the bubble ignores clicks.
            world->Advance(2.5f);
            Bubble()->Close();
            EXPECT_FALSE(LevelHelp::instance->ShowingHelp);
            // Stops after six hints, so a flag that is never stored cannot keep this loop running
            // for ever.
            if (shown.size() > 5) break;
        }
        return shown;
    }
};

TEST_F(LevelHelpTest, EveryHintShowsOncePerProfileAndAgainForANewOne) {
    struct Case {
        int level;
        std::vector<std::string> hints;  // in the order they show
    };
    // The levels the content gives each hint's cards (tools/gen_levels.py).
    const Case cases[] = {
        {1, {"HelpLowerHigherCard"}},
        {2, {"Deck", "Tesla"}},
        {4, {"Task2", "Dynamite"}},
        {9, {"Rocket"}},
        {11, {"KeyLock"}},
        {12, {"HammerRock"}},
        {14, {"WaterFire"}},
        {15, {"Vine"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // A new profile for each level that has seen every other hint.
        main->SaveData.playerList.clear();
        ASSERT_NE(main->SaveData.AddPlayer("P" + std::to_string(c.level)), nullptr);
        // Taken after the player is added, because it refers to that player's flags. For level 2
        // all twelve are set first, then Deck and Tesla are cleared, so only those two can show.
        PlayerHelp& flags = Profile().SaveData.PlayerHelp;
        for (const char* f : kHints) *LevelHelp::Flag(flags, f) = true;
        for (const std::string& f : c.hints) *LevelHelp::Flag(flags, f.c_str()) = false;
        EXPECT_EQ(HintsShown(c.level), c.hints);
        for (const std::string& flag : c.hints) EXPECT_TRUE(*LevelHelp::Flag(Profile().SaveData.PlayerHelp, flag.c_str()));
        EXPECT_TRUE(HintsShown(c.level).empty()) << "the same profile never sees them again";
    }
    // A profile read back from the save keeps its flags; a new one sees the hint again.
    main->Save();
    // The last profile made in the loop is the one for level 15, so Vine is the flag that must
    // have survived the save.
    Start();
    EXPECT_TRUE(Profile().SaveData.PlayerHelp.Vine);
    EXPECT_TRUE(HintsShown(15).empty());
    ASSERT_NE(main->SaveData.AddPlayer("Fresh"), nullptr);
    std::vector<std::string> fresh = HintsShown(15);
    // Looks for Vine among the hints instead of comparing the whole list, since a fresh player has
    // no flags set and may see others first.
    EXPECT_NE(std::find(fresh.begin(), fresh.end(), "Vine"), fresh.end());
}

TEST_F(LevelHelpTest, RoundBOfLevelOneOpensTheObjectivesAndClosingClosesThem) {
    // Marked as seen, or this hint would open first on level 1.
    Profile().SaveData.PlayerHelp.HelpLowerHigherCard = true;
    CardBoard& board = Play(1);
    world->Advance(4);
    // Moves to the second round by its name alone, without playing the first.
    board.SubLevel = "b";
    EXPECT_EQ(NextHint(), "Task1");
    world->Advance(1);
    EXPECT_TRUE(BoardTasks::instance->isOpen);
    Bubble()->Close();
    world->Advance(1.5f);
    EXPECT_FALSE(BoardTasks::instance->isOpen);
}

TEST_F(LevelHelpTest, TheFirstStarShowsTheGoldenSkullWithTheScoreBarLifted) {
    Profile().SaveData.PlayerHelp.HelpLowerHigherCard = true;
    CardBoard& board = Play(1);
    world->Advance(4);
    board.Stats.TotalStars = 1;
    EXPECT_EQ(NextHint(), "GoldenSkull");
    world->Advance(1);
    // The bar is moved to another parent and not copied, so its path shows where it is: in the
    // bubble while the hint is open, under hud_up afterwards.
    GameObject* bar = world->Find("Canvas/dialogHelp/ScoreCombo");
    EXPECT_NE(bar, nullptr) << "the score bar sits in the bubble";
    Bubble()->Close();
    EXPECT_NE(world->Find("Canvas/hud_up/ScoreCombo"), nullptr) << "and goes back";
}

TEST_F(LevelHelpTest, TheHigherOrLowerHintLiftsItsCardsAndClosesWhenOneIsPlayed) {
    CardBoard& board = Play(1);
    ASSERT_EQ(NextHint(), "HelpLowerHigherCard");
    Card* lifted = LevelHelp::instance->CardToBringToFront.Get();
    ASSERT_NE(lifted, nullptr);
    EXPECT_EQ(lifted->Object()->Layer, kCanvasMainLayer);
    EXPECT_EQ(board.CartaDeckVirado()->Object()->Layer, kCanvasMainLayer);
    world->Advance(1);
    EXPECT_TRUE(Bubble()->BlackCardBoard->Object()->ActiveSelf());
    EXPECT_GT(Bubble()->BlackCardBoard->Alpha(), 0.5f) << "the veil darkens the table";
    // The player plays a lifted card (the stock is rigged to a 10, and the table card is any
    // rank): a free card that matches, or the lifted one pressed anyway.
    Card* play = nullptr;
    for (Card* c : board.Mesa)
        if (!c->HasCardOnTop && c->CombinaCom(*board.CartaDeckVirado())) play = c;
    // A matching card other than the lifted one is still behind the veil, so it is brought forward
    // to be reachable.
    if (play && play != lifted) play->BringToFrontLayer();
    ASSERT_NE(play, nullptr) << "level 1 starts with a play";
    // Checks first that the pointer would really hit the card at that spot, so a failure names
    // whatever covers it.
    GameObject* target = world->PointerTarget(*world->ScreenCenterOf(play->Object()));
    ASSERT_EQ(target, play->Object()) << (target ? target->Path() : "nothing");
    world->Press(play->Object());
    world->Advance(0.5f);
    EXPECT_FALSE(LevelHelp::instance->ShowingHelp) << "playing a card closes the hint";
    EXPECT_FALSE(Bubble()->BlackCardBoard->Object()->ActiveSelf());
    world->Advance(1);
    EXPECT_EQ(lifted->Object()->Layer, 0) << "the clean-up puts the card back";
}

TEST_F(LevelHelpTest, TheBubbleTakesClicksOnlyAfterTwoSecondsAndClosesOnce) {
    Profile().SaveData.PlayerHelp.Deck = true;
    Play(11);
    ASSERT_EQ(NextHint(), "KeyLock");
    formHelp* b = Bubble();
    int closes = 0;
    b->OnHelpClosed = [&closes] { ++closes; };
    Key(lh::Key::Space);
    EXPECT_TRUE(b->IsOpen()) << "too soon";
    world->Advance(2.5f);
    Key(lh::Key::Space);
    EXPECT_FALSE(b->IsOpen());
    // Closing a closed bubble must not call the callback again, so the count stays at one.
    b->Close();
    EXPECT_EQ(closes, 1);
}

// Level 12 lays its rocket under a rock: the hint waits until the rock is gone.
TEST_F(LevelHelpTest, TheRocketHintWaitsUntilTheRocketCanFly) {
    PlayerHelp& flags = Profile().SaveData.PlayerHelp;
    for (const char* f : kHints) *LevelHelp::Flag(flags, f) = true;
    flags.Rocket = false;
    CardBoard& board = Play(12);
    EXPECT_EQ(NextHint(), "");
    Card* rocket = board.Stats.TemCardRocket.Get();
    ASSERT_NE(rocket, nullptr);
    ASSERT_FALSE(rocket->Obstacle().empty());
    // Takes the rock away directly. The same level, still running, must then show the hint it held
    // back for eight seconds.
    rocket->SetObstacle("");
    EXPECT_EQ(NextHint(), "Rocket");
}

TEST_F(LevelHelpTest, WithEveryFlagSetOrHintsOffNoHintShows) {
    for (bool hintsOff : {false, true}) {
        SCOPED_TRACE(hintsOff);
        PlayerHelp& h = Profile().SaveData.PlayerHelp;
        // Cleared on both passes, so in the second one only the global switch keeps the hints
        // away.
        h = {};
        if (hintsOff)
            main->SaveData.ShowHelp = false;
        else
            for (const char* f : kHints) *LevelHelp::Flag(h, f) = true;
        for (int level : {1, 2, 4, 11}) EXPECT_TRUE(HintsShown(level).empty()) << level;
        main->SaveData.ShowHelp = true;
    }
}

}  // namespace
}  // namespace lh

namespace lh {
namespace {

TEST_F(LevelHelpTest, TheStockHintPutsATenOfClubsOnTopOfTheStockAndDarkensTheTable) {
    for (const char* f : kHints) *LevelHelp::Flag(Profile().SaveData.PlayerHelp, f) = true;
    Profile().SaveData.PlayerHelp.Deck = false;
    CardBoard& board = Play(2);
    ASSERT_EQ(NextHint(), "Deck");
    ASSERT_FALSE(board.Deck.empty());
    // The back of the list is the top of the stock, the next card to be drawn. It is still face
    // down at this point.
    EXPECT_EQ(board.Deck.back()->Info->CardNumber, 10);
    EXPECT_EQ(board.Deck.back()->Info->CardSuit, Naipe::Club);
    EXPECT_FALSE(board.Deck.back()->Info->Flipped);
    world->Advance(1.2f);
    EXPECT_GT(Bubble()->BlackCardBoard->Alpha(), 0.85f);
}

}  // namespace
}  // namespace lh

namespace lh {
namespace {

// Leaving the level with a hint open: the clean-up runs no further, and the next scene starts clear.
TEST_F(LevelHelpTest, ALevelLeftWithAHintOpenStartsCleanAgain) {
    Play(1);
    ASSERT_EQ(NextHint(), "HelpLowerHigherCard");
    // Loads the level again without closing the bubble. The hint does not return, so one that was
    // merely opened already counts as seen.
    Play(1);
    world->Advance(0.1f);
    ASSERT_NE(LevelHelp::instance, nullptr);
    EXPECT_FALSE(LevelHelp::instance->ShowingHelp);
    EXPECT_FALSE(Bubble()->IsOpen());
    EXPECT_EQ(NextHint(), "") << "the hint was seen";
}

}  // namespace
}  // namespace lh
