#pragma once
// Layout helpers: rows, columns and grids of children, and a fitter that sizes a rectangle to its
// content (scroll content grows with its list). They run once per frame before the UI is hit
// tested or drawn (see Ui::EnsureLayout), top down: a fitter sizes its object first, then the
// object's layout group places its children, then the children lay out their own.
//
// A layout group takes over its children's anchors (top left), size and anchored position.
#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace lh {

struct RectOffset {
    float Left = 0, Right = 0, Top = 0, Bottom = 0;
};

enum class LayoutAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class LayoutGroup : public Behaviour {
public:
    RectOffset Padding;
    LayoutAlign ChildAlignment = LayoutAlign::UpperLeft;

    // The size the children need, padding included, given the group's current size.
    virtual Vec2 PreferredSize(Vec2 currentSize) const = 0;
    // Places the children inside a group of this size (the group's own units).
    virtual void Arrange(Vec2 size) = 0;
};

// Children side by side, left to right.
class HorizontalLayout : public LayoutGroup {
public:
    float Spacing = 0;
    bool ControlChildHeight = false;  // children take the row's inner height
    Vec2 PreferredSize(Vec2 currentSize) const override;
    void Arrange(Vec2 size) override;
};

// Children one below the other, top to bottom.
class VerticalLayout : public LayoutGroup {
public:
    float Spacing = 0;
    bool ControlChildWidth = false;  // children take the column's inner width
    Vec2 PreferredSize(Vec2 currentSize) const override;
    void Arrange(Vec2 size) override;
};

// Equal cells in rows, left to right then top to bottom.
class GridLayout : public LayoutGroup {
public:
    Vec2 CellSize{100, 100};
    Vec2 Spacing;
    int FixedColumns = 0;  // 0: as many as fit the width
    int Columns(float width, int count) const;
    Vec2 PreferredSize(Vec2 currentSize) const override;
    void Arrange(Vec2 size) override;
};

// Per-child overrides.
class LayoutElement : public Behaviour {
public:
    bool IgnoreLayout = false;
    float PreferredWidth = -1;  // -1: the child's own size
    float PreferredHeight = -1;
};

enum class FitMode { Unconstrained, PreferredSize };

// Sizes its rectangle to the preferred size of its layout group or text label.
class ContentSizeFitter : public Behaviour {
public:
    FitMode HorizontalFit = FitMode::Unconstrained;
    FitMode VerticalFit = FitMode::PreferredSize;
};

namespace Ui {
// Runs the fitters and layout groups under a canvas object.
void RunLayouts(GameObject* canvasObject);
// Preferred size of a child as layout groups see it (own units).
Vec2 PreferredSizeOf(const GameObject* obj, Vec2 parentSize);
}  // namespace Ui

}  // namespace lh
