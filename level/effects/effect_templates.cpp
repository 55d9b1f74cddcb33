/*
 * Registers the templates of the level's effects by calling each effect's own function in turn.
 * This has to run before the first SpawnEffect, which gets nothing from the pool for a name
 * without a template.
 */
#include "level/effects/effect_templates.h"

#include "level/effects/bomb_explode.h"
#include "level/effects/card_explode.h"
#include "level/effects/corta_carta.h"
#include "level/effects/fireball.h"
#include "level/effects/hammer.h"
#include "level/effects/key_unlock.h"
#include "level/effects/pooled_visual.h"
#include "level/effects/rocket_explode.h"
#include "level/effects/root_unlock.h"

namespace lh {

void RegisterEffectTemplates() {
    RegisterFireballTemplate();
    RegisterCardExplodeTemplate();
    RegisterHammerTemplate();
    RegisterKeyUnlockTemplate();
    RegisterRootUnlockTemplate();
    RegisterRocketTemplate();
    RegisterBombTemplate();
    RegisterCortaCartaTemplate();
    RegisterPooledVisualTemplates();
}

}  // namespace lh
