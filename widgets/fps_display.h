#pragma once
// A frame-time and frame-rate read-out for development, at the top left of the screen.
#include "engine/ui/ui.h"

namespace lh {

class FPSDisplay : public Behaviour {
public:
    Handle<TextLabel> label;
    float deltaTime = 0;  // smoothed, seconds

    void Update() override;
    // The read-out on its own label at the top left of the canvas.
    static FPSDisplay* Build(GameObject* canvas);
};

}  // namespace lh
