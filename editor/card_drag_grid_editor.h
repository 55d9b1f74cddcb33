#pragma once
// Dragging one card with the pointer in the editor, snapped to the grid when the grid is on.
#include "engine/scene/object.h"

namespace lh {

class CardDragGridEditor : public Behaviour {
public:
    bool Dragging = false;
    Vec3 OffSet;

    // The grid point nearest to p (halves to the even neighbour); z kept.
    static Vec3 SnapCalculate(Vec3 p);

    void Start() override;
    void Update() override;
    bool OnPointerDown(PointerEvent& e) override;
    bool OnPointerUp(PointerEvent& e) override;
    bool OnBeginDrag(PointerEvent& e) override;
    bool OnDrag(PointerEvent& e) override;
};

}  // namespace lh
