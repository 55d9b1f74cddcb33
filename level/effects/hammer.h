#pragma once
// The hammer booster's hammer: flies to a rock card, strikes, and at the blow takes one level off
// the rock ("rock_2" becomes "rock_1", anything else clears); then it shrinks back into the pool.
#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace lh {

class Card;
class SpriteRenderer;

class Hammer : public Behaviour {
public:
    Handle<SpriteRenderer> spriteHammer;
    Vec3 originalHammerPos;
    Handle<Card> RockCard;

    // The hammer from `position` (its start) to a card with a rock.
    static Hammer* UseHammer(Vec3 position, Card* _card);

    void Awake() override;
    void OnSpawned() override;
    void OnDespawned() override;

private:
    Task Strike();
};

void RegisterHammerTemplate();

}  // namespace lh
