/*
 * Checks the in-app purchase services: the offline default that refuses at once, and a simulated
 * store that answers by hand or after a delay. ResultLog collects the results a callback receives,
 * so tests can check how many came and when. An accepted purchase stays pending until
 * SimulateComplete, SimulateFail or enough Update time answers it, and one purchase can be pending
 * at a time. Refusals are answered inside the Purchase call.
 */
#include "engine/services/purchases.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/log.h"

namespace lh {
namespace {

const std::vector<StoreProduct> kPacks = {
    {"pack_small", "Small pack", "$0.99"}, {"pack_medium", "Medium pack", "$2.99"}, {"pack_large", "Large pack", "$7.99"}};

struct ResultLog {
    std::vector<PurchaseResult> results;
    // The callback captures this, so the log must stay alive while its purchase is pending.
    PurchaseCallback Callback() {
        return [this](const PurchaseResult& r) { results.push_back(r); };
    }
};

TEST(OfflinePurchasesTest, UnavailableAndFailsAtOnce) {
    Debug::SetEchoToStderr(false);
    SetPurchases(nullptr);
    EXPECT_FALSE(Purchases().Available());
    EXPECT_TRUE(Purchases().Products().empty());
    // An unknown price is an empty string, not an error, both here and in the simulated store.
    EXPECT_EQ(Purchases().LocalizedPrice("pack_small"), "");
    ResultLog log;
    Purchases().Purchase("pack_small", log.Callback());
    ASSERT_EQ(log.results.size(), 1u);
    EXPECT_FALSE(log.results[0].Success);
    EXPECT_EQ(log.results[0].Error, "unavailable");
    EXPECT_EQ(log.results[0].ProductId, "pack_small");
    EXPECT_FALSE(Purchases().PurchaseInProgress());
}

TEST(SimulatedPurchasesTest, ProductsAndPrices) {
    SimulatedPurchases store({{"small", "100 Gems", "0,99 €"}, {"big", "1000 Gems", "7,99 €"}});
    EXPECT_TRUE(store.Available());
    ASSERT_EQ(store.Products().size(), 2u);
    // The price text comes back as given, with its comma and currency sign; the store does no
    // formatting.
    EXPECT_EQ(store.LocalizedPrice("big"), "7,99 €");
    EXPECT_EQ(store.LocalizedPrice("none"), "");
    // A default store sells what the game handed over.
    const std::vector<StoreProduct> saved = SimulatedProducts();
    SetSimulatedProducts(kPacks);
    // A default-constructed store takes the shared list, so this temporary sees kPacks and the
    // next one sees nothing.
    EXPECT_EQ(SimulatedPurchases().LocalizedPrice("pack_medium"), "$2.99");
    SetSimulatedProducts({});
    EXPECT_TRUE(SimulatedPurchases().Products().empty());
    SetSimulatedProducts(saved);
}

TEST(SimulatedPurchasesTest, ManualAnswers) {
    Debug::SetEchoToStderr(false);
    struct Case {
        bool complete;
        bool success;
        const char* error;
    };
    for (Case c : {Case{true, true, ""}, Case{false, false, "cancelled"}}) {
        SimulatedPurchases store(kPacks);
        ResultLog log;
        store.Purchase("pack_small", log.Callback());
        store.Update(1000);  // manual mode never answers by itself
        EXPECT_TRUE(log.results.empty());
        EXPECT_TRUE(store.PurchaseInProgress());
        // Both calls return true when a purchase was waiting for an answer, and false once none is
        // left, as checked below.
        EXPECT_TRUE(c.complete ? store.SimulateComplete() : store.SimulateFail());
        ASSERT_EQ(log.results.size(), 1u);
        EXPECT_EQ(log.results[0].Success, c.success);
        EXPECT_EQ(log.results[0].Error, c.error);
        // Counts successful purchases only, so the cancelled case leaves it at 0.
        EXPECT_EQ(store.Completed, c.success ? 1 : 0);
        EXPECT_FALSE(store.PurchaseInProgress());
        EXPECT_FALSE(store.SimulateComplete());  // nothing left to answer
        EXPECT_EQ(log.results.size(), 1u);
    }
}

TEST(SimulatedPurchasesTest, TimedModes) {
    struct Case {
        SimulatedPurchases::Mode mode;
        bool success;
    };
    for (Case c : {Case{SimulatedPurchases::Mode::CompleteAfterDelay, true},
                   Case{SimulatedPurchases::Mode::FailAfterDelay, false}}) {
        Debug::SetEchoToStderr(false);
        SimulatedPurchases store(kPacks);
        store.AnswerMode = c.mode;
        store.DelaySeconds = 1.0f;
        ResultLog log;
        store.Purchase("pack_medium", log.Callback());
        store.Update(0.5f);
        EXPECT_TRUE(log.results.empty());
        // Two halves add up to exactly 1.0 in floating point, so the answer must come on reaching
        // the delay, not after passing it.
        store.Update(0.5f);
        ASSERT_EQ(log.results.size(), 1u);
        EXPECT_EQ(log.results[0].Success, c.success);
        EXPECT_EQ(log.results[0].ProductId, "pack_medium");
    }
}

TEST(SimulatedPurchasesTest, RefusesUnknownAndSecondPurchase) {
    Debug::SetEchoToStderr(false);
    // Drops lines from earlier tests, so the "nope" line found below was logged here.
    Debug::ClearCaptured();
    SimulatedPurchases store(kPacks);
    ResultLog unknown, first, second;
    store.Purchase("nope", unknown.Callback());
    ASSERT_EQ(unknown.results.size(), 1u);
    EXPECT_EQ(unknown.results[0].Error, "unknown product");
    EXPECT_TRUE(Debug::HasLine("nope", LogLevel::Error));

    store.Purchase("pack_small", first.Callback());
    // The second request is refused without disturbing the first, which stays pending and
    // completes below.
    store.Purchase("pack_large", second.Callback());
    ASSERT_EQ(second.results.size(), 1u);
    EXPECT_EQ(second.results[0].Error, "busy");
    EXPECT_TRUE(first.results.empty());
    store.SimulateComplete();
    ASSERT_EQ(first.results.size(), 1u);
    EXPECT_EQ(first.results[0].ProductId, "pack_small");
    // Requests are noted before they are judged, so the unknown and the busy one are listed too.
    EXPECT_EQ(store.Requested, (std::vector<std::string>{"nope", "pack_small", "pack_large"}));
}

TEST(SimulatedPurchasesTest, CallbackMayBuyAgain) {
    SimulatedPurchases store(kPacks);
    int bought = 0;
    std::function<void()> buy = [&] {
        store.Purchase("pack_small", [&](const PurchaseResult& r) {
            // The first success buys again and the second stops, since the count rises before the
            // comparison.
            if (r.Success && ++bought < 2) buy();
        });
    };
    buy();
    // The store must clear its pending purchase before calling back; otherwise the purchase made
    // inside the callback would be refused as busy.
    store.SimulateComplete();
    // This is the second purchase, started from within the first one's callback.
    EXPECT_TRUE(store.PurchaseInProgress());
    store.SimulateComplete();
    EXPECT_EQ(bought, 2);
    EXPECT_FALSE(store.PurchaseInProgress());
}

}  // namespace
}  // namespace lh
