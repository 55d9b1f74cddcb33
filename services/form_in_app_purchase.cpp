/*
 * Builds and runs the diamond shop dialog, from the tap on a tile to the diamonds in the player's
 * save. A tile's Buy() starts a store purchase or a rewarded video and raises the waiting view;
 * the answer comes back in a callback that lowers it and calls DiamondBought(). That starts
 * DiamondSequence(), which flies a label to the counter, adds the diamonds to the save, and then
 * closes the shop. The _crediting flag ties these together: while it is set, tiles ignore taps and
 * the counter stops following the save. RegisterInAppPurchase() has to run before the first
 * Open(), which creates the dialog from the registered template.
 */
#include "services/form_in_app_purchase.h"

#include "engine/ui/ui_localized.h"
#include "app/main_controller.h"
#include "engine/audio/sound.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "engine/services/ads.h"
#include "engine/services/purchases.h"
#include "services/ads_control.h"

namespace lh {

// Set by Open() as well as by Awake(), and cleared in OnDestroy(), after which the next Open()
// builds a new dialog.
formInAppPurchase* formInAppPurchase::instance = nullptr;

namespace {
std::string DiamondText(int count) {
    return "<sprite=2>" + std::to_string(count);
}

// Gives 0 when there is no running game or no player, so the counter can be drawn at any time.
int CurrentDiamonds() {
    Main* m = Main::main();
    lh::Player* p = m ? m->Player() : nullptr;
    return p ? p->SaveData.Diamond : 0;
}

// The packs' ids carry their diamonds: "diamonds_1500".
int DiamondsOf(const std::string& productId) {
    // Reads the digits after the last underscore, so "pack_2_500" gives 500. For "diamonds_1500",
    // n goes 1, 15, 150, 1500. An id with no underscore, with nothing after it, or with a
    // character there that is not a digit gives 0.
    size_t at = productId.find_last_of('_');
    if (at == std::string::npos) return 0;
    int n = 0;
    for (char c : productId.substr(at + 1)) {
        // The size test runs before the multiplication: n is at most 1,000,000 here, so the next
        // value is at most 10,000,009 and fits an int.
        if (c < '0' || c > '9' || n > 1'000'000) return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The tile's place in the shop's content, where the flying label lives.
Vec3 PlaceInContent(GameObject* tile) {
    // Adds up local positions from the tile to just below "Content"; rotation and scale of the
    // parents are not counted. A pack at (340, -10) inside Offers at (-170, 0) gives (170, -10).
    // The video tile sits directly in Content, so its own position is the result.
    Vec3 p = tile->LocalPosition();
    for (GameObject* o = tile->Parent(); o && o->Name != "Content"; o = o->Parent()) p = p + o->LocalPosition();
    return p;
}
}  // namespace

void ShopItem::OnEnable() {
    // The texts are set on enabling because BuildShop() fills in ProductId and DiamondsReward
    // after the labels are made. The price written at build time stays when the store has no
    // localized one.
    if (TextLabel* l = LabelDiamondsReward.Get()) l->Text = "<sprite=2>" + std::to_string(DiamondsReward);
    if (!ProductId.empty())
        if (TextLabel* l = LabelPrice.Get(); l && !Purchases().LocalizedPrice(ProductId).empty())
            l->Text = Purchases().LocalizedPrice(ProductId);
}

// Both kinds of tile share this handler. Taps are ignored while an earlier credit is still flying,
// since the sequence uses one label and one flag.
void ShopItem::Buy() {
    if (IsAdOffer) return ShowAD();
    formInAppPurchase* shop = Shop.Get();
    if (!shop || shop->Crediting()) return;
    Sound::Play("sfx-click");
    shop->ShowPleaseWait(true);
    // The store answers later, when the tile or the shop may be gone. The callback therefore holds
    // a handle and looks both up again instead of keeping this.
    Handle<ShopItem> self(this);
    Purchases().Purchase(ProductId, [self](const PurchaseResult& result) {
        ShopItem* item = self.Get();
        formInAppPurchase* shop = item ? item->Shop.Get() : nullptr;
        if (!shop) return;
        shop->ShowPleaseWait(false);
        if (!result.Success) {
            Debug::Log("Purchase of " + result.ProductId + " failed: " + result.Error);
            return;
        }
        shop->DiamondBought(item->DiamondsReward, PlaceInContent(item->Object()));
    });
}

// The first callback handles an earned reward. The second only lowers the waiting view, so no
// diamonds are credited there.
void ShopItem::ShowAD() {
    formInAppPurchase* shop = Shop.Get();
    AdsControl* ads = AdsControl::Current();
    if (!shop || !ads || shop->Crediting()) return;
    Sound::Play("sfx-click");
    shop->ShowPleaseWait(true);
    Handle<ShopItem> self(this);
    ads->ShowRewardedAd(
        [self] {
            ShopItem* item = self.Get();
            formInAppPurchase* shop = item ? item->Shop.Get() : nullptr;
            if (!shop) return;
            shop->ShowPleaseWait(false);
            // The diamonds leave once the waiting view has faded.
            Vec3 from = PlaceInContent(item->Object());
            // Reward and start position are copied now, so the delayed call needs only the shop
            // and not the tile, which is hidden just below.
            int reward = item->DiamondsReward;
            Handle<formInAppPurchase> shopHandle(shop);
            Tween::DelayedCall(0.3f, [shopHandle, reward, from] {
                if (formInAppPurchase* s = shopHandle.Get()) s->DiamondBought(reward, from);
            });
            // The offer is taken off the screen once used; Show() brings it back at the next
            // opening if ads are enabled.
            item->Object()->SetActive(false);
        },
        [self] {
            if (ShopItem* item = self.Get())
                if (formInAppPurchase* shop = item->Shop.Get()) shop->ShowPleaseWait(false);
        });
}

void formInAppPurchase::OnDestroy() {
    // The comparison keeps a dialog that is being destroyed from clearing the pointer to another
    // one.
    if (instance == this) instance = nullptr;
}

// The content starts invisible and fades in after half a second. This also undoes the zero alpha
// that the previous closing left behind.
void formInAppPurchase::OnEnable() {
    if (CanvasGroup* g = CanvasGroupDiamond.Get()) {
        g->Alpha = 0;
        Tween::Fade(g->Object(), 1, 0.3f).SetDelay(0.5f);
    }
}

void formInAppPurchase::Update() {
    // The counter follows the purse (a purchase elsewhere, a profile change) unless a credit is flying.
    if (TextLabel* l = labelDiamonds.Get(); l && !_crediting) l->Text = DiamondText(CurrentDiamonds());
}

formInAppPurchase* formInAppPurchase::Open() {
    if (!instance) {
        Main* m = Main::main();
        GameObject* canvas = m ? m->CanvasObject : nullptr;
        if (!canvas || !Templates::Has(TemplateName)) {
            Debug::LogError("The diamond shop cannot open: no canvas or no template \"formInAppPurchase\"");
            return nullptr;
        }
        World::Batch batch(canvas->GetWorld());
        // The dialog starts hidden, so its Awake comes only when it is first shown.
        if (GameObject* o = Templates::Instantiate(TemplateName, canvas))
            instance = o->GetComponent<formInAppPurchase>();
    }
    if (instance) instance->Show();
    return instance;
}

// Decides again at each opening what can be sold, so a store or ad service that has come or gone
// since the last time is reflected. The unavailable text appears only when both are missing.
void formInAppPurchase::Show() {
    const bool ads = Ads().AdsEnabled();
    const bool store = Purchases().Available();
    if (GameObject* o = AdReward.Get()) o->SetActive(ads);
    if (GameObject* o = Offers.Get()) o->SetActive(store);
    if (TextLabel* l = labelNothingToSell.Get()) l->Object()->SetActive(!ads && !store);
    Dialogs::ShowDialog(Object()->GetComponent<Dialog>());
    // Clears a waiting view that an earlier opening may have left up.
    ShowPleaseWait(false);
}

void formInAppPurchase::ShowPleaseWait(bool show) {
    if (GameObject* o = PleaseWait.Get()) o->SetActive(show);
}

void formInAppPurchase::DiamondBought(int qtde, Vec3 pos) {
    StartSequence(DiamondSequence(qtde, pos));
}

Task formInAppPurchase::DiamondSequence(int qtde, Vec3 pos) {
    // Freezes the counter at the old total, so the number does not change before the label reaches
    // it.
    _crediting = true;
    if (Main* m = Main::main()) m->SetBlockedUITickCount(2);
    Debug::Log("<color=green>Diamonds Bought</green> " + std::to_string(qtde));
    Sound::Play("sfx_use_coin");
    TextLabel* label = labelDiamondsBonus.Get();
    GameObject* flying = label ? label->Object() : nullptr;
    if (flying) {
        flying->SetActive(true);
        flying->SetLocalPosition(pos);
        // The turn further down is relative, so the angle has to start from zero each time the
        // label is reused.
        flying->SetLocalEulerAngles({0, 0, 0});
        label->Text = "<sprite=2>+" + std::to_string(qtde);
        flying->SetLocalScale({0, 0, 1});
        Tween::Scale(flying, 1.0f, 1.0f).SetEase(Ease::OutBounce);
    }
    co_await WaitSeconds(1.5f);
    if (flying) {
        // The counter and the flying label are both direct children of Content, so the local
        // position of one is a valid target for the other. With no counter the label stays where
        // it is.
        Vec3 target = labelDiamonds.Get() ? labelDiamonds->Object()->LocalPosition() : pos;
        Tween::LocalMove(flying, target, 1.0f).SetEase(Ease::InOutSine);
        Tween::LocalRotate(flying, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360).SetRelative();
        // The shrink starts when the one-second move ends and takes 0.3 seconds. Together they
        // make the 1.3 seconds waited below, so these times have to be changed together.
        Tween::Scale(flying, 0.0f, 0.3f).SetDelay(1.0f).SetEase(Ease::InBack);
    }
    co_await WaitSeconds(1.3f);
    if (flying) flying->SetActive(false);
    // The credit happens here, 1.5 + 1.3 = 2.8 seconds after the start, and is saved at once. Main
    // is looked up again because it may have changed during the waits.
    if (Main* m = Main::main()) {
        if (lh::Player* p = m->Player()) p->SaveData.Diamond = AddCurrency(p->SaveData.Diamond, qtde);
        m->Save();
    }
    // Cleared after the purse has changed, so the next Update() goes straight from the old total
    // to the new one.
    _crediting = false;
    co_await WaitSeconds(1.5f);
    if (CanvasGroup* g = CanvasGroupDiamond.Get()) Tween::Fade(g->Object(), 0, 0.3f);
    co_await WaitSeconds(0.3f);
    CloseInAppPurchase();
}

void formInAppPurchase::CloseInAppPurchase() {
    if (Main* m = Main::main()) m->SetBlockedUITickCount(0.5f);
    CanvasGroup* g = CanvasGroupDiamond.Get();
    if (!g) {
        Dialogs::CloseDialog(Object());
        return;
    }
    // The fade-in from OnEnable() may still be pending when the player closes quickly; left alive,
    // it could raise the alpha again while this fade lowers it.
    Tween::Kill(g->Object());
    Handle<formInAppPurchase> self(this);
    Tween::Fade(g->Object(), 0, 0.3f).OnComplete([self] {
        if (formInAppPurchase* s = self.Get()) Dialogs::CloseDialog(s->Object());
    });
}

namespace {
constexpr Vec2 PanelSize{1500, 860};
constexpr Vec2 TileSize{300, 420};

// Makes the card shared by packs and the video. The caller sets ProductId, DiamondsReward or
// IsAdOffer afterwards, and Buy() reads them at the time of the tap.
ShopItem* AddTile(GameObject* parent, formInAppPurchase* shop, const std::string& name, float x,
                  const std::string& picture, const std::string& priceText) {
    Image* tile = Ui::CreateImage(parent, name, {x, -10}, TileSize, "shop_tile");
    tile->Sliced = true;
    GameObject* o = tile->Object();
    auto* item = o->AddComponent<ShopItem>();
    item->Shop = shop;
    Image* art = Ui::CreateImage(o, "Picture", {0, 60}, {220, 180}, picture);
    art->PreserveAspect = true;
    // Keeps the picture from catching pointer input, as it is only decoration.
    art->RaycastTarget = false;
    item->LabelDiamondsReward = Ui::CreateText(o, "Diamonds", "", {0, -70}, {280, 60}, DialogText::Title.Sized(40));
    Button* buy = Ui::CreateButton(o, "btBuy", "", {0, -160}, {240, 90}, "button_green");
    buy->OnClick.AddPersistentListener(Bind(item, &ShopItem::Buy));
    if (TextLabel* l = buy->Object()->FindChild("Label")->GetComponent<TextLabel>()) {
        DialogText::ButtonLabel.Sized(34).ApplyTo(*l);
        l->Text = priceText;
        item->LabelPrice = l;
    }
    return item;
}

// Template builder: it lays out the dialog and wires its references. Closing goes through
// CloseInAppPurchase() so that the content fades first. The counter and the flying label have to
// stay directly under Content, as the flight relies on their sharing one space.
GameObject* BuildShop(World&, GameObject* parent) {
    DialogFrame f = BuildDialogFrame(parent, formInAppPurchase::TemplateName, "diamondshop", PanelSize);
    auto* shop = f.dialog->Object()->AddComponent<formInAppPurchase>();
    SetCloseAction(f, Bind(shop, &formInAppPurchase::CloseInAppPurchase));
    RectTransform* content = Ui::CreateRect(f.panel, "Content", {0, 0}, PanelSize);
    shop->CanvasGroupDiamond = content->Object()->AddComponent<CanvasGroup>();
    GameObject* c = content->Object();

    Image* purse = Ui::CreateImage(c, "Purse", {-PanelSize.x / 2 + 200, PanelSize.y / 2 - 110}, {260, 70}, "base");
    purse->Sliced = true;
    shop->labelDiamonds =
        Ui::CreateText(c, "labelDiamonds", DiamondText(0), {-PanelSize.x / 2 + 200, PanelSize.y / 2 - 110}, {240, 60},
                       DialogText::Value.Sized(40));

    // The store's packs, then the video; the row is centred on what is shown.
    RectTransform* offers = Ui::CreateRect(c, "Offers", {-170, 0}, {1100, 440});
    shop->Offers = offers->Object()->Ref();
    // With no store products yet, simulated ones supply the ids and prices, so the tiles exist in
    // any case; Show() decides whether the row is visible.
    const auto& products = Purchases().Products().empty() ? SimulatedProducts() : Purchases().Products();
    const char* pictures[] = {"shop_pack_small", "shop_pack_medium", "shop_pack_large"};
    const float step = 340;
    // At most three packs, one for each picture in the array above.
    const int n = static_cast<int>(std::min<size_t>(products.size(), 3));
    for (int i = 0; i < n; ++i) {
        // Three packs land at -340, 0 and 340, two at -170 and 170, one at 0. The division has to
        // be in floating point: with integers, two packs would land at 0 and 340. Offers is
        // shifted by -170, so three packs and the video at 510 form an even row at -510, -170, 170
        // and 510.
        ShopItem* item = AddTile(offers->Object(), shop, "Pack" + std::to_string(i + 1), (i - (n - 1) / 2.0f) * step,
                                 pictures[i], products[i].LocalizedPrice);
        item->ProductId = products[i].Id;
        item->DiamondsReward = DiamondsOf(products[i].Id);
    }
    ShopItem* video =
        AddTile(c, shop, formInAppPurchase::AdRewardName, 510, "shop_video", Localization::Get("watchvideo"));
    video->IsAdOffer = true;
    Ui::SetTermText(video->LabelPrice.Get(), "watchvideo");
    shop->AdReward = video->Object()->Ref();

    shop->labelNothingToSell =
        AddDialogText(c, "NothingToSell", "shopunavailable", {0, 0}, {1100, 300}, DialogText::Body.Sized(40));

    TextLabel* bonus = Ui::CreateText(c, "labelDiamondsBonus", "", {0, 0}, {320, 90}, DialogText::Title.Sized(60));
    bonus->RaycastTarget = false;
    bonus->Object()->SetActive(false);
    shop->labelDiamondsBonus = bonus;

    Image* wait = Ui::CreateShade(c, "PleaseWait", {0, 0, 0, 0.5f});
    Ui::SetTermText(Ui::CreateText(wait->Object(), "Text", "", {0, 0}, {800, 120}, DialogText::Title.Sized(54)),
                    "pleasewait");
    wait->Object()->SetActive(false);
    shop->PleaseWait = wait->Object()->Ref();
    return f.dialog->Object();
}
}  // namespace

void RegisterInAppPurchase() {
    Templates::Register(formInAppPurchase::TemplateName, BuildShop);
}

}  // namespace lh
