#pragma once
// The coins: taken from the pool "level" five at a time, they fly to the gold counter and pay
// their share of the gold when they land.
#include "engine/scene/object.h"

namespace lh {

class CoinBonus : public Behaviour {
public:
    int Value = 0;
    // Coins taken from the pool and not yet returned (in flight).
    static int TotalCoinBonus;
    static constexpr int CoinsPerPayment = 5;

    // Pays `value` as five coins flying from pos to the gold counter; value / 5 each (a
    // remainder is lost), the later coins taking longer.
    static void Spawn(int value, Vec3 pos);
    void Play(int value, float delay);
    void OnSpawned() override;
    void OnDespawned() override;

private:
    void Arrive();
    bool _counted = false;
};

// The pooled item "CoinBonus"; once per process.
void RegisterCoinBonusTemplate();

}  // namespace lh
