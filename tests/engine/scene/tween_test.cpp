/*
 * Starts tweens on an object, advances the World and reads the animated values back, after first
 * checking the ease curves that shape them. Options are chained onto the handle a Tween call
 * returns, and the same handle later kills or completes the tween. Values read midway get a
 * tolerance because time moves in frames, while end values are checked closely.
 */
#include "engine/scene/tween.h"

#include <gtest/gtest.h>

#include "engine/base/ease.h"
#include "engine/base/random.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace lh {
namespace {

struct TweenTest : ::testing::Test {
    World world;
    GameObject* obj = nullptr;
    void SetUp() override {
        // A fixed seed makes code that draws from Random repeat the same numbers in every run.
        Random::Seed(7);
        obj = world.CreateObject("target");
        world.Frame(0);
    }
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : AllEases) {
        EXPECT_FLOAT_EQ(Evaluate(e, 0), 0) << EaseName(e);
        EXPECT_FLOAT_EQ(Evaluate(e, 1), 1) << EaseName(e);
        // Catches a curve that reaches 1 only through a special case at the very end and jumps
        // there.
        EXPECT_NEAR(Evaluate(e, 0.999f), 1, 0.05) << EaseName(e) << " is continuous at its end";
    }
}

TEST(EaseTest, KnownMidpoints) {
    // Worked by hand: 1 - 0.5 * 0.5 = 0.75 for OutQuad, and 4 * 0.125 = 0.5 for InOutCubic.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutCubic, 0.5f), 0.5f);
    EXPECT_NEAR(Evaluate(Ease::OutBounce, 0.5f), 0.765625f, 1e-6);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0) << "back overshoots below zero";
}

TEST_F(TweenTest, YoyoWithTwoLoopsGoesThereAndBack) {
    bool done = false;
    Tween::LocalMoveX(obj, 100, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        done = true;
    });
    world.Advance(1.0f);
    // One loop takes a second, so this is the turning point. At 100 units a second a frame covers
    // about 1.7 units, which the tolerance of 2 allows for.
    EXPECT_NEAR(obj->LocalPosition().x, 100, 2);
    world.Advance(1.1f);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(obj->LocalPosition().x, 0);
}

TEST_F(TweenTest, RelativeTweenCapturesItsStartAfterTheDelay) {
    Tween::LocalMove(obj, {50, 0, 0}, 0.5f).SetRelative().SetDelay(0.5f);
    world.Advance(0.25f);
    // The start is read when the delay ends, so the target is 100 + 50 = 150. Reading it at the
    // call would end at 50.
    obj->SetLocalPosition({100, 0, 0});  // moved during the delay
    world.Advance(1.0f);
    EXPECT_FLOAT_EQ(obj->LocalPosition().x, 150);
}

TEST_F(TweenTest, KillStopsWhereItIsAndCompleteJumpsToTheEndRunningOnCompleteOnce) {
    int completions = 0;
    Tweener killed = Tween::LocalMoveY(obj, 100, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    world.Advance(0.5f);
    killed.Kill();
    float stoppedAt = obj->LocalPosition().y;
    // The exact middle would be 50; the wide band leaves room for frame steps.
    EXPECT_GT(stoppedAt, 30);
    EXPECT_LT(stoppedAt, 70);
    world.Advance(1.0f);
    EXPECT_FLOAT_EQ(obj->LocalPosition().y, stoppedAt);
    EXPECT_EQ(completions, 0);

    Tweener completed = Tween::LocalMoveY(obj, -40, 1.0f).OnComplete([&] { ++completions; });
    completed.Complete();
    // The second call finds a finished tween and must neither fail nor run the callback again.
    completed.Complete();
    EXPECT_FLOAT_EQ(obj->LocalPosition().y, -40);
    world.Advance(1.0f);
    // The single completion is from the second tween, as Kill never runs OnComplete.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(completed.IsActive());
}

TEST_F(TweenTest, IsTweeningFromTheCallThroughTheDelayUntilTheEnd) {
    Tween::Scale(obj, 2.0f, 0.5f).SetDelay(0.5f);
    EXPECT_TRUE(Tween::IsTweening(obj));
    // Still within the 0.5 second delay. The next Advance brings the total to 1.3 seconds, past
    // the end at 1.0.
    world.Advance(0.3f);
    EXPECT_TRUE(Tween::IsTweening(obj));
    world.Advance(1.0f);
    EXPECT_FALSE(Tween::IsTweening(obj));
    Tween::Scale(obj, 3.0f, 1.0f);
    Tween::LocalMoveX(obj, 3.0f, 1.0f);
    // Kill returns how many tweens it stopped. The first Scale has finished and no longer counts.
    EXPECT_EQ(Tween::Kill(obj), 2);
    EXPECT_FALSE(Tween::IsTweening(obj));
}

// Fast takes the shorter way round: 350 to 10 is a turn of +20, so midway is 360, and 0 to 270 is
// a turn of -90, so midway is -45. From 0 to 720 it doesn't turn at all, while FastBeyond360
// passes 360. Angles are not wrapped into one turn.
struct RotationCase {
    RotateMode mode;
    float from, to;
    float midway;  // the angle half-way (linear)
};

// TweenTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RotationTest : public TweenTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(RotationTest, TurnsTheShortWayOrTheWholeWay) {
    const auto& c = GetParam();
    obj->SetLocalEulerAngles({0, 0, c.from});
    Tween::LocalRotate(obj, {0, 0, c.to}, 1.0f, c.mode).SetEase(Ease::Linear);
    world.Advance(0.5f);
    EXPECT_NEAR(obj->LocalEulerAngles().z, c.midway, 8);
}

INSTANTIATE_TEST_SUITE_P(Modes, RotationTest,
                         ::testing::Values(RotationCase{RotateMode::Fast, 0, 720, 0},
                                           RotationCase{RotateMode::FastBeyond360, 0, 720, 360},
                                           RotationCase{RotateMode::Fast, 350, 10, 360},
                                           RotationCase{RotateMode::Fast, 0, 270, -45}),
                         [](const auto& info) {
                             // Gives names such as Fast_350_to_10. The cast to int keeps the
                             // decimal point out, which a test name can't hold; a minus sign
                             // wouldn't be allowed either.
                             const RotationCase& c = info.param;
                             return std::string(c.mode == RotateMode::Fast ? "Fast" : "Beyond360") + "_" +
                                    std::to_string(int(c.from)) + "_to_" + std::to_string(int(c.to));
                         });

TEST_F(TweenTest, SpinningTheWholeWayTo720TurnsTwice) {
    float maxSeen = 0;
    Tween::LocalRotate(obj, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    // Seventy frames make about 1.17 seconds, enough to pass the end of the one-second tween.
    for (int i = 0; i < 70; ++i) {
        world.Frame(1.0f / 60);
        maxSeen = std::max(maxSeen, obj->LocalEulerAngles().z);
    }
    EXPECT_FLOAT_EQ(obj->LocalEulerAngles().z, 720);
    EXPECT_GT(maxSeen, 700);
}

TEST_F(TweenTest, ShakesAndPunchesReturnToTheirStart) {
    obj->SetLocalPosition({10, 20, 3});
    Tween::ShakePosition(obj, 0.5f, {30, 30, 0}, 20, 90, true);
    world.Advance(0.25f);
    EXPECT_NE(obj->LocalPosition(), (Vec3{10, 20, 3})) << "it moves while shaking";
    world.Advance(0.5f);
    // The start must come back exactly, or repeated shakes would make the object drift.
    EXPECT_EQ(obj->LocalPosition(), (Vec3{10, 20, 3}));

    Tween::PunchScale(obj, {0.5f, 0.5f, 0}, 0.4f, 8, 0.5f);
    // A quarter of the way through the 0.4 second punch, when the scale should be above its start.
    world.Advance(0.1f);
    EXPECT_GT(obj->LocalScale().x, 1.0f);
    world.Advance(0.5f);
    EXPECT_EQ(obj->LocalScale(), (Vec3{1, 1, 1}));

    obj->SetLocalEulerAngles({0, 0, 15});
    Tween::ShakeRotation(obj, 0.3f, {0, 0, 20});
    world.Advance(0.5f);
    // The shake ends on the angle it began with, 15, and not on zero.
    EXPECT_FLOAT_EQ(obj->LocalEulerAngles().z, 15);
}

TEST_F(TweenTest, PathEndsOnItsLastPointAndPassesThroughTheOthers) {
    // The path runs from the object's current position, which is not in the list of points.
    obj->SetPosition({0, 0, 0});
    Tween::Path(obj, {{100, 100, 0}, {200, 0, 0}}, 1.0f).SetEase(Ease::Linear);
    float closest = 1e9f;
    for (int i = 0; i < 70; ++i) {
        world.Frame(1.0f / 60);
        closest = std::min(closest, Vec3::Distance(obj->Position(), {100, 100, 0}));
    }
    // Frames only sample the path. Even straight legs total about 283 units, or 4.7 a frame, so no
    // frame need land on the point itself.
    EXPECT_LT(closest, 6);
    EXPECT_EQ(obj->Position(), (Vec3{200, 0, 0}));
}

TEST_F(TweenTest, DestroyedTargetDropsItsTweensAndRealTimeTweensIgnoreTheScale) {
    GameObject* doomed = world.CreateObject("doomed");
    Tween::LocalMoveX(doomed, 10, 1.0f);
    world.Destroy(doomed);
    world.Advance(0.5f);
    // The count covers all tweens, and the only one so far belonged to the destroyed object.
    EXPECT_EQ(Tween::ActiveCount(), 0);

    bool called = false;
    Time::SetTimeScale(0);
    // The last argument selects real time, as SetUpdate(true) does for the move below; at scale 0
    // neither would otherwise get anywhere.
    Tween::DelayedCall(0.5f, [&] { called = true; }, true);
    Tween::LocalMoveX(obj, 10, 0.5f).SetUpdate(true);
    world.Advance(0.6f);
    EXPECT_TRUE(called);
    EXPECT_FLOAT_EQ(obj->LocalPosition().x, 10);
}

TEST_F(TweenTest, FloatTweenAndEndlessLoops) {
    float value = 0;
    // Both lambdas refer to the local value, so it must live as long as the tween.
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 8, 0.5f).SetEase(Ease::Linear);
    world.Advance(0.6f);
    EXPECT_FLOAT_EQ(value, 8);
    // A loop count of -1 means no end: three seconds are thirty loops of 0.1, and the tween is
    // still active.
    Tweener endless = Tween::LocalMoveX(obj, 5, 0.1f).SetLoops(-1, LoopType::Restart);
    world.Advance(3.0f);
    EXPECT_TRUE(endless.IsActive());
    endless.Kill();
    // Gives the killed tween a frame to leave the active list before it is counted.
    world.Frame(1.0f / 60);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

}  // namespace
}  // namespace lh
