/*
 * Walks the active canvases and turns their graphics into drawer calls, passing a combined alpha
 * down the object tree. Layout is brought up to date first, because the walk derives its screen
 * rectangles from it. The recording drawer keeps the same calls as plain values that can be read
 * after the walk.
 */
#include "engine/ui/ui_draw.h"

#include "engine/ui/ui.h"

namespace lh {
namespace {

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void Walk(GameObject* obj, const UiNode& node, float alpha, const Canvas& canvas, UiDrawer& d) {
    // Groups multiply: 0.5 inside 0.5 gives 0.25, while a group that ignores its parents starts
    // again from its own 0.5.
    if (auto* g = obj->GetComponent<CanvasGroup>(); g && g->IsActiveAndEnabled())
        alpha = g->IgnoreParentGroups ? g->Alpha : alpha * g->Alpha;
    if (alpha <= 0) return;
    Rect screen{};
    bool haveScreen = false;
    // Worked out on first need and at most once per object, so objects that neither draw nor clip
    // skip the conversion.
    auto screenRect = [&] {
        if (!haveScreen) screen = canvas.CanvasToScreenRect(node.CanvasRect());
        haveScreen = true;
        return screen;
    };
    for (auto& c : obj->Components()) {
        auto* gr = dynamic_cast<Graphic*>(c.get());
        if (!gr || !gr->IsActiveAndEnabled()) continue;
        Color tint = Multiply(gr->Color, gr->StateTint);
        tint.a *= alpha;
        if (tint.a <= 0) continue;
        if (auto* img = dynamic_cast<Image*>(gr))
            d.Image(*img, screenRect(), tint);
        else if (auto* txt = dynamic_cast<TextLabel*>(gr))
            d.Text(*txt, screenRect(), tint);
    }
    auto* mask = obj->GetComponent<RectMask>();
    bool clip = mask && mask->IsActiveAndEnabled();
    // Pushed after the object's own graphics, so a mask clips its children but not the image
    // beside it.
    if (clip) d.PushClip(screenRect());
    for (GameObject* k : obj->Children())
        if (k->ActiveSelf() && !k->IsDestroying()) Walk(k, node.Child(k), alpha, canvas, d);
    if (clip) d.PopClip();
}

}  // namespace

void RecordingUiDrawer::Image(const lh::Image& image, Rect screenRect, Color tint) {
    Calls.push_back({Call::Kind::Image, image.Object()->Path(), image.Sprite, screenRect, tint});
}
void RecordingUiDrawer::Text(const TextLabel& label, Rect screenRect, Color tint) {
    Calls.push_back({Call::Kind::Text, label.Object()->Path(), label.Text, screenRect, tint});
}
void RecordingUiDrawer::PushClip(Rect screenRect) { Calls.push_back({Call::Kind::PushClip, "", "", screenRect, {}}); }
void RecordingUiDrawer::PopClip() { Calls.push_back({Call::Kind::PopClip, "", "", {}, {}}); }

// Keeps what follows the last slash, so "Menu/Play/Label" gives "Label"; a path with no slash is
// kept whole, and clip calls are left out.
std::vector<std::string> RecordingUiDrawer::Names() const {
    std::vector<std::string> out;
    for (auto& c : Calls)
        if (c.K == Call::Kind::Image || c.K == Call::Kind::Text) {
            auto slash = c.Object.rfind('/');
            out.push_back(slash == std::string::npos ? c.Object : c.Object.substr(slash + 1));
        }
    return out;
}

namespace Ui {
void Draw(UiDrawer& drawer) {
    EnsureLayout();
    for (Canvas* c : Canvas::All())
        if (c->Object()->ActiveInHierarchy()) Walk(c->Object(), UiNode::Root(*c), 1, *c, drawer);
}
}  // namespace Ui

}  // namespace lh
