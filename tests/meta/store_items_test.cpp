/*
 * Checks buying cemetery decorations and diamond offers, both in the live profile and in the save
 * file. A decoration test sets gold and the bought variant first, opens the map, clicks a slot and
 * buys through the dialog, which changes the profile at once and then plays an animation. The
 * offer test puts a simulated purchase service in place and decides itself whether the purchase
 * fails or completes.
 */
#include "meta/store_items.h"

#include <gtest/gtest.h>

#include "app/save_data.h"
#include "engine/audio/sound.h"
#include "engine/base/files.h"
#include "engine/base/record_json.h"
#include "engine/services/purchases.h"
#include "support/map_fixture.h"

namespace lh {
namespace {

struct StoreItemsTest : test::MapFixture {
    // Price, reward and name come from the game's own item table, so the expectations follow it
    // when a price changes.
    const CemeteryItemInfo& candles = *FindCemeteryItemInfo(Decorations::FirstItem);
    void SetUp() override {
        MapFixture::SetUp();
        SeeStoryBefore({"dialog1", "help_play"});
    }
    // Clicks the slot as a player does, and needs an open map. The half second brings the dialog
    // up before it is returned.
    formBuyItem& Open(const std::string& decoration) {
        Map().Slot(decoration)->Click();
        world->Advance(0.5f);
        return *Map().FormBuyItem.Get();
    }
    // The profile as "save.sav" holds it now.
    PlayerSaveData Saved() {
        // Reads the file afresh on each call. If it is missing or does not parse, the expectation
        // fails and a default record comes back, instead of an index into an empty list.
        SaveData root;
        auto text = Files::ReadText(SaveFile::Path());
        EXPECT_TRUE(text && FromJson(*text, root).ok);
        return root.playerList.empty() ? PlayerSaveData{} : root.playerList[0]->SaveData;
    }
};

TEST_F(StoreItemsTest, TooLittleGoldIsRefusedWithNothingTaken) {
    // One coin short, the closest amount that must be refused. The 7 diamonds would show a reward
    // paid by mistake.
    Profile().SaveData.Gold = candles.ItemPrice - 1;
    Profile().SaveData.Diamond = 7;
    OpenMap(1);
    formBuyItem& buy = Open(candles.Name);
    // Cleared after the dialog has opened, so that only sounds from Buy are counted.
    Sound::ClearHistory();
    EXPECT_FALSE(buy.Buy());
    EXPECT_EQ(Plays("sfx_needmorecoins"), 1);
    EXPECT_EQ(Profile().SaveData.Gold, candles.ItemPrice - 1);
    EXPECT_EQ(Profile().SaveData.Diamond, 7);
    EXPECT_FALSE(Profile().SaveData.StoreItemSave(candles.Name).IsBought());
    EXPECT_TRUE(buy.Object()->ActiveSelf()) << "the dialog stays open";
    EXPECT_FALSE(Map().GetCemeteryItem(candles.Name)->Object()->ActiveSelf());
}

TEST_F(StoreItemsTest, ExactGoldBuildsTheChosenVariantPaysTheRewardAndSaves) {
    Profile().SaveData.Gold = candles.ItemPrice;
    OpenMap(1);
    formBuyItem& buy = Open(candles.Name);
    EXPECT_EQ(buy.LabelPrice->Text, "<sprite=0>" + std::to_string(candles.ItemPrice));
    EXPECT_EQ(buy.LabelReward->Text, "<sprite=2>+" + std::to_string(candles.DiamondReward));
    EXPECT_EQ(buy.ChosenVariant(), 1) << "an unbuilt decoration preselects the first variant";
    EXPECT_TRUE(buy.btBuy->Object()->ActiveSelf());
    EXPECT_FALSE(buy.btChange->Object()->ActiveSelf());
    // Not the preselected variant 1, so that the item built below proves the choice was used.
    buy.Choose(2);
    ASSERT_TRUE(buy.Buy());
    EXPECT_EQ(Profile().SaveData.Gold, 0);
    EXPECT_EQ(Profile().SaveData.Diamond, candles.DiamondReward);
    CemeteryItem& item = *Map().GetCemeteryItem(candles.Name);
    EXPECT_TRUE(item.Object()->ActiveSelf());
    EXPECT_TRUE(item.Item02->Object()->ActiveSelf());
    EXPECT_FALSE(item.Item01->Object()->ActiveSelf());
    EXPECT_TRUE(Main::main()->IsUiBlocked()) << "the buy animation holds the input";
    GameObject* mapContent = Map().Map->Content->Object();
    // Right after Buy the item is moved out of the map's content for its flight; the longer wait
    // below brings it back at scale 1.
    world->AdvanceFrames(2);
    EXPECT_FALSE(item.Object()->IsChildOf(mapContent)) << "it flies in front of the dialog";
    world->Advance(4.0f);
    EXPECT_FALSE(Dialogs::IsThereAnyVisible());
    EXPECT_EQ(item.Object()->Parent(), mapContent) << "and settles back into the map";
    EXPECT_EQ(item.Object()->LocalScale().x, 1);
    PlayerSaveData saved = Saved();
    EXPECT_EQ(saved.StoreItemSave(candles.Name).BoughtItem, 2);
    EXPECT_EQ(saved.Gold, 0);
    EXPECT_EQ(saved.Diamond, candles.DiamondReward);
}

TEST_F(StoreItemsTest, ABuiltDecorationChangesForFreeAndTheChangeIsSaved) {
    Profile().SaveData.Gold = 55;
    Profile().SaveData.Diamond = 3;
    // BoughtItem holds the number of the built variant, so 3 must show Item03 when the map opens.
    Profile().SaveData.StoreItemSave(candles.Name).BoughtItem = 3;
    OpenMap(1);
    EXPECT_TRUE(Map().GetCemeteryItem(candles.Name)->Item03->Object()->ActiveSelf()) << "built as variant 3";
    formBuyItem& buy = Open(candles.Name);
    EXPECT_EQ(buy.ChosenVariant(), 3);
    EXPECT_FALSE(buy.btBuy->Object()->ActiveSelf());
    EXPECT_TRUE(buy.btChange->Object()->ActiveSelf());
    EXPECT_FALSE(buy.LabelReward->Object()->ActiveSelf());
    buy.Choose(1);
    // The same Buy call serves a change: it succeeds but leaves the 55 gold and 3 diamonds as they
    // were.
    ASSERT_TRUE(buy.Buy());
    world->Advance(4.0f);
    EXPECT_EQ(Profile().SaveData.Gold, 55);
    EXPECT_EQ(Profile().SaveData.Diamond, 3);
    CemeteryItem& item = *Map().GetCemeteryItem(candles.Name);
    EXPECT_TRUE(item.Item01->Object()->ActiveSelf());
    EXPECT_FALSE(item.Item03->Object()->ActiveSelf());
    EXPECT_EQ(Saved().StoreItemSave(candles.Name).BoughtItem, 1);
    // After a restart the map shows the change.
    Start();
    OpenMap(1);
    // Looked up again, since the item reference above belongs to the map before the restart.
    EXPECT_TRUE(Map().GetCemeteryItem(candles.Name)->Item01->Object()->ActiveSelf());
}

TEST_F(StoreItemsTest, ALockedSlotRefusesWithItsSoundHalfASecondLater) {
    OpenMap(1);
    StoreItem& cake = *Map().Slot(Decorations::Cake);
    ASSERT_TRUE(cake.Save()->IsLocked());
    Sound::ClearHistory();
    cake.Click();
    world->Advance(0.1f);
    EXPECT_FALSE(Dialogs::IsThereAnyVisible());
    EXPECT_TRUE(cake.PadLock->Object()->ActiveSelf());
    EXPECT_EQ(Plays("sfx_locked"), 0) << "not yet";
    Sound::Update(0.5f);  // the sound manager's clock, which the game's frame loop steps
    // back() on an empty history would be undefined behaviour, so the test stops here if no sound
    // has played.
    ASSERT_FALSE(Sound::History().empty());
    EXPECT_EQ(Sound::History().back().Group, "sfx_locked");
}

TEST_F(StoreItemsTest, ADiamondOfferCreditsOnlyACompletedPurchaseAndSaves) {
    SimulatedPurchases sim;
    SetPurchases(&sim);
    // Takes the service out again even when an ASSERT leaves the test early. It is declared after
    // sim and so destroyed before it, and the global pointer never outlives the object.
    struct Offline {
        ~Offline() { SetPurchases(nullptr); }
    } offline;
    OpenMap(1);
    GameObject* o = world->CreateObject("Offer");
    auto* offer = o->AddComponent<ShopItem>();
    offer->ProductId = "diamonds_500";
    offer->DiamondsReward = 500;
    Profile().SaveData.Diamond = 10;
    // Buy only starts the purchase; the diamonds wait for its outcome. A failure leaves 10 and
    // allows another try, and completion makes it 10 + 500 = 510.
    offer->Buy();
    ASSERT_TRUE(sim.SimulateFail());
    EXPECT_EQ(Profile().SaveData.Diamond, 10);
    offer->Buy();
    ASSERT_TRUE(sim.SimulateComplete());
    EXPECT_EQ(Profile().SaveData.Diamond, 510);
    EXPECT_EQ(Saved().Diamond, 510);
}

}  // namespace
}  // namespace lh
