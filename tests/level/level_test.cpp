/*
 * Runs the level scene in the game fixture and checks rounds, dialogs, heads-up display, scoring,
 * saving, keyboard play and the bot. A test usually picks a level through the profile, loads the
 * scene, lets simulated time pass and then acts by clicks, keys or direct calls on the board.
 * Killing the cards of the table stands in for playing a round to its end. Outcomes are read from
 * the board's statistics, the modal dialogs, the analytics file and the save file. Level::instance
 * and CardBoard::instance belong to the loaded scene, so they are fetched again after a load.
 * Later tests hand whole games to the bot.
 */
#include "level/level.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/play_profile.h"
#include "program/program.h"
#include "core/card.h"
#include "core/card_board.h"
#include "engine/services/analytics.h"
#include "engine/base/localization.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/text.h"
#include "engine/gfx/ui_render.h"
#include "engine/audio/sound.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/time.h"
#include "level/autoplay.h"
#include "level/board_tasks.h"
#include "level/coin_bonus.h"
#include "level/level_end_dialogs.h"
#include "level/table_keys.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace lh {
namespace {

struct LevelTest : test::GameFixture {
    // Opens the level scene on level n and lets the cards fly in and settle.
    CardBoard& Play(int n) {
        // The scene reads the active level while it loads, so the profile has to be set first. The
        // returned board belongs to this load; a reference kept from an earlier call must not be
        // used after it.
        Profile().SaveData.ActiveLevel = n;
        world->LoadSceneNow("level");
        world->Advance(4.0f);
        return *CardBoard::instance;
    }
    // One card of a test layout: kind, fixed rank, place and depth (smaller lies on top), obstacle.
    struct Laid {
        // The kind is the number of a CardType. In the layouts below 0 is a plain card, 1 a
        // dynamite, 3 a key, 4 a hammer and 9 a coin, and the special ones are given rank -1.
        int kind, rank, x, y;
        float z;
        const char* obstacle;
    };
    // Plays level 3 laid out as given, from a levels folder.
    CardBoard& PlayLayout(const std::vector<Laid>& cards) {
        // The folder lives until this function returns, so the level has to be loaded from it
        // inside the call, and the override is lifted before the path goes stale.
        test::TempDir dir;
        std::string mesa;
        for (const Laid& l : cards) {
            nlohmann::json card = {{"CardType", l.kind}, {"CardNumber", l.rank},   {"Flipped", true},
                                   {"Position", {{"x", l.x}, {"y", l.y}, {"z", l.z}}},
                                   {"Obstacle", l.obstacle}, {"FixedCard", true}};
            // The comma goes in front of each card but the first, so the list is valid JSON with
            // one card as well as with many.
            mesa += (mesa.empty() ? "" : ",") + card.dump();
        }
        EXPECT_TRUE(Files::WriteText(dir / "003.txt", R"({"Background":3,"Mesa":[)" + mesa + "]}").ok);
        Resources::SetOverride("Levels", dir.Path());
        CardBoard& board = Play(3);
        Resources::SetOverride("Levels", "");
        return board;
    }
    // Compares the objects that own the components, not the component pointers, so a form can be
    // asked about through whichever of its behaviours the test holds. A null dialog counts as
    // closed.
    bool IsOpen(Behaviour* dialog) {
        for (auto& d : Dialogs::Modals())
            if (d.Get() && dialog && d->Object() == dialog->Object()) return true;
        return false;
    }
};

TEST_F(LevelTest, StartMarksTheLevelPlayedAndLoadsItsFirstRound) {
    // The folder is set before the level starts, because the LevelPlayed event checked below is
    // written during the start.
    Analytics::SetFolder(data.Path());
    CardBoard& board = Play(2);
    Level* level = Level::instance;
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->Playing);
    EXPECT_TRUE(board.Playing);
    EXPECT_EQ(board.Level, 2);
    // An empty name stands for the first round; the second is called "b".
    EXPECT_EQ(board.SubLevel, "");
    EXPECT_TRUE(Profile().SaveData.Level(2).Played);
    EXPECT_EQ(Profile().SaveData.ActiveLevelFileName, 2);
    // This number comes from the shipped layout of level 2 and has to follow it when that layout
    // is edited.
    EXPECT_EQ(board.Mesa.size(), 15u);
    EXPECT_FALSE(BoardTasks::instance->boardTasksList.empty());
    auto events = Files::ReadText(Files::Join(data.Path(), "analytics.jsonl"));
    ASSERT_TRUE(events);
    EXPECT_NE(events->find("\"LevelPlayed 2\""), std::string::npos);
    EXPECT_EQ(level->labelLevel->Text, "Level 2");
}

TEST_F(LevelTest, ALevelThisBuildDoesNotShipPlaysTheLastOneAndTheSaveKeepsIt) {
    const int last = Level::LastLevel();
    // One number just past the end and one far beyond it: both must fall back to the last level on
    // the board while the profile keeps the number that was asked for.
    for (int asked : {last + 1, 999}) {
        SCOPED_TRACE(asked);
        CardBoard& board = Play(asked);
        EXPECT_EQ(board.Level, last);
        EXPECT_EQ(Level::instance->labelLevel->Text, "Level " + std::to_string(last));
        EXPECT_EQ(Profile().SaveData.ActiveLevel, asked);
        EXPECT_TRUE(Debug::HasLine("Level " + std::to_string(asked) + " is not part of this build", LogLevel::Error));
        // The story map is what may lower the saved number: 999 becomes 100 there, while a number
        // of 100 or less comes through unchanged.
        Level::instance->Continue();
        world->Advance(2.0f);
        // Continuing goes to the story map, which keeps the level within the story's hundred.
        EXPECT_EQ(Profile().SaveData.ActiveLevel, std::min(asked, 100)) << "continuing keeps the saved level";
    }
}

// A dialog's close corner lying on a heads-up button reads as that button, or hides it.
TEST_F(LevelTest, NoDialogsCloseCornerLiesOnAHeadsUpButton) {
    Play(4);
    Level& level = *Level::instance;
    GameObject* hudButtons[] = {world->Find("Canvas/hud_upright/btOptions"), world->Find("Canvas/hud_upright/btMenu")};
    Dialog* dialogs[] = {main->formOptions.Get(),
                         main->formQuitGame.Get(),
                         main->formExtras.Get(),
                         level.formMenu.Get(),
                         level.dialogEndTurn.Get(),
                         level.dialogLevelCompleted->Object()->GetComponent<Dialog>(),
                         level.dialogLevelFailed->Object()->GetComponent<Dialog>(),
                         level.dialogMistake->Object()->GetComponent<Dialog>()};
    for (Dialog* d : dialogs) {
        ASSERT_NE(d, nullptr);
        // Dialogs are opened one at a time and closed before the next, so each corner is measured
        // with its own dialog at rest. Measured while the dialog is still growing, the rectangle
        // would be too small or in the wrong place.
        Dialogs::ShowDialog(d);
        world->Advance(1.0f);  // at rest, full size
        Rect corner = Ui::ScreenRectOf(d->EscapeButton->Object());
        for (GameObject* b : hudButtons) {
            ASSERT_NE(b, nullptr);
            // Two rectangles are apart when one ends before the other begins on at least one axis.
            // Edges that merely touch still count as apart.
            Rect r = Ui::ScreenRectOf(b);
            bool apart = corner.x + corner.w <= r.x || r.x + r.w <= corner.x || corner.y + corner.h <= r.y ||
                         r.y + r.h <= corner.y;
            EXPECT_TRUE(apart) << d->Object()->Name << " over " << b->Name;
        }
        Dialogs::CloseModals();
    }
}

// The in-level menu hands over to the dialog it opens; the back key then returns to the game.
TEST_F(LevelTest, ANoticeOpenAtStartStaysModalInTheLevel) {
    // The notice is opened before the level is loaded. Loading must neither hide it nor drop it
    // from the modal dialogs, or play would begin underneath it.
    main->ShowNotice("Save restored", "The copy kept before it was loaded.");
    world->Advance(0.5f);
    Profile().SaveData.ActiveLevel = 3;
    world->LoadSceneNow("level");
    world->Advance(2.0f);
    ASSERT_TRUE(main->formNotice->Object()->ActiveInHierarchy());
    EXPECT_TRUE(Dialogs::IsThereAnyVisible()) << "the table waits for the notice";
    main->formNotice->CloseDialog();
    world->Advance(1.0f);
    EXPECT_FALSE(Dialogs::IsThereAnyVisible());
}

TEST_F(LevelTest, TheMenuClosesWhenItOpensAnotherDialog) {
    main->SaveData.ShowHelp = false;  // no hint bubble between the dialogs
    // A null button stands for the case that opens nothing from the menu and goes straight to the
    // back key.
    struct Case {
        const char* button;
        const char* opened;
    } cases[] = {{"btQuit", "formQuitGame"}, {"btOptions", "formOptions"}, {nullptr, nullptr}};
    Play(4);
    Level& level = *Level::instance;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button ? c.button : "the back key on the menu");
        level.Menu();
        world->Advance(1.0f);
        ASSERT_EQ(Dialogs::Top(), level.formMenu.Get());
        if (c.button) {
            world->Press(level.formMenu->Object()->FindChild("Panel")->FindChild(c.button));
            world->Advance(1.0f);
            // Exactly one modal dialog means the menu was replaced, not covered. If it had stayed
            // in the list, the back key below would bring the player to the menu instead of the
            // table.
            ASSERT_EQ(Dialogs::Modals().size(), 1u) << "nothing left open under it";
            EXPECT_EQ(Dialogs::Top()->Object()->Name, c.opened);
            EXPECT_FALSE(level.formMenu->Object()->ActiveSelf());
        }
        // The same key closes the opened dialog in the first two cases and the menu itself in the
        // third; all three must end with no dialog at all.
        Key(Key::Escape);
        world->Advance(1.0f);
        EXPECT_TRUE(Dialogs::Modals().empty());
        EXPECT_FALSE(level.formMenu->Object()->ActiveSelf());
    }
}

// Closing the options by key leaves nothing under the pointer to guard: the next click plays.
TEST_F(LevelTest, TheFirstClickAfterClosingTheOptionsByKeyCounts) {
    // Both cases end with the same click on the stock. They differ in how the options were closed,
    // and that alone decides whether the click may count.
    struct Case {
        const char* name;
        bool byKey;
        bool clickCounts;
    } cases[] = {
        {"closed with the back key", true, true},
        {"closed with the close corner: a double click must not reach the table", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardBoard& board = Play(4);
        Dialog* options = main->formOptions.Get();
        world->Press(world->Find("Canvas/hud_upright/btOptions"));
        world->Advance(1.0f);
        ASSERT_EQ(Dialogs::Top(), options);
        if (c.byKey)
            Key(Key::Escape);
        else
            world->Press(options->EscapeButton->Object());
        // Just a few frames pass, as between the clicks of a double click. A longer wait could let
        // the guard run out and hide the difference between the two cases.
        world->AdvanceFrames(6);
        ASSERT_TRUE(Dialogs::Modals().empty());
        size_t stock = board.Deck.size();
        world->Press(board.Deck.back()->Object());
        world->Advance(1.0f);
        // The top of the stock is the last element of Deck. A click that counts takes that card
        // away, so a smaller stock shows that the click reached the table.
        EXPECT_EQ(board.Deck.size() < stock, c.clickCounts);
    }
}

// Every objective's full text stays on its end-dialog ribbon: one line, shrunk to fit.
TEST_F(LevelTest, EveryObjectiveTextFitsTheEndDialogRibbons) {
    // The label texts are measured for real below, so the test stops here if the text system
    // cannot start.
    ASSERT_TRUE(TextSystem::Init());
    Play(4);
    Level& level = *Level::instance;
    TextLabel* ribbons[] = {level.dialogLevelCompleted->labelObjective1.Get(), level.dialogLevelFailed->Title1.Get()};
    // The loop runs through the numeric values up to AlternatingColors. A task type added after
    // that one stays untested until this bound is moved.
    for (int kind = 0; kind <= static_cast<int>(TaskType::AlternatingColors); ++kind) {
        // Three-digit numbers are given for each possible placeholder, so that the text is
        // measured at a realistic length and not with a single digit.
        std::string text = Localization::Format(TaskTerm(static_cast<TaskType>(kind)) + "_full", 125, 125, 125);
        for (TextLabel* label : ribbons) {
            ASSERT_NE(label, nullptr);
            label->Text = text;
            Vec2 size = label->Transform()->Size();
            TextMetrics m = TextSystem::Measure(Ui::StyleOf(*label, size.x, size.y));
            EXPECT_TRUE(m.Fits) << text;
            EXPECT_EQ(m.Lines.size(), 1u) << text;
        }
    }
}

// A flat quad has hard edges: on the table every world picture is a drawn one.
TEST_F(LevelTest, TheTableDrawsNoFlatRectangles) {
    Play(4);
    std::vector<SpriteRenderer*> sprites;
    // The search starts from every root of the world, so it takes in pictures outside the board
    // too. Disabled or fully transparent ones are passed over below because they draw nothing.
    for (GameObject* root : world->Roots()) root->GetComponentsInChildren(sprites);
    ASSERT_FALSE(sprites.empty());
    for (SpriteRenderer* s : sprites)
        if (s->Enabled() && s->Tint.a > 0) {
            EXPECT_FALSE(s->Sprite.empty()) << s->Object()->Path();
        }
}

TEST_F(LevelTest, LevelOneRigsItsFirstTwoStockTurnsAndHidesTheCounter) {
    Profile().SaveData.ActiveLevel = 1;
    world->LoadSceneNow("level");
    // A single frame is run here instead of calling Play, whose four seconds would already include
    // the automatic first turn and leave the 10 no longer in the stock.
    world->Frame(1.0f / 60);
    CardBoard& board = *CardBoard::instance;
    ASSERT_GE(board.Deck.size(), 2u);
    // The stock is turned from the back of Deck, so the 10 comes first and the 9 second.
    EXPECT_EQ(board.Deck.back()->Info->CardNumber, 10);
    EXPECT_EQ(board.Deck[board.Deck.size() - 2]->Info->CardNumber, 9);
    EXPECT_FALSE(Level::instance->TotalCardsDeck->Object()->Parent()->ActiveSelf());
    world->Advance(4.0f);
    ASSERT_FALSE(board.DeckVirado.empty());
    EXPECT_EQ(board.DeckVirado.back()->Info->CardNumber, 10) << "the automatic first turn shows the 10";
}

TEST_F(LevelTest, RoundChangesAddBonusCardsFromLevelTwoOn) {
    // Level 1 adds nothing to the stock for its second round, while level 3 adds three cards.
    struct Case {
        int level;
        int bonusForRoundB;
    } cases[] = {{1, 0}, {3, 3}};
    for (const Case& c : cases) {
        CardBoard& board = Play(c.level);
        size_t stockBefore = board.Deck.size();
        float played = board.LevelPlayingSeconds;
        // Goes through a copy of the table, because killing cards changes Mesa and would upset a
        // loop over the list itself. The other tests that clear the table do the same.
        for (Card* card : std::vector<Card*>(board.Mesa)) card->Kill(false);
        world->Advance(1.0f);
        EXPECT_EQ(board.SubLevel, "b") << "level " << c.level;
        world->Advance(4.0f);
        EXPECT_EQ(board.Deck.size(), stockBefore + c.bonusForRoundB) << "level " << c.level;
        EXPECT_FALSE(board.Mesa.empty());
        EXPECT_LT(board.PlayingTickCount, 5.0f) << "the round's clock restarts";
        // The waits of 1 s and 4 s make five seconds since the table was cleared. The level's
        // clock must have gained nearly all of them, whereas the round's clock started again on
        // the way and so stays below five.
        EXPECT_GT(board.LevelPlayingSeconds, played + 4.5f) << "the level's clock goes on";
    }
}

TEST_F(LevelTest, ARoundLeftWithOnlyCoinAndCharacterCardsCollectsThemAndEndsWithoutAMistake) {
    CardBoard& board = Play(3);
    // Gold and found characters are noted beforehand, so the checks below measure what this round
    // adds and don't depend on what the profile started with.
    int gold = Profile().SaveData.Gold;
    size_t characters = Profile().SaveData.CharacterFoundList.size();
    for (Card* card : std::vector<Card*>(board.Mesa)) card->Kill(false);
    // The two cards are added before another frame runs, so the next frame finds a table that
    // holds just a coin and a character.
    Card* coin = board.AddCard(CardPosition::Table, CardType::CoinCard, 1, Naipe::Club, true, "", false, "");
    coin->Object()->SetLocalPosition({-200, 100, -1});
    Card* character = board.AddCard(CardPosition::Table, CardType::CharacterCard, 1, Naipe::Club, true, "", false, "char_05");
    character->Object()->SetLocalPosition({200, 100, -1});
    // Stops at the first frame of the new round, or gives up after 600 frames, which is ten
    // simulated seconds. Nothing is clicked meanwhile, so the collecting has to start without the
    // player.
    for (int i = 0; i < 600 && board.SubLevel.empty(); ++i) world->Frame(1.0f / 60);
    EXPECT_EQ(board.SubLevel, "b") << "the round ends by itself";
    EXPECT_EQ(board.Stats.Mistakes, 0) << "collecting is not a wrong play";
    EXPECT_EQ(Profile().SaveData.Gold, gold + 200);
    EXPECT_EQ(Profile().SaveData.CharacterFoundList.size(), characters + 1);
    // One entry for the coin and one for the character.
    EXPECT_EQ(Profile().SaveData.SpecialCardsAlreadyFound.size(), 2u);
}

TEST_F(LevelTest, TheTeslasLightningReachesFromTheTeslaToWhereItStrikes) {
    CardBoard& board = Play(2);
    GameObject* tesla = board.Tesla.Get();
    GameObject* end = board.TeslaDestino.Get();
    ASSERT_TRUE(tesla && end);
    EXPECT_TRUE(board.Sword && board.MagicWand && board.CrystalBallParticle);
    EXPECT_FALSE(tesla->ActiveSelf()) << "shown only while a tesla works";
    EXPECT_EQ(tesla->GetComponent<SpriteRenderer>()->Sprite, "fx_tesla");
    tesla->SetActive(true);
    tesla->SetPosition({0, 0, -10});
    end->SetPosition({300, 400, -10});
    // The bolt is laid out during a frame, so moving the two ends is not enough by itself.
    world->Frame(1.0f / 60);
    GameObject* bolt = tesla->FindChild("Lightning");
    ASSERT_NE(bolt, nullptr);
    auto* line = bolt->GetComponent<SpriteRenderer>();
    EXPECT_EQ(line->Sprite, "fx_lightning");
    // The ends are 300 apart across and 400 up, which gives a length of 500 (3-4-5 triangle). The
    // picture is centred between them, hence the middle point at 150, 200.
    EXPECT_NEAR(line->Size.x, 500, 0.5f);
    EXPECT_NEAR(bolt->Position().x, 150, 0.5f);
    EXPECT_NEAR(bolt->Position().y, 200, 0.5f);
}

TEST_F(LevelTest, ARoundChangeKeepsTheSceneAndFliesTheNewLayoutInAtOnce) {
    CardBoard& board = Play(3);
    GameObject* background = board.BackgroundParent.Get();
    ASSERT_NE(background, nullptr);
    ASSERT_EQ(background->Children().size(), 1u);
    GameObject* picture = background->Children()[0];
    for (Card* card : std::vector<Card*>(board.Mesa)) card->Kill(false);
    // Leaves the loop on the first frame of round b, so the 0.2 s that follow are counted from the
    // change itself and catch the cards still in flight.
    for (int i = 0; i < 60 && board.SubLevel != "b"; ++i) world->Frame(1.0f / 60);
    ASSERT_EQ(board.SubLevel, "b");
    world->Advance(0.2f);
    ASSERT_FALSE(board.Mesa.empty());
    for (Card* card : board.Mesa) EXPECT_TRUE(card->Object()->ActiveSelf()) << "the new table is flying in already";
    ASSERT_EQ(background->Children().size(), 1u);
    // Compares the object's address: a rebuilt background with the same picture would still fail.
    EXPECT_EQ(background->Children()[0], picture) << "the background is not rebuilt between rounds";
    EXPECT_GT(main->BlockedUITickCount, 2.0f) << "the round-start message holds the input";
}

TEST_F(LevelTest, TheHudMovesByItsOffsetsAtOnceOrAfterASecond) {
    CardBoard& board = Play(2);
    Level& level = *Level::instance;
    struct Case {
        // Where each group goes when it is hidden, relative to its place at rest: the lower ones
        // drop by 600, the upper ones rise by 300 and the lower left one leaves sideways.
        GameObject* group;
        Vec3 hideOffset;
    } cases[] = {
        {level.hud_lower.Get(), {0, -600, 0}},    {board.DeckParent.Get(), {0, -600, 0}},
        {level.hud_up.Get(), {0, 300, 0}},        {level.hud_upleft.Get(), {0, 300, 0}},
        {level.hud_upright.Get(), {0, 300, 0}},   {level.hud_lowerleft.Get(), {-300, 0, 0}},
    };
    std::vector<Vec3> home;
    // The resting places are read while everything is still shown. They are the zero point for all
    // the checks that follow.
    for (const Case& c : cases) {
        ASSERT_NE(c.group, nullptr);
        home.push_back(c.group->LocalPosition());
    }
    // A factor of 0 expects the groups at rest and 1 expects them fully hidden. Half a unit of
    // tolerance allows for rounding at the end of a movement.
    auto expectAt = [&](float offsetFactor, const char* when) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            Vec3 want = home[i] + cases[i].hideOffset * offsetFactor;
            Vec3 now = cases[i].group->LocalPosition();
            EXPECT_NEAR(now.x, want.x, 0.5f) << cases[i].group->Name << " " << when;
            EXPECT_NEAR(now.y, want.y, 0.5f) << cases[i].group->Name << " " << when;
        }
    };
    level.HideHud(true);
    world->Frame(1.0f / 60);
    expectAt(1, "hidden at once");
    level.ShowHud();
    world->Advance(0.6f);
    expectAt(0, "shown within half a second");
    level.HideHud(false);
    world->Advance(0.9f);
    expectAt(0, "still waiting out the second of delay");
    // Together with the 0.9 s before, 2.2 s have now passed, which covers the one second of delay
    // and the one second of movement.
    world->Advance(1.3f);
    expectAt(1, "hidden over the next second");
}

TEST_F(LevelTest, CompletingCashesTheStockInAndTheDialogRecordsTheProgress) {
    Analytics::SetFolder(data.Path());
    CardBoard& board = Play(4);
    // Leave five cards in the stock.
    while (board.Deck.size() > 5) {
        // Cards are taken from the bottom of the stock, and their objects are switched off as
        // well, because erasing the pointer alone would leave the card in the scene.
        board.Deck.front()->Object()->SetActive(false);
        board.Deck.erase(board.Deck.begin());
    }
    int score = board.Stats.Score;
    for (Card* card : std::vector<Card*>(board.Mesa)) card->Kill(false);
    world->Advance(0.2f);
    EXPECT_FALSE(Level::instance->Playing);
    float clock = board.PlayingTickCount;
    // Five cards at 0.2 s each plus one second make a block of 2.0 s. About 0.2 s of it has
    // already run off, so roughly 1.8 s should be left.
    EXPECT_GT(main->BlockedUITickCount, 1.7f) << "blocked for 5 x 0.2 s + 1 s";
    EXPECT_LE(main->BlockedUITickCount, 2.0f);
    world->Advance(1.0f);
    EXPECT_EQ(board.Deck.size(), 5u) << "no bonus cards join a stock that is being cashed in";
    world->Advance(1.5f);
    // The stock brings 5 x 50 = 250 points and the objective 600, so the score must have grown by
    // 850.
    EXPECT_EQ(board.Stats.Score, score + 250 + 600) << "50 per stock card, and 600 for the cleared-table objective";
    // The clock was noted 2.5 s of play earlier, so a gain of over two seconds shows that it did
    // not stop when Playing went false.
    EXPECT_GT(board.PlayingTickCount, clock + 2.0f) << "the play clock, reported by the completed dialog, runs on";
    world->Advance(1.0f);
    EXPECT_TRUE(IsOpen(Level::instance->dialogLevelCompleted.Get()));
    EXPECT_FALSE(Level::instance->dialogLevelCompleted->Objective2->Object()->ActiveSelf()) << "one objective, one ribbon";
    auto events = Files::ReadText(Files::Join(data.Path(), "analytics.jsonl"));
    ASSERT_TRUE(events);
    EXPECT_NE(events->find("\"LevelCompleted 4\""), std::string::npos);
    // The dialog records the progress some time after it opens, so the profile is looked at after
    // a further wait.
    world->Advance(5.0f);
    EXPECT_TRUE(Profile().SaveData.Level(4).Completed);
    EXPECT_EQ(Profile().SaveData.ActiveLevel, 5) << "the profile moves on to the next level";
    EXPECT_GE(Profile().SaveData.Level(4).Stars, board.Stats.TotalStars);
}

// A star earned by the last stock card of the cash-in pays its coins after the dialog's own wait.
TEST_F(LevelTest, TheCompletedDialogWaitsForTheCoinsOfAStarEarnedAtTheEnd) {
    main->SaveData.ShowHelp = false;  // no hint bubble between the dialogs
    CardBoard& board = Play(4);
    const int s2 = board.Config.Score2Star, s3 = board.Config.Score3Star;
    // One point above the second threshold wins two stars right away. Their coins get four seconds
    // to land, so that later just the third star can hold the dialog back.
    board.Stats.Score = s2 + 1;
    world->Advance(4.0f);  // two stars won and paid before the table is cleared
    ASSERT_EQ(board.Stats.TotalStars, 2);
    const int stock = static_cast<int>(board.Deck.size());
    ASSERT_GE(stock, 11) << "enough stock for the cash-in to outlast the objective's wait";
    // The score once the objective has paid and before any stock card has. Everything above it
    // comes in steps of 50, one step for each card cashed in.
    const int base = board.Stats.Score + BoardTasks::ObjectivePoints;
    for (Card* card : std::vector<Card*>(board.Mesa)) card->Kill(false);
    bool rigged = false;
    // Goes frame by frame, because the score has to be changed between two particular cards of the
    // cash-in. The limit is twenty simulated seconds.
    for (int frame = 0; frame < 60 * 20 && !IsOpen(Level::instance->dialogLevelCompleted.Get()); ++frame) {
        world->Advance(1.0f / 60);
        // Once the objective's points are in, aim the score so that the last stock card passes the third star.
        int landed = (board.Stats.Score - base) / 50;
        // At least two cards must still be to come, so that there is one that stays short of the
        // third star and a last one that passes it.
        if (!rigged && board.Stats.Score >= base && stock - landed >= 2) {
            // Sets the score so that the last card ends 25 points above the threshold. With three
            // cards left it becomes s3 - 125, and the cards take it to s3 - 75, s3 - 25 and
            // finally s3 + 25.
            board.Stats.Score = s3 - 50 * (stock - landed) + 25;
            rigged = true;
        }
    }
    ASSERT_TRUE(rigged);
    ASSERT_TRUE(IsOpen(Level::instance->dialogLevelCompleted.Get()));
    EXPECT_EQ(board.Stats.TotalStars, 3) << "the last stock card earned the third star";
    EXPECT_FALSE(CoinBonus::AnyInFlight());
    // Three stars at 100 gold each.
    EXPECT_EQ(CoinBonus::LandedGold, 300) << "every star's gold is in when the dialog opens";
}

// The completed dialog saves what it records, so quitting before the map loses nothing.
TEST_F(LevelTest, ACompletedLevelIsInTheFileBeforeThePlayerLeaves) {
    CardBoard& board = Play(4);
    ASSERT_TRUE(Files::Exists(SaveFile::Path())) << "a new profile is saved at once";
    for (Card* card : std::vector<Card*>(board.Mesa)) card->Kill(false);
    world->Advance(15.0f);  // the stock is cashed in card by card first
    ASSERT_TRUE(Profile().SaveData.Level(4).Completed);
    // Reads the file from disk and parses it into a new SaveData. The profile in memory would show
    // the progress even if nothing had been written.
    auto text = Files::ReadText(SaveFile::Path());
    ASSERT_TRUE(text);
    SaveData saved;
    ASSERT_TRUE(FromJson(*text, saved).ok);
    ASSERT_EQ(saved.playerList.size(), 1u);
    EXPECT_TRUE(saved.playerList[0]->SaveData.Level(4).Completed);
    EXPECT_EQ(saved.playerList[0]->SaveData.ActiveLevel, 5);
}

// Every piece of an end dialog lies on its panel, with no wide empty band between or below them.
void ExpectPanelFitsItsContent(GameObject* dialog, const char* what) {
    GameObject* panel = dialog->FindChild("Panel");
    ASSERT_NE(panel, nullptr) << what;
    Rect p = Ui::ScreenRectOf(panel);
    std::vector<std::pair<float, float>> spans;  // top and bottom of each piece
    for (GameObject* c : panel->Children()) {
        // The close corner and the title ribbon are left out, since they may stick out over the
        // panel's edge. Inactive pieces take no room.
        if (!c->ActiveSelf() || c->Name == "Close" || c->Name == "TitleRibbon") continue;
        Rect r = Ui::ScreenRectOf(c);
        EXPECT_GE(r.y, p.y) << what << ": " << c->Name;
        EXPECT_LE(r.y + r.h, p.y + p.h) << what << ": " << c->Name;
        spans.push_back({r.y, r.y + r.h});
    }
    std::sort(spans.begin(), spans.end());
    // How far down the panel is filled so far. The first tenth belongs to the title ribbon, so the
    // first gap is counted from there.
    float reached = p.y + 0.1f * p.h;  // below the title ribbon
    for (auto& [top, bottom] : spans) {
        // A gap may take up to a fifth of the panel's height. On a panel 500 high with its top at
        // 0 the search starts at 50: a first piece at 140 passes with a gap of 90, one at 160
        // fails with 110.
        EXPECT_LT(top - reached, 0.2f * p.h) << what << ": an empty band above a piece at " << top;
        // Keeps the lowest edge reached, so a short piece standing beside a taller one does not
        // pull the mark back up and report a gap that isn't there.
        reached = std::max(reached, bottom);
    }
    EXPECT_LT(p.y + p.h - reached, 0.2f * p.h) << what << ": an empty band at the bottom";
}

TEST_F(LevelTest, TheCompletedDialogShowsWhatTheLevelEarned) {
    main->SaveData.ShowHelp = false;  // no hint bubble between the dialogs
    struct Case {
        int level;  // 4: one objective, 7: two
        int ribbons;
    } cases[] = {{4, 1}, {7, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        CardBoard& board = Play(c.level);
        while (board.Deck.size() > 5) {
            board.Deck.front()->Object()->SetActive(false);
            board.Deck.erase(board.Deck.begin());
        }
        // Just over the first threshold, so one star is won at once. The wait that follows lets it
        // be paid before the table is cleared.
        board.Stats.Score = board.Config.Score1Star + 1;  // one star, 100 gold
        world->Advance(4.0f);
        for (Card* card : std::vector<Card*>(board.Mesa)) card->Kill(false);
        formLevelCompleted& done = *Level::instance->dialogLevelCompleted.Get();
        // The cash-in time depends on the stock, so the loop waits for the dialog itself, for
        // twenty simulated seconds at most.
        for (int frame = 0; frame < 60 * 20 && !IsOpen(&done); ++frame) world->Advance(1.0f / 60);
        ASSERT_TRUE(IsOpen(&done));
        world->Advance(1.0f);
        EXPECT_EQ(done.labelScore->Text, std::to_string(board.Stats.Score));
        EXPECT_EQ(done.labelStockBonus->Text, "+250") << "5 stock cards at 50";
        // Uses the number of stars reached at the end, because the stock bonus and the objective
        // may lift the score past another threshold.
        EXPECT_EQ(done.labelGold->Text, "+" + std::to_string(100 * board.Stats.TotalStars));
        EXPECT_EQ(done.Objective2->Object()->ActiveSelf(), c.ribbons == 2);
        ExpectPanelFitsItsContent(done.Object(), "completed");
    }
}

// The failed dialog says why the level was lost.
TEST_F(LevelTest, TheFailedDialogTellsWhyTheLevelWasLost) {
    main->SaveData.ShowHelp = false;  // no hint bubble between the dialogs
    struct Case {
        const char* name;
        int level;
        // A plain function pointer, so the lambdas cannot capture anything and get the fixture and
        // the board handed in.
        void (*lose)(LevelTest&, CardBoard&);
        const char* term;
    } cases[] = {
        {"the turn was ended", 2, [](LevelTest&, CardBoard&) { Level::instance->EndTurnNow(); }, "failed_stock"},
        {"the table was cleared with the minimum score not reached", 5,
         [](LevelTest& t, CardBoard& b) {
             // Every round of it.
             for (int round = 0; round < 5 && Level::instance->Playing; ++round) {
                 // Each pass clears one round and gives the next layout four seconds to arrive.
                 // The board reference stays good because a round change keeps the scene, and the
                 // loop ends early once the level is no longer being played.
                 for (Card* card : std::vector<Card*>(b.Mesa)) card->Kill(false);
                 t.world->Advance(4.0f);
             }
         },
         "failed_objective"},
        {"a mistake on a no-mistakes level", 7,
         [](LevelTest& t, CardBoard& b) {
             Card* top = b.CartaDeckVirado();
             // Looks for a card that can be clicked but does not fit: face up, with nothing on it
             // and not combining with the top of the face-up pile. Pressing the first such card is
             // the mistake.
             for (Card* c : b.Mesa)
                 if (top && c->Info->Flipped && !c->HasCardOnTop && !top->CombinaCom(*c)) {
                     t.world->Press(c->Object());
                     break;
                 }
             t.world->Advance(1.0f);
             // The level is not lost until the mistake dialog has been answered.
             Level::instance->dialogMistake->Ok();
         },
         "failed_mistake"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardBoard& board = Play(c.level);
        c.lose(*this, board);
        world->Advance(2.0f);
        formLevelFailed& failed = *Level::instance->dialogLevelFailed.Get();
        ASSERT_TRUE(IsOpen(&failed));
        // The reason is compared through the localization term, so a reworded text does not break
        // the test.
        EXPECT_EQ(failed.labelReason->Text, Localization::Get(c.term));
        ExpectPanelFitsItsContent(failed.Object(), c.name);
    }
}

TEST_F(LevelTest, EndTurnFailsAndRetryReloadsTheSameLevelFresh) {
    CardBoard& board = Play(2);
    // A score that is not zero, so that the 0 after the retry can come only from fresh statistics.
    board.Stats.Score = 777;
    Level::instance->EndTurnNow();  // asking first is tested on its own
    world->Advance(1.0f);
    ASSERT_TRUE(IsOpen(Level::instance->dialogLevelFailed.Get()));
    EXPECT_TRUE(Sound::WasPlayed("Level Failed Jingle"));
    Level::instance->dialogLevelFailed->Retry();
    world->Advance(4.0f);
    // Retrying loads the scene again, so the checks below go through the instance and leave the
    // old board reference alone.
    ASSERT_NE(CardBoard::instance, nullptr);
    EXPECT_EQ(CardBoard::instance->Level, 2);
    EXPECT_EQ(CardBoard::instance->Stats.Score, 0) << "fresh statistics";
    EXPECT_FALSE(Dialogs::IsThereAnyVisible());
    EXPECT_FALSE(Profile().SaveData.Level(2).Completed);
}

// The end-turn button asks first while a table card still fits the face-up pile.
TEST_F(LevelTest, EndTurnAsksFirstOnlyWhileACardCanStillBePlayed) {
    struct Case {
        const char* name;
        bool fits;            // one free face-up card is made to fit the face-up pile
        bool confirm;         // the player then ends the turn anyway (else keeps playing)
        bool failed;
    } cases[] = {
        {"nothing fits: the level ends at once", false, false, true},
        {"a card fits, the player keeps playing", true, false, false},
        {"a card fits, the player ends the turn anyway", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardBoard& board = Play(2);
        Card* top = board.CartaDeckVirado();
        ASSERT_NE(top, nullptr);
        // Every table card a rank no neighbour of the top card, then maybe one free card that fits.
        int far = (top->Info->CardNumber + 5) % 13 + 1;
        // The rank (n + 5) % 13 + 1 lies six steps on in a ring of 13, so it is no neighbour of
        // the top card. For a 10 it gives 3. With the whole table set to it, nothing can be
        // played.
        for (Card* card : board.Mesa) card->SetCardNumber(far);
        if (c.fits) {
            for (Card* card : board.Mesa)
                if (card->Info->Flipped && !card->HasCardOnTop && card->Obstacle().empty()) {
                    // The next rank up, with 13 wrapping round to 1. The card must be face up,
                    // uncovered and without an obstacle, or it would fit by rank and still not be
                    // playable.
                    card->SetCardNumber(top->Info->CardNumber % 13 + 1);
                    break;
                }
        }
        Level& level = *Level::instance;
        // EndTurn depends on this answer, so it is checked by itself first; a failure here points
        // to the search for a playable card and not to the dialog.
        EXPECT_EQ(level.CanPlayFromTable(), c.fits);
        level.EndTurn();
        world->Advance(1.0f);
        if (c.fits) {
            ASSERT_TRUE(IsOpen(level.dialogEndTurn.Get()));
            EXPECT_FALSE(IsOpen(level.dialogLevelFailed.Get())) << "nothing is lost before the answer";
            EXPECT_TRUE(level.Playing);
            world->Press(level.dialogEndTurn->Object()->FindChild("Panel")->FindChild(c.confirm ? "btEndTurn" : "btKeepPlaying"));
            world->Advance(1.0f);
            EXPECT_FALSE(IsOpen(level.dialogEndTurn.Get()));
        }
        EXPECT_EQ(IsOpen(level.dialogLevelFailed.Get()), c.failed);
        // The level goes on exactly when the turn was not ended: after choosing to keep playing,
        // but not after confirming or when nothing fitted.
        EXPECT_EQ(level.Playing, !c.failed);
    }
}

// Stuck with the stock spent, the hint key takes the keyboard to the end-turn button, and Enter
// ends the level there (a keyboard player is never left without a way on).
TEST_F(LevelTest, OnAStuckTableTheHintKeyGoesToTheEndTurnButton) {
    Analytics::SetFolder(data.Path());
    main->SaveData.ShowHelp = false;
    CardBoard& board = Play(3);  // plain cards only
    Level& level = *Level::instance;
    // Turns the stock card by card until it is empty. The bound of 60 ends the loop if a click
    // should take no card, and the assertion after it then reports the cards left.
    for (int turns = 0; !board.Deck.empty() && turns < 60; ++turns) {
        board.Deck.back()->Click();
        world->Advance(0.5f);
    }
    ASSERT_TRUE(board.Deck.empty());
    int far = (board.CartaDeckVirado()->Info->CardNumber + 5) % 13 + 1;
    // The rank is six steps from the top card, so with the stock empty as well there is no move
    // left for the hint to show.
    for (Card* card : board.Mesa) card->SetCardNumber(far);
    world->Advance(1.5f);  // the end-turn button fades in
    ASSERT_TRUE(TableKeys::instance);
    Key(Key::H);
    Button* focused = TableKeys::instance->Focus().Button.Get();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->Object(), level.btEndTurn->Object());
    EXPECT_EQ(TableKeys::instance->Message->Text, Localization::Get("keys_nohint_endturn"));
    // The same key that plays a focused card presses the focused button here. As nothing fits, the
    // turn ends without the question dialog.
    Key(Key::Return);
    world->Advance(1.0f);
    EXPECT_TRUE(IsOpen(level.dialogLevelFailed.Get()));
}

TEST_F(LevelTest, TheFailedDialogShowsEachObjectiveWithItsRibbon) {
    Analytics::SetFolder(data.Path());
    struct Case {
        int level;
        int score;                  // set before the turn ends
        bool firstMet;              // level 5's first objective is its minimum score
        bool secondShown;
    } cases[] = {{2, 0, false, false}, {5, 1500, true, true}};
    for (const Case& c : cases) {
        CardBoard& board = Play(c.level);
        board.Stats.Score = c.score;
        // Gives the objectives a moment to take in the new score before the turn ends; the minimum
        // score of level 5 has to count as met by then.
        world->Advance(0.1f);
        Level::instance->EndTurnNow();
        world->Advance(0.5f);
        formLevelFailed& failed = *Level::instance->dialogLevelFailed.Get();
        EXPECT_EQ(failed.Objective1Sprite->Sprite, c.firstMet ? "ribbon_task" : "ribbon_task_failed") << c.level;
        EXPECT_EQ(failed.Objective1Check->Object()->ActiveSelf(), c.firstMet) << c.level;
        // The ribbon must carry the full text of the matching row in the task list, so both come
        // from the same objective.
        EXPECT_EQ(failed.Title1->Text, BoardTasks::instance->Rows()[0]->TextFull) << c.level;
        EXPECT_EQ(failed.Objective2Sprite->Object()->ActiveSelf(), c.secondShown) << c.level;
        if (c.secondShown) {
            EXPECT_EQ(failed.Objective2Sprite->Sprite, "ribbon_task_failed") << "the table is not cleared";
            EXPECT_FALSE(failed.Objective2Check->Object()->ActiveSelf());
        }
        auto events = Files::ReadText(Files::Join(data.Path(), "analytics.jsonl"));
        ASSERT_TRUE(events);
        // The level number is part of the event name searched for, so the event of the first case
        // cannot satisfy the second.
        EXPECT_NE(events->find("\"LevelFailed " + std::to_string(c.level) + "\""), std::string::npos);
    }
}

TEST_F(LevelTest, ANoMistakesLevelFailsThroughItsMistakeDialog) {
    CardBoard& board = Play(7);
    Card* top = board.CartaDeckVirado();
    ASSERT_NE(top, nullptr);
    // A face-up, free card that does not fit the face-up pile.
    Card* wrong = nullptr;
    // Without a break the last matching card is kept, and any of them would do. A covered or
    // face-down card would not do, since the click has to count as a wrong play.
    for (Card* c : board.Mesa)
        if (c->Info->Flipped && !c->HasCardOnTop && !top->CombinaCom(*c)) wrong = c;
    ASSERT_NE(wrong, nullptr);
    world->Press(wrong->Object());
    world->Advance(1.0f);
    ASSERT_TRUE(IsOpen(Level::instance->dialogMistake.Get()));
    Level::instance->dialogMistake->Ok();
    world->Advance(1.0f);
    EXPECT_TRUE(IsOpen(Level::instance->dialogLevelFailed.Get()));
}

TEST_F(LevelTest, AWaitingKeyOrHammerActsOnTheLockOrRockThePointerIsReleasedOver) {
    CardBoard& board = Play(2);
    ASSERT_GE(board.Mesa.size(), 3u);
    Card* lock = board.Mesa[0];
    Card* rock = board.Mesa[1];
    Card* plain = board.Mesa[2];
    lock->SetObstacle("lock");
    rock->SetObstacle("rock_2");
    // Puts a new key or hammer on the table, away at the lower left. Each case gets its own,
    // because a tool that worked is spent.
    auto tool = [&](CardType type) {
        Card* c = board.AddCard(CardPosition::Table, type, 0, Naipe::Club, true, "", false, "");
        c->Object()->SetLocalPosition({-600, -300, -1});
        return c;
    };
    struct Case {
        CardType type;
        Card* over;
        std::string before, after;  // the obstacle of the card under the pointer
    };
    // The order matters, because the cases share one board: the double rock becomes a single one
    // in the third case, and the fourth starts from what that left.
    const Case cases[] = {
        {CardType::Key, plain, "", ""},  // released over no lock: the key waits no more, unused
        {CardType::Key, lock, "lock", ""},
        {CardType::Hammer, rock, "rock_2", "rock_1"},
        {CardType::Hammer, rock, "rock_1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(CardTypeName(c.type)) + " over \"" + c.before + "\"");
        Card* used = tool(c.type);
        (c.type == CardType::Key ? board.UsingKey : board.UsingHammer) = used;
        // Stands in for the pointer resting on the card. With no button held, the next frame
        // counts as the release, and the tool acts on this card or is let go.
        board.FocusedCard = c.over;
        world->Frame(1.0f / 60);
        EXPECT_FALSE(board.UsingKey || board.UsingHammer) << "the pick is over when the pointer is up";
        // Long enough for the tool to travel and finish its work before the obstacle is looked at.
        world->Advance(6.0f);
        EXPECT_EQ(c.over->Obstacle(), c.after);
        // A case whose card had no obstacle must leave the tool lying on the table, still usable;
        // in the others it has to be gone.
        EXPECT_EQ(used->Object()->ActiveSelf(), c.before.empty()) << "a used tool is spent";
    }
}

TEST_F(LevelTest, TheBotNeverClicksWhatCannotBePlayed) {
    struct Case {
        const char* name;
        void (*arrange)(CardBoard&);
    };
    const Case cases[] = {
        {"every card under a root",
         [](CardBoard& b) {
             for (Card* c : b.Mesa) c->SetObstacle("root");
         }},
        {"twins lying exactly on each other",
         [](CardBoard& b) {
             // Each card is moved onto the one before it, same place and depth, same face.
             for (size_t i = 1; i < b.Mesa.size(); i += 2) {
                 Card* under = b.Mesa[i - 1];
                 Card* over = b.Mesa[i];
                 over->Object()->SetPosition(under->Object()->Position());
                 over->SetCardNumber(under->Info->CardNumber);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardBoard& board = Play(2);
        c.arrange(board);
        world->Advance(0.5f);
        AutoplayResult r = Autoplay(*world, {.TimeScale = 8, .MaxGameSeconds = 600});
        // The bot may win or lose such a table, but it has to bring the game to an end. The real
        // point is the next check, that it did not click without effect.
        EXPECT_NE(r.Result, "stopped");
        EXPECT_EQ(r.WastedClicks, 0);
    }
}

TEST_F(LevelTest, TheBotPressesWhatActsAndNeverWhatIsCoveredOrLocked) {
    // What the chosen move should look like. The two values that start with First speak of the
    // first card of the layout: pressed by itself, or taken to the last card of the layout.
    enum Expect { Nothing, Plain, First, FirstDroppedOnLast };
    struct Case {
        const char* name;
        std::vector<Laid> cards;
        int top;  // rank of the face-up pile's top
        Expect expect;
    };
    // The face-up pile shows a 4, so a plain 5 would fit while a 9 or a 13 does not. A card at
    // depth -1 placed 50 lower covers the one at depth 0 beneath it, which is how the layouts hide
    // coins and locks.
    const Case cases[] = {
        {"a free dynamite before a play", {{1, -1, -500, 200, 0, ""}, {0, 5, 300, 200, 0, ""}}, 4, First},
        {"a free coin", {{9, -1, -500, 200, 0, ""}, {0, 9, 300, 200, 0, ""}}, 4, First},
        {"a coin under a card, a locked match and a locked dynamite: nothing",
         {{9, -1, -500, 200, 0, ""}, {0, 13, -500, 150, -1, ""}, {0, 5, 300, 200, 0, "lock"},
          {1, -1, 0, 200, 0, "lock"}},
         4, Nothing},
        {"a key to the one reachable lock, the covered one waiting",
         {{3, -1, -500, 200, 0, ""}, {0, 9, 0, 200, 0, "lock"}, {0, 9, 400, 200, 0, "lock"},
          {0, 13, 400, 150, -1, ""}},
         4, First},
        {"a key while every lock is covered waits",
         {{3, -1, -500, 200, 0, ""}, {0, 9, 400, 200, 0, "lock"}, {0, 13, 400, 150, -1, ""}}, 4, Nothing},
        {"a hammer with two reachable rocks goes to the single rock",
         {{4, -1, -500, 200, 0, ""}, {0, 9, 0, 200, 0, "rock_2"}, {0, 9, 400, 200, 0, "rock_1"}}, 4,
         FirstDroppedOnLast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardBoard& board = PlayLayout(c.cards);
        ASSERT_EQ(board.Mesa.size(), c.cards.size());
        ASSERT_NE(board.CartaDeckVirado(), nullptr);
        // The rank on the pile comes from the deal, so it is overwritten once the layout is in;
        // otherwise the expected move would change with the cards dealt.
        board.CartaDeckVirado()->SetCardNumber(c.top);
        AutoplayMove move = ChooseAutoplayMove(*world, board);
        switch (c.expect) {
            case Nothing: EXPECT_EQ(move.Press, nullptr); break;
            case Plain:
                ASSERT_NE(move.Press, nullptr);
                EXPECT_EQ(move.Press->Info->CardType, CardType::Card);
                break;
            case First:
                EXPECT_EQ(move.Press, board.Mesa.front());
                EXPECT_EQ(move.DropOn, nullptr);
                break;
            case FirstDroppedOnLast:
                EXPECT_EQ(move.Press, board.Mesa.front());
                // The single rock is listed last in that layout, so dropping on the back of Mesa
                // means that it was chosen over the double one.
                EXPECT_EQ(move.DropOn, board.Mesa.back());
                break;
        }
    }
}

TEST_F(LevelTest, TheBotTakesAKeyAndAHammerToOneOfSeveralTargetsAndStopsWhenNoneIsLeft) {
    // One key for two locks, one hammer for a single and a double rock: one lock and the double
    // rock stay, and the bot ends the level instead of pressing on.
    CardBoard& board = PlayLayout({{3, -1, -500, 200, 0, ""}, {0, 5, 0, 200, 0, "lock"}, {0, 6, 300, 200, 0, "lock"},
                                   {4, -1, 500, 0, 0, ""}, {0, 8, 200, 0, 0, "rock_1"}, {0, 9, 0, 0, 0, "rock_2"}});
    ASSERT_EQ(board.Mesa.size(), 6u);
    // The game cannot be won, because some obstacles outnumber the tools. The bot has to notice
    // that and end the level, and the time limit must not be what stops it.
    AutoplayResult r = Autoplay(*world, {.TimeScale = 8, .MaxGameSeconds = 600});
    EXPECT_EQ(r.Result, "failed");
    EXPECT_EQ(r.WastedClicks, 0);
    // The opened lock's card may still lie there, plain, when the stock had nothing for it.
    std::vector<std::string> left;
    for (Card* c : CardBoard::instance->Mesa)
        if (!c->Obstacle().empty() || c->Info->CardType != CardType::Card)
            left.push_back(std::string(CardTypeName(c->Info->CardType)) + ":" + c->Obstacle());
    // Exactly these two entries also mean that the key and the hammer were used up; an unused tool
    // would show up here because it is not a plain card.
    EXPECT_EQ(left, (std::vector<std::string>{"Card:lock", "Card:rock_2"}));
}

// By keys, a hammer with two free rocks is taken up by Enter, the arrows choose the rock and Enter
// breaks it there; Escape puts a taken-up hammer down again without opening the menu.
TEST_F(LevelTest, ByKeysAHammerWithTwoRocksIsTakenToTheOneTheArrowsChoose) {
    CardBoard& board = PlayLayout({{4, -1, 500, 0, 0, ""}, {0, 8, 0, 0, 0, "rock_1"}, {0, 9, -300, 0, 0, "rock_1"}});
    ASSERT_EQ(board.Mesa.size(), 3u);
    // The hammer's hint bubble, closed by a key as a player would once it takes one.
    for (int i = 0; i < 3 && IsOpen(Level::instance->dialogHelp.Get()); ++i) {
        // The bubble does not take a key at once, so each try waits a little over two seconds
        // first. At most three bubbles are closed this way.
        world->Advance(2.1f);
        Key(Key::Return);
        world->Advance(0.7f);
    }
    ASSERT_TRUE(Dialogs::Modals().empty());
    TableKeys* keys = TableKeys::instance;
    ASSERT_NE(keys, nullptr);
    Card* hammer = board.Mesa[0];
    ASSERT_EQ(hammer->Info->CardType, CardType::Hammer);

    ASSERT_TRUE(keys->FocusCard(hammer));
    Key(Key::Return);
    // Enter on the hammer does not strike yet. It puts the table into aiming, and the next Enter
    // decides where the blow falls.
    EXPECT_EQ(keys->Aiming(), hammer);
    Key(Key::Escape);
    EXPECT_EQ(keys->Aiming(), nullptr);
    EXPECT_TRUE(Dialogs::Modals().empty()) << "Escape put the hammer down and opened no menu";

    // Aiming was cancelled, so the hammer is focused and taken up again from the start. This also
    // shows that putting it down did not spend it.
    ASSERT_TRUE(keys->FocusCard(hammer));
    Key(Key::Return);
    ASSERT_EQ(keys->Aiming(), hammer);
    // The rocks lie at x 0 and x -300, so the middle at -150 tells which one has the focus. From
    // the rock at 0 the other is reached with the left arrow, from the one at -300 with the right
    // arrow.
    Card* first = keys->Focus().Card.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->HasRockObstacle()) << "the focus goes to a rock";
    // The other rock, by the arrow towards it.
    Key(first->Object()->Position().x > -150 ? Key::LeftArrow : Key::RightArrow);
    Card* chosen = keys->Focus().Card.Get();
    ASSERT_NE(chosen, first);
    ASSERT_TRUE(chosen->HasRockObstacle());
    Key(Key::Return);
    world->Advance(3.0f);
    EXPECT_EQ(chosen->Obstacle(), "") << "the chosen rock is broken";
    EXPECT_EQ(first->Obstacle(), "rock_1") << "the other is not";
    EXPECT_EQ(std::count(board.Mesa.begin(), board.Mesa.end(), hammer), 0) << "the hammer is spent";
    EXPECT_EQ(board.Stats.Mistakes, 0);
}

// The completed dialog's continue leads to the story map; its Play opens the next level.
void ContinueToNextLevel(World& world) {
    // An assertion leaves this helper but not its caller, which is why the calls are wrapped in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(world.Press("Canvas/dialogLevelCompleted/Panel/btContinue"));
    world.Advance(2.0f);
    ASSERT_TRUE(world.Find("Cemetery")) << "the story map is open";
    // Goes into the level scene directly. The level it opens is the one the completed dialog has
    // already stored as the active level.
    world.LoadSceneNow("level");
    world.Advance(0.1f);
}

TEST_F(LevelTest, TheBotPlaysTheFirstTenLevelsThroughTheRealScenesAndTheSaveKeepsThem) {
    Profile().SaveData.ActiveLevel = 1;
    world->LoadSceneNow("level");
    for (int n = 1; n <= 10; ++n) {
        // A deal the bot loses is played again, as a player would.
        AutoplayResult r = Autoplay(*world);
        // Up to three more tries follow a lost deal. Any other result leaves the loop at once, and
        // the check below then reports it.
        for (int retry = 0; retry < 3 && r.Result == "failed"; ++retry) {
            world->Advance(2.0f);  // the dialog takes clicks once it has settled
            ASSERT_TRUE(world->Press("Canvas/dialogLevelFailed/Panel/btRetry")) << "level " << n;
            world->Advance(2.0f);
            r = Autoplay(*world);
        }
        ASSERT_EQ(r.Result, "completed") << "level " << n << " score " << r.Score;
        EXPECT_GE(r.Stars, 1) << "level " << n;
        EXPECT_EQ(r.Mistakes, 0) << "level " << n;
        // This is done after the tenth level as well, so the test ends with the eleventh opened
        // but not played.
        ASSERT_NO_FATAL_FAILURE(ContinueToNextLevel(*world)) << "level " << n;
    }
    auto text = Files::ReadText(SaveFile::Path());
    ASSERT_TRUE(text);
    SaveData saved;
    ASSERT_TRUE(FromJson(*text, saved).ok);
    ASSERT_EQ(saved.playerList.size(), 1u);
    PlayerSaveData& p = saved.playerList[0]->SaveData;
    // The file is read once at the end, so it also shows that later levels did not overwrite the
    // progress of earlier ones.
    for (int n = 1; n <= 10; ++n) {
        EXPECT_TRUE(p.Level(n).Completed) << "level " << n;
        EXPECT_GE(p.Level(n).Stars, 1) << "level " << n;
    }
    EXPECT_GT(p.Gold, 0) << "stars pay gold";
}


// The bot plays levels first..last with their obstacles and special cards: each completed (a lost
// deal played again), the debug log clean and the progress saved.
void PlayLevelsCleanly(LevelTest& t, int first, int last) {
    World& world = *t.world;
    t.Profile().SaveData.ActiveLevel = first;
    // The unlocked level is raised along with the active one, so the profile agrees with starting
    // in the middle of the game.
    t.Profile().SaveData.UnlockedLevel = first;
    // Emptied before the scene loads, so errors logged during loading are counted and those of
    // earlier work are not.
    Debug::ClearCaptured();
    world.LoadSceneNow("level");
    const AutoplaySettings fast{.TimeScale = 16};
    for (int n = first; n <= last; ++n) {
        AutoplayResult r = Autoplay(world, fast);
        for (int retry = 0; retry < 4 && r.Result == "failed"; ++retry) {
            world.Advance(2.0f);  // the dialog takes clicks once it has settled
            ASSERT_TRUE(world.Press("Canvas/dialogLevelFailed/Panel/btRetry")) << "level " << n;
            world.Advance(2.0f);
            r = Autoplay(world, fast);
        }
        ASSERT_EQ(r.Result, "completed") << "level " << n << " score " << r.Score;
        EXPECT_EQ(r.WastedClicks, 0) << "level " << n;
        // The last level ends on its completed dialog. Going on would open a level outside the
        // range asked for, and its messages would count too.
        if (n == last) break;
        ASSERT_NO_FATAL_FAILURE(ContinueToNextLevel(world)) << "level " << n;
    }
    std::string errors;
    // Gathers the error lines into one text, so a failure prints all of them together and not just
    // the first.
    for (const LogLine& l : Debug::Captured())
        if (l.level == LogLevel::Error) errors += l.text + "\n";
    EXPECT_EQ(errors, "");
    auto text = Files::ReadText(SaveFile::Path());
    ASSERT_TRUE(text);
    SaveData saved;
    ASSERT_TRUE(FromJson(*text, saved).ok);
    PlayerSaveData& p = saved.playerList.at(0)->SaveData;
    EXPECT_TRUE(p.Level(last).Completed);
}

// In parts, so each stays short in the sanitizer build (a key opens its lock in real seconds).
TEST_F(LevelTest, TheBotPlaysLevelElevenWithItsKeysAndLocksCleanly) { PlayLevelsCleanly(*this, 11, 11); }

// A run of several levels also passes through the completed dialog and the story map between them,
// which the single level above does not.
TEST_F(LevelTest, TheBotPlaysLevelsTwelveToFifteenWithTheirObstaclesCleanly) { PlayLevelsCleanly(*this, 12, 15); }

TEST_F(LevelTest, TheBotPlaysLevelsSixteenToTwentyWithTheirSpecialsAndKeepsTheBoostersFound) {
    PlayLevelsCleanly(*this, 16, 20);
    // The helper checks just the last level's completion, so the file is read again here for the
    // boosters and special cards.
    auto text = Files::ReadText(SaveFile::Path());
    ASSERT_TRUE(text);
    SaveData saved;
    ASSERT_TRUE(FromJson(*text, saved).ok);
    EXPECT_FALSE(saved.playerList.at(0)->SaveData.PowerUps.empty()) << "the booster cards found are carried";
    EXPECT_FALSE(saved.playerList.at(0)->SaveData.SpecialCardsAlreadyFound.empty());
}

}  // namespace
}  // namespace lh
