/*
 * Scales the design area by the tighter of the two window ratios and converts both ways between
 * pixels and world units through that one factor.
 */
#include "engine/scene/camera.h"

namespace lh {

float Camera::PixelsPerUnit() const {
    // A 1280 x 1024 window gives min(0.667, 0.948), so the view is 1280 x 720.
    return std::min(ScreenWidth / DesignWidth, ScreenHeight / DesignHeight);
}

Rect Camera::Viewport() const {
    float s = PixelsPerUnit();
    float w = DesignWidth * s, h = DesignHeight * s;
    return {(ScreenWidth - w) / 2, (ScreenHeight - h) / 2, w, h};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
    float s = PixelsPerUnit();
    return {ScreenWidth / 2.0f + (world.x - Center.x) * s, ScreenHeight / 2.0f - (world.y - Center.y) * s};
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
    float s = PixelsPerUnit();
    return {(screen.x - ScreenWidth / 2.0f) / s + Center.x, (ScreenHeight / 2.0f - screen.y) / s + Center.y, 0};
}

Camera& Camera::Main() {
    static Camera camera;
    return camera;
}

}  // namespace lh
