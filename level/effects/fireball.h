#pragma once
// A cannon's fireball: flies to its card, clears the card's obstacle and sets it burning, and goes
// back to the pool once its flame trail has died out.
#include "engine/scene/object.h"

namespace lh {

class Card;
class ParticleSystem;

class Fireball : public Behaviour {
public:
    Handle<ParticleSystem> Fire;
    Handle<lh::Card> card;
    bool Playing = false;

    // Sends the ball at the card.
    void Kill(lh::Card* _card);
    // The template's answer to being taken from the pool.
    void Spawned() { Playing = true; }

    void OnSpawned() override { Spawned(); }
    void OnDespawned() override;
    void Update() override;

private:
    void Arrive();
};

void RegisterFireballTemplate();

}  // namespace lh
