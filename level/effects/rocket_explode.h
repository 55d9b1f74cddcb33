#pragma once
// A rocket crossing the table: 2000 units in its direction over 6 s, setting off at once every card
// it begins to overlap; back in the pool 5 s after the flight.
#include "core/card_types.h"
#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace lh {

class BoxCollider2D;

class RocketExplode : public Behaviour {
public:
    // Takes "Rocket" from the pool at `position` and starts it.
    static RocketExplode* Launch(Vec3 position, CardType _direction);
    // `_direction` is one of the four rocket kinds; any other stays put.
    void Play(CardType _direction);
    bool Flying() const { return _flying; }

    void OnTriggerEnter2D(BoxCollider2D& other) override;
    void OnDespawned() override;

private:
    bool _flying = false;
};

void RegisterRocketTemplate();

}  // namespace lh
