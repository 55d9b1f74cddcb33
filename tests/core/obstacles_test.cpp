/*
 * Plays cards with obstacles on a test board and checks what each obstacle does to turning,
 * clicking, re-dealing and the lists kept in the board's Stats. A test usually lays its cards,
 * calls Land() to run the deal to its end, then clicks with PointerDown() and steps time forward
 * to look just before and just after a change. The fixture swaps the visual effects for counters,
 * so an effect is checked by how often it was asked for.
 */
#include "core/obstacles.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/card.h"
#include "core/card_board.h"
#include "core/card_effects.h"
#include "core/level_files.h"
#include "engine/audio/sound.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/tween.h"
#include "support/board_fixture.h"

namespace lh {
namespace {

// Compares addresses, so another card with the same number and suit does not count. In() does the
// same for piles of plain pointers.
bool Links(const CardList& list, const Card* c) {
    for (auto& h : list)
        if (h.Get() == c) return true;
    return false;
}

bool In(const std::vector<Card*>& pile, const Card* c) { return std::find(pile.begin(), pile.end(), c) != pile.end(); }

struct ObstaclesTest : test::BoardFixture {
    std::vector<std::string> visuals;
    int rootUnlocks = 0;
    int scoreTexts = 0;

    void SetUp() override {
        BoardFixture::SetUp();
        // The effects that only show something are counted; the key, hammer and the rest keep
        // the table's own defaults.
        CardEffects fx;
        fx.Visual = [this](const std::string& item, Vec3, Vec3) { visuals.push_back(item); };
        fx.RootUnlock = [this](Vec3, Vec3) { ++rootUnlocks; };
        CardEffects::Install(fx);
        board->ScoreTextSink = [this](int, Vec3) { ++scoreTexts; };
    }
    void TearDown() override {
        // The installed callbacks write into this fixture through a captured this. The defaults go
        // back before it is destroyed, or a later effect would call into a dead object.
        CardEffects::Install({});
        BoardFixture::TearDown();
    }
    // SetUp() runs once per test, so a loop over cases uses this to start each pass with an empty
    // table and zero counts. Card pointers from the previous pass must not be used after it.
    void Fresh() {
        board->RemoveAllCards(true);
        board->Stats = CoardBoardStatistics{};
        visuals.clear();
        rootUnlocks = scoreTexts = 0;
        Sound::ClearHistory();
    }
    // The table flies in, lands, the obstacles appear and play settles.
    void Land() {
        board->Playing = true;
        board->FlyCardsFromDeck();
        // Ten steps of 0.5 s advance the board by 5 s. Tests that time an effect count their own
        // steps from here.
        for (int i = 0; i < 10; ++i) Step(0.5f);
    }
    int Seen(const std::string& item) const { return static_cast<int>(std::count(visuals.begin(), visuals.end(), item)); }
    Card* Tool(CardType type, Vec3 at) {
        Card* c = board->AddCard(CardPosition::Table, type, 0, Naipe::Club, true, "", false, "");
        c->Object()->SetLocalPosition(at);
        return c;
    }
};

// Two facts tell the outcomes apart: Played puts the clicked card into DeckVirado and keeps the
// top there, CutsTheRoot keeps the card out and removes the top, and Blocked changes neither.
enum class OnClick { Played, CutsTheRoot, Blocked };

// One row holds what is expected for an obstacle text. A card joins at most one of the five lists
// in Stats, and None means that it must be absent from all of them.
struct RuleCase {
    const char* obstacle;
    bool turns;       // turns face up by itself once uncovered
    bool faceUp;      // shows its face when the round has landed (face down in the layout)
    bool pictured;    // its picture shows when the round has landed
    OnClick click;    // a click with a matching top
    bool redealt;
    ObstacleHit hit;
    ObstacleList joins;
};

// Turning and showing a face are separate rules: ice has turns false and faceUp true because it is
// face up from its creation. The two rocks differ as well: rock_2 may be re-dealt and joins the
// hammer list, rock_1 does neither.
const RuleCase kRuleCases[] = {
    {"", true, true, false, OnClick::Played, true, ObstacleHit::Burns, ObstacleList::None},
    {"rock_1", false, false, true, OnClick::Blocked, false, ObstacleHit::Ignored, ObstacleList::None},
    {"rock_2", false, false, true, OnClick::Blocked, true, ObstacleHit::Ignored, ObstacleList::TemHammerRock},
    {"fire", false, false, false, OnClick::Blocked, true, ObstacleHit::Ignored, ObstacleList::FireCards},
    {"water", true, true, true, OnClick::Played, true, ObstacleHit::BurnsExplodesWater, ObstacleList::WaterCards},
    {"lock", false, false, true, OnClick::Blocked, true, ObstacleHit::Ignored, ObstacleList::TemCardKeyLock},
    {"root", true, true, true, OnClick::CutsTheRoot, true, ObstacleHit::Ignored, ObstacleList::TemVine},
    {"ice", false, true, true, OnClick::Blocked, false, ObstacleHit::Ignored, ObstacleList::None},
    // A text no rule knows stays in the record and plays as no obstacle.
    {"moss", true, true, false, OnClick::Played, true, ObstacleHit::Burns, ObstacleList::None},
};

TEST_F(ObstaclesTest, EachObstacleTurnsPlaysIsReDealtIsHitAndJoinsItsListAsItsRulesSay) {
    for (const RuleCase& c : kRuleCases) {
        SCOPED_TRACE(std::string("obstacle \"") + c.obstacle + "\"");
        Fresh();
        // 5 and 6 are neighbours and so match: if the click fails, the obstacle is the reason and
        // not the numbers.
        Card* top = FaceUp(5);
        Card* card = Table(6, {0, 0, -1}, false, Naipe::Club, c.obstacle);
        Land();
        EXPECT_EQ(card->Obstacle(), c.obstacle) << "the stored text is kept";
        EXPECT_EQ(card->PodeVirar(), c.turns);
        EXPECT_EQ(card->Info->Flipped, c.faceUp);
        SpriteRenderer* picture = card->ObstacleSprite.Get();
        EXPECT_EQ(picture->Object()->ActiveSelf(), c.pictured);
        if (c.pictured) {
            EXPECT_EQ(picture->Sprite, c.obstacle);
            EXPECT_FLOAT_EQ(picture->Tint.a, 1);
        }
        const std::pair<ObstacleList, const CardList*> lists[] = {
            {ObstacleList::TemHammerRock, board->Stats.TemHammerRock.get()},
            {ObstacleList::WaterCards, board->Stats.WaterCards.get()},
            {ObstacleList::FireCards, board->Stats.FireCards.get()},
            {ObstacleList::TemCardKeyLock, board->Stats.TemCardKeyLock.get()},
            {ObstacleList::TemVine, board->Stats.TemVine.get()},
        };
        // The equality checks both sides: the card must be in the expected list and in none of the
        // other four. For None no entry is equal, so all five must lack it.
        for (auto& [which, list] : lists)
            EXPECT_EQ(Links(*list, card), which == c.joins) << "list " << static_cast<int>(which);
        EXPECT_EQ(RulesOf(c.obstacle).Hit, c.hit);

        card->PointerDown();
        Step(0.1f);
        EXPECT_EQ(board->Stats.Mistakes, 0);
        EXPECT_EQ(In(board->DeckVirado, card), c.click == OnClick::Played);
        EXPECT_EQ(In(board->DeckVirado, top), c.click != OnClick::CutsTheRoot) << "only a root cut spends the top";
    }
}

TEST_F(ObstaclesTest, TheReDealChangesOnlyTheCardsItsRulesLetIt) {
    for (const RuleCase& c : kRuleCases) {
        SCOPED_TRACE(std::string("obstacle \"") + c.obstacle + "\"");
        BoardPiles piles;
        for (int i = 0; i < 3; ++i) piles.AddCard(CardPosition::Table, CardType::Card, 5, Naipe::Club, false, c.obstacle, false, "");
        FazShuffle(piles, LevelLoadContext{});
        // Three identical cards go in. If the rules allow a re-deal they come out as three
        // different number and suit pairs, otherwise the set collapses to one. The obstacle stays
        // on its card in both cases.
        std::set<std::pair<int, Naipe>> faces;
        for (auto& card : piles.Mesa) faces.insert({card->CardNumber, card->CardSuit});
        EXPECT_EQ(faces.size(), c.redealt ? 3u : 1u);
        for (auto& card : piles.Mesa) EXPECT_EQ(card->Obstacle, c.obstacle);
    }
}

TEST_F(ObstaclesTest, AnUnknownObstacleInALevelFileIsLoggedAndKept) {
    CardBoardSave save;
    save.Mesa.push_back(std::make_shared<CardSave>());
    save.Mesa[0]->CardNumber = 4;
    save.Mesa[0]->Obstacle = "moss";
    // The unknown text is reported but does not cost the card its place: the return value is 0 and
    // Mesa keeps its one entry. The log line counts cards from 0.
    EXPECT_EQ(MendLayout(save, "Levels/050"), 0);
    ASSERT_EQ(save.Mesa.size(), 1u);
    EXPECT_EQ(save.Mesa[0]->Obstacle, "moss");
    EXPECT_TRUE(Debug::HasLine("Levels/050: table card 0 has the unknown obstacle \"moss\"", LogLevel::Error));
}

TEST_F(ObstaclesTest, APowerUpClearsEveryObstacleAndOnlyALockSaysSo) {
    for (const ObstacleRules& rules : AllObstacles()) {
        std::string text(rules.Text);
        SCOPED_TRACE("obstacle \"" + text + "\"");
        Fresh();
        Card* card = Table(6, {0, 0, -1}, true, Naipe::Club, text);
        Land();
        EXPECT_EQ(card->KillObstacleIfHaveAny(), rules.Kind == ObstacleKind::Lock);
        EXPECT_EQ(card->Obstacle(), "");
        EXPECT_TRUE(card->PodeCombinar());
        // The text is cleared at once, but the picture may take time to go, so it is checked 1.5 s
        // later.
        Step(1.5f);
        EXPECT_FALSE(card->ObstacleSprite->Object()->ActiveSelf()) << "its picture has gone";
        EXPECT_FALSE(card->FireAnimation.Get()->ActiveSelf());
        EXPECT_TRUE(board->Stats.WaterCards->empty());
        EXPECT_TRUE(board->Stats.FireCards->empty());
    }
}

TEST_F(ObstaclesTest, AKeyOpensTheOnlyLockAndTheFaceDownCardTurnsUpOnceItIsOpen) {
    Card* key = Tool(CardType::Key, {-400, 0, -1});
    Card* locked = Table(6, {0, 0, -1}, false, Naipe::Club, "lock");
    Card* coveredLock = Table(8, {300, 0, -1}, false, Naipe::Club, "lock");
    Table(9, {300, 20, -2});  // lies on the second lock: that one is no target
    FaceUp(5);
    Land();
    ASSERT_TRUE(locked->ObstacleSprite->Object()->ActiveSelf());
    // One uncovered lock is the only target, so the key goes to it without waiting for a pick, and
    // UsingKey stays null.
    key->PointerDown();
    EXPECT_FALSE(key->Object()->ActiveSelf()) << "the key is spent on its way";
    EXPECT_EQ(board->UsingKey.Get(), nullptr);
    EXPECT_FALSE(locked->ObstacleSprite->Object()->ActiveSelf()) << "the lock picture goes at once";
    // The record changes later than the picture: 5.0 s after the click the text is still "lock"
    // and the card face down, at 5.6 s the text is empty, and at 5.7 s the card has turned.
    Step(5.0f);
    EXPECT_EQ(locked->Obstacle(), "lock");
    EXPECT_FALSE(locked->Info->Flipped);
    Step(0.6f);
    EXPECT_EQ(locked->Obstacle(), "");
    Step(0.1f);
    EXPECT_TRUE(locked->Info->Flipped) << "an open lock lets the card turn face up";
    EXPECT_EQ(coveredLock->Obstacle(), "lock");
}

TEST_F(ObstaclesTest, AKeyOrHammerWithSeveralTargetsShakesThemAllCoveredOnesToo) {
    for (CardType tool : {CardType::Key, CardType::Hammer}) {
        SCOPED_TRACE(CardTypeName(tool));
        Fresh();
        // Fresh() does not reset these handles, and the key pass ends with its key still waiting
        // for a pick.
        board->UsingKey = board->UsingHammer = Handle<Card>();
        const char* obstacle = tool == CardType::Key ? "lock" : "rock_1";
        Card* card = Tool(tool, {-400, 0, -1});
        Card* a = Table(6, {0, 0, -1}, true, Naipe::Club, obstacle);
        Card* b = Table(7, {300, 0, -1}, true, Naipe::Club, tool == CardType::Key ? "lock" : "rock_2");
        Card* covered = Table(8, {600, 0, -1}, true, Naipe::Club, obstacle);
        Card* plain = Table(9, {600, 20, -2});
        FaceUp(5);
        Land();
        card->PointerDown();
        Step(0.1f);
        EXPECT_EQ(tool == CardType::Key ? board->UsingKey.Get() : board->UsingHammer.Get(), card);
        for (Card* target : {a, b, covered}) EXPECT_TRUE(target->ShakeTween.IsActive());
        EXPECT_FALSE(plain->ShakeTween.IsActive());
        EXPECT_EQ(a->Obstacle(), obstacle) << "nothing is opened before the player picks";
    }
}

TEST_F(ObstaclesTest, ARockOfTwoLevelsNeedsTwoHammers) {
    Card* rock = Table(6, {0, 0, -1}, true, Naipe::Club, "rock_2");
    Card* first = Tool(CardType::Hammer, {-400, 0, -1});
    Card* second = Tool(CardType::Hammer, {-400, 200, -1});
    Card* top = FaceUp(5);
    Land();
    // The rock is the only target, so the hammer strikes inside PointerDown() and no step is
    // needed before the checks. It lowers the text by one level, rock_2 to rock_1, and the picture
    // follows.
    first->PointerDown();
    EXPECT_EQ(rock->Obstacle(), "rock_1");
    EXPECT_TRUE(rock->ObstacleSprite->Object()->ActiveSelf());
    EXPECT_EQ(rock->ObstacleSprite->Sprite, "rock_1");
    rock->PointerDown();
    Step(0.1f);
    EXPECT_EQ(rock->CardPosition(), CardPosition::Table) << "one hammer leaves it blocked";
    second->PointerDown();
    EXPECT_EQ(rock->Obstacle(), "");
    EXPECT_EQ(Seen("rock_break"), 2);
    EXPECT_FALSE(board->CanUseUndowNow());
    rock->PointerDown();
    Step(0.1f);
    EXPECT_EQ(board->CartaDeckVirado(), rock);
    EXPECT_NE(board->CartaDeckVirado(), top);
    EXPECT_EQ(board->Stats.Mistakes, 0);
}

TEST_F(ObstaclesTest, FiresNarrowAsTheWaterRunsOutAndGoOutWithTheLast) {
    Card* w1 = Table(2, {-300, 0, -1}, true, Naipe::Club, "water");
    Card* w2 = Table(3, {0, 0, -1}, true, Naipe::Club, "water");
    Card* fire = Table(6, {300, 0, -1}, true, Naipe::Club, "fire");
    FaceUp(9);
    Land();
    ASSERT_EQ(board->Stats.WaterCards->size(), 2u);
    ASSERT_TRUE(Links(*board->Stats.FireCards, fire));
    // Two water cards give a power of 2. When one has exploded, the flame settles at 1/2 = 0.5 of
    // its width, while MaxFirePower keeps the peak and does not fall with the water.
    EXPECT_EQ(board->Stats.MaxFirePower, 2);
    GameObject* flame = fire->FireAnimation.Get();
    EXPECT_TRUE(flame->ActiveSelf()) << "the flame burns once play has settled";
    EXPECT_FLOAT_EQ(flame->LocalScale().x, 1);

    w1->ExplodeWater();
    EXPECT_EQ(w1->Obstacle(), "");
    EXPECT_EQ(Seen("water_dust"), 1);
    Step(2.0f);
    EXPECT_NEAR(flame->LocalScale().x, 0.5f, 1e-4) << "half the water gone, half the width";
    EXPECT_EQ(fire->Obstacle(), "fire");
    EXPECT_TRUE(Links(*board->Stats.FireCards, fire));
    EXPECT_EQ(Plays("sfx_killfire"), 1);
    EXPECT_EQ(Seen("Smoke"), 1);

    w2->ExplodeWater();
    // Were this call counted as an explosion, sfx_water would reach 5 instead of 4 below.
    w2->ExplodeWater();  // no water left to explode: nothing more
    Step(3.0f);
    EXPECT_EQ(fire->Obstacle(), "");
    EXPECT_FALSE(flame->ActiveSelf());
    EXPECT_TRUE(board->Stats.FireCards->empty());
    EXPECT_TRUE(board->Stats.WaterCards->empty());
    EXPECT_EQ(Plays("sfx_killfire"), 3) << "a last weakening, then the fire goes out";
    EXPECT_EQ(Plays("sfx_water"), 2 + 2) << "two appearances, two explosions";
    EXPECT_EQ(board->Stats.MaxFirePower, 2) << "the most water seen at once";
}

TEST_F(ObstaclesTest, AMatchingClickCutsTheRootWithoutComboOrScore) {
    Card* root = Table(6, {0, 0, -1}, false, Naipe::Club, "root");
    FaceUp(4);
    Card* five = FaceUp(5);
    Land();
    ASSERT_TRUE(root->Info->Flipped) << "a root card shows its face";
    // Undo is switched on by hand so that the check below can see the cut switch it off.
    board->SetCanUseUndowNow(true);
    root->PointerDown();
    EXPECT_FALSE(In(board->DeckVirado, five)) << "the matching top leaves play";
    EXPECT_EQ(board->CartaDeckVirado()->CardNumber(), 4);
    EXPECT_EQ(Plays("sfx_rootunlock"), 1);
    EXPECT_FALSE(board->CanUseUndowNow());
    // The top is now 4, which does not match 6, so a second click taken as a normal play would add
    // a mistake; Mistakes stays 0 below.
    root->PointerDown();  // a click while it is being cut is ignored
    // The cut ends between 1.4 s and 1.6 s after the click. Until then the text stays "root" and
    // the effect has not fired.
    Step(1.4f);
    EXPECT_EQ(root->Obstacle(), "root");
    EXPECT_EQ(rootUnlocks, 0);
    Step(0.2f);
    EXPECT_EQ(root->Obstacle(), "");
    EXPECT_EQ(rootUnlocks, 1);
    EXPECT_EQ(root->CardPosition(), CardPosition::Table) << "the card itself stays";
    EXPECT_EQ(board->Stats.CardsCombo(), 0);
    EXPECT_EQ(scoreTexts, 0);
    EXPECT_EQ(board->Stats.Mistakes, 0);
    Step(1.5f);
    EXPECT_FALSE(five->Object()->ActiveSelf()) << "the spent card has fallen off the table";

    // Freed, the card plays as any other.
    FaceUp(7);
    // The cut left 4 on top, so a 7 was laid to match the 6. This time the click takes the normal
    // path, and the first score text appears.
    root->PointerDown();
    Step(0.1f);
    EXPECT_EQ(board->CartaDeckVirado(), root);
    EXPECT_EQ(scoreTexts, 1);
}

TEST_F(ObstaclesTest, ARootClickedWithoutAMatchingTopIsAMistakeThatSpendsNothing) {
    Card* root = Table(6, {0, 0, -1}, true, Naipe::Club, "root");
    Card* nine = FaceUp(9);
    Land();
    // 9 does not match 6, so the click is judged as a failed play: it adds a mistake but starts no
    // cut.
    root->PointerDown();
    Step(2.0f);
    EXPECT_EQ(board->Stats.Mistakes, 1);
    EXPECT_EQ(board->CartaDeckVirado(), nine);
    EXPECT_EQ(root->Obstacle(), "root");
    EXPECT_EQ(rootUnlocks, 0);
}

TEST_F(ObstaclesTest, IceYieldsOnlyToAPowerUp) {
    Card* ice = Table(6, {0, 0, -1}, false, Naipe::Club, "ice");
    EXPECT_TRUE(ice->Info->Flipped) << "ice is face up from its creation";
    Card* hammer = Tool(CardType::Hammer, {-400, 0, -1});
    Card* key = Tool(CardType::Key, {-400, 200, -1});
    Card* water = Table(2, {300, 0, -1}, true, Naipe::Club, "water");
    FaceUp(5);
    Land();
    // The card would match the top 5, so only the ice holds it back. The click, hammer, key and
    // water are each tried, and none changes the text or counts as a mistake.
    ice->PointerDown();
    hammer->PointerDown();
    key->PointerDown();
    water->ExplodeWater();
    Step(1.0f);
    EXPECT_EQ(ice->Obstacle(), "ice");
    EXPECT_EQ(ice->CardPosition(), CardPosition::Table);
    EXPECT_EQ(board->Stats.Mistakes, 0);
    EXPECT_FALSE(ice->KillObstacleIfHaveAny());
    ice->PointerDown();
    Step(0.1f);
    EXPECT_EQ(board->CartaDeckVirado(), ice);
}

}  // namespace
}  // namespace lh
