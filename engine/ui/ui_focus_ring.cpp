/*
 * Each frame, LateUpdate places the frame picture around the focused widget, or hides it when
 * there is none to show. The rectangle travels through screen pixels because the widget may sit on
 * another canvas with a different scale.
 */
#include "engine/ui/ui_focus_ring.h"

#include "engine/ui/ui_build.h"
#include "engine/ui/ui_widgets.h"

namespace lh {

void FocusRing::LateUpdate() {
    Image* frame = Frame.Get();
    if (!frame) return;
    Selectable* focused = Selectable::Focused();
    Canvas* canvas = Ui::CanvasOf(Object());
    float alpha = focused && focused->Object()->ActiveInHierarchy() ? Ui::GroupAlpha(focused->Object()) : 0;
    if (!canvas || alpha <= 0.01f) {
        frame->Object()->SetActive(false);
        return;
    }
    Rect screen = Ui::ScreenRectOf(focused->Object());
    Vec2 a = canvas->ScreenToCanvas({screen.x, screen.y});
    Vec2 b = canvas->ScreenToCanvas({screen.x + screen.w, screen.y + screen.h});
    RectTransform* rt = frame->Transform();
    // The holder fills the canvas, so anchors at its lower left make the anchored position a plain
    // canvas coordinate.
    rt->AnchorMin = rt->AnchorMax = {0, 0};
    rt->Pivot = {0.5f, 0.5f};
    rt->SetAnchoredPosition({(a.x + b.x) / 2, (a.y + b.y) / 2});
    // Screen y runs down and canvas y up, so b.y is below a.y and the height needs the absolute
    // value.
    rt->SizeDelta = {std::abs(b.x - a.x) + 2 * Padding, std::abs(b.y - a.y) + 2 * Padding};
    frame->Color.a = alpha;
    frame->Object()->SetActive(true);
}

FocusRing* Ui::CreateFocusRing(GameObject* canvas, const std::string& sprite, Color color) {
    RectTransform* holder = Ui::CreateRect(canvas, "FocusRing", {0, 0}, {0, 0});
    holder->Stretch();
    Image* frame = Ui::CreateImage(holder->Object(), "Frame", {0, 0}, {10, 10}, sprite, color);
    frame->Sliced = true;
    frame->RaycastTarget = false;
    frame->Object()->SetActive(false);
    auto* ring = holder->Object()->AddComponent<FocusRing>();
    ring->Frame = frame;
    return ring;
}

}  // namespace lh
