#pragma once
// A dynamite blast: shakes the camera, sets off after a second every other card it begins to
// overlap, and goes back to the pool after 3 s.
#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace lh {

class BoxCollider2D;

class BombExplode : public Behaviour {
public:
    static BombExplode* Spawn(Vec3 position);
    void OnSpawned() override;
    void OnDespawned() override;
    void OnTriggerEnter2D(BoxCollider2D& other) override;
};

void RegisterBombTemplate();

}  // namespace lh
