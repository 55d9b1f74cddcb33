/*
 * Moves a card with the pointer while the board is in editor mode. The press stores the gap
 * between card and pointer, and a drag adds that gap back so the card doesn't jump to the pointer.
 * The new position is rounded to the grid when the snap toggle is on. A drag moves nothing unless
 * a press has set Dragging first, and Update clears it once button 0 is up.
 */
#include "editor/card_drag_grid_editor.h"

#include <cmath>

#include "core/card.h"
#include "core/card_board.h"
#include "editor/level_editor.h"
#include "editor/selection_area.h"
#include "engine/scene/input.h"
#include "engine/ui/ui_widgets.h"

namespace lh {

namespace {
// Nearest whole number, halves to the even neighbour.
float RoundEven(float v) { return std::nearbyint(v); }

bool EditorBoard() {
    CardBoard* b = CardBoard::instance;
    return b && b->EditorMode;
}
}  // namespace

Vec3 CardDragGridEditor::SnapCalculate(Vec3 p) {
    Vec2 g = LevelEditor::instance ? LevelEditor::instance->GridSize : Vec2{20, 20};
    // The step is kept at 1 or more by the editor; a bare call still never divides by zero.
    if (g.x < 1) g.x = 1;
    if (g.y < 1) g.y = 1;
    // With a step of 20, x = 50 gives 2.5, which rounds to 2 and lands on 40, while x = 70 gives
    // 3.5 and lands on 80.
    return {RoundEven(p.x / g.x) * g.x, RoundEven(p.y / g.y) * g.y, p.z};
}

void CardDragGridEditor::Start() {
    if (!EditorBoard()) SetEnabled(false);
}

void CardDragGridEditor::Update() {
    if (!Input::GetMouseButton(0)) Dragging = false;
}

bool CardDragGridEditor::OnPointerDown(PointerEvent& e) {
    if (!EditorBoard()) return false;
    Vec3 p = Object()->Position();
    OffSet = {p.x - e.WorldPosition.x, p.y - e.WorldPosition.y, 0};
    Dragging = true;
    if (LevelEditor::instance) LevelEditor::instance->Remember();
    return false;  // the card takes the press too
}

bool CardDragGridEditor::OnPointerUp(PointerEvent&) {
    Dragging = false;
    return false;
}

bool CardDragGridEditor::OnBeginDrag(PointerEvent&) { return EditorBoard(); }

bool CardDragGridEditor::OnDrag(PointerEvent& e) {
    if (!EditorBoard() || !Dragging) return false;
    // With two or more cards selected the drag is reported as handled, but this card isn't moved
    // here.
    if (SelectionArea* s = SelectionArea::instance; s && s->Cards().size() > 1) return true;
    Vec3 p = Object()->Position();
    Vec3 next{e.WorldPosition.x + OffSet.x, e.WorldPosition.y + OffSet.y, p.z};
    LevelEditor* ed = LevelEditor::instance;
    if (ed && ed->GridSnap && ed->GridSnap->IsOn()) next = SnapCalculate(next);
    Object()->SetPosition(next);
    return true;
}

}  // namespace lh
