/*
 * Tests the diamond shop from opening it to the credit on the profile, with simulated ads and
 * purchases in place of the real services. A test registers the services it needs, opens the shop
 * and steps time by hand, so waits for loading, video and label animation take no real time.
 * Without a registered service the matching offers have to stay hidden.
 */
#include "services/form_in_app_purchase.h"

#include "app/main_controller.h"
#include "engine/base/files.h"
#include "engine/services/ads.h"
#include "engine/services/purchases.h"
#include "services_fixture.h"

namespace lh {
namespace {

struct ShopTest : test::ServicesFixture {
    // The simulated services are locals of the test bodies and are already gone here, so the
    // global pointers are cleared before the base fixture takes down the rest.
    void TearDown() override {
        SetAds(nullptr);
        SetPurchases(nullptr);
        ServicesFixture::TearDown();
    }
    // Real-time services step with the frames here, as the frame loop does in the game.
    void Frames(float seconds) {
        // The services step before the world, so a result they report is already visible to the
        // game objects in the same frame.
        for (float t = 0; t < seconds; t += 1.0f / 60) {
            Ads().Update(1.0f / 60);
            Purchases().Update(1.0f / 60);
            world->Frame(1.0f / 60);
        }
    }
};

TEST_F(ShopTest, ARewardedVideoCreditsItsDiamondsOnceAndSavesOnce) {
    SimulatedAds ads;
    SetAds(&ads);
    Player& p = Profile();
    p.SaveData.Diamond = 20;
    formInAppPurchase* shop = formInAppPurchase::Open();
    ASSERT_TRUE(shop);
    Frames(1);
    GameObject* tile = shop->AdReward.Get();
    ASSERT_TRUE(tile && tile->ActiveInHierarchy()) << "ads are on: the video tile is offered";
    tile->GetComponent<ShopItem>()->Buy();
    // The waiting view is up as soon as the purchase starts, before a single frame has passed.
    EXPECT_TRUE(shop->PleaseWait.Get()->ActiveSelf());
    int saves = 0;
    // The hook serves as a counter: returning false lets the write go ahead. Backup files also
    // contain the save's name, so paths with .bak are left out.
    Files::SetWriteFailureHook([&](const std::string& path) {
        saves += path.find("save.sav") != std::string::npos && path.find(".bak") == std::string::npos;
        return false;
    });
    // Loading time plus video length, with 0.2 s to spare, ends just after the reward but before
    // the label has landed.
    Frames(ads.LoadSeconds + ads.VideoSeconds + 0.2f);
    EXPECT_FALSE(shop->PleaseWait.Get()->ActiveSelf());
    EXPECT_FALSE(tile->ActiveSelf()) << "the watched video's tile goes";
    EXPECT_EQ(p.SaveData.Diamond, 20) << "the diamonds count when the label lands";
    Frames(4);
    // Removed before the test ends, since the hook holds a reference to the local counter.
    Files::SetWriteFailureHook({});
    // The 20 from the start plus 100 for the video. The further three seconds below show that no
    // second credit follows.
    EXPECT_EQ(p.SaveData.Diamond, 120);
    EXPECT_EQ(saves, 1);
    Frames(3);
    EXPECT_EQ(p.SaveData.Diamond, 120);
    EXPECT_EQ(ads.RewardedVideosShown, 1);
}

TEST_F(ShopTest, OfflineNothingIsOfferedThatCannotWork) {
    Profile();
    formInAppPurchase* shop = formInAppPurchase::Open();
    ASSERT_TRUE(shop);
    Frames(1);
    EXPECT_FALSE(shop->AdReward.Get()->ActiveSelf()) << "no video tile without ads";
    EXPECT_FALSE(shop->Offers.Get()->ActiveSelf()) << "no packs without a store";
    EXPECT_TRUE(shop->labelNothingToSell->Object()->ActiveSelf()) << "the shop says why it is empty";
}

TEST_F(ShopTest, ACompletedPurchaseCreditsThePackAndAFailedOneNothing) {
    SimulatedPurchases store;
    SetPurchases(&store);
    Player& p = Profile();
    formInAppPurchase* shop = formInAppPurchase::Open();
    Frames(1);
    GameObject* pack = shop->Offers.Get()->FindChild("Pack1");
    ASSERT_TRUE(pack && pack->ActiveInHierarchy());
    auto* item = pack->GetComponent<ShopItem>();
    EXPECT_EQ(item->DiamondsReward, 500);
    item->Buy();
    // The purchase stays open until the simulated store is told how it ends, so the test decides
    // between failure and success.
    store.SimulateFail();
    Frames(5);
    EXPECT_EQ(p.SaveData.Diamond, 0);
    EXPECT_FALSE(shop->PleaseWait.Get()->ActiveSelf());
    shop->Show();
    // The same item is bought again, which shows that a failed purchase does not block a later
    // one. The balance goes from 0 to the pack's 500.
    item->Buy();
    store.SimulateComplete();
    Frames(5);
    EXPECT_EQ(p.SaveData.Diamond, 500);
}

}  // namespace
}  // namespace lh
