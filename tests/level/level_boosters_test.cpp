/*
 * Runs the booster bar inside a real level scene and checks what each booster does to the table,
 * the stock and the panel. The fixture writes booster stock into the profile, loads a level,
 * either a shipped one or a layout made on the spot, and lets it settle. Boosters are then used
 * through driver commands, as JSON, or by direct calls on the bar, and the world is advanced until
 * the effect has played. Stock and locks are set before the scene loads in these cases, and board
 * references are taken again after a load.
 */
#include "level/level_boosters.h"

#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "app/play_profile.h"
#include "core/card.h"
#include "core/card_board.h"
#include "core/level_files.h"
#include "core/obstacles.h"
#include "engine/audio/sound.h"
#include "engine/base/files.h"
#include "engine/base/localization.h"
#include "engine/base/random.h"
#include "engine/driver/driver.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/input.h"
#include "level/autoplay.h"
#include "level/effects/cannon.h"
#include "program/program.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace lh {
namespace {

struct LevelBoostersTest : test::GameFixture {
    void SetUp() override {
        test::GameFixture::SetUp();
        main->SaveData.ShowHelp = false;  // no hint bubble over the bar
    }
    // Hands out a reference into the active profile's save, so assigning through it changes the
    // stock in place and later reads see what the game has spent.
    BoosterSave& Stock(CardType kind) { return Profile().SaveData.BoosterSave(static_cast<int32_t>(kind)); }
    // Sets the stock to exactly this number rather than adding to it. Zero is a useful value: the
    // kind is then unlocked but empty, which is what opens the buy dialog.
    void Give(CardType kind, int qtde) {
        Stock(kind).Locked = false;
        Stock(kind).Qtde = qtde;
    }
    // The level number has to be in the profile before the scene loads. The four seconds after it
    // let the table be laid, so callers can press cards and use boosters at once.
    CardBoard& Play(int n) {
        Profile().SaveData.ActiveLevel = n;
        world->LoadSceneNow("level");
        world->Advance(4.0f);
        return *CardBoard::instance;
    }
    // Kind is a CardType as a number, and 0 is the plain card of the rows below. Despite its name,
    // flipped set to true means face up.
    struct Laid {
        int kind, rank, x, y;
        const char* obstacle;
        bool flipped;
    };
    // Level 3 laid out as given, the cards apart from each other.
    CardBoard& PlayLayout(const std::vector<Laid>& cards) {
        // The folder lives only until this function returns, so the level has to be loaded from it
        // before then.
        test::TempDir dir;
        std::string mesa;
        float z = 0;
        for (const Laid& l : cards) {
            // Each card gets a z one lower than the card before, -1, -2, -3 and so on. Of two
            // cards at the same spot, the one listed later therefore covers the earlier one, which
            // Covered() relies on.
            nlohmann::json card = {{"CardType", l.kind},   {"CardNumber", l.rank}, {"Flipped", l.flipped},
                                   {"Position", {{"x", l.x}, {"y", l.y}, {"z", z -= 1}}},
                                   {"Obstacle", l.obstacle}, {"FixedCard", true}};
            mesa += (mesa.empty() ? "" : ",") + card.dump();
        }
        // A fatal assertion is not possible here because it needs a function returning void. A
        // failed write is reported and the load still goes ahead.
        EXPECT_TRUE(Files::WriteText(dir / "003.txt", R"({"Background":3,"Mesa":[)" + mesa + "]}").ok);
        // The override must be in place when Play loads the scene, and it is taken back before the
        // folder goes, so a later plain Play does not look there.
        Resources::SetOverride("Levels", dir.Path());
        CardBoard& board = Play(3);
        Resources::SetOverride("Levels", "");
        return board;
    }
    // Takes the text route of the driver: the command is dumped to a line and the reply parsed
    // back. A reply that is not valid JSON throws and fails the case. The quit flag is required by
    // the call but not looked at.
    nlohmann::json Drive(const nlohmann::json& line) {
        bool quit = false;
        return nlohmann::json::parse(Driver::Handle(*world, line.dump(), quit));
    }
    // An unreadable save gives an empty text, so a search in it finds nothing and the caller's
    // expectation fails with no special handling.
    std::string SaveText() {
        auto text = Files::ReadText(Files::Join(data.Path(), "save.sav"));
        return text ? *text : std::string();
    }
};

// A row of plain face-up cards, with what the case adds.
std::vector<LevelBoostersTest::Laid> Row(std::vector<LevelBoostersTest::Laid> extra = {}) {
    // The ranks 3, 5, 8 and 11 differ from each other and from those the cases add (6, 9, or 1, 2,
    // 12 and 13). Several checks use the rank to recognise a card, so an added card must not
    // repeat one.
    std::vector<LevelBoostersTest::Laid> cards = {
        {0, 3, -600, 200, "", true}, {0, 5, -400, 200, "", true}, {0, 8, -200, 200, "", true}, {0, 11, 0, 200, "", true}};
    cards.insert(cards.end(), extra.begin(), extra.end());
    return cards;
}

// Two face-down cards, each under a face-up one.
std::vector<LevelBoostersTest::Laid> Covered() {
    // The face-down cards carry ranks 1 and 2, and the twist check looks for exactly these two.
    return {{0, 1, 300, -100, "", false}, {0, 12, 300, -100, "", true}, {0, 2, 600, -100, "", false},
            {0, 13, 600, -100, "", true}};
}

// Skips empty slots of the table. A null result means that no card matches, so the cases use it
// both to find a card and to prove that none is left.
Card* FirstWith(CardBoard& b, const std::function<bool(Card&)>& pred) {
    for (Card* c : b.Mesa)
        if (c && pred(*c)) return c;
    return nullptr;
}

// Each booster on a small table: what it changes, one spent, the profile saved.
TEST_F(LevelBoostersTest, EachBoosterActsOnItsTargetsAndCostsOne) {
    // The before function runs on the laid table and returns the check to run later. What it
    // measured travels inside the returned closure, so no case needs variables of its own outside
    // the list.
    struct Case {
        CardType kind;
        std::vector<Laid> cards;
        // Remembers what the booster is to change, before it is used; answers the check after.
        std::function<std::function<void(CardBoard&)>(CardBoard&)> before;
        bool pickCard = false;  // the sword, the wand, and a key or hammer of several targets wait for a card
        float seconds = 6;
    };
    // Keyed by rank and not by index, so the comparison follows the card even if the order of the
    // table changes. One card in another place is enough to make two maps differ.
    auto positions = [](CardBoard& b) {
        std::map<int, std::pair<float, float>> at;
        for (Card* c : b.Mesa) at[c->Info->CardNumber] = {c->Object()->Position().x, c->Object()->Position().y};
        return at;
    };
    const std::vector<Case> cases = {
        {CardType::Joker, Row(), [](CardBoard&) {
             return [](CardBoard& b) {
                 ASSERT_FALSE(b.DeckVirado.empty());
                 EXPECT_EQ(b.DeckVirado.back()->Info->CardType, CardType::Joker);
             };
         }},
        {CardType::Shuffle, Row(), [positions](CardBoard& b) {
             // Captured by value, here and in the cases below, because the check runs after this
             // function has returned and its locals are gone.
             auto was = positions(b);
             return [was, positions](CardBoard& after) { EXPECT_NE(positions(after), was); };
         }},
        {CardType::ExtraCards, Row(), [](CardBoard& b) {
             size_t stock = b.Deck.size();
             return [stock](CardBoard& after) { EXPECT_EQ(after.Deck.size(), stock + 5); };
         }},
        {CardType::CrystalBall, Row(), [](CardBoard&) {
             return [](CardBoard& b) { EXPECT_FALSE(b.CrystallBallCards.empty()); };
         }},
        {CardType::Cannon, Row(Covered()), [](CardBoard& b) {
             // The row and the covered pairs make eight cards. The check asks for fewer than eight
             // and for a ball fired, not for an exact number of hits.
             size_t table = b.Mesa.size();
             return [table](CardBoard& after) {
                 EXPECT_GT(Cannon::instance->BallsFired(), 0);
                 EXPECT_LT(after.Mesa.size(), table);
             };
         }},
        {CardType::CardTwist, Row(Covered()), [](CardBoard&) {
             return [](CardBoard& b) {
                 // Both cards must still be on the table and face up, so a booster that removed
                 // them would fail as well.
                 for (int rank : {1, 2})
                     EXPECT_NE(FirstWith(b, [rank](Card& c) { return c.Info->CardNumber == rank && c.Info->Flipped; }),
                               nullptr);
             };
         }},
        {CardType::ColorSwitch, Row(), [](CardBoard& b) {
             // Remembers the colour of each rank. Afterwards every card still on the table must
             // have the other colour, and a rank that was not there before makes the lookup throw.
             std::map<int, bool> red;
             for (Card* c : b.Mesa) red[c->Info->CardNumber] = IsRed(c->Info->CardSuit);
             return [red](CardBoard& after) {
                 for (Card* c : after.Mesa) EXPECT_NE(IsRed(c->Info->CardSuit), red.at(c->Info->CardNumber));
             };
         }},
        {CardType::Key, Row({{0, 6, 200, 200, "lock", true}}), [](CardBoard&) {
             // With a single lock there is nothing to choose, so the key is used straight away and
             // the case leaves pickCard off.
             return [](CardBoard& b) {
                 EXPECT_EQ(FirstWith(b, [](Card& c) { return ObstacleOf(c.Obstacle()) == ObstacleKind::Lock; }), nullptr);
             };
         }},
        {CardType::Hammer, Row({{0, 6, 200, 200, "rock_2", true}}), [](CardBoard&) {
             return [](CardBoard& b) {
                 EXPECT_EQ(FirstWith(b, [](Card& c) { return ObstacleOf(c.Obstacle()) == ObstacleKind::Rock2; }), nullptr);
             };
         }},
        // Of two locks or rocks the player picks one (the test the last marked); the other stays.
        {CardType::Key, Row({{0, 6, 200, 200, "lock", true}, {0, 9, 400, 200, "lock", true}}), [](CardBoard&) {
             return [](CardBoard& b) {
                 // The card pressed is the last one marked, rank 9, so the lock that stays must be
                 // the one on rank 6.
                 Card* left = FirstWith(b, [](Card& c) { return ObstacleOf(c.Obstacle()) == ObstacleKind::Lock; });
                 ASSERT_NE(left, nullptr);
                 EXPECT_EQ(left->Info->CardNumber, 6);
             };
         }, true},
        {CardType::Hammer, Row({{0, 6, 200, 200, "rock_1", true}, {0, 9, 400, 200, "rock_2", true}}), [](CardBoard&) {
             return [](CardBoard& b) {
                 // One blow takes a rock down a step: the picked 9 goes from rock_2 to rock_1,
                 // while 6 keeps the rock_1 it was laid with. Both end with the same obstacle, so
                 // the rank is needed to tell them apart.
                 EXPECT_NE(FirstWith(b, [](Card& c) { return c.Obstacle() == "rock_1" && c.Info->CardNumber == 6; }), nullptr);
                 EXPECT_NE(FirstWith(b, [](Card& c) { return c.Obstacle() == "rock_1" && c.Info->CardNumber == 9; }), nullptr);
             };
         }, true},
        {CardType::Sword, Row(), [](CardBoard& b) {
             // Exactly one card goes: four on the table become three.
             size_t table = b.Mesa.size();
             return [table](CardBoard& after) { EXPECT_EQ(after.Mesa.size(), table - 1); };
         }, true},
        {CardType::MagicWand, Row({{0, 6, 200, 200, "rock_2", true}}), [](CardBoard&) {
             return [](CardBoard& b) {
                 // Asks for no obstacle of any kind. Unlike the hammer, the wand has to clear a
                 // rock_2 completely and not just reduce it.
                 EXPECT_EQ(FirstWith(b, [](Card& c) { return ObstacleOf(c.Obstacle()) != ObstacleKind::None; }), nullptr);
             };
         }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(CardTypeName(k.kind)));
        // Filled up again on every pass, since the key and the hammer come twice. Each pass then
        // ends with three less one, two.
        Give(k.kind, 3);
        CardBoard& board = PlayLayout(k.cards);
        // Has to run between laying the table and using the booster; later it would measure the
        // changed table.
        auto check = k.before(board);
        // Removed after the level has loaded, so a save found at the end was written after this
        // point. It does not matter if no file is there yet.
        std::remove(Files::Join(data.Path(), "save.sav").c_str());
        nlohmann::json r = Drive({{"cmd", "use-booster"}, {"kind", std::string(CardTypeName(k.kind))}});
        ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
        EXPECT_TRUE(r["opened"].get<bool>());
        // These boosters stay open after the command, waiting for a card. The booster is only
        // complete once a marked card has been pressed.
        if (k.pickCard) {
            EXPECT_TRUE(r["waitingForCard"].get<bool>());
            int index = -1;
            // There is no break, so the last marked card wins, which is what the two-lock and
            // two-rock checks expect. An index still at -1 means nothing was marked.
            for (size_t i = 0; i < board.Mesa.size(); ++i)
                if (board.IsBoosterTarget(board.Mesa[i])) index = static_cast<int>(i);
            ASSERT_GE(index, 0);
            EXPECT_TRUE(Drive({{"cmd", "press-card"}, {"pile", "Mesa"}, {"index", index}})["ok"].get<bool>());
        } else {
            EXPECT_TRUE(r["used"].get<bool>()) << r.dump();
        }
        world->Advance(k.seconds);
        // Fetches the board again rather than reusing the reference taken before the booster ran.
        check(*CardBoard::instance);
        EXPECT_EQ(Stock(k.kind).Qtde, 2);
        // Shows only that a save was written with stock in it. The number itself is checked in the
        // profile above.
        EXPECT_NE(SaveText().find("\"Qtde\""), std::string::npos);
        EXPECT_EQ(LevelBoosters::instance->ActiveBooster.Get(), nullptr);
    }
}

// A new player meets every kind of the bar, with its message, by level 30.
TEST_F(LevelBoostersTest, EveryKindOfTheBarLiesOnATableWithinTheFirstThirtyLevels) {
    std::map<CardType, int> firstLevel;
    // Counts down so that the last write for a kind is its lowest level: a kind lying on levels 20
    // and 7 ends up with 7.
    for (int level = 30; level >= 1; --level) {
        LevelRounds rounds;
        ASSERT_TRUE(PreLoadLevel(level, rounds, false)) << level;
        for (CardBoardSave* round : {&rounds.LevelA, &rounds.LevelB, &rounds.LevelC, &rounds.LevelD, &rounds.LevelE})
            for (const auto& card : round->Mesa)
                if (card) firstLevel[card->CardType] = level;
    }
    // The list comes from the bar itself, so a kind added to the bar without a card in these
    // levels fails here by name.
    for (CardType kind : BoosterBarKinds()) EXPECT_TRUE(firstLevel.count(kind)) << CardTypeName(kind);
}

// What the panel marks, and whether it offers Use, before anything is spent.
TEST_F(LevelBoostersTest, ThePanelMarksItsTargetsAndOffersUseOnlyWhenThereAreSome) {
    // Seven face-down cards of ranks 1 to 7, spread from x -600 to 600, each under a face-up card
    // of rank 8 to 12. Seven is more than the five that the twist marks, so the limit shows.
    std::vector<Laid> sevenCovered;
    for (int i = 0; i < 7; ++i) {
        sevenCovered.push_back({0, 1 + i, -600 + 200 * i, -100, "", false});
        sevenCovered.push_back({0, 8 + (i % 5), -600 + 200 * i, -100, "", true});
    }
    const std::vector<Laid> onlyCovered = {{0, 2, 0, -100, "", false}, {0, 9, 0, -100, "lock", true}};
    // Targets and use are separate on purpose. The sword marks four cards and the wand one, yet
    // neither offers Use, because they wait for a card to be pressed. In the rows with a lock, the
    // colour switch and the sword count the four plain cards and leave the locked one out, while
    // the wand marks only the locked one.
    struct Case {
        CardType kind;
        std::vector<Laid> cards;
        size_t targets;
        bool use;
    } cases[] = {
        {CardType::CardTwist, sevenCovered, 5, true},
        {CardType::CardTwist, Row(), 0, false},
        {CardType::Cannon, onlyCovered, 0, false},
        {CardType::Cannon, Row({{0, 6, 200, 200, "water", true}}), 5, true},
        {CardType::ColorSwitch, Row({{0, 6, 200, 200, "lock", true}}), 4, true},
        {CardType::Sword, Row({{0, 6, 200, 200, "lock", true}}), 4, false},
        {CardType::MagicWand, Row({{0, 6, 200, 200, "lock", true}}), 1, false},
        {CardType::Key, Row(), 0, false},
    };
    for (const Case& k : cases) {
        // The card count tells apart the cases that share a kind: the twist runs once with 14
        // cards and once with 4.
        SCOPED_TRACE(std::string(CardTypeName(k.kind)) + " " + std::to_string(k.cards.size()));
        Give(k.kind, 1);
        CardBoard& board = PlayLayout(k.cards);
        // Needs a stock of at least one, since a click on an empty kind opens the buy dialog
        // instead of this panel.
        LevelBoosters::instance->Find(k.kind)->ClickBooster();
        EXPECT_EQ(board.CardsBoosterWillAffect.size(), k.targets);
        EXPECT_EQ(LevelBoosters::instance->UseButtonShown(), k.use);
        // The marks follow the layout order: ranks 1 to 5 are taken and 6 and 7 are left out.
        if (k.kind == CardType::CardTwist && k.targets == 5) {
            for (size_t i = 0; i < 5; ++i) EXPECT_EQ(board.CardsBoosterWillAffect[i]->Info->CardNumber, 1 + static_cast<int>(i));
        }
        bool sword = k.kind == CardType::Sword;
        EXPECT_EQ(board.UsingJusticeSword, sword);
        // Looking at a panel must leave no trace: closing it ends the sword and wand modes, and
        // the stock stays at one.
        LevelBoosters::instance->Close();
        EXPECT_FALSE(board.UsingJusticeSword || board.UsingMagicWand);
        EXPECT_EQ(Stock(k.kind).Qtde, 1);
    }
}

TEST_F(LevelBoostersTest, TheSecondaryButtonClosesTheSwordPanelAndItsMode) {
    Give(CardType::Sword, 1);
    CardBoard& board = PlayLayout(Row());
    LevelBoosters::instance->Find(CardType::Sword)->ClickBooster();
    ASSERT_TRUE(board.UsingJusticeSword);
    // Button 1 is the secondary one. The press and the release each get a frame of their own, as
    // in a real click.
    Input::QueuePointerButton(1, true);
    world->Frame(1.0f / 60);
    Input::QueuePointerButton(1, false);
    world->Frame(1.0f / 60);
    EXPECT_FALSE(board.UsingJusticeSword);
    EXPECT_EQ(LevelBoosters::instance->ActiveBooster.Get(), nullptr);
    EXPECT_EQ(Stock(CardType::Sword).Qtde, 1);
}

TEST_F(LevelBoostersTest, WithFourKindsTheBarScrollsByItselfEveryTenSecondsUnlessADialogIsOpen) {
    // The bar scrolls by itself only with more than three kinds unlocked, so four is the smallest
    // number that works.
    for (CardType k : {CardType::Joker, CardType::Key, CardType::Hammer, CardType::Shuffle}) Give(k, 1);
    Play(2);
    LevelBoosters& bar = *LevelBoosters::instance;
    ASSERT_TRUE(bar.MoreThan3Unlocked);
    ScrollRect& scroll = *bar.Scroll.Get();
    // Play has already let four seconds pass. Clearing the count and the position makes the ten
    // seconds start here, so nothing may move at 9.5, and by 11.5 one step has been made, to about
    // 0.148.
    bar.ShowNextTickCount = 0;
    scroll.SetHorizontalNormalizedPosition(0);
    world->Advance(9.5f);
    EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 0);
    world->Advance(2.0f);
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 0.148f, 0.01f);
    // An open dialog holds the count at zero.
    bar.Find(CardType::Key)->ShowInfo();
    // Twelve seconds is longer than one step takes, so an unchanged position shows that the dialog
    // stopped the scrolling.
    world->Advance(12);
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 0.148f, 0.01f);
}

TEST_F(LevelBoostersTest, ThePointerOverAnUnlockedButtonNamesIt) {
    Give(CardType::Joker, 1);
    Play(2);
    LevelBoosters& bar = *LevelBoosters::instance;
    GameObject* tip = bar.BoosterName->Object();
    struct Case {
        CardType kind;
        bool named;
    } cases[] = {{CardType::Joker, true}, {CardType::Key, false}};
    for (const Case& k : cases) {
        auto at = world->ScreenCenterOf(bar.Find(k.kind)->Object()->FindChild("Card"));
        ASSERT_TRUE(at);
        Input::QueuePointerMove(*at);
        world->Advance(0.5f);
        // The bar notices the pointer over both buttons. Only the name is held back for the key,
        // which was not unlocked here.
        EXPECT_TRUE(bar.MouseOver);
        EXPECT_EQ(tip->ActiveSelf(), k.named);
        if (k.named) {
            EXPECT_EQ(bar.BoosterNameLabel->Text, Localization::Get("Joker"));
            EXPECT_FLOAT_EQ(bar.BoosterName->Alpha, 1);
        }
        // Moves the pointer off the bar so that the next kind starts with no name showing.
        Input::QueuePointerMove({10, 10});
        world->Advance(0.1f);
        EXPECT_FALSE(bar.MouseOver);
        EXPECT_FALSE(tip->ActiveSelf());
    }
}

TEST_F(LevelBoostersTest, UndoTakesTheLastMoveBack) {
    Give(CardType::Undo, 2);
    CardBoard& board = PlayLayout(Row());
    size_t stock = board.Deck.size();
    // Undo needs a move to take back, and drawing from the stock is one that works on this layout.
    // The stock goes down by one and must return to its first size afterwards.
    ASSERT_TRUE(Drive({{"cmd", "press-stock"}})["ok"].get<bool>());
    world->Advance(1.5f);
    ASSERT_EQ(board.Deck.size(), stock - 1);
    ASSERT_TRUE(board.CanUseUndowNow());
    nlohmann::json r = Drive({{"cmd", "use-booster"}, {"kind", "Undo"}});
    EXPECT_TRUE(r["used"].get<bool>()) << r.dump();
    world->Advance(2);
    EXPECT_EQ(board.Deck.size(), stock);
    EXPECT_EQ(Stock(CardType::Undo).Qtde, 1);
    // An undo counts as a used booster in the level's statistics, like the others.
    EXPECT_EQ(board.Stats.TotalBoostersUsados, 1);
}

TEST_F(LevelBoostersTest, UndoWithNothingToTakeBackSaysSoAndCostsNothing) {
    Give(CardType::Undo, 2);
    CardBoard& board = PlayLayout(Row());
    // No move has been made yet. The panel opens all the same and explains itself, so the reply
    // says opened but not used.
    ASSERT_FALSE(board.CanUseUndowNow());
    nlohmann::json r = Drive({{"cmd", "use-booster"}, {"kind", "Undo"}});
    EXPECT_TRUE(r["opened"].get<bool>());
    EXPECT_FALSE(r["used"].get<bool>());
    EXPECT_EQ(r["info"], Localization::Get("noundo"));
    EXPECT_FALSE(LevelBoosters::instance->UseButtonShown());
    LevelBoosters::instance->UseBooster();  // even pressed, it does nothing
    EXPECT_EQ(Stock(CardType::Undo).Qtde, 2);
}

TEST_F(LevelBoostersTest, ALockedKindCannotBeUsed) {
    // Locked with four in stock, to show that the lock decides and not the number. The reply still
    // reports the four.
    Stock(CardType::Shuffle).Locked = true;
    Stock(CardType::Shuffle).Qtde = 4;
    Play(2);
    // Cleared right before the command, so the wrong-card sound found below belongs to this
    // refusal and not to the level's opening.
    Sound::ClearHistory();
    nlohmann::json r = Drive({{"cmd", "use-booster"}, {"kind", "Shuffle"}});
    EXPECT_FALSE(r["opened"].get<bool>());
    EXPECT_EQ(r["count"], 4);
    bool wrong = false;
    for (auto& p : Sound::History()) wrong |= p.Group == "sfx_wrongcard";
    EXPECT_TRUE(wrong);
    nlohmann::json list = Drive({{"cmd", "boosters"}})["boosters"];
    for (auto& b : list)
        if (b["kind"] == "Shuffle") {
            EXPECT_TRUE(b["locked"].get<bool>());
            EXPECT_FALSE(b["usable"].get<bool>());
        }
    // A name the command does not accept as a booster is turned down by the command itself, with
    // ok false.
    EXPECT_EQ(Drive({{"cmd", "use-booster"}, {"kind", "Rocket"}})["ok"], false);
}

TEST_F(LevelBoostersTest, BuyingTakesThePriceOrSaysWhatIsMissing) {
    Give(CardType::Shuffle, 0);
    Play(2);
    LevelBooster* shuffle = LevelBoosters::instance->Find(CardType::Shuffle);
    ASSERT_NE(shuffle, nullptr);
    int price2 = shuffle->Price(2);
    ASSERT_GT(price2, 0);
    // There is no price for three, and that is reported as zero.
    EXPECT_EQ(shuffle->Price(3), 0);
    // No stock: the button opens the buy dialog.
    shuffle->ClickBooster();
    BuyBooster* buy = BuyBooster::instance;
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(Dialogs::Top(), buy->Form.Get());
    // One diamond short is the closest failing balance, so the message must name 1. A refused
    // purchase changes neither the balance nor the stock.
    Profile().SaveData.Diamond = price2 - 1;
    EXPECT_FALSE(buy->Buy(2));
    EXPECT_EQ(Profile().SaveData.Diamond, price2 - 1);
    EXPECT_EQ(Stock(CardType::Shuffle).Qtde, 0);
    TextLabel* missing = buy->BoosterPrice2NotEnoughCoins.Get();
    EXPECT_TRUE(missing->Object()->ActiveInHierarchy());
    EXPECT_EQ(missing->Text, Localization::Format("notenoughdiamonds", {"1"}));
    world->Advance(1.2f);  // the price typed away, the message typed in
    EXPECT_EQ(buy->BoosterPrice2->MaxVisibleCharacters, 0);
    EXPECT_GE(missing->MaxVisibleCharacters, static_cast<int>(missing->Text.size()));
    // The message goes away by itself and the price comes back. The label's limit of visible
    // characters then returns from 0 to -1.
    world->Advance(3);
    EXPECT_FALSE(missing->Object()->ActiveSelf());
    EXPECT_EQ(buy->BoosterPrice2->MaxVisibleCharacters, -1);
    // Exactly the price is enough: the balance ends at zero and the stock goes from none to two.
    Profile().SaveData.Diamond = price2;
    EXPECT_TRUE(buy->Buy(2));
    EXPECT_EQ(Profile().SaveData.Diamond, 0);
    EXPECT_EQ(Stock(CardType::Shuffle).Qtde, 2);
}

// The first booster card of a kind opens its dialog once; closing it unlocks the kind with one booster.
TEST_F(LevelBoostersTest, ANewBoosterKindIsAnnouncedOnceAndUnlocked) {
    for (bool seenBefore : {false, true}) {
        SCOPED_TRACE(seenBefore ? "seen before" : "first time");
        // The reset also clears the kind stored in the entry, so it is written back. It leaves the
        // kind locked, which both passes depend on.
        Stock(CardType::CardTwist) = {};
        Stock(CardType::CardTwist).CardType = static_cast<int32_t>(CardType::CardTwist);
        Stock(CardType::CardTwist).ShowedUnlockedMessage = seenBefore;
        CardBoard& board = PlayLayout(Row({{static_cast<int>(CardType::CardTwist), -1, 400, -100, "", true}}));
        for (size_t i = 0; i < board.Mesa.size(); ++i)
            if (board.Mesa[i]->Info->CardType == CardType::CardTwist)
                Drive({{"cmd", "press-card"}, {"pile", "Mesa"}, {"index", static_cast<int>(i)}});
        world->Advance(4);
        ASSERT_EQ(FirstWith(board, [](Card& c) { return c.Info->CardType == CardType::CardTwist; }), nullptr);
        formNewBooster* found = formNewBooster::instance;
        ASSERT_NE(found, nullptr);
        bool open = false;
        // Searches all open modals, because another dialog could lie on top.
        for (auto& d : Dialogs::Modals()) open |= d.Get() == found->Form.Get();
        EXPECT_EQ(open, !seenBefore);
        if (!open) {
            // Without the dialog nobody unlocks the kind: the unlocking and the free booster come
            // with closing it. Collecting the card is not enough.
            EXPECT_TRUE(Stock(CardType::CardTwist).Locked);
            continue;
        }
        EXPECT_EQ(found->labelBooster->Text, Localization::Get("CardTwist"));
        EXPECT_TRUE(Stock(CardType::CardTwist).ShowedUnlockedMessage);
        found->Close();
        EXPECT_FALSE(Stock(CardType::CardTwist).Locked);
        EXPECT_EQ(Stock(CardType::CardTwist).Qtde, 1);
        EXPECT_FALSE(LevelBoosters::instance->Find(CardType::CardTwist)->Locked());
    }
}

TEST_F(LevelBoostersTest, TheDriverShufflesLevelTwoWithTheBoostersOfTheSave) {
    Give(CardType::Shuffle, 10);
    CardBoard& board = Play(2);
    std::vector<Vec3> before;
    // Positions are kept by index and compared by index later, up to the shorter of the two lists.
    for (Card* c : board.Mesa) before.push_back(c->Object()->Position());
    nlohmann::json list = Drive({{"cmd", "boosters"}})["boosters"];
    ASSERT_EQ(list.size(), BoosterBarKinds().size());
    EXPECT_EQ(list[0]["kind"], "Joker");
    for (auto& b : list)
        if (b["kind"] == "Shuffle") {
            EXPECT_FALSE(b["locked"].get<bool>());
            EXPECT_EQ(b["count"], 10);
            EXPECT_TRUE(b["usable"].get<bool>());
        }
    nlohmann::json r = Drive({{"cmd", "use-booster"}, {"kind", "Shuffle"}});
    // The booster is taken off as soon as the command is answered, before any game time has
    // passed.
    EXPECT_EQ(r["count"], 9);
    world->Advance(5);
    int moved = 0;
    for (size_t i = 0; i < board.Mesa.size() && i < before.size(); ++i) {
        Vec3 p = board.Mesa[i]->Object()->Position();
        // Adds one for a card whose x and y changes together exceed one unit, so tiny offsets do
        // not count. One moved card is enough.
        moved += std::abs(p.x - before[i].x) + std::abs(p.y - before[i].y) > 1;
    }
    EXPECT_GT(moved, 0);
    EXPECT_EQ(Stock(CardType::Shuffle).Qtde, 9);
}


TEST_F(LevelBoostersTest, TheBotSpendsBoostersWhenStuckOnlyWhenAsked) {
    for (bool spend : {false, true}) {
        SCOPED_TRACE(spend);
        // Both kinds are set back to two on each pass, so a total of four means that nothing was
        // spent.
        Give(CardType::Joker, 2);
        Give(CardType::ExtraCards, 2);
        CardBoard& board = Play(3);
        // A stock of one card: the bot is stuck at once.
        while (board.Deck.size() > 1) {
            // Removes from the front because the back of the list is the top of the stock. The
            // card is hidden first, as erasing it from the list alone would leave it in the scene.
            board.Deck.front()->Object()->SetActive(false);
            board.Deck.erase(board.Deck.begin());
        }
        AutoplayResult r = Autoplay(*world, {.TimeScale = 8, .MaxGameSeconds = 600, .UseBoosters = spend});
        EXPECT_NE(r.Result, "stopped");
        if (spend) {
            EXPECT_GT(r.BoostersUsed, 0);
            // Only the sum is checked, since the bot may spend either kind.
            EXPECT_LT(Stock(CardType::Joker).Qtde + Stock(CardType::ExtraCards).Qtde, 4);
        } else {
            EXPECT_EQ(r.BoostersUsed, 0);
            EXPECT_EQ(Stock(CardType::Joker).Qtde + Stock(CardType::ExtraCards).Qtde, 4);
        }
    }
}

}  // namespace
}  // namespace lh
