#pragma once
// The diamond text: pays diamonds into the purse at once and shows "+value" rising away.
#include "engine/gfx/world_text.h"

namespace lh {

class DiamondBonusText : public Behaviour {
public:
    Handle<TextRenderer> text;
    int Diamonds = 0;
    // Pays the diamonds at once and shows "+value" floating away (built each time, not pooled).
    static DiamondBonusText* Spawn(int value, Vec3 position);
};

// The template "Prefabs/Effects/DiamondBonus"; once per process.
void RegisterDiamondBonusTemplate();

}  // namespace lh
