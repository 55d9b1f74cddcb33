/*
 * Places box areas in a World, advances time and checks the begin, stay and end reports that both
 * sides of an overlap receive, as well as point queries. Area gives an object a collider and a
 * Watcher, which stores each report together with the other object's name. Moving, disabling or
 * destroying an area shows up in the reports once time has advanced.
 */
#include "engine/scene/physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/world.h"

namespace lh {
namespace {

struct Watcher : Behaviour {
    std::vector<std::string> events;
    void OnTriggerEnter2D(BoxCollider2D& o) override { events.push_back("begin " + o.Object()->Name); }
    // A run of equal stays is stored once, so the lists don't depend on how many physics steps an
    // Advance makes. With two neighbours the stays can alternate and are then all kept.
    void OnTriggerStay2D(BoxCollider2D& o) override {
        if (events.empty() || events.back() != "stay " + o.Object()->Name) events.push_back("stay " + o.Object()->Name);
    }
    void OnTriggerExit2D(BoxCollider2D& o) override { events.push_back("end " + o.Object()->Name); }
};

struct PhysicsTest : ::testing::Test {
    World world;
    // The size is that of the unturned box, and rotation is in degrees about z.
    GameObject* Area(const char* name, Vec3 pos, Vec2 size, float rotation = 0) {
        GameObject* o = world.CreateObject(name);
        o->SetLocalPosition(pos);
        o->SetLocalEulerAngles({0, 0, rotation});
        o->AddComponent<BoxCollider2D>(size);
        o->AddComponent<Watcher>();
        return o;
    }
    // Needs an object from Area that still exists, as the Watcher is used without a null check.
    static std::vector<std::string>& Events(GameObject* o) { return o->GetComponent<Watcher>()->events; }
};

TEST_F(PhysicsTest, RotatedBoxBeginsStaysAndEndsOnBothSides) {
    // A square turned 45 degrees: its corner reaches 70.7 units out along x.
    GameObject* diamond = Area("diamond", {0, 0, 0}, {100, 100}, 45);
    // The probe is 100 wide, so its left edge is at 75, just beyond the corner at 70.7. Moved to
    // 110 its edge is at 60 and the two overlap.
    GameObject* probe = Area("probe", {125, 0, 0}, {100, 10});
    world.Advance(0.1f);
    EXPECT_TRUE(Events(probe).empty()) << "an unrotated box would overlap here; the turned one does not";
    probe->SetLocalPosition({110, 0, 0});
    world.Advance(0.1f);
    EXPECT_EQ(Events(probe), (std::vector<std::string>{"begin diamond", "stay diamond"}));
    EXPECT_EQ(Events(diamond), (std::vector<std::string>{"begin probe", "stay probe"}));
    probe->SetLocalPosition({300, 0, 0});
    world.Advance(0.1f);
    EXPECT_EQ(Events(probe).back(), "end diamond");
    EXPECT_EQ(Events(diamond).back(), "end probe");
}

TEST_F(PhysicsTest, DisablingOrDestroyingAnAreaEndsItsOverlaps) {
    // All three boxes overlap one another: a covers -25 to 25, b -15 to 35 and c -35 to 15.
    GameObject* a = Area("a", {0, 0, 0}, {50, 50});
    GameObject* b = Area("b", {10, 0, 0}, {50, 50});
    GameObject* c = Area("c", {-10, 0, 0}, {50, 50});
    world.Advance(0.05f);
    b->GetComponent<BoxCollider2D>()->SetEnabled(false);
    world.Advance(0.05f);
    // The list is searched because a still overlaps c, so the end of b need not be the last entry.
    EXPECT_NE(std::find(Events(a).begin(), Events(a).end(), "end b"), Events(a).end());
    world.Destroy(c);
    world.Advance(0.05f);
    EXPECT_NE(std::find(Events(a).begin(), Events(a).end(), "end c"), Events(a).end());
    // Re-enabling begins again.
    b->GetComponent<BoxCollider2D>()->SetEnabled(true);
    world.Advance(0.05f);
    // One begin comes from the first overlap and one from enabling b again, which works only if
    // disabling it ended the pair.
    EXPECT_EQ(std::count(Events(a).begin(), Events(a).end(), "begin b"), 2);
}

TEST_F(PhysicsTest, TouchingEdgesDoNotOverlapAndPointQueriesPickTheFrontmost) {
    GameObject* left = Area("left", {0, 0, 0}, {100, 100});
    // Left ends at x = 50 exactly where right begins, and a shared edge doesn't count as an
    // overlap.
    GameObject* right = Area("right", {100, 0, 0}, {100, 100});
    world.Advance(0.05f);
    EXPECT_TRUE(Events(left).empty());
    GameObject* front = Area("front", {20, 0, -5}, {100, 100});
    // No time is advanced after front is added, so the query must see new colliders at once. The
    // point x = 30 lies in left and front but not in right.
    EXPECT_EQ(world.Physics().OverlapPoint({30, 0})->Object(), front) << "smaller z is in front";
    auto all = world.Physics().OverlapPointAll({30, 0});
    ASSERT_EQ(all.size(), 2u);
    // The full list runs from front to back, so left comes second.
    EXPECT_EQ(all[1]->Object(), left);
    EXPECT_EQ(world.Physics().OverlapPoint({500, 500}), nullptr);
    (void)right;
}

TEST_F(PhysicsTest, ACallbackThatDestroysDuringReportsIsSafe) {
    struct Destroyer : Behaviour {
        // Destroys the other object while the physics is still handing out reports, in which the
        // remaining pairs may involve objects already destroyed.
        void OnTriggerEnter2D(BoxCollider2D& o) override { World::Current().Destroy(o.Object()); }
    };
    GameObject* killer = world.CreateObject("killer");
    killer->AddComponent<BoxCollider2D>(Vec2{100, 100});
    killer->AddComponent<Destroyer>();
    for (int i = 0; i < 5; ++i) Area(("victim" + std::to_string(i)).c_str(), {float(i), 0, 0}, {20, 20});
    world.Advance(0.1f);
    // Only the killer's collider is left: all five victims overlapped it and were removed.
    EXPECT_EQ(world.Physics().ColliderCount(), 1u);
}

}  // namespace
}  // namespace lh
