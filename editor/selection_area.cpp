/*
 * Keeps the editor's chosen table cards and applies the editing operations to them. Cards join
 * through the band's trigger events or through their own InEditorSelection mark, and Reconcile,
 * run on every Update, brings list and marks together. Edits take the live cards from Cards() and,
 * as in MoveBy or Mirror, call Remember before the first change, so that the undo gets the earlier
 * table. Those built on EachTarget can act on one given card instead. The first card in the list
 * is the reference for moving and aligning.
 */
#include "editor/selection_area.h"

#include "engine/base/localization.h"
#include <algorithm>
#include <cmath>

#include "core/card.h"
#include "core/card_board.h"
#include "core/editor_level_files.h"
#include "editor/card_drag_grid_editor.h"
#include "editor/level_editor.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/physics.h"
#include "engine/scene/world.h"

namespace lh {

SelectionArea* SelectionArea::instance = nullptr;

// An obstacle of another kind is replaced, not kept beside the new one: "fire" asked for on a card
// with "water" gives "fire".
std::string ToggledObstacle(const std::string& current, const std::string& obstacle) {
    return current == obstacle ? "" : obstacle;
}

// A card with some other obstacle, such as "water", goes straight to "rock_2"; the next step from
// there is "rock_1".
std::string NextRockObstacle(const std::string& current) {
    if (current == "rock_2") return "rock_1";
    if (current == "rock_1") return "";
    return "rock_2";
}

namespace {
CardBoard* Board() { return CardBoard::instance; }
// Falls back to a step of 20 by 20, the editor's own default, when no level editor exists.
Vec2 Grid() { return LevelEditor::instance ? LevelEditor::instance->GridSize : Vec2{20, 20}; }
void Message(const std::string& text) {
    if (LevelEditor::instance) LevelEditor::instance->ShowMessage(text);
}
void Remember() {
    if (LevelEditor::instance) LevelEditor::instance->Remember();
}
}  // namespace

void SelectionArea::Awake() { instance = this; }
// Another area may have taken over the pointer since this one woke; in that case it is left alone.
void SelectionArea::OnDestroy() {
    if (instance == this) instance = nullptr;
}
void SelectionArea::Start() { UpdatePresetButtons(); }
void SelectionArea::Update() { Reconcile(); }

// The list can hold a card more than once, so repeats are left out here; otherwise a move or a
// toggle would hit such a card twice. The result is a separate vector, so callers may change the
// list while walking it.
std::vector<Card*> SelectionArea::Cards() const {
    std::vector<Card*> out;
    for (const auto& h : CardsInSelection)
        if (Card* c = h.Get(); c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return out;
}

// Adds an entry on each call, even for a card already listed: the entries act as a count that
// OnTriggerExit2D takes down one by one.
void SelectionArea::Add(Card* card) {
    if (!card || card->CardPosition() != CardPosition::Table) return;
    card->InEditorSelection = true;
    CardsInSelection.push_back(card);
}

void SelectionArea::Clear() {
    for (Card* c : Cards()) c->InEditorSelection = false;
    CardsInSelection.clear();
}

// Stale entries go first, and this part works without a board. Then marked cards of the table that
// have no entry yet are appended in the order of Mesa.
void SelectionArea::Reconcile() {
    std::erase_if(CardsInSelection, [](const Handle<Card>& h) {
        Card* c = h.Get();
        return !c || !c->InEditorSelection || c->CardPosition() != CardPosition::Table;
    });
    CardBoard* b = Board();
    if (!b) return;
    for (Card* c : b->Mesa)
        if (c->InEditorSelection && std::none_of(CardsInSelection.begin(), CardsInSelection.end(),
                                                 [c](const Handle<Card>& h) { return h.Get() == c; }))
            CardsInSelection.push_back(c);
}

void SelectionArea::OnTriggerEnter2D(BoxCollider2D& other) {
    LevelEditor* e = LevelEditor::instance;
    // A SelectionRect.x of -1 means that no band is being drawn; overlaps outside a drag do not
    // select.
    if (!e || e->SelectionRect.x == -1) return;
    if (Card* c = other.Object()->GetComponent<Card>(); c && c->CardPosition() == CardPosition::Table) Add(c);
}

void SelectionArea::OnTriggerExit2D(BoxCollider2D& other) {
    // Releasing the band ends every overlap at once; the selection stays as it was.
    LevelEditor* e = LevelEditor::instance;
    if (!e || e->SelectionRect.x == -1) return;
    Card* c = other.Object()->GetComponent<Card>();
    if (!c) return;
    auto it = std::find_if(CardsInSelection.begin(), CardsInSelection.end(), [c](const Handle<Card>& h) { return h.Get() == c; });
    if (it == CardsInSelection.end()) return;
    CardsInSelection.erase(it);
    // The mark falls with the last entry. A card picked by a press and then touched by the band
    // has two entries, so it stays selected when the band leaves it.
    if (std::none_of(CardsInSelection.begin(), CardsInSelection.end(), [c](const Handle<Card>& h) { return h.Get() == c; }))
        c->InEditorSelection = false;
}

// Runs f on the given card, selected or not, or on the whole selection when card is null. Remember
// is called once before the first change, so one key press makes one undo step however many cards
// it touches.
template <class F>
void SelectionArea::EachTarget(Card* card, F&& f) {
    Remember();
    if (card) {
        f(*card);
        return;
    }
    for (Card* c : Cards()) f(*c);
}

void SelectionArea::MoveBy(Vec3 delta) {
    Remember();
    for (Card* c : Cards()) c->Object()->SetPosition(c->Object()->Position() + delta);
}

void SelectionArea::MoveRight() { MoveBy({Grid().x, 0, 0}); }
void SelectionArea::MoveLeft() { MoveBy({-Grid().x, 0, 0}); }
void SelectionArea::MoveUp() { MoveBy({0, Grid().y, 0}); }
void SelectionArea::MoveDown() { MoveBy({0, -Grid().y, 0}); }

// Reflects each card about the largest coordinate on the axis, so the card at the edge keeps its
// place: x 100 and 160 become 220 and 160. Turns are reflected too, 30 degrees becoming 330. Fewer
// than two cards change nothing and leave no undo step.
void SelectionArea::Mirror(bool alongX) {
    std::vector<Card*> cards = Cards();
    if (cards.size() < 2) return;
    Remember();
    auto axis = [alongX](Vec3 p) { return alongX ? p.x : p.y; };
    float edge = axis(cards[0]->Object()->LocalPosition());
    for (Card* c : cards) edge = std::max(edge, axis(c->Object()->LocalPosition()));
    for (Card* c : cards) {
        Vec3 p = c->Object()->LocalPosition();
        (alongX ? p.x : p.y) = 2 * edge - axis(p);
        c->Object()->SetLocalPosition(p);
        Vec3 r = c->Object()->LocalEulerAngles();
        c->Object()->SetLocalEulerAngles({r.x, r.y, 360 - r.z});
    }
    Message(Localization::Get(alongX ? "ed_xflipped" : "ed_yflipped"));
}

void SelectionArea::FlipX() { Mirror(true); }
void SelectionArea::FlipY() { Mirror(false); }

void SelectionArea::Duplicate() {
    CardBoard* b = Board();
    std::vector<Card*> cards = Cards();
    if (!b || cards.empty()) return;
    Remember();
    for (Card* c : cards) {
        // The copies come from the stock, so duplicating ends early when the stock runs out.
        if (b->Deck.empty()) break;
        Card* copy = b->Deck.back();
        copy->SetCardPosition(CardPosition::Table);
        // The copy lies exactly on its card, ready to be mirrored away.
        copy->Object()->SetPosition(c->Object()->Position());
        copy->Object()->SetLocalEulerAngles(c->Object()->LocalEulerAngles());
        copy->Info->Flipped = c->Info->Flipped;
        copy->AdjustCardSprite();
    }
    Message(Localization::Format("ed_duplicated", cards.size()));
}

void SelectionArea::ChangeZDown(Card* card) {
    EachTarget(card, [](Card& c) {
        Vec3 p = c.Object()->LocalPosition();
        c.Object()->SetLocalPosition({p.x, p.y, p.z - 1});
    });
}
void SelectionArea::ChangeZUp(Card* card) {
    EachTarget(card, [](Card& c) {
        Vec3 p = c.Object()->LocalPosition();
        c.Object()->SetLocalPosition({p.x, p.y, p.z + 1});
    });
}
void SelectionArea::RotateLeft(Card* card) {
    EachTarget(card, [](Card& c) {
        Vec3 r = c.Object()->LocalEulerAngles();
        c.Object()->SetLocalEulerAngles({r.x, r.y, r.z + 5});
    });
}
void SelectionArea::RotateRight(Card* card) {
    EachTarget(card, [](Card& c) {
        Vec3 r = c.Object()->LocalEulerAngles();
        c.Object()->SetLocalEulerAngles({r.x, r.y, r.z - 5});
    });
}

void SelectionArea::ModeBackToDeck() {
    CardBoard* b = Board();
    std::vector<Card*> cards = Cards();
    if (!b || cards.empty()) return;
    Remember();
    // Goes from the last selected card to the first, over the copy in cards, since the loop
    // changes the board's own lists.
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        Card* c = *it;
        // Special cards do not belong to the stock: they are taken out of Mesa before their object
        // is destroyed, so the board keeps no pointer to them.
        if (c->Info->CardType != CardType::Card) {
            std::erase(b->Mesa, c);
            c->InEditorSelection = false;
            c->Object()->GetWorld().Destroy(c->Object());
        } else {
            c->SetObstacle("");
            c->MoveBackToDeck();
        }
    }
    CardsInSelection.clear();
}

void SelectionArea::ChangeWater(Card* card) {
    EachTarget(card, [](Card& c) { c.SetObstacle(ToggledObstacle(c.Obstacle(), "water")); });
}
void SelectionArea::ChangeFire(Card* card) {
    EachTarget(card, [](Card& c) { c.SetObstacle(ToggledObstacle(c.Obstacle(), "fire")); });
}
void SelectionArea::ChangeRoot(Card* card) {
    EachTarget(card, [](Card& c) { c.SetObstacle(ToggledObstacle(c.Obstacle(), "root")); });
}
void SelectionArea::ChangeLocked(Card* card) {
    EachTarget(card, [](Card& c) { c.SetObstacle(ToggledObstacle(c.Obstacle(), "lock")); });
}
void SelectionArea::ChangeRock(Card* card) {
    EachTarget(card, [](Card& c) { c.SetObstacle(NextRockObstacle(c.Obstacle())); });
}

// Flips each card's own flag, so a mixed selection stays mixed, with the two halves exchanged.
void SelectionArea::ChangeFixedCard() {
    EachTarget(nullptr, [](Card& c) { c.Info->FixedCard = !c.Info->FixedCard; });
}

void SelectionArea::InvertZ() {
    std::vector<Card*> cards = Cards();
    if (cards.size() < 2) return;
    Remember();
    std::vector<Card*> depth;
    for (Card* c : cards) {
        if (!depth.empty() && c->Object()->Position().z > depth.back()->Object()->Position().z)
            depth.insert(depth.begin(), c);
        else
            depth.push_back(c);
    }
    size_t n = depth.size();
    // Pairs from both ends of the list exchange their z and keep x and y; with five cards the
    // third keeps its depth.
    for (size_t j = 0; j < n / 2; ++j) {
        Card* a = depth[j];
        Card* z = depth[n - 1 - j];
        Vec3 pa = a->Object()->Position(), pz = z->Object()->Position();
        a->Object()->SetPosition({pa.x, pa.y, pz.z});
        z->Object()->SetPosition({pz.x, pz.y, pa.z});
    }
}

// Snaps pos to the grid and shifts the selection by the distance from the first card to it, so the
// layout is kept. With the first card at x 100 and a snapped x of 140, a card at 130 goes to 170.
// Depth is untouched.
void SelectionArea::MoveTo(Vec3 pos) {
    std::vector<Card*> cards = Cards();
    if (cards.empty()) return;
    Vec3 s = CardDragGridEditor::SnapCalculate(pos);
    Vec3 first = cards[0]->Object()->Position();
    for (Card* c : cards) {
        Vec3 p = c->Object()->Position();
        c->Object()->SetPosition({p.x + s.x - first.x, p.y + s.y - first.y, p.z});
    }
}

void SelectionArea::RandomPos() {
    EachTarget(nullptr, [](Card& c) {
        Vec3 p = c.Object()->Position();
        float dx = static_cast<float>(Random::Range(-30, 30));
        float dy = static_cast<float>(Random::Range(-30, 30));
        c.Object()->SetPosition({p.x + dx, p.y + dy, p.z});
    });
}

// Turns by whole steps of 5 degrees, the same step as RotateLeft and RotateRight.
void SelectionArea::RandomRotation() {
    EachTarget(nullptr, [](Card& c) {
        Vec3 r = c.Object()->LocalEulerAngles();
        c.Object()->SetLocalEulerAngles({r.x, r.y, r.z + 5.0f * static_cast<float>(Random::Range(-6, 6))});
    });
}

void SelectionArea::Align(bool row) {
    std::vector<Card*> cards = Cards();
    if (cards.size() < 2) return;
    Remember();
    Vec3 first = cards[0]->Object()->LocalPosition();
    for (Card* c : cards) {
        Vec3 p = c->Object()->LocalPosition();
        (row ? p.y : p.x) = row ? first.y : first.x;
        c->Object()->SetLocalPosition(p);
    }
}

void SelectionArea::AlignTop() { Align(true); }
void SelectionArea::AlignLeft() { Align(false); }

bool SelectionArea::SaveNewPreset() {
    std::vector<Card*> cards = Cards();
    if (cards.size() < 2) return false;
    int n = TotalPresets + 1;
    CardBoardSave layout;
    layout.Background = -1;
    for (Card* c : cards) {
        // The record is brought up to date from the scene object first, since moving and turning
        // here change the object and not Info.
        c->Info->Position = c->Object()->LocalPosition();
        c->Info->Rotation = c->Object()->LocalEulerAngles();
        layout.Mesa.push_back(c->Info);
    }
    bool written = WritePreset(n, layout);
    if (written) TotalPresets = n;
    UpdatePresetButtons();
    return written;
}

void SelectionArea::LoadPreset(int preset) {
    CardBoard* b = Board();
    if (!b) return;
    Remember();
    // Empties the list but leaves the marks; Reconcile below rebuilds the list from the marked
    // cards on the table.
    CardsInSelection.clear();
    if (!b->LoadPreset(preset)) Message(Localization::Format("ed_presetunreadable", PresetName(preset)));
    Reconcile();
}

}  // namespace lh
