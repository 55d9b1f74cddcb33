/*
 * Assembles the object tree of a card and hands its parts to the Card component, which keeps
 * pointers or Refs to them. The face, its back and its shadow hang under "Base", while the
 * selection frames and the smoke hang directly under the root. Registration makes the same builder
 * available under two names.
 */
#include "core/card_template.h"

#include "core/card.h"
#include "core/card_face.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/physics.h"
#include "engine/scene/world.h"

namespace lh {

GameObject* BuildCardActor(World& world, GameObject* parent) {
    GameObject* root = world.CreateObject("Card", parent);
    root->Tag = "Card";
    auto* collider = root->AddComponent<BoxCollider2D>(Vec2{kCardWidth, kCardHeight});
    Card* card = root->AddComponent<Card>();
    card->Collider = collider;

    // Returns the renderer rather than the object, so callers can set Size or Tint and still reach
    // the object through Object() to nest further parts or switch it off.
    auto picture = [&](const char* name, GameObject* under, const std::string& sprite, Vec3 at) {
        GameObject* o = world.CreateObject(name, under);
        o->SetLocalPosition(at);
        return o->AddComponent<SpriteRenderer>(sprite);
    };
    GameObject* body = world.CreateObject("Base", root);
    card->Base = body->Ref();
    auto* shadow = picture("Shadow", body, "card_shadow", {5, -7, 0});
    shadow->Tint = Color{1, 1, 1, 0.55f};
    auto* front = picture("Front", body, "plaincard", {});
    front->Size = {kCardWidth, kCardHeight};
    card->FrontSprite = front;
    // The character is clipped to the card's shape.
    front->Object()->AddComponent<SpriteMask>("plaincard")->Size = {kCardWidth, kCardHeight};
    card->CardChar = picture("Char", front->Object(), "char_01", kDefaultCharPosition);
    card->SpecialCardSprite = picture("Item", front->Object(), "", {});
    card->SpecialCardSprite->Object()->SetActive(false);
    auto* letter = picture("Letter", front->Object(), "", {-32.4f, 53.8f, 0});
    card->CardLetterSprite = letter;
    // Placed relative to the letter, not the face: -42 below a letter at (-32.4, 53.8) puts it at
    // (-32.4, 11.8) on the front. Moving the letter carries it along.
    card->CardNaipeSprite = picture("Naipe", letter->Object(), "", {0, -42, 0});
    auto* obstacle = picture("Obstacle", front->Object(), "", {});
    obstacle->Size = {kCardWidth, kCardHeight};
    card->ObstacleSprite = obstacle;
    obstacle->Object()->SetActive(false);
    // The burning loop covers the face; its frames turn while the card burns.
    auto* fire = picture("Fire", front->Object(), "fx_fire_1", {});
    fire->Size = {kCardWidth, kCardHeight};
    card->FireAnimation = fire->Object()->Ref();
    fire->Object()->SetActive(false);
    auto* back = picture("Back", body, "backcard01", {});
    back->Size = {kCardWidth, kCardHeight};
    card->BackSprite = back;
    // The back starts inactive and the front active, so a new card begins face up.
    back->Object()->SetActive(false);

    auto* selection = picture("Selection", root, "card_select", {});
    card->Selection = selection->Object()->Ref();
    selection->Object()->SetActive(false);
    auto* red = picture("RedSelection", root, "card_select", {});
    red->Tint = Color{1, 0.2f, 0.2f, 1};
    card->RedSelection = red->Object()->Ref();
    red->Object()->SetActive(false);
    // A bare object without a renderer; only its Ref is given to the card.
    GameObject* smoke = world.CreateObject("Smoke", root);
    smoke->SetActive(false);
    card->Smoke = smoke->Ref();
    return root;
}

// Both names share one builder, so cards made by template and cards made by the pool have the same
// parts. It must run before either name is requested.
void RegisterCardTemplate() {
    Templates::Register(kCardTemplate, [](World& w, GameObject* parent) { return BuildCardActor(w, parent); });
    Templates::Register(kCardPoolItem, [](World& w, GameObject* parent) { return BuildCardActor(w, parent); });
}

}  // namespace lh
