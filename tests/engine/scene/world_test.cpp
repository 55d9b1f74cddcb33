/*
 * Drives a World frame by frame and checks callback order, deferred destruction, fixed stepping,
 * transforms, lookup, scene changes and pooling. Recorder components append "tag.Callback" strings
 * to the vector behind g_calls, which the WorldTest fixture points at its own list during a test,
 * so calls from several objects end up in one flat sequence. A typical test builds objects, runs
 * Frame or Advance, then compares that sequence or the world's state. The parameterised fixed-step
 * cases make their own World without the list and read a counter on Recorder instead.
 */
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/time.h"

namespace lh {
namespace {

// Null outside a WorldTest, and Recorder then drops its notes. It points into the running fixture,
// so it must not outlive that fixture.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public Behaviour {
public:
    explicit Recorder(std::string tag) : _tag(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        ++FixedCount;
        Note("FixedUpdate");
    }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // Kept apart from the notes, so FixedStepTest can read it while g_calls is null.
    int FixedCount = 0;

private:
    void Note(const char* what) {
        if (g_calls) g_calls->push_back(_tag + "." + what);
    }
    std::string _tag;
};

struct WorldTest : ::testing::Test {
    World world;
    std::vector<std::string> calls;
    void SetUp() override { g_calls = &calls; }
    // calls is declared after world and so is destroyed before it. Clearing the pointer here keeps
    // a callback made during the world's destruction from writing to a dead vector.
    void TearDown() override { g_calls = nullptr; }
    // Keeps the recorded order and filters on the text after the first dot, so "a.Start" passes
    // for "Start". A tag must therefore hold no dot: "a.b.Start" would be compared as "b.Start"
    // and dropped.
    std::vector<std::string> Only(std::initializer_list<std::string> kinds) const {
        std::vector<std::string> out;
        for (auto& c : calls)
            for (auto& k : kinds)
                if (c.substr(c.find('.') + 1) == k) out.push_back(c);
        return out;
    }
};

TEST_F(WorldTest, BatchRunsEveryCreatedAndEnabledBeforeAnyStartAndStartBeforeUpdate) {
    {
        // The inner block closes the batch before Frame runs; without it the batch would stay open
        // through the frame.
        World::Batch batch(world);
        world.CreateObject("a")->AddComponent<Recorder>("a");
        world.CreateObject("b")->AddComponent<Recorder>("b");
        EXPECT_TRUE(calls.empty()) << "nothing is called while the batch is open";
    }
    world.Frame(1.0f / 60);
    // Awake and OnEnable come as a pair per object, while Start waits until both objects are
    // enabled. FixedUpdate and LateUpdate are left out of the filter, so they cannot disturb the
    // comparison.
    std::vector<std::string> expected = {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
                                         "a.Start", "b.Start",    "a.Update", "b.Update"};
    EXPECT_EQ(Only({"Awake", "OnEnable", "Start", "Update"}), expected);
}

TEST_F(WorldTest, InactiveObjectIsCreatedOnFirstActivationAndDisabledWhenAParentGoesInactive) {
    GameObject* parent = world.CreateObject("parent");
    GameObject* child = world.CreateObject("child", parent);
    // The parent must go inactive before the component is added; otherwise Awake and OnEnable
    // would not be held back for the check below.
    parent->SetActive(false);
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    world.Frame(1.0f / 60);
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child's own flag is untouched by the parent; only the combined state along the hierarchy
    // changes.
    EXPECT_TRUE(child->ActiveSelf());
    world.Destroy(parent);
    world.Frame(1.0f / 60);
    // OnDisable appears once: the object was already disabled when its parent was destroyed, so
    // destruction adds OnDestroy alone.
    std::vector<std::string> expected = {"c.Awake", "c.OnEnable", "c.Start", "c.Update",
                                         "c.LateUpdate", "c.OnDisable", "c.OnDestroy"};
    EXPECT_EQ(Only({"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable", "OnDestroy"}), expected);
}

TEST_F(WorldTest, DestroyWaitsForTheEndOfTheFrameAndInvalidatesRefs) {
    GameObject* o = world.CreateObject("doomed");
    o->AddComponent<Recorder>("d");
    ObjectRef ref = o->Ref();
    world.Destroy(o);
    EXPECT_TRUE(ref.Valid()) << "still answers until the end of the frame";
    world.Frame(1.0f / 60);
    EXPECT_FALSE(ref.Valid());
    // The slot is reused by a new object with a new generation.
    GameObject* fresh = world.CreateObject("fresh");
    EXPECT_FALSE(ref.Valid());
    // The new object has the same index as the old ref, yet that ref stays invalid. Comparing the
    // index alone would wrongly revive it.
    EXPECT_EQ(fresh->Ref().Index, ref.Index);
}

TEST_F(WorldTest, HandleToADestroyedBehaviourIsInvalid) {
    GameObject* o = world.CreateObject("o");
    Handle<Recorder> h = o->AddComponent<Recorder>("r");
    ASSERT_TRUE(h);
    // Destroys the component, not its object, so o can still be queried after the frame.
    world.Destroy(h.Get());
    world.Frame(1.0f / 60);
    EXPECT_FALSE(h);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
}

struct FixedCase {
    float frameRate;
    float timeScale;
    float seconds;
    // Equals 50 * timeScale * seconds, independent of frameRate: half speed for 2 seconds gives
    // 50, double speed for 1 second gives 100, and a scale of 0 gives none.
    int expectedSteps;
};

class FixedStepTest : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedStepTest, FiftyStepsPerGameSecondWhateverTheFrameRate) {
    const FixedCase& c = GetParam();
    World world;
    auto* r = world.CreateObject("r")->AddComponent<Recorder>("r");
    // Gets Start out of the way with no time passing, so this frame adds no fixed step to the
    // count.
    world.Frame(0);  // start
    Time::SetTimeScale(c.timeScale);
    world.Advance(c.seconds, c.frameRate);
    EXPECT_EQ(r->FixedCount, c.expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(Rates, FixedStepTest,
                         ::testing::Values(FixedCase{60, 1, 1, 50}, FixedCase{30, 1, 1, 50}, FixedCase{144, 1, 1, 50},
                                           FixedCase{20, 1, 2, 100}, FixedCase{60, 0.5f, 2, 50},
                                           FixedCase{60, 2, 1, 100}, FixedCase{60, 0, 3, 0}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // scale is written in whole tenths: 0.5 at 60 fps for 2 seconds
                             // becomes "60fps_scale5tenths_2s".
                             const FixedCase& c = info.param;
                             return std::to_string(int(c.frameRate)) + "fps_scale" +
                                    std::to_string(int(c.timeScale * 10)) + "tenths_" +
                                    std::to_string(int(c.seconds)) + "s";
                         });

TEST_F(WorldTest, SlowFrameIsCappedSoTheGameFallsBehindInsteadOfSpiralling) {
    auto* r = world.CreateObject("r")->AddComponent<Recorder>("r");
    world.Frame(0);
    world.Frame(5.0f);
    // At 0.02 seconds per step, a third of a second holds 16 whole steps (0.32), where the full 5
    // seconds would need 250. Real time below is not capped.
    EXPECT_EQ(r->FixedCount, 16);  // a third of a second of game time
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 5.0, 1e-6);
}

TEST_F(WorldTest, DeltaTimeInsideTheFixedStepIsTheFixedLength) {
    struct Probe : Behaviour {
        // An impossible delta, so the check fails if FixedUpdate did not run at all.
        float seen = -1;
        void FixedUpdate() override { seen = Time::DeltaTime(); }
    };
    auto* p = world.CreateObject("p")->AddComponent<Probe>();
    world.Frame(0);
    world.Frame(0.1f);
    EXPECT_FLOAT_EQ(p->seen, Time::FixedDeltaTime);
    // The frame's own delta must be back in place once the fixed steps are done.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
}

TEST_F(WorldTest, WorldTransformsFollowTheParentChain) {
    GameObject* a = world.CreateObject("a");
    a->SetLocalPosition({100, 0, 5});
    a->SetLocalEulerAngles({0, 0, 90});
    a->SetLocalScale({2, 2, 1});
    GameObject* b = world.CreateObject("b", a);
    b->SetLocalPosition({10, 0, -1});
    // The local offset (10, 0) is scaled by 2 to (20, 0), turned 90 degrees to (0, 20), then moved
    // by a's position to (100, 20). Depth is 5 - 1 = 4, as a's z scale is 1.
    Vec3 p = b->Position();
    EXPECT_NEAR(p.x, 100, 1e-4);
    EXPECT_NEAR(p.y, 20, 1e-4);
    EXPECT_NEAR(p.z, 4, 1e-4);
    EXPECT_NEAR(b->EulerAngles().z, 90, 1e-4);
    Vec3 back = a->InverseTransformPoint(p);
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);

    // Re-parenting keeps the world position unless asked not to.
    GameObject* c = world.CreateObject("c");
    c->SetLocalPosition({-50, 30, 0});
    // Passing true recomputes the local position: with c at (-50, 30), world (100, 20) becomes
    // local (150, -10).
    b->SetParent(c, true);
    EXPECT_NEAR(b->Position().x, 100, 1e-3);
    EXPECT_NEAR(b->Position().y, 20, 1e-3);
    // Passing false keeps local (150, -10) as it is. Under a it scales to (300, -20), turns to
    // (20, 300) and moves to (120, 300).
    b->SetParent(a, false);
    EXPECT_NEAR(b->LocalPosition().x, 150, 1e-3) << "the local position under c is kept";
    EXPECT_NEAR(b->Position().x, 120, 1e-3) << "and now reads relative to a (turned 90, scaled 2)";
    EXPECT_NEAR(b->Position().y, 300, 1e-3);
}

TEST_F(WorldTest, FindByPathNameAndSiblingOrder) {
    GameObject* root = world.CreateObject("Canvas");
    GameObject* panel = world.CreateObject("Panel", root);
    GameObject* first = world.CreateObject("Button", panel);
    GameObject* second = world.CreateObject("Label", panel);
    EXPECT_EQ(world.Find("Canvas/Panel/Label"), second);
    EXPECT_EQ(world.Find("Canvas/Nope"), nullptr);
    // Find takes a path from the root, while FindDeep matches a bare name below the object, here
    // two levels down.
    EXPECT_EQ(root->FindDeep("Button"), first);
    EXPECT_EQ(second->Path(), "Canvas/Panel/Label");
    second->SetAsFirstSibling();
    EXPECT_EQ(second->SiblingIndex(), 0);
    EXPECT_EQ(first->SiblingIndex(), 1);
}

TEST_F(WorldTest, SceneChangeKeepsSurvivorsOnly) {
    SceneRegistry::Register("world_test_a", [](World& w) { w.CreateObject("FromA"); });
    SceneRegistry::Register("world_test_b", [](World& w) { w.CreateObject("FromB"); });
    ASSERT_TRUE(world.LoadSceneNow("world_test_a"));
    GameObject* keeper = world.CreateObject("Keeper");
    // Without this mark the keeper would go away with the first scene's objects when the second
    // one loads.
    world.DontDestroyOnLoad(keeper);
    world.LoadScene("world_test_b");
    EXPECT_NE(world.Find("FromA"), nullptr) << "a requested load waits for the next frame";
    world.Frame(1.0f / 60);
    EXPECT_EQ(world.Find("FromA"), nullptr);
    EXPECT_NE(world.Find("FromB"), nullptr);
    EXPECT_EQ(world.Find("Keeper"), keeper);
    EXPECT_EQ(world.ActiveSceneName(), "world_test_b");
    // An unregistered name is reported by the return value and an error line, not by an exception.
    EXPECT_FALSE(world.LoadSceneNow("no_such_scene"));
    EXPECT_TRUE(Debug::HasLine("Scene 'no_such_scene' is not registered", LogLevel::Error));
}

TEST_F(WorldTest, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    SceneRegistry::Register("world_test_async", [](World& w) { w.CreateObject("Loaded"); });
    auto op = world.LoadSceneAsync("world_test_async");
    // Must be set before frames run, or the load could finish during them. Progress then stays at
    // 0.9 however many frames pass, and one frame after permission is given completes it.
    op->AllowSceneActivation = false;
    world.AdvanceFrames(10);
    EXPECT_FLOAT_EQ(op->Progress, 0.9f);
    EXPECT_FALSE(op->IsDone);
    EXPECT_EQ(world.Find("Loaded"), nullptr);
    op->AllowSceneActivation = true;
    world.AdvanceFrames(1);
    EXPECT_TRUE(op->IsDone);
    EXPECT_NE(world.Find("Loaded"), nullptr);
}

TEST_F(WorldTest, PoolReusesReturnedItemsAndTellsThem) {
    struct Item : Behaviour {
        int spawned = 0, despawned = 0;
        void OnSpawned() override { ++spawned; }
        void OnDespawned() override { ++despawned; }
    };
    // The template function builds a fresh object under the given parent and hands it back to the
    // pool.
    Templates::Register("world_test_item", [](World& w, GameObject* parent) {
        GameObject* o = w.CreateObject("Item", parent);
        o->AddComponent<Item>();
        return o;
    });
    Pool& pool = world.GetPool("level");
    GameObject* first = pool.Spawn("world_test_item", {10, 20, 0});
    ASSERT_NE(first, nullptr);
    ObjectRef ref = first->Ref();
    EXPECT_EQ(first->Position(), (Vec3{10, 20, 0}));
    pool.Despawn(first);
    EXPECT_FALSE(first->ActiveInHierarchy());
    EXPECT_EQ(pool.FreeCount("world_test_item"), 1);
    GameObject* again = pool.Spawn("world_test_item", {1, 2, 3});
    EXPECT_EQ(again->Ref(), ref) << "the same object comes back";
    EXPECT_TRUE(again->ActiveInHierarchy());
    auto* item = again->GetComponent<Item>();
    // The first spawn notifies the item too, so two spawns with one return between them give 2 and
    // 1.
    EXPECT_EQ(item->spawned, 2);
    EXPECT_EQ(item->despawned, 1);
    EXPECT_EQ(pool.Spawn("world_test_unknown"), nullptr);
}

}  // namespace
}  // namespace lh
