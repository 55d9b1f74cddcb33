/*
 * Supplies the common look of flying texts and a tween from 0 to 1 that does its own interpolation
 * between two points.
 */
#include "level/flying_text.h"

#include <cmath>
#include <memory>

namespace lh {

TextStyle FlyingTextStyle(float size, Color tint) {
    TextStyle s;
    s.FontSize = size;
    s.Bold = true;
    s.Tint = tint;
    s.Horizontal = HAlign::Center;
    s.Vertical = VAlign::Middle;
    s.OutlineWidth = 0.12f;
    return s;
}

Tweener SnappedMove(GameObject* o, std::function<Vec3(Vec3)> to, float duration) {
    auto from = std::make_shared<Vec3>();
    auto end = std::make_shared<Vec3>();
    ObjectRef ref = o->Ref();
    return Tween::To(
        [ref, from, end, to] {
            // Reading the start value also fixes both end points. Going from x 10 to 15, t = 0.25
            // gives 11.25, set as 11.
            if (GameObject* g = ref.Get()) *from = g->Position();
            *end = to(*from);
            return 0.0f;
        },
        [ref, from, end](float t) {
            Vec3 p = *from + (*end - *from) * t;
            if (GameObject* g = ref.Get()) g->SetPosition({std::round(p.x), std::round(p.y), std::round(p.z)});
        },
        1.0f, duration, o);
}


}  // namespace lh
