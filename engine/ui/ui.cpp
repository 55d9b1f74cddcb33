/*
 * Resolves trees of UI objects into rectangles and answers questions about size, screen position,
 * group opacity and what lies under a point. Geometry flows downwards: UiNode::Root takes the
 * canvas area, Child applies anchors, pivot and scale level by level, and the canvas maps the
 * result to pixels. Canvases add themselves to g_canvases when enabled, and Raycast searches that
 * list from the top. Size, screen rectangle and hit queries call EnsureLayout first; CanvasRectOf
 * and CanvasScaleOf do not, so code calling them directly must see to it that layouts are current.
 */
#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/scene/camera.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "engine/ui/ui_layout.h"
#include "engine/scene/world.h"

namespace lh {
namespace {

// Plain pointers, not owned: a canvas removes itself when disabled and again when destroyed, so no
// entry outlives its object.
std::vector<Canvas*> g_canvases;
uint64_t g_enableCounter = 0;
bool g_layoutDirty = true;

Ui::TextMeasurer& Measurer() {
    static Ui::TextMeasurer m;
    return m;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "é", stored as C3 A9,
// counts as one.
int CodePointCount(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// A negative scale yields a negative width or height. This keeps the same area with positive
// sides: x 10, w -4 becomes x 6, w 4.
Rect Normalized(Rect r) {
    if (r.w < 0) {
        r.x += r.w;
        r.w = -r.w;
    }
    if (r.h < 0) {
        r.y += r.h;
        r.h = -r.h;
    }
    return r;
}

bool Finite(const float* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

}  // namespace

// ---- Canvas ----

namespace {
// A screen-space canvas covers the camera's design area, not the whole window: the interface
// lines up with the world at every window shape, and nothing lands in the letterbox bands.
Rect CanvasArea() {
    Rect v = Camera::Main().Viewport();
    // At least one pixel each way, so the logarithms and divisions in ScaleFactor stay finite when
    // the viewport is empty.
    v.w = std::max(v.w, 1.0f);
    v.h = std::max(v.h, 1.0f);
    return v;
}
}  // namespace

float Canvas::ScaleFactor() const {
    if (RenderMode == CanvasRenderMode::WorldSpace) return 1;
    Rect area = CanvasArea();
    float refW = ReferenceResolution.x > 0 ? ReferenceResolution.x : 1920;
    float refH = ReferenceResolution.y > 0 ? ReferenceResolution.y : 1080;
    float logW = std::log2(area.w / refW);
    float logH = std::log2(area.h / refH);
    // Blending logarithms lets opposite ratios cancel: at a match of 0.5, double width and half
    // height give a scale of 1, where a plain average would give 1.25.
    float fit = std::exp2(Lerp(logW, logH, Clamp01(MatchWidthOrHeight)));
    // The floor gives way once it would leave less than MinSize units. With the defaults, a
    // 640x360 area fits at 0.33, but the floor is min(0.5, 640/1600, 360/900) = 0.4, so the canvas
    // measures 1600x900 units.
    float floor = MinScale;
    if (MinSize.x > 0) floor = std::min(floor, area.w / MinSize.x);
    if (MinSize.y > 0) floor = std::min(floor, area.h / MinSize.y);
    return std::max(fit, floor);
}

Vec2 Canvas::Size() const {
    if (RenderMode == CanvasRenderMode::WorldSpace) return ReferenceResolution;
    Rect area = CanvasArea();
    float s = ScaleFactor();
    return {area.w / s, area.h / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    if (RenderMode == CanvasRenderMode::WorldSpace) {
        Vec2 size = Size();
        Vec3 scale = Object()->LossyScale();
        // The canvas centre lies on the object's position, so offsets are taken from half the size
        // before scaling. ScreenToCanvas undoes these steps in reverse.
        Vec3 world = Object()->Position() + Vec3((p.x - size.x / 2) * scale.x, (p.y - size.y / 2) * scale.y, 0);
        return Camera::Main().WorldToScreen(world);
    }
    Rect area = CanvasArea();
    float s = ScaleFactor();
    // Canvas y runs up and screen y down, so y is measured back from the area's bottom edge:
    // canvas y 0 lands on area.y + area.h.
    return {area.x + p.x * s, area.y + area.h - p.y * s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 q) const {
    if (RenderMode == CanvasRenderMode::WorldSpace) {
        Vec2 size = Size();
        Vec3 scale = Object()->LossyScale();
        Vec3 world = Camera::Main().ScreenToWorld(q) - Object()->Position();
        // A zero scale has no inverse; 1 stands in to avoid dividing by zero.
        float sx = scale.x != 0 ? scale.x : 1, sy = scale.y != 0 ? scale.y : 1;
        return {world.x / sx + size.x / 2, world.y / sy + size.y / 2};
    }
    Rect area = CanvasArea();
    float s = ScaleFactor();
    return {(q.x - area.x) / s, (area.y + area.h - q.y) / s};
}

Rect Canvas::CanvasToScreenRect(Rect r) const {
    Vec2 a = CanvasToScreen({r.x, r.y});
    Vec2 b = CanvasToScreen({r.x + r.w, r.y + r.h});
    // The flip of y puts the canvas's lower corner at the larger screen y, so the top left is
    // found with min and the sides with absolute values.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// A canvas above counts even when it is disabled, so a nested canvas never becomes top level by
// switching off its parent's.
bool Canvas::IsTopLevel() const {
    for (GameObject* o = Object()->Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> out;
    All(out);
    return out;
}

void Canvas::All(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : g_canvases)
        if (c->IsActiveAndEnabled() && c->IsTopLevel()) out.push_back(c);
    std::sort(out.begin(), out.end(),  // enable order makes it total; no buffer needed
              [](const Canvas* a, const Canvas* b) {
        bool aw = a->RenderMode == CanvasRenderMode::WorldSpace, bw = b->RenderMode == CanvasRenderMode::WorldSpace;
        if (aw != bw) return aw;
        if (a->SortingOrder != b->SortingOrder) return a->SortingOrder < b->SortingOrder;
        return a->_enableOrder < b->_enableOrder;
    });
}

void Canvas::OnEnable() {
    if (std::find(g_canvases.begin(), g_canvases.end(), this) == g_canvases.end()) g_canvases.push_back(this);
    // Enabling a canvas again gives it a new number, which moves it above others of equal
    // SortingOrder.
    _enableOrder = ++g_enableCounter;
    g_layoutDirty = true;
    Ui::Install(Object()->GetWorld());
}

void Canvas::OnDisable() { std::erase(g_canvases, this); }
Canvas::~Canvas() { std::erase(g_canvases, this); }

// ---- UiNode ----

UiNode UiNode::Root(const Canvas& canvas) {
    UiNode n;
    Vec2 size = canvas.Size();
    n.Local = {0, 0, size.x, size.y};
    return n;
}

// Without a RectTransform the parent's node is returned unchanged, so the object's own position
// and scale have no effect here. Otherwise the anchors span a part of the parent's rectangle and
// SizeDelta is added to that span. For a parent 200 wide, anchors 0 to 1, SizeDelta -20 and pivot
// 0.5, the width is 180, the pivot sits at 100 and the left edge at 10.
UiNode UiNode::Child(const GameObject* child) const {
    auto* rt = child->GetComponent<RectTransform>();
    if (!rt) return *this;
    const lh::Rect& p = Local;
    Vec2 aMin{p.x + rt->AnchorMin.x * p.w, p.y + rt->AnchorMin.y * p.h};
    Vec2 aMax{p.x + rt->AnchorMax.x * p.w, p.y + rt->AnchorMax.y * p.h};
    Vec2 size = (aMax - aMin) + rt->SizeDelta;
    Vec2 ref{Lerp(aMin.x, aMax.x, rt->Pivot.x), Lerp(aMin.y, aMax.y, rt->Pivot.y)};
    Vec3 lp = child->LocalPosition();
    Vec2 pivot = ref + Vec2(lp.x, lp.y);
    Vec3 ls = child->LocalScale();
    Vec2 s{ls.x * rt->EffectScale, ls.y * rt->EffectScale};
    UiNode n;
    n.Local = {pivot.x - rt->Pivot.x * size.x, pivot.y - rt->Pivot.y * size.y, size.x, size.y};
    // Scaling about the pivot: a point q of the child's space sits at pivot + (q - pivot) * s.
    n.Origin = {Origin.x + Scale.x * pivot.x * (1 - s.x), Origin.y + Scale.y * pivot.y * (1 - s.y)};
    // Scales multiply down the tree, while Origin absorbs the shift that keeps the pivot still.
    // With pivot 100 and s 2 under an unscaled root, Origin is -100 and Scale 2, so point 100
    // still maps to 100.
    n.Scale = {Scale.x * s.x, Scale.y * s.y};
    return n;
}

lh::Rect UiNode::CanvasRect() const {
    return Normalized({Origin.x + Scale.x * Local.x, Origin.y + Scale.y * Local.y, Scale.x * Local.w, Scale.y * Local.h});
}

// ---- RectTransform ----

Vec2 RectTransform::AnchoredPosition() const { return Object()->LocalPosition().xy(); }

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Vec3 lp = Object()->LocalPosition();
    Object()->SetLocalPosition({p.x, p.y, lp.z});
}

void RectTransform::Stretch(float inset) {
    AnchorMin = {0, 0};
    AnchorMax = {1, 1};
    // Both edges move in, hence twice the inset: with a centred pivot, a parent 200 wide and inset
    // 10 give a width of 180, from 10 to 190.
    SizeDelta = {-2 * inset, -2 * inset};
    SetAnchoredPosition({0, 0});
}

Vec2 RectTransform::Size() const {
    Ui::EnsureLayout();
    GameObject* parent = Object()->Parent();
    Rect pr{};
    if (!parent || !Ui::CanvasOf(Object()) || !Ui::CanvasRectOf(parent, pr)) return SizeDelta;
    Vec2 ps = Ui::CanvasScaleOf(parent);
    // The parent's canvas rectangle includes its scales, while anchors work in its own units, so
    // the scale is divided out: 300 canvas units at scale 1.5 are 200 units. A zero scale leaves
    // the value undivided.
    float pw = ps.x != 0 ? pr.w / std::fabs(ps.x) : pr.w, ph = ps.y != 0 ? pr.h / std::fabs(ps.y) : pr.h;
    return {(AnchorMax.x - AnchorMin.x) * pw + SizeDelta.x, (AnchorMax.y - AnchorMin.y) * ph + SizeDelta.y};
}

void RectTransform::SetSize(Vec2 size) {
    Vec2 now = Size();
    // SizeDelta enters the size one to one, so adding the difference suffices: a span of 200 with
    // delta -20 is 180, and asking for 150 makes the delta -50.
    SizeDelta += size - now;
}

Rect RectTransform::CanvasRect() const {
    Ui::EnsureLayout();
    Rect r{};
    Ui::CanvasRectOf(Object(), r);
    return r;
}

Rect RectTransform::ScreenRect() const { return Ui::ScreenRectOf(Object()); }

Vec2 RectTransform::ScreenCenter() const {
    Rect r = ScreenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
}

// Tests the rectangle alone; masks, groups and objects drawn above are left to Raycast.
bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Canvas* c = GetCanvas();
    if (!c) return false;
    return CanvasRect().Contains(c->ScreenToCanvas(screen));
}

Canvas* RectTransform::GetCanvas() const { return Ui::CanvasOf(Object()); }

bool RectTransform::GetTweenValue(TweenProperty p, float* out) const {
    if (p == TweenProperty::Size) {
        // Reports SizeDelta and not the resolved Size, matching what SetTweenValue writes back.
        out[0] = SizeDelta.x;
        out[1] = SizeDelta.y;
    } else if (p == TweenProperty::AnchoredPosition) {
        Vec2 a = AnchoredPosition();
        out[0] = a.x;
        out[1] = a.y;
    } else {
        return false;
    }
    out[2] = out[3] = 0;
    return true;
}

bool RectTransform::SetTweenValue(TweenProperty p, const float* in) {
    if (p != TweenProperty::Size && p != TweenProperty::AnchoredPosition) return false;
    // True means the property belongs to this class. A NaN or infinite value is dropped, so the
    // last good one stays in place.
    if (!Finite(in, 2)) return true;
    if (p == TweenProperty::Size)
        SizeDelta = {in[0], in[1]};
    else
        SetAnchoredPosition({in[0], in[1]});
    return true;
}

// ---- graphics and groups ----

RectTransform* Graphic::Transform() const { return Object()->GetComponent<RectTransform>(); }

bool Graphic::GetTweenValue(TweenProperty p, float* out) const {
    if (p == TweenProperty::Color) {
        out[0] = Color.r;
        out[1] = Color.g;
        out[2] = Color.b;
        out[3] = Color.a;
        return true;
    }
    if (p == TweenProperty::Alpha) {
        out[0] = Color.a;
        out[1] = out[2] = out[3] = 0;
        return true;
    }
    return false;
}

bool Graphic::SetTweenValue(TweenProperty p, const float* in) {
    if (p == TweenProperty::Color) {
        if (Finite(in, 4)) Color = {in[0], in[1], in[2], in[3]};
        return true;
    }
    if (p == TweenProperty::Alpha) {
        if (Finite(in, 1)) Color.a = in[0];
        return true;
    }
    return false;
}

bool TextLabel::GetTweenValue(TweenProperty p, float* out) const {
    if (p != TweenProperty::VisibleCharacters) return Graphic::GetTweenValue(p, out);
    // The stored -1 means all, so the real count is reported and a tween starts from a usable
    // number.
    out[0] = static_cast<float>(MaxVisibleCharacters >= 0 ? MaxVisibleCharacters : CodePointCount(Text));
    out[1] = out[2] = out[3] = 0;
    return true;
}

bool TextLabel::SetTweenValue(TweenProperty p, const float* in) {
    if (p != TweenProperty::VisibleCharacters) return Graphic::SetTweenValue(p, in);
    // Clamped at 0, because a negative count would show the whole text: an overshoot to -0.6
    // rounds to -1 and would reveal everything.
    if (Finite(in, 1)) MaxVisibleCharacters = std::max(0, static_cast<int>(std::lround(in[0])));
    return true;
}

bool CanvasGroup::GetTweenValue(TweenProperty p, float* out) const {
    if (p != TweenProperty::Alpha) return false;
    out[0] = Alpha;
    out[1] = out[2] = out[3] = 0;
    return true;
}

bool CanvasGroup::SetTweenValue(TweenProperty p, const float* in) {
    if (p != TweenProperty::Alpha) return false;
    if (Finite(in, 1)) Alpha = in[0];
    return true;
}

namespace {
bool DrivesAlpha(TweenProperty p) { return p == TweenProperty::Alpha || p == TweenProperty::Color; }
}  // namespace

// The property being driven is left out of the test, so an image at alpha 0 that is about to fade
// in does not count as hidden.
Behaviour::Looks Graphic::Appearance(TweenProperty driven) const {
    if (!DrivesAlpha(driven) && Color.a * StateTint.a <= 0) return Looks::Hidden;
    if (driven != TweenProperty::Size) {
        // A graphic without a RectTransform covers its parent's rectangle, so it gets a nonzero
        // size here and is not taken for empty.
        Vec2 size = Transform() ? Transform()->Size() : Vec2{1, 1};
        if (size.x <= 0 || size.y <= 0) return Looks::Hidden;
    }
    return Looks::Shown;
}

Behaviour::Looks TextLabel::Appearance(TweenProperty driven) const {
    if (Text.empty() || MaxVisibleCharacters == 0) {
        if (driven != TweenProperty::VisibleCharacters) return Looks::Hidden;
    }
    return Graphic::Appearance(driven);
}

bool CanvasGroup::HidesSubtree(TweenProperty driven) const { return driven != TweenProperty::Alpha && Alpha <= 0; }

bool Canvas::HidesSubtree(TweenProperty) const { return !Enabled(); }

// ---- queries ----

namespace Ui {

void Install(World& world) {
    // The hooks capture no canvas and look everything up when called, so each canvas may install
    // them again on enable.
    world.SetUiRaycaster([](Vec2 screen) { return Raycast(screen); });
    world.SetScreenCenterResolver([](GameObject* obj) -> std::optional<Vec2> {
        Canvas* c = CanvasOf(obj);
        if (!c || !c->IsActiveAndEnabled()) return std::nullopt;
        EnsureLayout();
        Rect r{};
        if (!CanvasRectOf(obj, r)) return std::nullopt;
        return c->CanvasToScreen(r.Center());
    });
}

// The walk goes on to the root and keeps the last match, so the outermost canvas wins over nested
// ones, enabled or not.
Canvas* CanvasOf(const GameObject* obj) {
    Canvas* found = nullptr;
    for (const GameObject* o = obj; o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

namespace {
// The node of obj inside its canvas, walking down from the canvas object.
bool NodeOf(const GameObject* obj, UiNode& out) {
    Canvas* c = CanvasOf(obj);
    if (!c) return false;
    // Asked many times a frame: keep the path on the stack (screens are far shallower than this).
    constexpr int MaxDepth = 64;
    const GameObject* path[MaxDepth];
    int depth = 0;
    for (const GameObject* o = obj; o && o != c->Object(); o = o->Parent()) {
        // Deeper than 64 levels the lookup fails, and callers treat the object as outside any
        // canvas.
        if (depth == MaxDepth) return false;
        path[depth++] = o;
    }
    UiNode n = UiNode::Root(*c);
    // The path was gathered from the object upwards, so it is walked backwards to apply parents
    // before children. For the canvas object itself it is empty and the root node is the answer.
    for (int i = depth - 1; i >= 0; --i) n = n.Child(path[i]);
    out = n;
    return true;
}
}  // namespace

bool CanvasRectOf(const GameObject* obj, Rect& out) {
    UiNode n;
    if (!obj || !NodeOf(obj, n)) return false;
    out = n.CanvasRect();
    return true;
}

Vec2 CanvasScaleOf(const GameObject* obj) {
    UiNode n;
    if (!obj || !NodeOf(obj, n)) return {1, 1};
    return n.Scale;
}

Rect ScreenRectOf(const GameObject* obj) {
    Canvas* c = CanvasOf(obj);
    if (!c) return {};
    EnsureLayout();
    Rect r{};
    CanvasRectOf(obj, r);
    return c->CanvasToScreenRect(r);
}

// Nested groups multiply: 0.5 inside 0.5 gives 0.25. A group that ignores its parents still
// applies its own alpha before the walk stops, and disabled groups are passed over.
float GroupAlpha(const GameObject* obj) {
    float a = 1;
    for (const GameObject* o = obj; o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->Enabled()) {
            a *= g->Alpha;
            if (g->IgnoreParentGroups) break;
        }
    return a;
}

bool GroupInteractable(const GameObject* obj) {
    for (const GameObject* o = obj; o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && g->Enabled()) {
            if (!g->Interactable) return false;
            if (g->IgnoreParentGroups) break;
        }
    return true;
}

namespace {
// Depth-first search from front to back: children come before the object's own graphics, which are
// drawn beneath them. A group that lets rays through or a mask missing the point ends the whole
// branch, this object included. Without a mask, children may be hit outside their parent's
// rectangle.
GameObject* HitTree(GameObject* o, const UiNode& n, Vec2 pt) {
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->IsActiveAndEnabled() && !g->BlocksRaycasts) return nullptr;
    auto* mask = o->GetComponent<RectMask>();
    if (mask && mask->IsActiveAndEnabled() && !n.CanvasRect().Contains(pt)) return nullptr;
    const auto& kids = o->Children();
    // Later siblings are drawn on top, so they are asked first.
    for (size_t i = kids.size(); i-- > 0;) {
        GameObject* k = kids[i];
        if (!k->ActiveSelf() || k->IsDestroying()) continue;
        if (GameObject* hit = HitTree(k, n.Child(k), pt)) return hit;
    }
    for (auto& c : o->Components())
        if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->RaycastTarget && gr->IsActiveAndEnabled())
            if (n.CanvasRect().Contains(pt)) return o;
    return nullptr;
}
}  // namespace

GameObject* Raycast(Vec2 screen) {
    EnsureLayout();
    static std::vector<Canvas*> canvases;  // hit tests never nest
    Canvas::All(canvases);
    // The list runs bottom first, so it is read backwards to ask the topmost canvas first. The
    // point is converted anew for each canvas, as their scales differ.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        if (!c->Object()->ActiveInHierarchy()) continue;
        if (GameObject* hit = HitTree(c->Object(), UiNode::Root(*c), c->ScreenToCanvas(screen))) return hit;
    }
    return nullptr;
}

void SetTextMeasurer(TextMeasurer measurer) { Measurer() = std::move(measurer); }

Vec2 MeasureText(const TextLabel& label, const std::string& text, float maxWidth) {
    if (Measurer()) return Measurer()(label, text, maxWidth);
    // A rough guess: half an em per character, lines of 1.2 em.
    float em = label.FontSize;
    // For ten characters at size 36 the guess is 180 wide; with wrapping at 100 that makes
    // ceil(1.8) = 2 lines, so the result is 100 by 86.4.
    float width = 0.5f * em * static_cast<float>(CodePointCount(text));
    float lines = 1;
    if (maxWidth > 0 && label.Wrap && width > maxWidth) {
        lines = std::ceil(width / maxWidth);
        width = maxWidth;
    }
    return {width, lines * 1.2f * em};
}

void RebuildLayoutsNow() {
    static bool running = false;
    // Layouts may ask for sizes, which can lead back here through EnsureLayout; the nested call
    // returns at once and the outer pass carries on.
    if (running) return;
    running = true;
    static std::vector<Canvas*> canvases;
    Canvas::All(canvases);
    for (size_t i = 0; i < canvases.size(); ++i) RunLayouts(canvases[i]->Object());
    running = false;
}

void EnsureLayout() {
    static long lastFrame = -1;
    static size_t lastCount = 0;
    static const World* lastWorld = nullptr;
    const World* w = World::CurrentOrNull();
    if (!w) return;
    size_t count = w->ObjectCount();
    // Layouts run again when the frame, the world or its object count changes, or a canvas was
    // enabled. Other changes within a frame, such as a new SizeDelta, go unnoticed and need
    // RebuildLayoutsNow.
    if (!g_layoutDirty && lastFrame == Time::FrameCount() && lastCount == count && lastWorld == w) return;
    // The stamps are set before the rebuild, so size queries made by the layouts find them current
    // and return early.
    g_layoutDirty = false;
    lastFrame = Time::FrameCount();
    lastCount = count;
    lastWorld = w;
    RebuildLayoutsNow();
}

}  // namespace Ui

}  // namespace lh
