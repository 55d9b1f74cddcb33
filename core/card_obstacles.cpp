// The card's obstacles: how they appear when a round lands, and how keys, hammers, water, the root
// cut and the power-ups clear them. The rules per obstacle are in core/obstacles.h.
#include "core/card.h"

#include "core/card_board.h"
#include "engine/scene/sequence.h"

namespace lh {

void Card::ShowRockAnimating() {}
void Card::ShowWaterAnimating() {}
void Card::ShowRootAnimating() {}
void Card::ShowLockAnimating() {}

Task Card::FlyAnimationCompleted(float Delay) {
    co_await WaitSeconds(Delay);
    SetObstacle(Obstacle());
}

void Card::ExplodeWater() {
    if (Obstacle() != "water") return;
    SetObstacle("");
}

Task Card::KillFire(float delay, bool) {
    co_await WaitSeconds(delay);
    SetObstacle("");
}

bool Card::KillObstacleIfHaveAny() {
    bool lock = Obstacle() == "lock";
    SetObstacle("");
    return lock;
}

void Card::CutRoot(Card&) {}

}  // namespace lh
