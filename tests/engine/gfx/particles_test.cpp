/*
 * Checks how many particles a system holds as it bursts, emits at a rate, stops, clears and ages,
 * and what the process-wide AnyAlive reports meanwhile. The fixture puts one system on an object
 * in a World, and a test then calls Play or Emit and advances the world's time before it counts. A
 * separate test checks that each listed preset can emit something visible.
 */
#include "engine/gfx/particles.h"

#include <gtest/gtest.h>

#include "engine/scene/world.h"

namespace lh {
namespace {

class ParticlesTest : public ::testing::Test {
protected:
    ParticleSystem* Make(ParticleSettings s) {
        GameObject* o = _world.CreateObject("fx");
        o->SetLocalPosition({100, 50, 0});
        auto* p = o->AddComponent<ParticleSystem>(std::move(s));
        _world.AdvanceFrames(1);
        return p;
    }
    World _world;
};

TEST_F(ParticlesTest, BurstThenLivesRunOut) {
    auto* fx = Make(ParticleSettings::Preset(ParticlePreset::Sparks));
    EXPECT_FALSE(fx->IsAlive());
    EXPECT_FALSE(ParticleSystem::AnyAlive());
    fx->Play();
    EXPECT_EQ(fx->ParticleCount(), fx->Settings.Burst);
    EXPECT_TRUE(ParticleSystem::AnyAlive());
    // The longest life plus a margin, so that even the last particle is gone whatever its life
    // within the range.
    _world.Advance(fx->Settings.LifeMax + 0.2f);
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->IsAlive());
    EXPECT_FALSE(ParticleSystem::AnyAlive());
}

TEST_F(ParticlesTest, RateEmitsWhilePlayingAndStopLetsLiveOnesFinish) {
    ParticleSettings s;
    s.Rate = 50;
    s.Looping = true;
    s.LifeMin = s.LifeMax = 1;
    auto* fx = Make(s);
    fx->Play();
    _world.Advance(0.5f);
    // 50 a second for half a second is 25, with 2 either way for frame steps. Each life lasts 1
    // second, so none has ended yet.
    EXPECT_NEAR(fx->ParticleCount(), 25, 2);
    fx->Stop();
    int live = fx->ParticleCount();
    _world.Advance(0.2f);
    EXPECT_EQ(fx->ParticleCount(), live);  // none born, none old enough to die
    EXPECT_TRUE(fx->IsAlive());
    fx->Clear();
    EXPECT_FALSE(fx->IsAlive());
    // Stop with clear empties at once; a non-looping play ends by itself.
    fx->Settings.Looping = false;
    fx->Settings.Duration = 0.1f;
    fx->Play();
    _world.Advance(0.3f);
    EXPECT_FALSE(fx->IsPlaying());
    // The play lasted 0.1 seconds, but its particles live for 1 second and are still there after
    // 0.3.
    EXPECT_GT(fx->ParticleCount(), 0);
    fx->Stop(true);
    EXPECT_EQ(fx->ParticleCount(), 0);
}

TEST_F(ParticlesTest, CapAndDisabledSystemsDoNotKeepTheLoopAwake) {
    ParticleSettings s;
    s.MaxParticles = 10;
    s.LifeMin = s.LifeMax = 5;
    auto* fx = Make(s);
    fx->Emit(50);
    // Emitting past the cap is cut to the cap: 50 asked for, 10 held.
    EXPECT_EQ(fx->ParticleCount(), 10);
    fx->Object()->SetActive(false);
    EXPECT_FALSE(ParticleSystem::AnyAlive());
    fx->Object()->SetActive(true);
    // No time passes while the object is inactive, so its particles are merely left out of
    // AnyAlive and count again once it is active.
    EXPECT_TRUE(ParticleSystem::AnyAlive());
}

TEST(ParticleSettings, EveryPresetEmitsVisibleParticles) {
    for (auto p : {ParticlePreset::Sparks, ParticlePreset::Smoke, ParticlePreset::Dust, ParticlePreset::Confetti,
                   ParticlePreset::Flame}) {
        ParticleSettings s = ParticleSettings::Preset(p);
        EXPECT_TRUE(s.Burst > 0 || s.Rate > 0) << int(p);
        EXPECT_GT(s.LifeMax, 0) << int(p);
        EXPECT_GE(s.LifeMax, s.LifeMin) << int(p);
        // One end of the size range may be zero, for particles that grow from or shrink to
        // nothing, but not both.
        EXPECT_GT(s.SizeStart + s.SizeEnd, 0) << int(p);
    }
}

}  // namespace
}  // namespace lh
