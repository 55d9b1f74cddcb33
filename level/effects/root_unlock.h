#pragma once
// The withering of a cut root at the freed card's place; it changes nothing on the card.
#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace lh {

class RootUnlock : public Behaviour {
public:
    static RootUnlock* Spawn(Vec3 pos, Vec3 rotation);
    void OnSpawned() override;
    void OnDespawned() override;
};

void RegisterRootUnlockTemplate();

}  // namespace lh
