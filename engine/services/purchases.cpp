#include "engine/services/purchases.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace lh {

namespace {
void Answer(const PurchaseCallback& done, std::string_view id, bool success, std::string error) {
    if (!success) Debug::Log("Purchase of " + std::string(id) + " failed: " + error);
    if (done) done(PurchaseResult{std::string(id), success, std::move(error)});
}
}  // namespace

void OfflinePurchases::Purchase(std::string_view productId, PurchaseCallback done) {
    Answer(done, productId, false, "unavailable");
}

namespace {
std::vector<StoreProduct>& HandedProducts() {
    static std::vector<StoreProduct> products;
    return products;
}
}  // namespace

void SetSimulatedProducts(std::vector<StoreProduct> products) { HandedProducts() = std::move(products); }
const std::vector<StoreProduct>& SimulatedProducts() { return HandedProducts(); }

// Copies the list as it is now; a later SetSimulatedProducts does not change a store that already
// exists.
SimulatedPurchases::SimulatedPurchases() : SimulatedPurchases(SimulatedProducts()) {}

SimulatedPurchases::SimulatedPurchases(std::vector<StoreProduct> products) : _products(std::move(products)) {}

std::string SimulatedPurchases::LocalizedPrice(std::string_view productId) const {
    auto it = std::find_if(_products.begin(), _products.end(), [&](const StoreProduct& p) { return p.Id == productId; });
    return it == _products.end() ? std::string() : it->LocalizedPrice;
}

void SimulatedPurchases::Purchase(std::string_view productId, PurchaseCallback done) {
    Requested.emplace_back(productId);
    bool known = std::any_of(_products.begin(), _products.end(),
                             [&](const StoreProduct& p) { return p.Id == productId; });
    if (!known) {
        Debug::LogError("Purchase of unknown product " + std::string(productId));
        return Answer(done, productId, false, "unknown product");
    }
    // Only the new request is refused; the pending one keeps its callback and elapsed time. An
    // unknown id is reported as unknown even while another purchase is pending.
    if (_pending) return Answer(done, productId, false, "busy");
    _pending = true;
    _pendingId = std::string(productId);
    _pendingDone = std::move(done);
    _elapsed = 0;
}

bool SimulatedPurchases::Finish(bool success, std::string error) {
    if (!_pending) return false;
    // Clear first, so the callback may buy again.
    _pending = false;
    // Moved into locals because a callback that buys again overwrites these fields while it is
    // still running.
    std::string id = std::move(_pendingId);
    PurchaseCallback done = std::move(_pendingDone);
    _pendingId.clear();
    _pendingDone = nullptr;
    if (success) ++Completed;
    Answer(done, id, success, std::move(error));
    return true;
}

bool SimulatedPurchases::SimulateComplete() { return Finish(true, ""); }
bool SimulatedPurchases::SimulateFail(std::string error) { return Finish(false, std::move(error)); }

void SimulatedPurchases::Update(float realSeconds) {
    if (!_pending || AnswerMode == Mode::Manual) return;
    if (std::isfinite(realSeconds) && realSeconds > 0) _elapsed += realSeconds;
    if (_elapsed < DelaySeconds) {
        World::WakeIn(DelaySeconds - _elapsed);  // the store answers then, even to a still screen
        return;
    }
    if (AnswerMode == Mode::CompleteAfterDelay)
        SimulateComplete();
    else
        SimulateFail("declined");
}

namespace {
PurchaseService*& InstalledPurchases() {
    static PurchaseService* installed = nullptr;
    return installed;
}
}  // namespace

PurchaseService& Purchases() {
    static OfflinePurchases offline;
    PurchaseService* p = InstalledPurchases();
    return p ? *p : offline;
}

void SetPurchases(PurchaseService* purchases) { InstalledPurchases() = purchases; }

}  // namespace lh
