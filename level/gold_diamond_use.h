#pragma once
// The spent-price label: taken from the pool "level", it shows a price paid in gold or diamonds,
// rises and fades.
#include "engine/gfx/world_text.h"

namespace lh {

class GoldDiamondUse : public Behaviour {
public:
    Handle<TextRenderer> label;
    TextStyle Blue;    // gradient for diamonds
    TextStyle Yellow;  // gradient for gold
    // Shows a spent price: the gold when it is 1 or more, else the diamonds. Changes no purse.
    static GoldDiamondUse* Spawn(int goldvalue, int diamondValue, Vec3 position);
    void OnDespawned() override;
};

// The pooled item "GoldDiamondUse"; once per process.
void RegisterGoldDiamondUseTemplate();

}  // namespace lh
