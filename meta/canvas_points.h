#pragma once
// Points on a screen's canvas measured from its centre, the frame the screens place their pieces
// in (a full-screen dialog's children, the deck screen's dragged picture).
#include "engine/base/math.h"

namespace lh {

class GameObject;

// The centre of a UI piece; the origin when it is not on a canvas.
Vec2 CanvasCentre(const GameObject* piece);
// A screen point (pixels from the top left) on the canvas that holds piece.
Vec2 CanvasPoint(const GameObject* piece, Vec2 screen);

}  // namespace lh
