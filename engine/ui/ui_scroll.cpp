/*
 * Moves a content rectangle behind a viewport. Dragging moves it at once and gathers the distance
 * for the fling speed, the wheel feeds a pending glide, and setting the normalised position
 * cancels both and jumps. Update spends the fling and the glide frame by frame, then reports a
 * changed position. Distances are in canvas units until Move or Clamp converts them for the
 * anchored position.
 */
#include "engine/ui/ui_scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/input.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"

namespace lh {
namespace {

Vec2 LerpVec(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = Viewport.Get()) return v;
    return Object()->GetComponent<RectTransform>();
}

// On false the output is not filled in. Hidden is negative on an axis where the content is smaller
// than the viewport.
bool ScrollRect::GetBounds(Bounds& b) const {
    RectTransform* view = ViewRect();
    RectTransform* content = Content.Get();
    if (!view || !content) return false;
    b.View = view->CanvasRect();
    b.Content = content->CanvasRect();
    b.Hidden = {b.Content.w - b.View.w, b.Content.h - b.View.h};
    return true;
}

Vec2 ScrollRect::NormalizedPosition() const {
    Bounds b;
    if (!GetBounds(b)) return {0, 0};
    // With nothing hidden there is no range to divide by, so the left end (0) and the top end (1)
    // are reported. With 300 hidden and the content 150 left of the viewport's edge, x is 0.5.
    float x = b.Hidden.x > 0.001f ? (b.View.x - b.Content.x) / b.Hidden.x : 0;
    float y = b.Hidden.y > 0.001f ? (b.View.y - b.Content.y) / b.Hidden.y : 1;
    return {x, y};
}

// Returns the measured move, not the requested one, because Clamp may take part of it back; the
// fling and the drag speed depend on that.
Vec2 ScrollRect::Move(Vec2 delta) {
    RectTransform* content = Content.Get();
    if (!content || (delta.x == 0 && delta.y == 0)) return {};
    Rect before = content->CanvasRect();
    Vec2 ps = content->Object()->Parent() ? Ui::CanvasScaleOf(content->Object()->Parent()) : Vec2{1, 1};
    // The anchored position is in the parent's units: at a scale of 2, a canvas distance of 10
    // becomes 5. A zero scale is not divided by.
    Vec2 local{ps.x != 0 ? delta.x / ps.x : delta.x, ps.y != 0 ? delta.y / ps.y : delta.y};
    content->SetAnchoredPosition(content->AnchoredPosition() + local);
    if (MovementType == ScrollMovement::Clamped) Clamp();
    Rect after = content->CanvasRect();
    return {after.x - before.x, after.y - before.y};
}

Vec2 ScrollRect::Clamp() {
    Bounds b;
    RectTransform* content = Content.Get();
    if (!GetBounds(b)) return {};
    Vec2 fix;
    // With the viewport at 0 and 300 hidden, the content's left edge may lie from -300 to 0, so
    // one at 20 is moved by -20. Smaller content is put at the left or top, on enabled axes only.
    if (b.Hidden.x > 0)
        fix.x = std::clamp(b.Content.x, b.View.x - b.Hidden.x, b.View.x) - b.Content.x;
    else if (Horizontal)
        fix.x = b.View.x - b.Content.x;
    if (b.Hidden.y > 0)
        fix.y = std::clamp(b.Content.y, b.View.y - b.Hidden.y, b.View.y) - b.Content.y;
    else if (Vertical)
        fix.y = (b.View.y + b.View.h) - (b.Content.y + b.Content.h);
    if (std::fabs(fix.x) < 1e-4f && std::fabs(fix.y) < 1e-4f) return {};
    Vec2 ps = content->Object()->Parent() ? Ui::CanvasScaleOf(content->Object()->Parent()) : Vec2{1, 1};
    content->SetAnchoredPosition(content->AnchoredPosition() +
                                 Vec2(ps.x != 0 ? fix.x / ps.x : fix.x, ps.y != 0 ? fix.y / ps.y : fix.y));
    return fix;
}

// Trims a move before it is made. With the content at -250, the viewport at 0 and 300 hidden, a
// wish of -80 is cut to -50.
Vec2 ScrollRect::AllowedDelta(Vec2 want) const {
    if (MovementType != ScrollMovement::Clamped) return want;
    Bounds b;
    if (!GetBounds(b)) return {};
    auto axis = [](float w, float c, float v, float hidden) {
        if (hidden <= 0) return 0.0f;
        return std::clamp(w, v - hidden - c, v - c);
    };
    return {axis(want.x, b.Content.x, b.View.x, b.Hidden.x), axis(want.y, b.Content.y, b.View.y, b.Hidden.y)};
}

void ScrollRect::ScrollBy(Vec2 delta) {
    if (!Horizontal) delta.x = 0;
    if (!Vertical) delta.y = 0;
    Move(AllowedDelta(delta));
}

// Solves NormalizedPosition for the content's place. An axis with nothing hidden does not move.
void ScrollRect::SetNormalizedPosition(Vec2 n) {
    if (!std::isfinite(n.x) || !std::isfinite(n.y)) return;
    Bounds b;
    if (!GetBounds(b)) return;
    if (MovementType == ScrollMovement::Clamped) n = {Clamp01(n.x), Clamp01(n.y)};
    Vec2 delta;
    if (b.Hidden.x > 0) delta.x = (b.View.x - n.x * b.Hidden.x) - b.Content.x;
    if (b.Hidden.y > 0) delta.y = (b.View.y - n.y * b.Hidden.y) - b.Content.y;
    // A fling or glide still running would carry the content away from the position just set.
    StopMovement();
    Move(delta);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }

void ScrollRect::StopMovement() {
    _velocity = {};
    _wheelPending = {};
}

void ScrollRect::Update() {
    float dt = Time::UnscaledDeltaTime();
    // The content or the viewport may have changed size since the last frame; during a drag, Move
    // does the clamping.
    if (MovementType == ScrollMovement::Clamped && !_dragging) Clamp();
    if (_dragging) {
        // Blends towards the latest drag speed, by 20% in a frame of 0.02 s. Holding the pointer
        // still before letting go therefore wears the fling down.
        if (dt > 0) _velocity = LerpVec(_velocity, _dragAccum / dt, std::min(1.0f, dt * 10));
        _dragAccum = {};
    } else if (Inertia && (_velocity.x != 0 || _velocity.y != 0)) {
        // Raising the rate to the frame time makes the slowdown independent of the frame rate: two
        // half steps multiply to one whole step.
        _velocity = _velocity * std::pow(DecelerationRate, dt);
        if (_velocity.Length() < 1) {
            _velocity = {};
        } else {
            Vec2 want = _velocity * dt;
            Vec2 moved = Move(want);
            // An end stops the fling on that axis.
            if (std::fabs(moved.x) < std::fabs(want.x) * 0.5f) _velocity.x = 0;
            if (std::fabs(moved.y) < std::fabs(want.y) * 0.5f) _velocity.y = 0;
        }
    } else if (!Inertia) {
        _velocity = {};
    }
    if (_wheelPending.x != 0 || _wheelPending.y != 0) {
        float k = WheelSmoothTime > 0 ? 1 - std::exp(-4.6f * dt / WheelSmoothTime) : 1;
        Vec2 step = _wheelPending * k;
        // The glide shrinks by a share each frame and would never quite end, so a remainder under
        // half a unit is taken whole.
        if ((_wheelPending - step).Length() < 0.5f) step = _wheelPending;
        Move(step);
        _wheelPending -= step;
    }
    Vec2 n = NormalizedPosition();
    if (!(n == _lastNormalized)) {
        // The starting value of -1 marks that nothing was recorded yet, so the first position is
        // stored without an event.
        bool first = _lastNormalized.x < -0.5f;
        _lastNormalized = n;
        if (!first) OnValueChanged.Invoke(n);
    }
}

bool ScrollRect::OnBeginDrag(PointerEvent&) {
    if (!Horizontal && !Vertical) return false;
    _dragging = true;
    StopMovement();
    return true;
}

bool ScrollRect::OnDrag(PointerEvent& e) {
    if (!_dragging) return false;
    Canvas* c = Ui::CanvasOf(Object());
    if (!c) return true;
    // Converting both points and subtracting cancels whatever offset the canvas has and leaves a
    // pure distance.
    Vec2 delta = c->ScreenToCanvas(e.ScreenPosition) - c->ScreenToCanvas(e.ScreenPosition - e.Delta);
    if (!Horizontal) delta.x = 0;
    if (!Vertical) delta.y = 0;
    // Adds the move actually made, so pulling against an end builds up no fling speed.
    _dragAccum += Move(delta);
    return true;
}

bool ScrollRect::OnEndDrag(PointerEvent&) {
    _dragging = false;
    return true;
}

bool ScrollRect::OnScroll(PointerEvent& e) {
    if (!std::isfinite(e.Scroll)) return true;
    // Wheel up shows what lies above (or to the left when only horizontal).
    Vec2 want = Vertical ? Vec2(0, -e.Scroll * ScrollSensitivity) : Vec2(e.Scroll * ScrollSensitivity, 0);
    if (!Vertical && !Horizontal) return false;
    _velocity = {};
    // The pending glide never aims past an end, so a long spin does not bank distance.
    _wheelPending = AllowedDelta(_wheelPending + want);
    return true;
}

bool ScrollRect::GetTweenValue(TweenProperty p, float* out) const {
    if (p != TweenProperty::ScrollPosition) return false;
    Vec2 n = NormalizedPosition();
    out[0] = n.x;
    out[1] = n.y;
    out[2] = out[3] = 0;
    return true;
}

// Each tween step goes through SetNormalizedPosition and so also cancels a running fling or glide.
bool ScrollRect::SetTweenValue(TweenProperty p, const float* in) {
    if (p != TweenProperty::ScrollPosition) return false;
    SetNormalizedPosition({in[0], in[1]});
    return true;
}

}  // namespace lh
