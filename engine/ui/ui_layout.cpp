/*
 * Sizes and places rectangles from the canvas object down. Walk fits an object, takes its node
 * from the parent's, lets its layout group arrange the children and then descends, so a child is
 * handled after its own rectangle has been set. The preferred-size functions only compute, and
 * call each other through nested groups and fitters; Fit and Place do the writing. Measuring and
 * arranging both start from LaidOutChildren, so they agree on which children count and how large
 * they are.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/ui.h"

namespace lh {
namespace {

// Size of a rectangle from its anchors inside a parent of the given size.
Vec2 CurrentSize(const RectTransform* rt, Vec2 parentSize) {
    // Anchors 0 to 1 in a parent 400 wide with a SizeDelta.x of -20 give 380; where both anchors
    // are equal, the size is SizeDelta itself.
    return {(rt->AnchorMax.x - rt->AnchorMin.x) * parentSize.x + rt->SizeDelta.x,
            (rt->AnchorMax.y - rt->AnchorMin.y) * parentSize.y + rt->SizeDelta.y};
}

struct Item {
    RectTransform* Rt;
    Vec2 Size;
};

// Collects the children that take part in the layout, in child order, and measures them before any
// of them is moved.
std::vector<Item> LaidOutChildren(const GameObject* group, Vec2 groupSize) {
    std::vector<Item> items;
    for (GameObject* k : group->Children()) {
        if (!k->ActiveSelf() || k->IsDestroying()) continue;
        auto* rt = k->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* le = k->GetComponent<LayoutElement>(); le && le->IgnoreLayout) continue;
        items.push_back({rt, Ui::PreferredSizeOf(k, groupSize)});
    }
    return items;
}

// Horizontal and vertical offsets (0, 0.5 or 1) of an alignment.
Vec2 AlignFactors(LayoutAlign a) {
    // Relies on the order of LayoutAlign, three values to a row: MiddleRight is 5, so 5 % 3 = 2
    // gives 1 across and 5 / 3 = 1 gives 0.5 down.
    int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

// Puts a child with its top-left corner at (x, yDown) from the group's top-left corner.
void Place(RectTransform* rt, float x, float yDown, Vec2 size) {
    rt->AnchorMin = rt->AnchorMax = {0, 1};
    rt->SizeDelta = size;
    // Anchored y grows upwards, hence the minus sign. A 100x40 child with a centred pivot, placed
    // at (10, 20), gets the position (60, -40).
    rt->SetAnchoredPosition({x + rt->Pivot.x * size.x, -(yDown + (1 - rt->Pivot.y) * size.y)});
}

// A layout group takes precedence over a label. A wrapping label is measured at its current width,
// so its height follows from that width.
Vec2 FittedPreferred(const GameObject* obj, Vec2 currentSize) {
    if (auto* g = obj->GetComponent<LayoutGroup>()) return g->PreferredSize(currentSize);
    if (auto* t = obj->GetComponent<TextLabel>()) return Ui::MeasureText(*t, t->Text, t->Wrap ? currentSize.x : 0);
    return currentSize;
}

void Fit(GameObject* obj, Vec2 parentSize) {
    auto* f = obj->GetComponent<ContentSizeFitter>();
    auto* rt = obj->GetComponent<RectTransform>();
    if (!f || !rt || !f->Enabled()) return;
    Vec2 now = CurrentSize(rt, parentSize);
    Vec2 want = FittedPreferred(obj, now);
    // Inverts CurrentSize: the part that comes from the anchors is taken off first. Stretched over
    // a parent of 400 and wanting 300, the object gets a SizeDelta.x of -100.
    if (f->HorizontalFit == FitMode::PreferredSize)
        rt->SizeDelta.x = want.x - (rt->AnchorMax.x - rt->AnchorMin.x) * parentSize.x;
    if (f->VerticalFit == FitMode::PreferredSize)
        rt->SizeDelta.y = want.y - (rt->AnchorMax.y - rt->AnchorMin.y) * parentSize.y;
}

void Walk(GameObject* obj, const UiNode& parent, bool isRoot) {
    UiNode node = parent;
    if (!isRoot) {
        // The root skips this step because the node passed in is already its own. For others the
        // fit must come before the node is taken from the rectangle.
        Fit(obj, {parent.Local.w, parent.Local.h});
        node = parent.Child(obj);
    }
    if (auto* g = obj->GetComponent<LayoutGroup>(); g && g->Enabled()) g->Arrange({node.Local.w, node.Local.h});
    // Children that a group ignores are still visited, so fitters and groups inside them run too.
    for (GameObject* k : obj->Children())
        if (k->ActiveSelf() && !k->IsDestroying()) Walk(k, node, false);
}

}  // namespace

namespace {
// Rows and columns are one stack along an axis (0 = x, left to right; 1 = y, top to bottom).
float On(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
Vec2 Make(int axis, float along, float across) { return axis == 0 ? Vec2{along, across} : Vec2{across, along}; }

Vec2 StackPreferred(const LayoutGroup& g, float spacing, Vec2 currentSize, int axis) {
    auto items = LaidOutChildren(g.Object(), currentSize);
    float along = 0, across = 0;
    for (auto& it : items) {
        along += On(it.Size, axis);
        across = std::max(across, On(it.Size, 1 - axis));
    }
    // The gaps lie between children only; without the test, size() - 1 would wrap round for an
    // empty group. Three children of 50 with spacing 10 and padding 5 at both ends need 180.
    if (!items.empty()) along += spacing * static_cast<float>(items.size() - 1);
    const RectOffset& p = g.Padding;
    return Make(axis, along, across) + Vec2{p.Left + p.Right, p.Top + p.Bottom};
}

void StackArrange(const LayoutGroup& g, float spacing, Vec2 size, int axis, bool controlAcross) {
    auto items = LaidOutChildren(g.Object(), size);
    const RectOffset& p = g.Padding;
    Vec2 lead{p.Left, p.Top};
    Vec2 inner{size.x - p.Left - p.Right, size.y - p.Top - p.Bottom};
    Vec2 pref = StackPreferred(g, spacing, size, axis);
    Vec2 f = AlignFactors(g.ChildAlignment);
    // The alignment shares out the free space. With size 300, preferred 180, left padding 5 and
    // centring, the first child starts at 5 + 120 * 0.5 = 65.
    float at = On(lead, axis) + (On(size, axis) - On(pref, axis)) * On(f, axis);
    for (auto& it : items) {
        Vec2 s = it.Size;
        // A child given the whole inner extent has no free space left, so the alignment offset
        // below becomes zero.
        if (controlAcross) s = Make(axis, On(s, axis), On(inner, 1 - axis));
        float across = On(lead, 1 - axis) + (On(inner, 1 - axis) - On(s, 1 - axis)) * On(f, 1 - axis);
        Vec2 corner = Make(axis, at, across);
        Place(it.Rt, corner.x, corner.y, s);
        at += On(s, axis) + spacing;
    }
}
}  // namespace

Vec2 HorizontalLayout::PreferredSize(Vec2 currentSize) const { return StackPreferred(*this, Spacing, currentSize, 0); }

void HorizontalLayout::Arrange(Vec2 size) { StackArrange(*this, Spacing, size, 0, ControlChildHeight); }

Vec2 VerticalLayout::PreferredSize(Vec2 currentSize) const { return StackPreferred(*this, Spacing, currentSize, 1); }

void VerticalLayout::Arrange(Vec2 size) { StackArrange(*this, Spacing, size, 1, ControlChildWidth); }

int GridLayout::Columns(float width, int count) const {
    int cols = FixedColumns;
    if (cols <= 0) {
        float inner = width - Padding.Left - Padding.Right;
        float step = CellSize.x + Spacing.x;
        // N columns have N - 1 gaps, so one spacing is added before dividing: an inner width of
        // 320 with cells of 100 and spacing 10 gives 330 / 110 = 3.
        cols = step > 0 ? static_cast<int>(std::floor((inner + Spacing.x) / step)) : 1;
    }
    // At least 1 keeps the divisions by the column count valid, even for an empty grid.
    return std::clamp(cols, 1, std::max(1, count));
}

Vec2 GridLayout::PreferredSize(Vec2 currentSize) const {
    int n = static_cast<int>(LaidOutChildren(Object(), currentSize).size());
    int cols = Columns(currentSize.x, n);
    // Rounds up: 7 children in 3 columns make (7 + 2) / 3 = 3 rows.
    int rows = n > 0 ? (n + cols - 1) / cols : 0;
    int usedCols = std::min(cols, n);
    float w = static_cast<float>(usedCols) * CellSize.x + static_cast<float>(std::max(0, usedCols - 1)) * Spacing.x;
    float h = static_cast<float>(rows) * CellSize.y + static_cast<float>(std::max(0, rows - 1)) * Spacing.y;
    return {w + Padding.Left + Padding.Right, h + Padding.Top + Padding.Bottom};
}

void GridLayout::Arrange(Vec2 size) {
    auto items = LaidOutChildren(Object(), size);
    int n = static_cast<int>(items.size());
    int cols = Columns(size.x, n);
    Vec2 pref = PreferredSize(size);
    Vec2 f = AlignFactors(ChildAlignment);
    // The block of cells is aligned as a whole, so a short last row still starts at the first
    // column.
    float x0 = Padding.Left + (size.x - pref.x) * f.x;
    float y0 = Padding.Top + (size.y - pref.y) * f.y;
    for (int i = 0; i < n; ++i) {
        int c = i % cols, r = i / cols;
        Place(items[static_cast<size_t>(i)].Rt, x0 + static_cast<float>(c) * (CellSize.x + Spacing.x),
              y0 + static_cast<float>(r) * (CellSize.y + Spacing.y), CellSize);
    }
}

namespace Ui {

// Later steps win: the rectangle's size, then an enabled fitter, then a LayoutElement. An override
// of 0 counts; only negative values mean none.
Vec2 PreferredSizeOf(const GameObject* obj, Vec2 parentSize) {
    auto* rt = obj->GetComponent<RectTransform>();
    Vec2 size = rt ? CurrentSize(rt, parentSize) : parentSize;
    if (auto* f = obj->GetComponent<ContentSizeFitter>(); f && f->Enabled()) {
        Vec2 want = FittedPreferred(obj, size);
        if (f->HorizontalFit == FitMode::PreferredSize) size.x = want.x;
        if (f->VerticalFit == FitMode::PreferredSize) size.y = want.y;
    }
    if (auto* le = obj->GetComponent<LayoutElement>()) {
        if (le->PreferredWidth >= 0) size.x = le->PreferredWidth;
        if (le->PreferredHeight >= 0) size.y = le->PreferredHeight;
    }
    return size;
}

void RunLayouts(GameObject* canvasObject) {
    auto* canvas = canvasObject ? canvasObject->GetComponent<Canvas>() : nullptr;
    if (!canvas) return;
    Walk(canvasObject, UiNode::Root(*canvas), true);
}

}  // namespace Ui

}  // namespace lh
