/*
 * Checks small time-driven effects by advancing the world in steps chosen to fall just before or
 * after a change: a fade with an action at its end, a scale pulse, and the waiting overlay with
 * its running dots. Counters captured by the callbacks show how often each action ran.
 */
#include "widgets/small_animators.h"

#include "support/app_fixture.h"
#include "widgets/please_wait.h"
#include "engine/ui/ui_build.h"

namespace lh {
namespace {

using SmallAnimatorsTest = test::AppFixture;

TEST_F(SmallAnimatorsTest, AFadeOutRunsItsActionOnceAfterItsTimeAndHidesThePicture) {
    GameObject* o = world->CreateObject("Picture");
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->Tint.a = 0.8f;
    auto* fade = o->AddComponent<SpriteFadeInOut>();
    world->Frame(0);
    EXPECT_FLOAT_EQ(fade->MaxAlpha, 0.8f);
    EXPECT_FLOAT_EQ(sprite->Alpha(), 0.0f) << "made transparent when created";
    int ran = 0;
    fade->FadeOut([&ran] { ++ran; });
    world->Advance(0.5f);
    // Halfway through a one-second fade from 0.8 the alpha is 0.4; the tolerance covers the frame
    // steps.
    EXPECT_NEAR(sprite->Alpha(), 0.4f, 0.02f);
    EXPECT_TRUE(main->IsUiBlocked()) << "the input waits for the fade";
    world->Advance(0.6f);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_FALSE(main->IsUiBlocked());
    // Another second after the end shows that the action is not run again.
    world->Advance(1.0f);
    EXPECT_EQ(ran, 1);
}

TEST_F(SmallAnimatorsTest, APulseFromNinetyToOneHundredPercentTakesATenthOfASecond) {
    GameObject* o = world->CreateObject("Pulse");
    o->SetLocalScale({0.9f, 0.9f, 0.9f});
    auto* pulse = o->AddComponent<ScaleUpDown>();
    world->Frame(0);
    // Growing from 0.9 to 1.0 takes 0.1 s, so this stops half a 1/60 s frame short of the top, and
    // the next two frames' worth of time crosses it.
    world->Advance(0.1f - 1.0f / 120);
    EXPECT_EQ(pulse->UpDown, 0) << "still growing just before";
    world->Advance(1.0f / 30);
    EXPECT_EQ(pulse->UpDown, 1) << "turned at the top";
    EXPECT_LE(o->LocalScale().x, 1.0f);
    pulse->Active = false;
    world->Advance(0.5f);
    // At one unit of scale per second a frame moves 1/60, so the resting scale may miss the bound
    // by that much.
    EXPECT_NEAR(o->LocalScale().x, 0.9f, 1.0f / 60 + 1e-4f) << "at rest near its lower bound";
}

TEST_F(SmallAnimatorsTest, TheWaitingOverlayLeavesNoDotsRunningOnceHidden) {
    GameObject* canvas = Ui::CreateCanvas(*world, "Canvas");
    PleaseWait* wait = PleaseWait::Build(canvas, "Please wait...");
    // Repeated on the same overlay so that anything left running by one round would upset the
    // next.
    for (int round = 0; round < 3; ++round) {
        int shown = 0;
        wait->ShowPleaseWait([&shown] { ++shown; });
        EXPECT_EQ(shown, 1);
        world->Advance(0.65f);
        // The text has 14 characters, three of them dots; with two hidden, 12 stay visible.
        EXPECT_EQ(wait->labelPleaseWait->MaxVisibleCharacters, 14 - 2) << "two dots hidden after 0.6 s";
        int hidden = 0;
        wait->HidePleaseWait([&hidden] { ++hidden; });
        world->Advance(1.0f);
        EXPECT_EQ(hidden, 1);
        EXPECT_FALSE(wait->Object()->ActiveSelf());
        EXPECT_FALSE(wait->DotsRunning());
    }
    wait->ShowPleaseWait();
    // Aborting must stop the dots at once, as no time is advanced before the check.
    wait->AbortPleaseWait();
    EXPECT_FALSE(wait->DotsRunning());
}

}  // namespace
}  // namespace lh
