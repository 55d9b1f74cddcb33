/*
 * Sets up a small scene for trying out triggers, clicks, tweens and timed sequences without the
 * game's rules. A card sweeps back and forth across a fixed area, a lamp blinks and a button
 * counts its clicks. Overlaps and clicks go to the log, where a driver session can follow them.
 */
#include "program/sandbox_scene.h"

#include <string>

#include "app/scene_names.h"
#include "engine/base/log.h"
#include "engine/scene/physics.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/world.h"

namespace lh {
namespace {

// Logs the overlaps of its area, so a driver session can watch them come and go.
class OverlapProbe : public Behaviour {
public:
    // The overlaps in progress: each begin adds one and each end takes one away.
    int Overlaps = 0;
    void OnTriggerEnter2D(BoxCollider2D& other) override {
        ++Overlaps;
        Debug::Log("sandbox: " + Object()->Name + " overlap begins with " + other.Object()->Name);
    }
    void OnTriggerExit2D(BoxCollider2D& other) override {
        --Overlaps;
        Debug::Log("sandbox: " + Object()->Name + " overlap ends with " + other.Object()->Name);
    }
};

// Counts clicks and answers with a small punch.
class SandboxButton : public Behaviour {
public:
    int Presses = 0;
    bool OnPointerClick(PointerEvent&) override {
        ++Presses;
        Debug::Log("sandbox: button pressed " + std::to_string(Presses) + " times");
        Tween::PunchScale(Object(), {0.2f, 0.2f, 0}, 0.3f);
        return true;
    }
};

// Runs until its sequence is stopped. The wait inside the loop is what hands control back; without
// it the loop would never let a frame finish. The scale itself is the state: 1 becomes 1.3, and
// 1.3 becomes 1.
Task Blink(GameObject* lamp) {
    for (;;) {
        co_await WaitSeconds(0.5f);
        lamp->SetLocalScale(lamp->LocalScale().x > 1.0f ? Vec3{1, 1, 1} : Vec3{1.3f, 1.3f, 1});
    }
}

class Blinker : public Behaviour {
public:
    void Start() override { StartSequence(Blink(Object())); }
};

void Build(World& w) {
    GameObject* root = w.CreateObject("Sandbox");
    GameObject* fixedArea = w.CreateObject("FixedArea", root);
    fixedArea->SetLocalPosition({0, 0, 0});
    fixedArea->AddComponent<BoxCollider2D>(Vec2{200, 200});
    fixedArea->AddComponent<OverlapProbe>();
    auto* panel = fixedArea->AddComponent<SpriteRenderer>("panel");
    panel->DrawMode = SpriteDrawMode::Sliced;
    panel->Size = {200, 200};

    GameObject* mover = w.CreateObject("Mover", root);
    mover->SetLocalPosition({-600, 0, -1});
    mover->SetLocalEulerAngles({0, 0, 30});
    mover->AddComponent<BoxCollider2D>(Vec2{120, 168});
    // The fixed area has a probe too, so each object can log its own side of a crossing.
    mover->AddComponent<OverlapProbe>();
    mover->AddComponent<SpriteRenderer>("plaincard");
    // From -600 to 600 and back, which carries the card through the area at the origin on every
    // pass.
    Tween::LocalMoveX(mover, 600, 2.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);

    GameObject* lamp = w.CreateObject("Lamp", root);
    lamp->SetLocalPosition({0, 300, 0});
    lamp->AddComponent<Blinker>();
    lamp->AddComponent<SpriteRenderer>("fire");

    GameObject* button = w.CreateObject("Button", root);
    button->SetLocalPosition({0, -350, -2});
    // The same size as the drawn face below, so the area that takes clicks matches what is seen.
    button->AddComponent<BoxCollider2D>(Vec2{240, 90});
    button->AddComponent<SandboxButton>();
    auto* face = button->AddComponent<SpriteRenderer>("button_green");
    face->DrawMode = SpriteDrawMode::Sliced;
    face->Size = {240, 90};
}
}  // namespace

void RegisterSandboxScene() { SceneRegistry::Register(SceneNames::Sandbox, Build); }

}  // namespace lh
