// A card in the editor: its depth and fixed marks, the selection frames, picking it up and putting
// it back into the stock.
#include "core/card.h"

#include <string>

#include "core/card_board.h"
#include "core/card_parts.h"
#include "core/card_rules.h"
#include "engine/scene/physics.h"
#include "engine/scene/world.h"
#include "engine/gfx/world_text.h"

namespace lh {

using namespace card_parts;

void Card::UpdateEditorMarks() {
    // OnTriggerStay2D raises this flag when cards share a depth, and this test lowers it once they
    // no longer do. The scan of the table is skipped while the flag is down.
    if (HasCardOnTopWithSameZ) HasCardOnTopWithSameZ = OtherCardIntersectsWithSameZ();
    // Creates a label the first time it is needed, or again if it has been destroyed; otherwise
    // the existing one is reused.
    auto makeLabel = [&](Handle<TextRenderer>& label, const char* name, Vec3 at) {
        if (label) return;
        GameObject* o = Object()->GetWorld().CreateObject(name, Object());
        o->SetLocalPosition(at);
        TextStyle style;
        style.FontSize = 28;
        style.Bold = true;
        style.Horizontal = HAlign::Center;
        style.Vertical = VAlign::Middle;
        style.OutlineWidth = 3;
        label = o->AddComponent<TextRenderer>(style);
    };
    makeLabel(LabelZ, "CardlabelZ", {0, -60, -0.01f});
    makeLabel(LabelFixed, "CardlabelFixed", {0, 60, -0.01f});
    LabelZ->Object()->SetActive(_cardPosition == lh::CardPosition::Table);
    // The depth is shown with its sign turned and its fraction cut off: a local z of -12 reads
    // "12", and -3.7 reads "3".
    LabelZ->SetText(std::to_string(static_cast<int>(-Object()->LocalPosition().z)));
    LabelFixed->Object()->SetActive(Info->FixedCard);
    LabelFixed->SetText("F");
    Show(Selection, InEditorSelection);
    Show(RedSelection, HasCardOnTopWithSameZ);
}

// Requires a board; PointerDown has checked for one before calling.
void Card::PickUpInEditor() {
    CardBoard* b = Board();
    b->SetDraggingCard(this, InEditorSelection);
    if (_cardPosition == lh::CardPosition::Deck) {
        // It stays where it lies on screen, under the pointer that drags it, in front.
        SetCardPosition(lh::CardPosition::Table);
        Vec3 p = Object()->LocalPosition();
        Object()->SetLocalPosition({p.x, p.y, -1});
    }
}

void Card::OnTriggerStay2D(BoxCollider2D& other) {
    CardBoard* board = Board();
    if (!board || !board->EditorMode) return;
    Card* b = CardOf(other);
    if (!b || b == this) return;
    float za = Object()->LocalPosition().z;
    float zb = b->Object()->LocalPosition().z;
    // A card in the booster pile is never marked as covered, so for it both flags below are
    // written as false.
    bool notBooster = _cardPosition != lh::CardPosition::DeckPowerUps;
    if (LiesOnTop(zb, za)) HasCardOnTop = notBooster;
    if (SameDepth(za, zb)) HasCardOnTopWithSameZ = notBooster;
}

// Compares world depths, so cards under different parents can be judged together. Cards without a
// collider are passed over, and a card without one of its own gets false.
bool Card::OtherCardIntersectsWithSameZ() const {
    CardBoard* b = Board();
    if (!b || !Collider) return false;
    float z = Object()->Position().z;
    for (Card* c : b->Mesa) {
        if (c == this || !c->Collider) continue;
        if (SameDepth(z, c->Object()->Position().z) && Physics2D::Overlaps(*Collider.Get(), *c->Collider.Get()))
            return true;
    }
    return false;
}

void Card::MoveBackToDeck() {
    CardBoard* b = Board();
    if (!b) return;
    b->SetDraggingCard(nullptr);
    // The card changes pile and loses its drag, tilt and selection before AlignCardsDeck lays out
    // the stock.
    SetCardPosition(lh::CardPosition::Deck);
    Object()->SetLocalEulerAngles({0, 0, 0});
    InEditorSelection = false;
    b->AlignCardsDeck(false);
}

}  // namespace lh
