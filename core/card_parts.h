#pragma once
// Small operations the card's files share: its link lists and showing or hiding one of its parts.
#include <algorithm>
#include <vector>

#include "core/card.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/physics.h"

namespace lh::card_parts {

inline bool Holds(const CardList& list, const Card* card) {
    return std::any_of(list.begin(), list.end(), [&](const Handle<Card>& h) { return h.Get() == card; });
}

inline void Drop(CardList& list, const Card* card) {
    std::erase_if(list, [&](const Handle<Card>& h) { return h.Get() == card; });
}

inline void Prune(CardList& list) {
    std::erase_if(list, [](const Handle<Card>& h) { return !h.Get(); });
}

inline void Erase(std::vector<Card*>& list, const Card* card) { std::erase(list, card); }

// The card actor a trigger area belongs to, or null.
inline Card* CardOf(BoxCollider2D& area) {
    GameObject* o = area.Object();
    if (!o || o->Tag != "Card") return nullptr;
    return o->GetComponent<Card>();
}

inline void Show(const Handle<SpriteRenderer>& r, bool shown) {
    if (SpriteRenderer* s = r.Get()) s->Object()->SetActive(shown);
}

inline void Show(ObjectRef ref, bool shown) {
    if (GameObject* o = ref.Get()) o->SetActive(shown);
}

}  // namespace lh::card_parts
