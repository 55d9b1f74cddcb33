#pragma once
// Tweens: values animated over time with a duration, a delay, an ease and loops.
//
//   Tween::LocalMove(card, {0, 100, 0}, 0.3f).SetDelay(0.1f).SetEase(Ease::OutBack)
//       .OnComplete([] { ... });
//
// A tween captures its start value when it starts, after its delay. It is a pure function of
// its elapsed time, so Complete jumps exactly to the end state. Tweens hold their target by an
// ObjectRef: a tween whose object was destroyed is dropped silently.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/ease.h"
#include "engine/base/math.h"

namespace lh {

class GameObject;

// Properties a tween drives. Transform ones are handled here; the others are asked of the
// target's components through Behaviour::GetTweenValue/SetTweenValue.
enum class TweenProperty : int {
    None,
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    Scale,
    Color,              // r, g, b, a
    Alpha,              // a
    Size,               // UI rectangle width, height
    AnchoredPosition,   // UI rectangle x, y
    ScrollPosition,     // scroll view normalised x, y
    VisibleCharacters,  // text reveal count
    Float,              // getter / setter
};

enum class LoopType { Restart, Yoyo, Incremental };
enum class RotateMode { Fast, FastBeyond360 };

class Tweener {
public:
    Tweener() = default;
    explicit Tweener(uint64_t id) : _id(id) {}
    Tweener& SetDelay(float seconds);
    Tweener& SetEase(Ease ease);
    // loops: cycles to play, -1 for endless.
    Tweener& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tweener& SetRelative(bool relative = true);
    // Real-time tweens ignore the time scale.
    Tweener& SetUpdate(bool ignoreTimeScale);
    Tweener& OnComplete(std::function<void()> action);
    void Kill(bool complete = false) const;
    void Complete() const;
    bool IsActive() const;
    uint64_t Id() const { return _id; }

private:
    uint64_t _id = 0;
};

namespace Tween {
// Transform.
Tweener Move(GameObject* target, Vec3 to, float duration);
Tweener MoveX(GameObject* target, float to, float duration);
Tweener MoveY(GameObject* target, float to, float duration);
Tweener LocalMove(GameObject* target, Vec3 to, float duration);
Tweener LocalMoveX(GameObject* target, float to, float duration);
Tweener LocalMoveY(GameObject* target, float to, float duration);
Tweener LocalMoveZ(GameObject* target, float to, float duration);
Tweener Rotate(GameObject* target, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tweener LocalRotate(GameObject* target, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tweener Scale(GameObject* target, Vec3 to, float duration);
Tweener Scale(GameObject* target, float to, float duration);
Tweener ScaleX(GameObject* target, float to, float duration);
Tweener ScaleY(GameObject* target, float to, float duration);
// Component properties (sprite, image, text, UI rectangle, scroll view).
Tweener Color(GameObject* target, lh::Color to, float duration);
Tweener Fade(GameObject* target, float alpha, float duration);
Tweener Size(GameObject* target, Vec2 to, float duration);
Tweener AnchorPos(GameObject* target, Vec2 to, float duration);
Tweener NormalizedPos(GameObject* target, Vec2 to, float duration);
Tweener VisibleCharacters(GameObject* target, int to, float duration);
// Any float; the owner (optional) ties the tween to an object's life and to Kill(owner).
Tweener To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
           GameObject* owner = nullptr);
// Shakes and punches; strengths in world units or degrees.
Tweener ShakePosition(GameObject* target, float duration, Vec3 strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
Tweener ShakeRotation(GameObject* target, float duration, Vec3 strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
Tweener ShakeScale(GameObject* target, float duration, Vec3 strength, int vibrato = 10,
                   float randomness = 90, bool fadeOut = true);
Tweener PunchPosition(GameObject* target, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tweener PunchRotation(GameObject* target, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tweener PunchScale(GameObject* target, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
// Catmull-Rom path through world (or local) points at constant speed.
Tweener Path(GameObject* target, std::vector<Vec3> points, float duration, bool local = false);
Tweener DelayedCall(float delay, std::function<void()> action, bool ignoreTimeScale = false,
                    GameObject* owner = nullptr);

// What the running tweens ask of the window loop.
struct Activity {
    // A finite tween changes something that can be seen: draw every frame.
    bool Moving = false;
    // An endless loop changes something that can be seen (a glow, a bob): draw at a gentle rate.
    bool Looping = false;
    // Real seconds until a tween that shows nothing yet starts, or one that shows nothing ends
    // with a callback; infinity when none. The loop may sleep until then, not longer.
    float NextDue = 1e30f;
};
Activity Running();
// The objects that the endless loops behind Activity::Looping animate; a null entry for such a
// loop that drives a value through a setter, which could change anything.
void LoopingTargets(std::vector<GameObject*>& out);

// Kills every tween of a target; returns how many.
int Kill(GameObject* target, bool complete = false);
bool IsTweening(const GameObject* target);
int ActiveCount();
}  // namespace Tween

// The manager the world runs once per frame.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    void Update(float scaledDelta, float unscaledDelta);
    void Clear();
    // Completion callbacks run by the last Update (they may change the screen directly).
    int CallbacksRun() const;
    static TweenManager* Current();

private:
    friend class Tweener;
    struct Impl;
    Impl* _impl;
    friend struct TweenAccess;
};

}  // namespace lh
