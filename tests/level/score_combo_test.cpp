/*
 * Checks how points, stars, coins and diamonds travel from an event to the counters and the purse,
 * and what the score panel shows on the way. The two plain tests call static formulas directly;
 * the fixture tests call Build first, change stats or spawn a flying item, then let time pass with
 * Run and read the result. Run takes a length of time, not a moment, so consecutive calls in a
 * test add up. Points and gold count on arrival, while diamonds are credited at the spawn. The
 * star tests rely on thresholds of 1000, 2000 and 3000.
 */
#include "level/score_combo.h"

#include <cmath>

#include "level/coin_bonus.h"
#include "level/diamond_bonus_text.h"
#include "level/gold_diamond_use.h"
#include "level/level_fixture.h"
#include "level/score_bonus_text.h"

namespace lh::test {
namespace {

using ScoreComboTest = LevelHudFixture;

TEST(ScorePoints, PlaysScoreByComboAndAStockTurnStartsAgain) {
    // Each step: true plays a table card (combo + 1), false turns a stock card (combo back to 0).
    struct Step {
        bool play;
        int points;  // of the play; unused for a turn
    };
    // The first play of a streak is worth 100 and the next ones here 20 more apiece, so combo 3
    // gives 100 + 2 * 20 = 140. The combo is raised before the points are asked for, so the first
    // play asks with 1, not 0.
    const Step steps[] = {{true, 100}, {true, 120}, {true, 140}, {false, 0}, {true, 100}, {true, 120}};
    CoardBoardStatistics stats;
    for (const Step& s : steps) {
        if (!s.play) {
            stats.SetCardsCombo(0);
            continue;
        }
        stats.SetCardsCombo(stats.CardsCombo() + 1);
        EXPECT_EQ(ScoreBonusText::PointsForPlay(stats.CardsCombo()), s.points);
    }
    // The streak after the stock turn reaches 2, so the best of 3 must survive both the reset and
    // the shorter streak.
    EXPECT_EQ(stats.MaxCombo, 3);
}

TEST(ScoreBar, ThreeSegmentsMeetAtTheStars) {
    struct Case {
        float score;
        float width;
    };
    // The stars sit at 28, 60 and 92 percent of the 152-unit bar, and the width is linear in
    // between: 1500 is halfway from 1000 to 2000, so it lands on 44 percent. Past the last star
    // the same slope goes on, 8 percent for 250 points, until the bar is full at 3250; anything
    // higher is held at 152.
    const Case cases[] = {
        {0, 0},          {500, 152 * 0.14f}, {1000, 152 * 0.28f}, {1500, 152 * 0.44f},
        {2000, 152 * 0.60f}, {3000, 152 * 0.92f}, {3250, 152}, {99999, 152},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ScoreCombo::ScoreBarWidthFor(c.score, 1000, 2000, 3000), c.width, 0.01f) << c.score;
    // Equal thresholds must not leave a non-finite width on the bar.
    float w = ScoreCombo::ScoreBarWidthFor(2500, 1000, 2000, 2000);
    EXPECT_TRUE(std::isfinite(w));
    EXPECT_LE(w, 152);
}

TEST_F(ScoreComboTest, AStarNeedsAScoreStrictlyAboveItsThreshold) {
    Build();
    // Exactly on the threshold is still no star; one point more earns it.
    stats.Score = 1000;
    Run(0.5f);
    EXPECT_EQ(stats.TotalStars, 0);
    EXPECT_EQ(Plays("1Star"), 0);
    stats.Score = 1001;
    Run(0.1f);
    EXPECT_EQ(stats.TotalStars, 1);
    EXPECT_TRUE(Debug::HasLine("1 Stars"));
    EXPECT_EQ(Plays("1Star"), 2);  // the star's own sound and the new total's
    EXPECT_EQ(Plays("2Star"), 0);
    // Long enough for the star's animation to end and its five coins of 20 gold to land, which is
    // why the purse then holds 100.
    Run(4);
    EXPECT_EQ(hud.Score->Star1->Sprite, ScoreCombo::EarnedStar);
    EXPECT_FALSE(hud.Score->Star1->Object()->Child(0)->ActiveSelf());
    EXPECT_EQ(hud.Score->Star2->Sprite, ScoreCombo::EmptyStar);
    EXPECT_EQ(stats.TotalStars, 1);
    EXPECT_EQ(purse.Gold, 100);
}

TEST_F(ScoreComboTest, OneJumpEarnsEveryStarPassedEachPayingFiveCoins) {
    Build();
    // The jump passes three thresholds within one step, so the awards must not be limited to one
    // star per step.
    stats.Score = 5000;
    Run(0.03f);  // one fixed step
    EXPECT_EQ(stats.TotalStars, 3);
    for (const char* g : {"1Star", "2Star", "3Star"}) EXPECT_EQ(Plays(g), 2) << g;
    EXPECT_TRUE(Debug::HasLine("3 Stars"));
    EXPECT_EQ(CoinBonus::TotalCoinBonus, 0);  // the gold leaves with the second bounce
    EXPECT_TRUE(CoinBonus::AnyInFlight()) << "but it is promised from the start, for whoever waits for coins";
    Run(0.85f);
    // TotalCoinBonus counts coins in the air: three stars with five coins each make 15 here, and
    // the count is back at 0 once they have landed. LandedGold keeps the sum that arrived, 3 *
    // 100.
    EXPECT_EQ(CoinBonus::TotalCoinBonus, 15);
    Run(3);
    EXPECT_EQ(CoinBonus::TotalCoinBonus, 0);
    EXPECT_EQ(purse.Gold, 300);
    EXPECT_EQ(CoinBonus::LandedGold, 300);
    EXPECT_FALSE(CoinBonus::AnyInFlight());
    EXPECT_EQ(Plays("sfx-coins"), 15);
    for (Image* star : {hud.Score->Star1.Get(), hud.Score->Star2.Get(), hud.Score->Star3.Get()})
        EXPECT_EQ(star->Sprite, ScoreCombo::EarnedStar);
    EXPECT_FLOAT_EQ(hud.Score->ScoreMark1->Color.a, 0);
    EXPECT_FLOAT_EQ(hud.Score->ScoreMark2->Color.a, 0);
    // Earned stars stay earned and pay once.
    stats.Score = 9000;
    // 9000 is above all three thresholds again, so a star that was judged afresh would pay a
    // second time and push the purse past 300.
    Run(2);
    EXPECT_EQ(stats.TotalStars, 3);
    EXPECT_EQ(purse.Gold, 300);
}

// A promise that can no longer be kept must not keep anyone waiting for it.
TEST_F(ScoreComboTest, APromisedPaymentStopsCountingWhenItsOwnerGoesOrANewLevelStarts) {
    Build();
    // Each case cancels the promise in its own way. The lambdas capture nothing, so they convert
    // to plain function pointers.
    struct Case {
        const char* name;
        void (*drop)(World&, GameObject* owner);
    } cases[] = {
        {"the owner is destroyed", [](World& w, GameObject* owner) { w.Destroy(owner); }},
        {"a new level resets the counters", [](World&, GameObject*) { CoinBonus::ResetCounters(); }},
    };
    for (const Case& c : cases) {
        GameObject* created = world->CreateObject("Owner");
        // The reference is taken while the owner is alive, because the raw pointer must not be
        // used once the first case has destroyed it.
        ObjectRef owner = created->Ref();
        CoinBonus::SpawnLater(0.5f, 100, {}, created);
        EXPECT_TRUE(CoinBonus::AnyInFlight()) << c.name;
        c.drop(*world, created);
        Run(0.1f);
        EXPECT_EQ(CoinBonus::PendingPayments, 0) << c.name;
        // In the reset case the owner is still there. Destroying it now drops a promise the reset
        // has already cleared, and the counter must stay at 0 instead of going down to -1.
        if (GameObject* o = owner.Get()) world->Destroy(o);
        Run(3);
        EXPECT_EQ(CoinBonus::PendingPayments, 0) << c.name << ": an old promise does not count twice";
    }
}

TEST_F(ScoreComboTest, CoinsPayTheirShareAndLandOneAfterAnother) {
    Build();
    CoinBonus::Spawn(200, {300, -200, 0});
    // The 200 gold is split over five coins, 40 each, and a coin's share reaches the purse when
    // that coin lands. At 1.6 s one coin is down: 40 gold paid and four still flying.
    EXPECT_EQ(CoinBonus::TotalCoinBonus, 5);
    // Landing times 1.5, 1.7, 1.9, 2.1, 2.3 s: sample between them.
    const struct {
        float until;
        int gold;
        int inFlight;
    } samples[] = {{1.4f, 0, 5}, {1.6f, 40, 4}, {1.8f, 80, 3}, {2.0f, 120, 2}, {2.2f, 160, 1}, {2.4f, 200, 0}};
    float now = 0;
    for (auto& s : samples) {
        // The samples are absolute times, so the time already run is subtracted; they must stay in
        // ascending order.
        Run(s.until - now);
        now = s.until;
        EXPECT_EQ(purse.Gold, s.gold) << s.until;
        EXPECT_EQ(CoinBonus::TotalCoinBonus, s.inFlight) << s.until;
    }
    // A payment below five coins' worth pays nothing.
    CoinBonus::Spawn(4, {});
    Run(3);
    EXPECT_EQ(purse.Gold, 200);
    EXPECT_EQ(CoinBonus::TotalCoinBonus, 0);
    EXPECT_EQ(world->GetPool("level").FreeCount("CoinBonus"), 5);  // reused, not made again
}

TEST_F(ScoreComboTest, PointsCountWhenTheTextArrives) {
    Build();
    ScoreBonusText* t = ScoreBonusText::Spawn(120, {0, 0, 0});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Score, 120);
    EXPECT_EQ(t->text->Text(), "120");
    // The text carries its points and hands them over on arrival, between 1.3 and 1.5 s after the
    // spawn. It then goes back to the pool.
    Run(1.3f);
    EXPECT_EQ(stats.Score, 0);
    Run(0.2f);
    EXPECT_EQ(stats.Score, 120);
    EXPECT_EQ(world->GetPool("level").FreeCount("ScoreBonusText"), 1);
}

TEST_F(ScoreComboTest, FlyingTextsMoveOnWholeUnits) {
    Build();
    // Fractional start coordinates make the check meaningful, since a text that merely added whole
    // steps to 10.3 would never sit on a whole unit.
    const Vec3 from{10.3f, 20.6f, 0.4f};
    struct Case {
        const char* name;
        GameObject* text;
        float midFlight;
    } cases[] = {
        {"point text on its way to the counter", ScoreBonusText::Spawn(100, from)->Object(), 0.9f},
        {"diamond text rising", DiamondBonusText::Spawn(5, from)->Object(), 1.5f},
    };
    // Both texts were spawned together when the table was filled, so they share one clock: the
    // point text is read at 0.9 s, the diamond text 0.6 s later at 1.5 s.
    Run(0.9f);
    for (const Case& c : cases) {
        if (c.midFlight > 0.9f) Run(c.midFlight - 0.9f);
        Vec3 p = c.text->Position();
        EXPECT_FLOAT_EQ(p.x, std::round(p.x)) << c.name;
        EXPECT_FLOAT_EQ(p.y, std::round(p.y)) << c.name;
        // 20.6 rounds to 21, so a text that was rounded once and then stood still would fail here.
        EXPECT_NE(p.y, std::round(from.y)) << c.name << " is moving";
    }
}

// What the bar shows settles on the counters, up after a play and down after an undo; stars won stay won.
TEST_F(ScoreComboTest, TheShownScoreFollowsTheRealOneBothWays) {
    Build();
    const struct {
        int score;
        const char* shown;
        int stars;
    } steps[] = {{500, "500", 0}, {1500, "1500", 1}, {300, "300", 1}, {800, "800", 1}, {0, "0", 1}};
    for (auto& s : steps) {
        float before = hud.Score->ScoreAnim;
        stats.Score = s.score;
        Run(0.1f);
        if (static_cast<float>(s.score) != before) {
            // One comparison covers both directions: going from 1500 to 300 both sides must be
            // true, from 300 to 800 both must be false.
            EXPECT_EQ(hud.Score->ScoreAnim < before, static_cast<float>(s.score) < before) << s.score << " moves its way";
        }
        Run(2);
        EXPECT_EQ(hud.Score->ScoreLabel->Text, s.shown) << s.score;
        EXPECT_NEAR(hud.Score->ScoreFill->Size().x, ScoreCombo::ScoreBarWidthFor(s.score, 1000, 2000, 3000), 0.5f)
            << s.score;
        EXPECT_EQ(stats.TotalStars, s.stars) << s.score;
    }
    EXPECT_EQ(hud.Score->Star1->Sprite, ScoreCombo::EarnedStar);
}

TEST_F(ScoreComboTest, ComboBarLabelAndBestMarker) {
    Build();
    EXPECT_FALSE(hud.Score->ComboMax->Object()->ActiveSelf());
    for (int c = 1; c <= 25; ++c) stats.SetCardsCombo(c);
    Run(0.05f);
    EXPECT_EQ(hud.Score->ComboLabel->Text, "25");
    EXPECT_NEAR(hud.Score->ComboFill->Size().x, 205, 0.01f);
    EXPECT_NEAR(hud.Score->ComboFillAdd->Transform()->Size().x, 205, 0.01f);
    stats.SetCardsCombo(0);
    Run(0.05f);
    EXPECT_NEAR(hud.Score->ComboFill->Size().x, 0, 0.01f);
    EXPECT_TRUE(hud.Score->ComboMax->Object()->ActiveSelf());
    // The marker stays where the best combo ended, 5 units left of the fill's end at combo 25,
    // although the fill itself has shrunk to nothing.
    float fillX = hud.Score->ComboFill->AnchoredPosition().x;
    EXPECT_NEAR(hud.Score->ComboMax->AnchoredPosition().x, fillX + 205 - 5, 0.01f);
}

TEST_F(ScoreComboTest, HoveringShowsTheThresholds) {
    Build();
    Run(0.05f);
    EXPECT_EQ(hud.Score->ScoreLabel2Star->Text, "2000");
    hud.Score->MouseEnter();
    // Hovering cross-fades the labels: the thresholds come in while the running score goes out,
    // and leaving reverses it. Both fades must be complete within 0.6 s.
    Run(0.6f);
    for (TextLabel* l : {hud.Score->ScoreLabel1Star.Get(), hud.Score->ScoreLabel2Star.Get(),
                         hud.Score->ScoreLabel3Star.Get()}) {
        EXPECT_TRUE(l->Object()->ActiveSelf());
        EXPECT_NEAR(l->Color.a, 1, 1e-3f);
    }
    EXPECT_NEAR(hud.Score->ScoreLabel->Color.a, 0, 1e-3f);
    hud.Score->MouseExit();
    Run(0.6f);
    EXPECT_NEAR(hud.Score->ScoreLabel->Color.a, 1, 1e-3f);
    EXPECT_NEAR(hud.Score->ScoreLabel1Star->Color.a, 0, 1e-3f);
}

TEST_F(ScoreComboTest, TheComboGlowStartsAfterTwoSeconds) {
    Build();
    Run(1.9f);
    EXPECT_FLOAT_EQ(hud.Score->ComboFillAdd->Color.a, 0);
    Run(0.2f);
    float a = hud.Score->ComboFillAdd->Color.a;
    EXPECT_GE(a, 0.4f);
    EXPECT_LE(a, 0.7f);
    // Switching off the panel must also end the glow's tween, which runs on the ComboFillAdd
    // object and not on the panel's own.
    hud.Score->Object()->SetActive(false);
    EXPECT_FALSE(Tween::IsTweening(hud.Score->ComboFillAdd->Object()));
}

TEST_F(ScoreComboTest, SpentPriceShowsGoldFirstAndChangesNoPurse) {
    Build();
    const struct {
        int gold, diamonds;
        const char* text;
    } cases[] = {{0, 15, "<sprite=2>15"}, {30, 15, "<sprite=0>30"}};
    // With both prices given, the text shows the gold and leaves out the diamonds; diamonds appear
    // when gold is 0. The purse stays at 0 because this text is display alone.
    for (auto& c : cases) {
        GoldDiamondUse* u = GoldDiamondUse::Spawn(c.gold, c.diamonds, {0, 0, 0});
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->label->Text(), c.text);
        Run(3);
        EXPECT_FALSE(world->GetPool("level").IsSpawned(u->Object()));
    }
    EXPECT_EQ(purse.Gold, 0);
    EXPECT_EQ(purse.Diamond, 0);
}

TEST_F(ScoreComboTest, DiamondsPayAtOnceAndTheTextGoes) {
    Build();
    DiamondBonusText* d = DiamondBonusText::Spawn(7, {0, 0, 0});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(purse.Diamond, 7);
    EXPECT_EQ(d->text->Text(), "+7");
    // The text is gone by the time of the check, so a reference is asked instead of the pointer d.
    ObjectRef ref = d->Object()->Ref();
    Run(3.2f);
    EXPECT_FALSE(ref.Valid());
}

}  // namespace
}  // namespace lh::test
