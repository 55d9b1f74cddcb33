#pragma once
// The cannon booster's cannon: one per level scene, hidden by its alpha. Play shows it at the
// booster button, slides it in, and fires one fireball per target in turn, turning toward each
// target and recoiling, at most numBalls + 1 balls; then it fades out.
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace lh {

class Card;
class World;

class Cannon : public Behaviour {
public:
    // The muzzle: fireballs and smoke leave from it.
    ObjectRef Boca;
    static Cannon* instance;

    // `targets` is the booster bar's list of the cards it will affect, in firing order.
    void Play(Vec3 position, int numBalls, const std::vector<Card*>& targets);
    // Balls fired by the last Play so far.
    int BallsFired() const { return _ballsFired; }

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    Task Fire(std::vector<Handle<Card>> targets, int numBalls);
    int _ballsFired = 0;
};

// The cannon (hidden) under parent, with its muzzle.
Cannon* BuildCannon(World& world, GameObject* parent);

}  // namespace lh
