#pragma once
// The diamond shop: the store's diamond packs, the rewarded-video tile, and the flight of the
// diamonds a purchase or a video credits. A tile is shown only when what it sells can be had:
// packs while the store answers, the video while ads are on; with neither the shop says so.
#include <string>

#include "app/dialog_kit.h"
#include "engine/scene/sequence.h"

namespace lh {

class formInAppPurchase;

// One offer: a store pack (ProductId set) or the rewarded video (IsAdOffer).
class ShopItem : public Behaviour {
public:
    int DiamondsReward = 100;
    std::string ProductId;
    bool IsAdOffer = false;
    Handle<TextLabel> LabelDiamondsReward;
    Handle<TextLabel> LabelPrice;
    Handle<formInAppPurchase> Shop;

    void OnEnable() override;
    // The tile's button: the store's purchase, or the video.
    void Buy();
    void ShowAD();
};

class formInAppPurchase : public Behaviour {
public:
    static constexpr const char* TemplateName = "formInAppPurchase";
    static constexpr const char* AdRewardName = "AdReward";
    static formInAppPurchase* instance;

    Handle<TextLabel> labelDiamondsBonus;
    Handle<TextLabel> labelDiamonds;
    Handle<CanvasGroup> CanvasGroupDiamond;
    // The waiting view while the store or the video answers.
    ObjectRef PleaseWait;
    ObjectRef AdReward;
    ObjectRef Offers;
    Handle<TextLabel> labelNothingToSell;

    void Awake() override { instance = this; }
    void OnDestroy() override;
    void OnEnable() override;
    void Update() override;

    // Opens the shop on the running game's canvas, making it there the first time. nullptr when
    // the template is not registered.
    static formInAppPurchase* Open();
    void Show();
    // pos: where the label flies from, in the shop panel's space.
    void DiamondBought(int qtde, Vec3 pos);
    void CloseInAppPurchase();
    void ShowPleaseWait(bool show);
    bool Crediting() const { return _crediting; }

private:
    Task DiamondSequence(int qtde, Vec3 pos);
    bool _crediting = false;
};

void RegisterInAppPurchase();

}  // namespace lh
