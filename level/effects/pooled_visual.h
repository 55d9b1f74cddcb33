#pragma once
// The short pooled visuals the table asks for by name (dust, water, rock chips, smoke, the colour
// switch, the cannon's smoke, the burning of a card): a picture that grows and fades and a burst
// or stream of particles, each returning itself to the pool when its time is up.
#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace lh {

class PooledVisual : public Behaviour {
public:
    // Seconds from the spawn to the return to the pool.
    float Lifetime = 2;
    // The picture's animation: from scale 1 to GrowTo over GrowTime, then fading out.
    float GrowTo = 1, GrowTime = 0.5f;
    float FadeDelay = 0.5f, FadeTime = 0.5f;

    void OnSpawned() override;
    void OnDespawned() override;
};

// The templates "rock_dust", "water_create", "water_dust", "rock_break", "Smoke", "CannonSmoke",
// "BlackToRed", "RedToBlack" and "BurnCard".
void RegisterPooledVisualTemplates();

}  // namespace lh
