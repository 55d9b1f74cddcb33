/*
 * Wraps the pool PoolNames::Level and the tweens of its items for the effect actors. SpawnEffect
 * takes an item out and ReturnToPoolAfter schedules ReturnToPool. The tree helpers walk an object
 * and its children, so an actor can reset, fade or still its whole picture at once; they accept
 * null.
 */
#include "level/effects/effect_pool.h"

#include <string>

#include "app/dialogs.h"
#include "app/scene_names.h"
#include "engine/base/log.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "level/form_help.h"
#include "level/level.h"

namespace lh {

GameObject* SpawnEffect(const char* item, Vec3 position, Vec3 euler) {
    World* w = World::CurrentOrNull();
    GameObject* o = w ? w->GetPool(PoolNames::Level).Spawn(item, position, euler) : nullptr;
    if (!o) Debug::LogError(std::string("Pool \"") + PoolNames::Level + "\" gave no \"" + item + "\"; the effect is skipped");
    return o;
}

void ReturnToPool(GameObject* obj) {
    World* w = World::CurrentOrNull();
    if (!obj || !w) return;
    Pool& pool = w->GetPool(PoolNames::Level);
    if (pool.IsSpawned(obj)) pool.Despawn(obj);
}

void ReturnToPoolAfter(GameObject* obj, float seconds, bool realTime) {
    if (!obj) return;
    // The wait keeps a reference, not a pointer, and belongs to obj, so killing obj's tweens ends
    // it; a leftover wait could return the item in the middle of its next use.
    ObjectRef ref = obj->Ref();
    Tween::DelayedCall(seconds, [ref] { ReturnToPool(ref.Get()); }, realTime, obj);
}

void KillTweensInTree(GameObject* obj) {
    if (!obj) return;
    Tween::Kill(obj);
    for (GameObject* c : obj->Children()) KillTweensInTree(c);
}

void SetTreeAlpha(GameObject* obj, float alpha) {
    if (!obj) return;
    if (auto* s = obj->GetComponent<SpriteRenderer>()) s->SetAlpha(alpha);
    for (GameObject* c : obj->Children()) SetTreeAlpha(c, alpha);
}

void FadeTree(GameObject* obj, float alpha, float seconds, float delay) {
    if (!obj) return;
    // Objects without a sprite get no tween, but their children are still visited.
    if (obj->GetComponent<SpriteRenderer>()) Tween::Fade(obj, alpha, seconds).SetDelay(delay);
    for (GameObject* c : obj->Children()) FadeTree(c, alpha, seconds, delay);
}

void CloseHelpBubbleIfShown() {
    Level* level = Level::instance;
    Dialog* help = level ? level->dialogHelp.Get() : nullptr;
    if (help && help->Object()->ActiveInHierarchy()) CloseHelpBubble(help);
}

}  // namespace lh
