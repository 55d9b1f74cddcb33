/*
 * Fills a CardEffects table with lambdas and hands it to CardEffects::Install, so the callers of
 * the hooks need not know the effect classes. The hooks forward to the effects' static functions,
 * to the pool helpers or to a form. Cards come by reference and go on as pointers, and whatever an
 * effect returns is dropped.
 */
#include "level/effects/effects_host.h"

#include <string>

#include "core/card.h"
#include "core/card_effects.h"
#include "engine/base/log.h"
#include "level/level_boosters.h"
#include "level/effects/bomb_explode.h"
#include "level/effects/corta_carta.h"
#include "level/effects/effect_pool.h"
#include "level/effects/hammer.h"
#include "level/effects/key_unlock.h"
#include "level/effects/rocket_explode.h"
#include "level/effects/root_unlock.h"

namespace lh {

void InstallLevelEffects() {
    CardEffects e;
    e.UseHammer = [](Vec3 from, Card& card) { Hammer::UseHammer(from, &card); };
    e.Unlock = [](Vec3 from, Card& card) { KeyUnlock::Unlock(from, &card); };
    e.RootUnlock = [](Vec3 position, Vec3 rotation) { RootUnlock::Spawn(position, rotation); };
    e.Rocket = [](Vec3 position, CardType direction) { RocketExplode::Launch(position, direction); };
    e.Bomb = [](Vec3 position) { BombExplode::Spawn(position); };
    e.CortaCarta = [](Vec3 position, Card& card) { CortaCarta::Spawn(position, &card); };
    e.Visual = [](const std::string& item, Vec3 position, Vec3 rotation) {
        SpawnEffect(item.c_str(), position, rotation);
    };
    e.CloseHelpBubble = [] { CloseHelpBubbleIfShown(); };
    // Without a formNewBooster instance the hook does nothing.
    e.NewBoosterFound = [](Card& card) { if (formNewBooster* f = formNewBooster::instance) f->Show(&card); };
    CardEffects::Install(std::move(e));
}

}  // namespace lh
