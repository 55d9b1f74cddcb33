#pragma once
// The visible mark of keyboard focus: a frame that follows the focused widget around, drawn on
// the canvas it lives on (put it on a canvas above the others). Hidden while nothing that can be
// seen has the focus.
#include "engine/ui/ui.h"

namespace lh {

class FocusRing : public Behaviour {
public:
    // The frame picture; its graphic is a child of this object, so hiding it keeps this running.
    Handle<Image> Frame;
    // Canvas units between the widget's edge and the frame.
    float Padding = 10;

    void LateUpdate() override;
};

namespace Ui {
// A focus ring on the canvas object, drawing `sprite` (9-sliced) in `color`.
FocusRing* CreateFocusRing(GameObject* canvas, const std::string& sprite, Color color);
}  // namespace Ui

}  // namespace lh
