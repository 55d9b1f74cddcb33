#pragma once
// The story map "cemetery": a wide night picture of the festival's cemetery that scrolls sideways,
// its decorations built one by one, the store strip of their slots, the buttons to the level, the
// level list, the card collection, the purchase screen and the map menu, and the story: dialogs
// and unlocks by progress, one frame at a time.
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "engine/scene/object.h"
#include "engine/scene/tween.h"
#include "engine/ui/ui_scroll.h"
#include "engine/ui/ui_widgets.h"
#include "meta/decorations.h"

namespace lh {

struct Player;
struct StoreItemSave;
class CemeteryDialog;
class CemeteryDialogNoChar;
class formBuyItem;
class formLevels;
class StoreItem;

// A decoration on the map with its three variants.
class CemeteryItem : public Behaviour {
public:
    const CemeteryItemInfo* Info = nullptr;
    Handle<Image> Item01, Item02, Item03;
    Handle<Image> ItemToShow;

    // The profile's record (looked up, or made, by the decoration's name).
    lh::StoreItemSave* Save() const;
    void Load();
    Image* ChangeNow(int whichOne);
    Image* BuyNow(int whichOne);
    void UpdateItemToShow(int whichOne);
    bool OnPointerClick(PointerEvent& e) override;
};

class Cemetery : public Behaviour {
public:
    static Cemetery* Instance;

    Handle<ScrollRect> Map;
    Handle<formBuyItem> FormBuyItem;
    Handle<lh::CemeteryDialog> CemeteryDialog;
    Handle<lh::CemeteryDialogNoChar> CemeteryDialogNoChar;
    Handle<Dialog> formMenu;
    Handle<Dialog> formLevels;
    Handle<Dialog> formCardsCollection;
    Handle<CanvasGroup> ItemName;
    Handle<TextLabel> labelItemName;
    std::vector<Handle<CemeteryItem>> CemeteryItemList;
    Handle<Button> btPlay, btCollection, btLevel;
    Handle<RectTransform> btFirstItem;
    std::vector<Handle<StoreItem>> StoreItems;
    Handle<StoreItem> StoreItemToZoom;
    // The plain purse labels (the animated ones replace them).
    Handle<TextLabel> labelGold, labelDiamond;

    // The story's slots by decoration.
    StoreItem* Slot(const std::string& decoration) const;

    void Play();
    void Left();
    void Right();
    void Menu();
    void MainMenu();
    void Options();
    void QuitGame();
    void CardsCollection();
    void ShowLevels();
    void ShowInApp();
    CemeteryItem* GetCemeteryItem(const std::string& name) const;
    void ShowInfo(StoreItem* storeItem);
    void HideInfo();
    void CheckDialog(const std::string& tag, const std::vector<std::string>& dialogs,
                     std::function<void()> onShow = {}, std::function<void()> onHide = {});
    void CheckDialogNoChar(const std::string& tag, const std::vector<std::string>& dialogs,
                           std::function<void()> onShow = {}, std::function<void()> onHide = {});
    void ZoomStoreItem(StoreItem* storeItem);
    void UnlockGroup(int group);
    // The open story dialog's tag, "" when none (the driver reads it).
    std::string OpenDialogTag() const;
    // The story entry (1 to 24) whose dialog the profile saw last; 0 when none yet.
    int LastStoryStep() const;

    void Awake() override { Instance = this; }
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Tweener _scroll;
    void RunStory(Player& p);
};

// The map's store slots of an unlock group 1 to 4, the first being the one the map zooms to.
const std::vector<std::string>& UnlockGroupSlots(int group);

}  // namespace lh
