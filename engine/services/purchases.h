#pragma once
// The platform's in-app purchase service, as the game's offers see it. The
// desktop build has no store: the offline service is unavailable and every
// purchase fails with "unavailable". The simulated store sells pretend
// products that complete or fail on demand, for tests and the demo option;
// the game hands it its products with SetSimulatedProducts at start-up.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

struct StoreProduct {
    std::string Id;
    std::string Title;
    std::string LocalizedPrice;  // as the store shows it, "0,99 €"
};

struct PurchaseResult {
    std::string ProductId;
    bool Success = false;
    std::string Error;  // "" on success; "unavailable", "unknown product", "busy", "cancelled", ...
};

using PurchaseCallback = std::function<void(const PurchaseResult&)>;

class PurchaseService {
public:
    virtual ~PurchaseService() = default;
    virtual bool Available() const = 0;
    virtual std::vector<StoreProduct> Products() const = 0;
    // "" when the store does not know the product (the label keeps its text).
    virtual std::string LocalizedPrice(std::string_view productId) const = 0;
    // The callback runs exactly once, on the main thread: refusals at once,
    // a real answer later.
    virtual void Purchase(std::string_view productId, PurchaseCallback done) = 0;
    virtual bool PurchaseInProgress() const = 0;
    // Stepped every frame with unscaled seconds.
    virtual void Update(float realSeconds) = 0;
};

class OfflinePurchases : public PurchaseService {
public:
    bool Available() const override { return false; }
    std::vector<StoreProduct> Products() const override { return {}; }
    std::string LocalizedPrice(std::string_view) const override { return {}; }
    void Purchase(std::string_view productId, PurchaseCallback done) override;
    bool PurchaseInProgress() const override { return false; }
    void Update(float) override {}
};

class SimulatedPurchases : public PurchaseService {
public:
    // Manual waits for SimulateComplete / SimulateFail; the others answer
    // after DelaySeconds of Update.
    enum class Mode { Manual, CompleteAfterDelay, FailAfterDelay };

    SimulatedPurchases();  // the products handed over by SetSimulatedProducts
    explicit SimulatedPurchases(std::vector<StoreProduct> products);

    bool Available() const override { return true; }
    std::vector<StoreProduct> Products() const override { return _products; }
    std::string LocalizedPrice(std::string_view productId) const override;
    void Purchase(std::string_view productId, PurchaseCallback done) override;
    bool PurchaseInProgress() const override { return _pending; }
    void Update(float realSeconds) override;

    // Answer the purchase in progress; false when there is none.
    bool SimulateComplete();
    bool SimulateFail(std::string error = "cancelled");

    Mode AnswerMode = Mode::Manual;
    float DelaySeconds = 1.0f;
    std::vector<std::string> Requested;  // every product id asked for, refused ones too
    int Completed = 0;

private:
    bool Finish(bool success, std::string error);
    std::vector<StoreProduct> _products;
    bool _pending = false;
    std::string _pendingId;
    PurchaseCallback _pendingDone;
    float _elapsed = 0;
};

// What a default SimulatedPurchases sells (nothing until the game sets it).
void SetSimulatedProducts(std::vector<StoreProduct> products);
const std::vector<StoreProduct>& SimulatedProducts();

// The service the game uses; SetPurchases(nullptr) goes back to the offline
// one. The installed object is not owned.
PurchaseService& Purchases();
void SetPurchases(PurchaseService* purchases);

}  // namespace lh
