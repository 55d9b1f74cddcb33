#pragma once
// The main camera: an orthographic view of the 1920 x 1080 design area (origin at the centre,
// y up) fitted into the window without stretching; the spare band is letterbox or pillarbox.
#include "engine/base/math.h"

namespace lh {

struct Camera {
    static constexpr float DesignWidth = 1920;
    static constexpr float DesignHeight = 1080;

    int ScreenWidth = 1920;
    int ScreenHeight = 1080;
    Vec2 Center;  // world point at the middle of the view

    float PixelsPerUnit() const;
    // The design area on screen, in pixels (x, y from the top left).
    Rect Viewport() const;
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen) const;

    static Camera& Main();
};

}  // namespace lh
