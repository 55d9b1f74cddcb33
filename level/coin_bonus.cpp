/*
 * Pays gold as a burst of pooled coins. Spawn, called directly or by SpawnLater's delayed call,
 * takes the coins from the pool and starts each flight with Play; the end of the path runs Arrive,
 * which returns the coin and pays the purse. The static counters are shared by all coins, and
 * ResetCounters also starts a new generation that cuts off older promises.
 */
#include "level/coin_bonus.h"

#include <memory>
#include <string>

#include "app/save_data.h"
#include "app/scene_names.h"
#include "engine/audio/sound.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "level/level_board_view.h"

namespace lh {

int CoinBonus::TotalCoinBonus = 0;
int CoinBonus::PendingPayments = 0;
int CoinBonus::LandedGold = 0;

namespace {
int g_generation = 0;

// Held by a delayed payment: it stops counting once it spawned or when the call is dropped.
struct PendingPayment {
    // Taken when the promise is made. After ResetCounters it no longer matches, so a late release
    // cannot push the fresh PendingPayments from 0 to -1.
    int generation = g_generation;
    bool counted = true;
    void Release() {
        if (counted && generation == g_generation) --CoinBonus::PendingPayments;
        counted = false;
    }
    ~PendingPayment() { Release(); }
};
}  // namespace

void CoinBonus::ResetCounters() {
    TotalCoinBonus = 0;
    PendingPayments = 0;
    LandedGold = 0;
    ++g_generation;
}

void CoinBonus::SpawnLater(float delay, int value, std::function<Vec3()> from, GameObject* owner) {
    ++PendingPayments;
    // The callback holds the promise, so dropping the call unrun destroys it and the destructor
    // takes the count back.
    auto pending = std::make_shared<PendingPayment>();
    Tween::DelayedCall(delay, [pending, value, from = std::move(from)] {
        // Spawn comes before Release: the other order would leave a moment with neither count
        // raised, and AnyInFlight could report false.
        Spawn(value, from ? from() : Vec3{});
        pending->Release();
    }, false, owner);
}

void CoinBonus::Spawn(int value, Vec3 pos) {
    Pool& pool = World::Current().GetPool(PoolNames::Level);
    for (int k = 0; k < CoinsPerPayment; ++k) {
        GameObject* o = pool.Spawn(TemplateNames::CoinBonus, pos);
        auto* coin = o ? o->GetComponent<CoinBonus>() : nullptr;
        if (!coin) {
            Debug::LogError(std::string("Pool \"") + PoolNames::Level + "\" gave no \"" + TemplateNames::CoinBonus +
                            "\"; the coin is lost");
            continue;
        }
        coin->Play(value / CoinsPerPayment, 0.2f * static_cast<float>(k));
    }
}

void CoinBonus::OnSpawned() {
    if (!_counted) ++TotalCoinBonus;
    _counted = true;
}

void CoinBonus::OnDespawned() {
    if (_counted) --TotalCoinBonus;
    _counted = false;
    // Ends a flight cut short, so its tweens cannot move or land the coin once the pool hands it
    // out again.
    Tween::Kill(Object());
}

void CoinBonus::Play(int value, float delay) {
    Value = value;
    GameObject* o = Object();
    o->SetLocalScale({0, 0, 1});
    Vec3 from = o->Position();
    Vec3 to = LevelBoard().GoldCounterPosition();
    Vec3 mid = (from + to) * 0.5f;
    mid.x += static_cast<float>(LooksRandom::Range(-100, 100));
    mid.y += static_cast<float>(LooksRandom::Range(-100, 100));
    mid.z = 0;
    Handle<CoinBonus> self(this);
    // Later coins fly longer instead of leaving later, so the five leave as one burst.
    Tween::Path(o, {from, mid, to}, 1.5f + delay).SetEase(Ease::InOutSine).OnComplete([self] {
        if (CoinBonus* c = self.Get()) c->Arrive();
    });
    Tween::Scale(o, Vec3{0.7f, 0.7f, 1}, 0.6f).SetEase(Ease::OutBack);
    // The shrink ends with the flight: with delay 0.8 it runs from 2.0 s to 2.3 s, and the path
    // lasts 1.5 + 0.8.
    Tween::Scale(o, Vec3{0.3f, 0.3f, 1}, 0.3f).SetEase(Ease::OutBack).SetDelay(delay + 1.2f);
}

void CoinBonus::Arrive() {
    LandedGold += Value;
    // Copied before Despawn, so nothing is read from the coin once it is back in the pool.
    int value = Value;
    World::Current().GetPool(PoolNames::Level).Despawn(Object());
    if (PlayerSaveData* purse = LevelBoard().CurrentPurse()) purse->Gold = AddCurrency(purse->Gold, value);
    Sound::Play("sfx-coins");
}

void RegisterCoinBonusTemplate() {
    Templates::Register(TemplateNames::CoinBonus, [](World& w, GameObject* parent) {
        GameObject* o = w.CreateObject("CoinBonus", parent);
        auto* s = o->AddComponent<SpriteRenderer>("icon_gold");
        s->Size = {64, 64};
        s->SetSortingLayer("CanvasMain");
        o->AddComponent<CoinBonus>();
        return o;
    });
}

}  // namespace lh
