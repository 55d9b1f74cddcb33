#pragma once
// What the flying rewards share: the text style and a move that lands on whole units.
#include <functional>

#include "engine/gfx/world_text.h"
#include "engine/scene/tween.h"

namespace lh {

// Bold, centred and outlined, in the tint.
TextStyle FlyingTextStyle(float size, Color tint);

// A world move whose positions land on whole units, so a flying text stays crisp. The start is
// taken when the move starts (after its delay); `to` turns that start into the end point.
Tweener SnappedMove(GameObject* o, std::function<Vec3(Vec3)> to, float duration);

}  // namespace lh
