#pragma once
// A scroll view: a viewport that clips a larger content rectangle, moved by dragging, by the
// mouse wheel (gliding, not jumping) and by its normalised position, with inertia after a fling.
//
// Normalised position: x 0 = left end, 1 = right end; y 0 = bottom end, 1 = top end. In Clamped
// mode (the default) the content never leaves its ends; a content smaller than the viewport rests
// at the left and top. Tween::NormalizedPos animates the position through the ScrollPosition hook.
#include "engine/ui/ui.h"

namespace lh {

enum class ScrollMovement { Clamped, Unrestricted };

class ScrollRect : public Behaviour {
public:
    Handle<RectTransform> Content;
    Handle<RectTransform> Viewport;  // default: this object's rectangle
    bool Horizontal = true;
    bool Vertical = true;
    ScrollMovement MovementType = ScrollMovement::Clamped;
    bool Inertia = true;
    float DecelerationRate = 0.135f;  // share of the fling speed left after one second
    float ScrollSensitivity = 80;     // canvas units per wheel notch
    float WheelSmoothTime = 0.1f;     // 0: the wheel moves at once
    UiEvent<Vec2> OnValueChanged;     // the normalised position

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    // Moves the content by a distance in canvas units (enabled axes only), kept within the ends.
    void ScrollBy(Vec2 canvasDelta);

    Vec2 Velocity() const { return _velocity; }
    void StopMovement();
    bool IsDragging() const { return _dragging; }

    void Update() override;
    bool OnBeginDrag(PointerEvent& e) override;
    bool OnDrag(PointerEvent& e) override;
    bool OnEndDrag(PointerEvent& e) override;
    bool OnScroll(PointerEvent& e) override;
    bool GetTweenValue(TweenProperty p, float* out) const override;
    bool SetTweenValue(TweenProperty p, const float* in) override;

private:
    struct Bounds {
        Rect View, Content;
        Vec2 Hidden;  // content size beyond the viewport, per axis
    };
    bool GetBounds(Bounds& out) const;
    RectTransform* ViewRect() const;
    // Moves by a canvas delta without masking the axes; returns the move actually made.
    Vec2 Move(Vec2 canvasDelta);
    Vec2 Clamp();
    Vec2 AllowedDelta(Vec2 want) const;
    bool _dragging = false;
    Vec2 _velocity;
    Vec2 _dragAccum;
    Vec2 _wheelPending;
    Vec2 _lastNormalized{-1, -1};
};

}  // namespace lh
