#pragma once
// The coins: taken from the pool "level" five at a time, they fly to the gold counter and pay
// their share of the gold when they land.
#include <functional>

#include "engine/scene/object.h"

namespace lh {

class CoinBonus : public Behaviour {
public:
    int Value = 0;
    // Coins taken from the pool and not yet returned (in flight).
    static int TotalCoinBonus;
    static constexpr int CoinsPerPayment = 5;
    // Payments promised by SpawnLater and not yet spawned; waiters count them as in flight.
    static int PendingPayments;
    // Gold the coins paid on landing since the last ResetCounters (the level's earnings).
    static int LandedGold;

    // Pays `value` as five coins flying from pos to the gold counter; value / 5 each (a
    // remainder is lost), the later coins taking longer.
    static void Spawn(int value, Vec3 pos);
    // Spawn after `delay` seconds from where `from` says then; counted in PendingPayments
    // meanwhile, and dropped from it also when owner goes first and the call never runs.
    static void SpawnLater(float delay, int value, std::function<Vec3()> from, GameObject* owner);
    // Coins flying or about to fly.
    static bool AnyInFlight() { return TotalCoinBonus > 0 || PendingPayments > 0; }
    // A new level: nothing in flight, nothing earned. Promises of an earlier scene no longer count.
    static void ResetCounters();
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
