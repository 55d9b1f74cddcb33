#include "engine/scene/motion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/random.h"
#include "engine/scene/sequence.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"

namespace lh {
namespace {

struct Steps : Behaviour {
    int Fixed = 0;
    void FixedUpdate() override { ++Fixed; }
};

struct Waiter : Behaviour {
    float* Done = nullptr;
    float* Clock = nullptr;
    Task Wait() {
        co_await WaitSeconds(1);
        *Done = *Clock;
    }
};

struct MotionTest : ::testing::Test {
    World world;
    GameObject* obj = nullptr;
    void SetUp() override {
        Random::Seed(7);
        obj = world.CreateObject("target");
        world.Frame(0);
    }
    void TearDown() override { Motion::Set({}); }
};

// Real seconds each takes; the speed paces game time as a whole, fixed steps included.
TEST_F(MotionTest, TheSpeedPacesTweensWaitsAndStepsTogether) {
    struct Case {
        float Speed;
        bool Reduced;
        float Move, Fade, Wait;  // seconds each takes
    };
    const Case cases[] = {
        {1, false, 1, 1, 1},
        {2, false, 0.5f, 0.5f, 0.5f},
        {0.5f, false, 2, 2, 2},
        // Reduced motion shortens moves that only look (no call at their end); the speed applies on top.
        {1, true, 0.6f, 1, 1},
        {2, true, 0.3f, 0.5f, 0.5f},
    };
    auto* steps = obj->AddComponent<Steps>();
    auto* waiter = obj->AddComponent<Waiter>();
    world.Frame(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Speed + (c.Reduced ? 100 : 0));
        Motion::Set({.Speed = c.Speed, .Reduced = c.Reduced});
        obj->SetLocalPosition({});
        float moved = -1, faded = -1, waited = -1, t = 0;
        Tween::LocalMoveX(obj, 100, 1);
        Tween::To([] { return 0.0f; }, [](float) {}, 1, 1, obj).OnComplete([&] { faded = t; });
        waiter->Done = &waited;
        waiter->Clock = &t;
        waiter->StartSequence(waiter->Wait());
        int before = steps->Fixed;
        for (int i = 1; i <= 300; ++i) {
            t = i * 0.01f;
            world.Frame(0.01f);
            if (moved < 0 && obj->LocalPosition().x == 100) moved = t;
        }
        EXPECT_NEAR(moved, c.Move, 0.011f);
        EXPECT_NEAR(faded, c.Fade, 0.011f);
        EXPECT_NEAR(waited, c.Wait, 0.011f);
        EXPECT_EQ(obj->LocalPosition().x, 100);
        // 50 fixed steps per game second: as many more per real second as the game runs faster.
        EXPECT_NEAR(steps->Fixed - before, 150 * c.Speed, 1);
    }
}

TEST_F(MotionTest, ReducedMotionDropsTheSpinOfLongTurnsAndKeepsTheRandomDraws) {
    Motion::Set({.Reduced = true});
    obj->SetLocalEulerAngles({0, 0, 30});
    Tween::LocalRotate(obj, {720, 720, 720}, 1, RotateMode::FastBeyond360).SetRelative();
    world.Advance(0.5f);
    EXPECT_FLOAT_EQ(obj->LocalEulerAngles().z, 30) << "no spin half-way";
    world.Advance(1);
    EXPECT_FLOAT_EQ(obj->LocalEulerAngles().z, 30);

    // A shake, calm or not, draws nothing from the rules' generator: a deal never depends on it.
    for (bool reduced : {true, false}) {
        Motion::Set({.Reduced = reduced});
        Random::Seed(3);
        uint64_t before = Random::State();
        Tween::ShakePosition(obj, 0.3f, {10, 10, 0});
        world.Frame(0.01f);
        EXPECT_EQ(Random::State(), before) << "reduced " << reduced;
    }
    Motion::Set({});
}

TEST_F(MotionTest, TheSpeedStaysInItsRange) {
    const std::pair<float, float> cases[] = {{5, 2}, {0.1f, 0.5f}, {NAN, 1}, {1.5f, 1.5f}};
    for (auto [asked, kept] : cases) {
        Motion::Set({.Speed = asked});
        EXPECT_EQ(Motion::Speed(), kept) << asked;
    }
}

}  // namespace
}  // namespace lh
