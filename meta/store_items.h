#pragma once
// The map's store: one slot per decoration (its icon, a padlock while locked, a check once
// built), the buy dialog that builds a decoration for gold and pays its diamond reward, or
// changes a built one's variant for free, and the diamond offers the purchase screen sells.
#include <string>

#include "app/dialogs.h"
#include "engine/scene/object.h"
#include "engine/ui/ui_widgets.h"
#include "meta/decorations.h"

namespace lh {

struct StoreItemSave;

class StoreItem : public Behaviour {
public:
    const CemeteryItemInfo* Info = nullptr;
    Handle<Image> ItemImage, PadLock, Check;

    lh::StoreItemSave* Save() const;
    void Click();
    void UnlockItem();
    void Start() override;
    void Update() override;
    bool OnPointerEnter(PointerEvent& e) override;
    bool OnPointerExit(PointerEvent& e) override;

private:
    void Refresh();
};

class formBuyItem : public Behaviour {
public:
    Handle<Image> Item1, Item2, Item3;
    Handle<TextLabel> ItemTitle, ItemDescription, LabelReward, LabelPrice;
    Handle<Toggle> Item1Toggle, Item2Toggle, Item3Toggle;
    Handle<Button> btBuy, btChange;
    Handle<RectTransform> RewardFrame;
    const CemeteryItemInfo* Info = nullptr;

    lh::StoreItemSave* Save() const;
    void Show(const CemeteryItemInfo* item);
    // Bound to both the buy and the change button. Returns whether anything was built or changed.
    bool Buy();
    // The variant the toggles choose, 1 to 3.
    int ChosenVariant() const;
    void Choose(int variant);
};

// One diamond offer of the purchase screen: its product in the platform's store and the diamonds
// a completed purchase credits to the current profile (saved at once).
class ShopItem : public Behaviour {
public:
    std::string ProductId;
    int DiamondsReward = 100;
    Handle<TextLabel> LabelDiamondsReward, LabelPrice;

    void OnEnable() override;
    void Buy();
    // What a completed purchase does; also the credit of a rewarded advertisement.
    void Credit();
};

// The buy dialog "formBuyItem" on the map's canvas.
formBuyItem* BuildBuyItemDialog(GameObject* canvas);
// A store slot for the decoration, on the map's content.
StoreItem* BuildStoreItem(GameObject* parent, const CemeteryItemInfo& info, Vec2 at);

}  // namespace lh
