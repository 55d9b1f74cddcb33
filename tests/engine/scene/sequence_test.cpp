/*
 * Starts coroutines of type Task on a behaviour and checks at which point each wait lets them go
 * on. StartSequence runs the body up to its first wait before returning, and later World frames
 * resume it. The returned handle tells whether the sequence is running and can stop it. The
 * coroutines report through pointers to the test's locals, which must therefore outlive the last
 * resume.
 */
#include "engine/scene/sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace lh {
namespace {

// Adds nothing to Behaviour; it only gives sequences an owner whose enabled state and lifetime
// they follow.
struct Host : Behaviour {};

struct SequenceTest : ::testing::Test {
    World world;
    Host* host = nullptr;
    void SetUp() override {
        host = world.CreateObject("host")->AddComponent<Host>();
        world.Frame(0);
    }
};

// Each entry follows a different kind of wait, so the last one in the log tells which wait has
// been passed.
Task Steps(std::vector<std::string>* log) {
    log->push_back("start");
    co_await NextFrame();
    log->push_back("frame");
    co_await NextFixedStep();
    log->push_back("fixed");
    co_await WaitSeconds(0.5f);
    log->push_back("seconds");
    co_await EndOfFrame();
    log->push_back("end");
}

TEST_F(SequenceTest, RunsToTheFirstWaitAtOnceThenStepByStep) {
    std::vector<std::string> log;
    SequenceHandle h = host->StartSequence(Steps(&log));
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    world.Frame(1.0f / 60);
    EXPECT_EQ(log.back(), "frame");
    // This is long enough for a fixed step, but the 0.5 second wait only begins after that step.
    // The next 0.2 seconds finish it and the end-of-frame wait too.
    world.Advance(0.4f);
    EXPECT_EQ(log.back(), "fixed");
    world.Advance(0.2f);
    EXPECT_EQ(log.back(), "end");
    EXPECT_FALSE(h.IsRunning());
}

Task WaitReal(bool* done) {
    co_await WaitRealSeconds(1.0f);
    *done = true;
}
Task WaitGame(bool* done) {
    co_await WaitSeconds(1.0f);
    *done = true;
}

TEST_F(SequenceTest, RealTimeWaitsGoOnAtTimeScaleZeroWhileGameWaitsDoNot) {
    bool real = false, game = false;
    host->StartSequence(WaitReal(&real));
    host->StartSequence(WaitGame(&game));
    // Both sequences are already waiting here, so the new scale has to affect waits in progress.
    Time::SetTimeScale(0);
    world.Advance(1.5f);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    Time::SetTimeScale(1);
    // Game time stood still before, so the game wait still has its whole second to run.
    world.Advance(1.1f);
    EXPECT_TRUE(game);
}

// Counts once as soon as it starts and then once per resume. It has no end of its own and must be
// stopped from outside.
Task Forever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}

TEST_F(SequenceTest, StopsWhenItsBehaviourIsDisabledOrDestroyedOrByHandle) {
    int a = 0, b = 0, c = 0;
    auto* other = world.CreateObject("other")->AddComponent<Host>();
    SequenceHandle ha = host->StartSequence(Forever(&a));
    SequenceHandle hb = other->StartSequence(Forever(&b));
    SequenceHandle hc = host->StartSequence(Forever(&c));
    world.AdvanceFrames(3);
    host->Object()->SetActive(false);
    world.Destroy(other->Object());
    hc.Stop();
    int a0 = a, b0 = b;
    world.AdvanceFrames(5);
    EXPECT_EQ(a, a0);
    // One more tick is allowed for b, since a destroyed object may still get through the current
    // frame; deactivating host allows a none.
    EXPECT_LE(b, b0 + 1);
    EXPECT_FALSE(ha.IsRunning());
    EXPECT_FALSE(hb.IsRunning());
    EXPECT_FALSE(hc.IsRunning());
    host->Object()->SetActive(true);
    world.AdvanceFrames(2);
    EXPECT_EQ(a, a0) << "a stopped sequence does not come back with its behaviour";
}

// Without the wait it never suspends and ends inside the parent's co_await.
Task Child(std::vector<int>* log, int id, bool wait) {
    log->push_back(id);
    if (wait) co_await WaitSeconds(0.1f);
    log->push_back(id * 10);
}

Task Parent(std::vector<int>* log) {
    // Many children that finish at once must not grow the stack.
    for (int i = 0; i < 20000; ++i) co_await Child(log, 1, false);
    // Drops the 40000 entries left by the loop, two for each child.
    log->clear();
    co_await Child(log, 2, true);
    co_await Child(log, 3, false);
    log->push_back(99);
}

TEST_F(SequenceTest, AwaitsChildSequencesInline) {
    std::vector<int> log;
    SequenceHandle h = host->StartSequence(Parent(&log));
    // The whole loop has already run within StartSequence, and the parent now stands in the wait
    // of child 2.
    EXPECT_EQ(log, (std::vector<int>{2}));
    world.Advance(0.2f);
    EXPECT_EQ(log, (std::vector<int>{2, 20, 3, 30, 99}));
    EXPECT_FALSE(h.IsRunning());
}

// The lambda copies the pointer, not the flag, so each check reads the test's current value.
Task Until(bool* flag, bool* done) {
    co_await WaitUntil([flag] { return *flag; });
    *done = true;
}

TEST_F(SequenceTest, ConditionWaitResumesOnTheFirstFrameItHolds) {
    bool flag = false, done = false;
    host->StartSequence(Until(&flag, &done));
    world.AdvanceFrames(5);
    EXPECT_FALSE(done);
    flag = true;
    world.AdvanceFrames(1);
    EXPECT_TRUE(done);
}

Task StopsItself(Host* h, int* after) {
    co_await NextFrame();
    // The body is running, not suspended, when its owner is disabled, so it carries on to the next
    // co_await. It must not be resumed from there, which keeps the counter at 0.
    h->SetEnabled(false);
    co_await NextFrame();
    ++*after;
}

TEST_F(SequenceTest, ASequenceThatDisablesItsOwnerEndsCleanly) {
    int after = 0;
    host->StartSequence(StopsItself(host, &after));
    world.AdvanceFrames(4);
    EXPECT_EQ(after, 0);
    // The stopped sequence must also leave the runner's count, not merely be skipped.
    EXPECT_EQ(world.Sequences().RunningCount(), 0u);
}

}  // namespace
}  // namespace lh
