#pragma once
// The key booster's key: flies from where the key was to the card's lock and turns in it. The lock
// picture goes at once; the lock itself 5.5 s later in real time, when the key returns to the pool.
#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace lh {

class Card;
class SpriteRenderer;

class KeyUnlock : public Behaviour {
public:
    Handle<lh::Card> Card;
    // The unlocking, played by tweens; "Unlock" is its one trigger.
    ObjectRef Animator;
    ObjectRef Key;

    static KeyUnlock* Unlock(Vec3 keyPos, lh::Card* card);
    void OnDespawned() override;

private:
    void PlayUnlockAnimation();
};

void RegisterKeyUnlockTemplate();

}  // namespace lh
