#pragma once
// What every effect actor repeats: taking an item from the pool "level" (with an error line when
// nobody registered it), returning it (only once, and only what the pool gave), and the hint
// bubble the flying tools close first.
#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace lh {

// An item of the pool "level" at a world place and rotation; null (with an error line) when unknown.
GameObject* SpawnEffect(const char* item, Vec3 position, Vec3 euler = {});
template <class T>
T* SpawnEffectActor(const char* item, Vec3 position, Vec3 euler = {}) {
    GameObject* o = SpawnEffect(item, position, euler);
    return o ? o->GetComponent<T>() : nullptr;
}
// Back to the pool "level"; nothing when it is not out of the pool (already returned).
void ReturnToPool(GameObject* obj);
// Back to the pool after a time; the wait ends with the item's tweens when it goes back earlier.
void ReturnToPoolAfter(GameObject* obj, float seconds, bool realTime = false);
// Kills the tweens of an object and of everything under it (an item going back to the pool).
void KillTweensInTree(GameObject* obj);
// Sets the alpha of every sprite of an object and its children.
void SetTreeAlpha(GameObject* obj, float alpha);
// Fades every sprite of an object and its children.
void FadeTree(GameObject* obj, float alpha, float seconds, float delay = 0);
// Closes the level's hint bubble when it is shown.
void CloseHelpBubbleIfShown();

}  // namespace lh
