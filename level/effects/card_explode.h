#pragma once
// The burning of one card: its pictures fade out over a second, then the card leaves the table and
// 100 points fly from where it burned.
#include "engine/scene/object.h"

namespace lh {

class Card;

class CardExplode : public Behaviour {
public:
    void Play(Card* card);
    void OnDespawned() override;
};

void RegisterCardExplodeTemplate();

}  // namespace lh
