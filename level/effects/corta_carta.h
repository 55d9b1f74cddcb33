#pragma once
// The sword's slice: the card falls apart in two halves carrying its rank and suit. The card is
// recorded as played at once; it leaves the table pile 5 s later, when the slice goes back to the
// pool and the table watch may go on.
#include "engine/base/math.h"
#include "engine/scene/object.h"

namespace lh {

class Card;
class SpriteRenderer;

class CortaCarta : public Behaviour {
public:
    Handle<SpriteRenderer> CardLetter;
    Handle<SpriteRenderer> CardNaipe;
    Handle<lh::Card> Card;

    static CortaCarta* Spawn(Vec3 position, lh::Card* card);
    void OnSpawned() override;
    void OnDespawned() override;
};

void RegisterCortaCartaTemplate();

}  // namespace lh
