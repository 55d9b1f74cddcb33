// Stand-ins for the obstacles' water explosion and obstacle clearing, so the special cards can call
// them before the obstacles' own definitions arrive. Remove this file when those are merged.
#include "core/card.h"
#include "core/card_board.h"
#include "core/card_parts.h"
#include "engine/audio/sound.h"

namespace lh {

void Card::ExplodeWater() {
    if (Obstacle() != "water") return;
    if (CardBoard* b = CardBoard::instance) {
        card_parts::Drop(*b->Stats.WaterCards, this);
        b->SetCanUseUndowNow(false);
    }
    SetObstacle("");
    Sound::Play("sfx_water");
}

bool Card::KillObstacleIfHaveAny() {
    if (Obstacle().empty()) return false;
    if (CardBoard* b = CardBoard::instance) card_parts::Drop(*b->Stats.WaterCards, this);
    SetObstacle("");
    return true;
}

}  // namespace lh
