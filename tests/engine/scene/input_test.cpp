/*
 * Queues pointer, button and key input, runs the World one frame at a time and checks both the
 * polled Input state and the order in which behaviours receive pointer events. Queued input takes
 * effect when Step runs a frame, so a test queues first, steps, then reads. Events are recorded by
 * a PointerLog sitting beside a box collider on the target object. The camera cases at the end
 * need no World and check the mapping between world units and window pixels.
 */
#include "engine/scene/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/camera.h"
#include "engine/scene/physics.h"
#include "engine/scene/world.h"

namespace lh {
namespace {

// Records every callback by name. The value of consume is the handler's answer: true ends the
// event at this object, false lets it travel on to the parent.
struct PointerLog : Behaviour {
    std::vector<std::string> events;
    bool consume = true;
    bool Note(const char* e) {
        events.push_back(e);
        return consume;
    }
    bool OnPointerEnter(PointerEvent&) override { return Note("enter"); }
    bool OnPointerExit(PointerEvent&) override { return Note("exit"); }
    bool OnPointerDown(PointerEvent&) override { return Note("down"); }
    bool OnPointerUp(PointerEvent&) override { return Note("up"); }
    bool OnPointerClick(PointerEvent&) override { return Note("click"); }
    bool OnBeginDrag(PointerEvent&) override { return Note("begindrag"); }
    bool OnDrag(PointerEvent&) override { return Note("drag"); }
    bool OnEndDrag(PointerEvent&) override { return Note("enddrag"); }
};

struct InputTest : ::testing::Test {
    World world;
    // Camera::Main() is shared between tests, so it goes back to its defaults before At turns any
    // position into pixels.
    void SetUp() override {
        Camera::Main() = Camera{};
        world.Frame(0);
    }
    // The box is centred on pos, so the target covers 50 units to each side of it. With a parent,
    // pos is relative to that parent.
    PointerLog* Target(const char* name, Vec3 pos, GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        o->SetLocalPosition(pos);
        o->AddComponent<BoxCollider2D>(Vec2{100, 100});
        return o->AddComponent<PointerLog>();
    }
    // Input takes screen pixels, so the world position goes through the same camera that the World
    // uses for picking.
    void At(Vec2 world2d) { Input::QueuePointerMove(Camera::Main().WorldToScreen(Vec3(world2d))); }
    void Step() { world.Frame(1.0f / 60); }
};

TEST_F(InputTest, TheTopmostTargetGetsThePressAndTheClick) {
    PointerLog* back = Target("back", {0, 0, 0});
    PointerLog* front = Target("front", {20, 0, -1});
    // At x = 10 the pointer is over both boxes: back covers -50 to 50 and front covers -30 to 70.
    // Front wins because its z is smaller.
    At({10, 0});
    Input::QueuePointerButton(0, true);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // No move is queued, so the release lands on the object that was pressed, which is what makes
    // it a click.
    Input::QueuePointerButton(0, false);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(front->events, (std::vector<std::string>{"enter", "down", "up", "click"}));
    EXPECT_TRUE(back->events.empty());
}

TEST_F(InputTest, EnterAndExitFollowThePointer) {
    PointerLog* a = Target("a", {0, 0, 0});
    // The boxes cover -50 to 50 and 250 to 350, so the last stop at x = 600 is over neither and
    // only causes an exit.
    PointerLog* b = Target("b", {300, 0, 0});
    At({0, 0});
    Step();
    At({300, 0});
    Step();
    At({600, 0});
    Step();
    EXPECT_EQ(a->events, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_EQ(b->events, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(InputTest, MovingWhilePressedDragsAndReleasingElsewhereIsNoClick) {
    PointerLog* card = Target("card", {0, 0, 0});
    At({0, 0});
    Input::QueuePointerButton(0, true);
    Step();
    At({2, 0});  // under the drag threshold
    Step();
    EXPECT_FALSE(Input::Dragging());
    // x = 200 is well outside the card, which ends at 50. The card gets its exit first, yet the
    // drag still belongs to it because it took the press.
    At({200, 0});
    Step();
    EXPECT_TRUE(Input::Dragging());
    // Move and release share one frame: the move gives the second drag event, then come up and
    // enddrag. No click follows.
    At({250, 0});
    Input::QueuePointerButton(0, false);
    Step();
    EXPECT_EQ(card->events,
              (std::vector<std::string>{"enter", "down", "exit", "begindrag", "drag", "drag", "up", "enddrag"}));
    EXPECT_FALSE(Input::Dragging());
}

TEST_F(InputTest, UnhandledEventsBubbleToTheParent) {
    GameObject* parent = world.CreateObject("parent");
    // The parent has no collider of its own, so whatever it records must have come up from the
    // child.
    auto* parentLog = parent->AddComponent<PointerLog>();
    PointerLog* child = Target("child", {0, 0, 0}, parent);
    child->consume = false;
    At({0, 0});
    // Press and release are queued within one frame. Both must be delivered in order; looking only
    // at the button's final state would lose the click.
    Input::QueuePointerButton(0, true);
    Input::QueuePointerButton(0, false);
    Step();
    EXPECT_EQ(parentLog->events, (std::vector<std::string>{"enter", "down", "up", "click"}));
}

TEST_F(InputTest, KeysAreHeldAndReportDownAndUpOnceAndNamesRoundTrip) {
    Input::QueueKey(Key::Escape, true);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::AnyKeyDown());
    // Nothing is queued for this frame, so the key stays held while its down report, valid for one
    // frame, goes away.
    Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    Input::QueueKey(Key::Escape, false);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKey(Key::Escape));
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(k))), static_cast<Key>(k));
    EXPECT_EQ(KeyFromName("enter"), Key::Return);
    EXPECT_EQ(KeyFromName("7"), Key::Alpha7);
    // A name that matches no key gives Key::Unknown, which callers can test for.
    EXPECT_EQ(KeyFromName("Banana"), Key::Unknown);
}

// The scale is the smaller of width / 1920 and height / 1080. For 1280 by 1024 that is min(0.667,
// 0.948) = 2/3, which leaves bars above and below.
struct CameraCase {
    int width, height;
    Vec2 screenOfOrigin;
    float pixelsPerUnit;
};

class CameraTest : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraTest, FitsTheDesignAreaWithoutStretching) {
    const auto& c = GetParam();
    Camera cam;
    cam.ScreenWidth = c.width;
    cam.ScreenHeight = c.height;
    EXPECT_FLOAT_EQ(cam.PixelsPerUnit(), c.pixelsPerUnit);
    EXPECT_EQ(cam.WorldToScreen({0, 0, 0}), c.screenOfOrigin);
    // This is the top left corner of the 1920 by 1080 design area. In the 2560 wide case its x is
    // 1280 - 960 = 320, the width of the left bar.
    Vec2 topLeft = cam.WorldToScreen({-960, 540, 0});
    Rect view = cam.Viewport();
    EXPECT_NEAR(topLeft.x, view.x, 1e-3);
    EXPECT_NEAR(topLeft.y, view.y, 1e-3);
    Vec3 back = cam.ScreenToWorld(cam.WorldToScreen({123, -45, 0}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, -45, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Windows, CameraTest,
                         ::testing::Values(CameraCase{1920, 1080, {960, 540}, 1.0f},
                                           CameraCase{1280, 720, {640, 360}, 2.0f / 3},
                                           CameraCase{1280, 1024, {640, 512}, 2.0f / 3},  // letterbox
                                           CameraCase{2560, 1080, {1280, 540}, 1.0f}),   // pillarbox
                         [](const auto& info) {
                             // The result, such as 1280x720, becomes part of the test name, so it
                             // must be unique and may hold only letters, digits and underscores.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace lh
