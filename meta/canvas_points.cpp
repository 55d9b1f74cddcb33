/*
 * Finds the canvas that holds a UI piece and gives positions on it measured from the centre, by
 * taking away half the canvas size.
 */
#include "meta/canvas_points.h"

#include "engine/ui/ui.h"

namespace lh {

namespace {
Canvas* CanvasOf(const GameObject* piece, RectTransform*& rect) {
    rect = piece ? piece->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->GetCanvas() : nullptr;
}
}  // namespace

// On a canvas 1920 wide, a piece at x 100 and 200 wide gives 100 + 100 - 960 = -760.
Vec2 CanvasCentre(const GameObject* piece) {
    RectTransform* r = nullptr;
    Canvas* c = CanvasOf(piece, r);
    if (!c) return {};
    Rect rect = r->CanvasRect();
    Vec2 size = c->Size();
    return {rect.x + rect.w / 2 - size.x / 2, rect.y + rect.h / 2 - size.y / 2};
}

Vec2 CanvasPoint(const GameObject* piece, Vec2 screen) {
    RectTransform* r = nullptr;
    Canvas* c = CanvasOf(piece, r);
    if (!c) return screen;
    Vec2 p = c->ScreenToCanvas(screen);
    Vec2 size = c->Size();
    return {p.x - size.x / 2, p.y - size.y / 2};
}

}  // namespace lh
