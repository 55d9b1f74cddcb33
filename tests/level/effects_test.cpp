// The effect actors on a board of hand-placed cards: what each does to its cards, when, and that
// every pooled actor goes back to the pool once its effect is over.
#include <algorithm>
#include <string>
#include <vector>

#include "app/scene_names.h"
#include "core/card_effects.h"
#include "engine/base/math.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/time.h"
#include "level/effects/camera_shake.h"
#include "level/effects/cannon.h"
#include "level/effects/corta_carta.h"
#include "level/effects/effect_templates.h"
#include "level/effects/effects_host.h"
#include "level/effects/glow.h"
#include "level/score_bonus_text.h"
#include "support/board_fixture.h"

namespace lh {
namespace {

// Each test starts from a settled board with the effect templates registered and the effects
// installed, then steps the world by measured times. Most timing checks come in pairs, one just
// before and one just after the moment at which something must happen.
struct EffectsTest : test::BoardFixture {
    Cannon* cannon = nullptr;

    // The base fixture goes first because the world and the board used here come from it. The
    // templates are registered and the effects installed before the first frame runs, and one
    // frame plus Settle pass before a test places its own cards.
    void SetUp() override {
        test::BoardFixture::SetUp();
        RegisterEffectTemplates();
        RegisterScoreBonusTextTemplate();
        InstallLevelEffects();
        cannon = BuildCannon(*world, nullptr);
        board->Object()->AddComponent<CameraShake>();
        world->Frame(1.0f / 60);
        Settle();
        // Explosions spare a round that has only just landed.
        board->LoadedLevelTickCount = 10;
    }
    // The time scale and the installed effects are set through static calls, not held in the
    // fixture, so they are put back here. Otherwise the half speed of the key test would carry
    // over into the next test.
    void TearDown() override {
        Time::SetTimeScale(1);
        CardEffects::Install({});
        test::BoardFixture::TearDown();
    }
    const CardEffects& Fx() const { return CardEffects::Current(); }
    // Pool items of a name that are out of the pool.
    int Out(const std::string& item) const {
        // Only active root objects count, each adding one to the sum. Items resting in the pool
        // are inactive and do not count, so 0 means that every item of that name is back.
        int n = 0;
        for (GameObject* r : world->Roots()) n += r->Name == item && r->ActiveInHierarchy();
        return n;
    }
    // Being on the table means being listed in Mesa. That is separate from the card's object being
    // active, which is why several tests check both.
    bool OnTable(Card* c) const { return std::find(board->Mesa.begin(), board->Mesa.end(), c) != board->Mesa.end(); }
    // The value -1 stands for a card without a front sprite, so comparing it with the full alpha
    // of 1 fails instead of reading through a null pointer.
    static float FrontAlpha(Card* c) { return c->FrontSprite ? c->FrontSprite->Alpha() : -1; }
    // A row of face-up table cards far enough apart that none covers another.
    std::vector<Card*> Row(int n, Vec3 first, Vec3 step) {
        // Ranks run from 1 to 13 and then start again: index 12 gives 13 and index 13 gives 1.
        std::vector<Card*> cards;
        for (int i = 0; i < n; ++i) cards.push_back(Table(1 + i % 13, first + step * static_cast<float>(i)));
        Step();
        return cards;
    }
};

TEST_F(EffectsTest, TheCannonFiresOneBallPerTargetAndAtMostSix) {
    struct Case {
        int targets, balls;
    };
    // Eight targets exceed the limit of six and three stay below it, so the count is checked both
    // when it is capped and when it follows the targets.
    for (Case c : {Case{8, 6}, Case{3, 3}}) {
        SCOPED_TRACE(c.targets);
        // The loop walks a copy of the list, so Kill is free to change board->Mesa while the cards
        // of the previous case are removed.
        for (Card* old : std::vector<Card*>(board->Mesa)) old->Kill();
        Sound::ClearHistory();
        std::vector<Card*> targets = Row(c.targets, {-420, 250, 0}, {120, 0, 0});
        cannon->Play({0, -300, 0}, 5, targets);
        // The wait grows by half a second for each ball: 0.5 + 3 + 2.5 = 6 s for six balls and 4.5
        // s for three.
        Step(0.5f + 0.5f * static_cast<float>(c.balls) + 2.5f);
        EXPECT_EQ(cannon->BallsFired(), c.balls);
        EXPECT_EQ(Plays("sfx-cannon"), c.balls);
        int burnt = 0;
        // A card counts as burnt only when it is both out of Mesa and inactive. With eight targets
        // this must give exactly six, so two cards stay untouched.
        for (Card* t : targets) burnt += !OnTable(t) && !t->Object()->ActiveSelf();
        EXPECT_EQ(burnt, c.balls) << "each ball burns its card off the table";
        EXPECT_EQ(Out(EffectNames::Fireball), 0);
        EXPECT_EQ(Out(EffectNames::CardExplode), 0);
        EXPECT_EQ(Out(EffectNames::BurnCard), 0);
        Step(4.0f);  // the smoke lingers 6 s after the last shot
        EXPECT_EQ(Out(EffectNames::CannonSmoke), 0);
        EXPECT_LT(cannon->Object()->GetComponent<SpriteRenderer>()->Alpha(), 0.01f) << "the cannon fades out when done";
    }
}

TEST_F(EffectsTest, TheCannonTurnsAboutItsVerticalAxisTowardEachTarget) {
    Card* right = Table(3, {400, 200, 0});
    Card* left = Table(4, {-500, 200, 0});
    Step();
    cannon->Play({0, -300, 0}, 5, {right, left});
    Step(0.75f);  // slid in, turned toward the first target
    // The angles are compared through their difference, so a turn that ends at 359.8 degrees still
    // counts as close to 0.
    EXPECT_NEAR(DeltaAngle(cannon->Object()->LocalEulerAngles().y, 190), 0, 0.5f);
    EXPECT_TRUE(TurnShowsBack(cannon->Object()->EulerAngles()));
    // This is 1.25 s after the start, half a second after the first check, which matches the time
    // allowed per ball. The targets are served in the order given, right before left.
    Step(0.5f);  // turned toward the second
    EXPECT_NEAR(DeltaAngle(cannon->Object()->LocalEulerAngles().y, 0), 0, 0.5f);
}

TEST_F(EffectsTest, AHammerTakesOneLevelOffARockAtItsBlow) {
    Card* rock = Table(5, {0, 0, 0}, true, Naipe::Club, "rock_2");
    Step();
    Fx().UseHammer({600, -300, 0}, *rock);
    // The two checks bracket the blow, which must fall between 0.7 s and 0.8 s after the hammer
    // starts.
    Step(0.7f);
    EXPECT_EQ(rock->Obstacle(), "rock_2") << "not before the blow";
    Step(0.1f);
    EXPECT_EQ(rock->Obstacle(), "rock_1");
    EXPECT_EQ(rock->ObstacleSprite->Sprite, "rock_1");
    EXPECT_EQ(Plays("rockbreak1"), 1);
    EXPECT_EQ(Out(EffectNames::RockBreak), 1);
    Step(2.0f);
    EXPECT_EQ(Out(EffectNames::HammerUse), 0) << "back in the pool after shrinking";
    // The second hammer takes the rock from its last level to no obstacle at all, so now the
    // obstacle's picture must be switched off instead of changed.
    Fx().UseHammer({600, -300, 0}, *rock);
    Step(0.8f);
    EXPECT_EQ(rock->Obstacle(), "");
    EXPECT_FALSE(rock->ObstacleSprite->Object()->ActiveSelf());
    Step(2.0f);
    EXPECT_EQ(Out(EffectNames::HammerUse), 0);
    EXPECT_EQ(Out(EffectNames::RockBreak), 0);
}

TEST_F(EffectsTest, AKeyHidesTheLockAtOnceAndOpensItAfterFiveAndAHalfRealSeconds) {
    Card* locked = Table(6, {0, 0, 0}, true, Naipe::Club, "lock");
    Step();
    // Real time: a slowed game does not hold the lock longer.
    Time::SetTimeScale(0.5f);
    Fx().Unlock({600, -300, 0}, *locked);
    // The picture goes at once while the obstacle itself remains, so until the key is done the
    // card looks free but still carries its lock.
    EXPECT_FALSE(locked->ObstacleSprite->Object()->ActiveSelf());
    EXPECT_EQ(locked->Obstacle(), "lock");
    // At half speed, 5.6 s of real time are only 2.8 s of game time. An unlock that counted game
    // time would still be waiting at the second check.
    Step(5.4f);
    EXPECT_EQ(locked->Obstacle(), "lock");
    EXPECT_EQ(Out(EffectNames::KeyUnlock), 1);
    Step(0.2f);
    EXPECT_EQ(locked->Obstacle(), "");
    EXPECT_EQ(Out(EffectNames::KeyUnlock), 0);
}

TEST_F(EffectsTest, ARocketSetsOffEachCardItReachesAndIsBackInThePoolElevenSecondsAfterLaunch) {
    std::vector<Card*> cards = Row(3, {250, 0, 0}, {250, 0, 0});
    Fx().Rocket({0, 0, 0}, CardType::RocketRight);
    GameObject* rocket = nullptr;
    // The rocket in flight is picked out by its pool name and by being active, because resting
    // items of the same name may also be among the roots.
    for (GameObject* r : world->Roots())
        if (r->Name == EffectNames::Rocket && r->ActiveInHierarchy()) rocket = r;
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(Plays("sfx_rocket"), 1);
    // A time of -1 means not seen yet, so only the first frame in which each event shows is
    // recorded.
    std::vector<float> reachedAt(cards.size(), -1), goneAt(cards.size(), -1);
    float t = 0;
    // The world is run frame by frame because both events need their own time for each card. The
    // loop ends just short of 11 s, while the rocket must still be out.
    for (; t < 10.9f; t += 1.0f / 60) {
        world->Frame(1.0f / 60);
        for (size_t i = 0; i < cards.size(); ++i) {
            if (goneAt[i] < 0 && !cards[i]->Object()->ActiveSelf()) goneAt[i] = t;
            // A front sprite that has begun to fade is the sign that the card was set off.
            if (reachedAt[i] < 0 && FrontAlpha(cards[i]) < 1) {
                reachedAt[i] = t;
                // Set off as the rocket's nose meets the card, not before.
                EXPECT_NEAR(rocket->Position().x, cards[i]->Object()->Position().x, 120) << "card " << i;
            }
        }
    }
    for (size_t i = 0; i < cards.size(); ++i) {
        EXPECT_GE(reachedAt[i], 0) << "card " << i << " was set off";
        if (i > 0) {
            EXPECT_GT(reachedAt[i], reachedAt[i - 1]);
        }
        // Hit without delay: the card goes 1.5 s after the rocket reached it.
        EXPECT_NEAR(goneAt[i] - reachedAt[i], 1.5f, 0.1f) << "card " << i;
        EXPECT_FALSE(OnTable(cards[i]));
    }
    EXPECT_EQ(Plays("sfx_rocket_explode"), 3);
    EXPECT_EQ(Out(EffectNames::Rocket), 1);
    Step(0.2f);
    EXPECT_EQ(Out(EffectNames::Rocket), 0);
}

TEST_F(EffectsTest, ABlastSetsOffEveryOtherCardItTouchesAfterOneSecond) {
    Card* dynamite = board->AddCard(CardPosition::Table, CardType::Dynamite, -1, Naipe::Club, true, "", false, "");
    Card* right = Table(2, {140, 40, 0});
    Card* below = Table(3, {-20, -180, 0});
    Card* far = Table(4, {700, 0, 0});
    Step();
    // The dynamite leaves the table as it goes off.
    std::erase(board->Mesa, dynamite);
    // The blast is given only a position, so the cards it touches must be found by where they lie.
    Fx().Bomb(dynamite->Object()->Position());
    Step(0.1f);
    EXPECT_TRUE(CameraShake::instance->Shaking());
    EXPECT_LT(FrontAlpha(right), 1);
    EXPECT_LT(FrontAlpha(below), 1);
    EXPECT_EQ(FrontAlpha(far), 1);
    EXPECT_EQ(FrontAlpha(dynamite), 1) << "the blast never sets its own dynamite off";
    // The hit lands a second late, and the card goes 1.5 s after that.
    Step(2.2f);
    EXPECT_TRUE(right->Object()->ActiveSelf());
    EXPECT_TRUE(below->Object()->ActiveSelf());
    // A hit at 1 s and a removal 1.5 s later make 2.5 s. The check above was at 2.3 s and the next
    // one is at 2.6 s.
    Step(0.3f);
    EXPECT_FALSE(right->Object()->ActiveSelf());
    EXPECT_FALSE(below->Object()->ActiveSelf());
    EXPECT_TRUE(OnTable(far));
    EXPECT_EQ(Out(EffectNames::ExplodeBomb), 1);
    Step(0.5f);
    EXPECT_EQ(Out(EffectNames::ExplodeBomb), 0);
    EXPECT_FALSE(CameraShake::instance->Shaking());
}

TEST_F(EffectsTest, TheCutCardIsPlayedAtOnceAndLeavesTheTableFiveSecondsLater) {
    Card* card = Table(12, {100, 50, 0}, true, Naipe::Heart);
    Step();
    // The flag is raised by hand here, and the effect must lower it when the card leaves the
    // table.
    board->AnimatingPowerUp = true;
    int before = board->Stats.CardsInARow;
    Fx().CortaCarta(card->Object()->Position(), *card);
    EXPECT_EQ(board->Stats.CardsInARow, before + 1) << "recorded as the last card";
    CortaCarta* slice = nullptr;
    for (GameObject* r : world->Roots())
        if (r->Name == EffectNames::CortaCarta && r->ActiveInHierarchy()) slice = r->GetComponent<CortaCarta>();
    ASSERT_NE(slice, nullptr);
    // The slice must look like the card it cuts, so its letter, its suit and the height of the
    // letter are compared with the card's own.
    EXPECT_EQ(slice->CardLetter->Sprite, card->CardLetterSprite->Sprite);
    EXPECT_EQ(slice->CardNaipe->Sprite, card->CardNaipeSprite->Sprite);
    EXPECT_EQ(slice->CardLetter->Object()->LocalPosition().y, card->CardLetterSprite->Object()->LocalPosition().y);
    Step(4.9f);
    EXPECT_TRUE(OnTable(card));
    EXPECT_TRUE(board->AnimatingPowerUp) << "the table watch waits";
    Step(0.2f);
    EXPECT_FALSE(OnTable(card));
    EXPECT_FALSE(board->AnimatingPowerUp);
    EXPECT_EQ(Out(EffectNames::CortaCarta), 0);
}

TEST_F(EffectsTest, EveryShortVisualReturnsItselfToThePool) {
    struct Case {
        const char* item;
        float seconds;
    };
    for (Case c : {Case{EffectNames::RockDust, 2}, Case{EffectNames::WaterCreate, 2}, Case{EffectNames::WaterDust, 2},
                   Case{EffectNames::RockBreak, 2}, Case{EffectNames::Smoke, 5}, Case{EffectNames::CannonSmoke, 6},
                   Case{EffectNames::BlackToRed, 1.5f}, Case{EffectNames::RedToBlack, 1.5f}}) {
        SCOPED_TRACE(c.item);
        Fx().Visual(c.item, {10, 20, 0}, {0, 0, 30});
        EXPECT_EQ(Out(c.item), 1);
        // Each item is checked 0.1 s before and 0.1 s after its time. Rock dust, for example, must
        // still be out at 1.9 s and back at 2.1 s.
        Step(c.seconds - 0.1f);
        EXPECT_EQ(Out(c.item), 1);
        Step(0.2f);
        EXPECT_EQ(Out(c.item), 0);
    }
    Fx().RootUnlock({0, 0, 0}, {0, 0, 10});
    EXPECT_EQ(Plays("sfx_killroot"), 1);
    Step(5.2f);
    EXPECT_EQ(Out(EffectNames::RootUnlock), 0);
    // An unknown name must leave an error line that contains it, so a mistyped effect can be found
    // in the log.
    Fx().Visual("no_such_effect", {}, {});
    EXPECT_TRUE(Debug::HasLine("no_such_effect", LogLevel::Error));
}

TEST_F(EffectsTest, AGlowSwingsBetweenItsBoundsAndStopsWhenItsTimeIsUp) {
    GameObject* o = world->CreateObject("Glowing");
    auto* sprite = o->AddComponent<SpriteRenderer>("fx_glow");
    auto* glow = o->AddComponent<Glow>();
    // The bound is given on a scale of 0 to 255, so 55 is an alpha of about 0.216.
    glow->Min = 55;
    glow->GlowTime = 1;
    world->Frame(1.0f / 60);
    glow->Play(1.5f);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 84; ++i) {  // 1.4 s: up to Max in 0.8 s, then on the way down
        world->Frame(1.0f / 60);
        lowest = std::min(lowest, sprite->Alpha());
        highest = std::max(highest, sprite->Alpha());
    }
    EXPECT_GE(lowest, 55.0f / 255 - 1e-4f);
    EXPECT_FLOAT_EQ(highest, 1);
    EXPECT_EQ(glow->Status, GlowStatus::Vindo);
    // The total is now 1.7 s, past the 1.5 s given to Play, although the swing itself was still
    // under way at 1.4 s.
    Step(0.3f);
    EXPECT_FALSE(sprite->Enabled()) << "switched off when its duration has run out";
}

}  // namespace
}  // namespace lh
