#pragma once
// The booster bar of the level scene: one button per booster kind, the use panel that names the
// booster and marks its targets, the buy dialog (packs of 1, 2 and 5 for diamonds) and the dialog
// shown the first time a booster kind is found.
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/save_data.h"
#include "core/card_types.h"
#include "engine/ui/ui_build.h"

namespace lh {

class Card;
class CardBoard;

class LevelBooster : public Behaviour {
public:
    // The button's panel triggers and states: "Locked" and the last trigger fired ("Unlock").
    bool AnimatorLocked = true;
    std::string LastTrigger;
    const lh::SpecialCardConfig* SpecialCardConfig = nullptr;
    Handle<Image> CardSprite, ItemSprite, PadLock;
    Handle<TextLabel> labelQtde;
    ObjectRef labelPlus;
    bool UseInfoVisible = false;

    CardType Kind() const;
    // The player's entry for this kind; null without a profile. Looked up each time, as the list grows.
    lh::BoosterSave* BoosterSave() const;
    bool Locked() const;
    int Qtde() const;
    // Whether a press now opens the use panel (unlocked, in stock, no power-up animating).
    bool Usable() const;

    void ClickBooster();
    void ShowInfo();
    int Price(int qtde) const;
    bool BuyBooster(int qtde);
    void Unlock();
    static void CancelAllUsingPowerups();
    void Refresh();
    // The name tooltip follows the pointer over unlocked buttons.
    bool OnPointerEnter(PointerEvent& e) override;
    bool OnPointerExit(PointerEvent& e) override;
    void Update() override;
};

class LevelBoosters : public Behaviour {
public:
    Handle<ScrollRect> Scroll;
    // The panel's last trigger, "Show" or "Hide".
    std::string AnimatorTrigger;
    std::vector<Handle<lh::LevelBooster>> Boosters;
    int Pos = 0;
    ObjectRef UsePanel;
    ObjectRef btUse;
    Handle<TextLabel> BoosterNameText, BoosterInfoText;
    Handle<Image> BoosterImage;
    Handle<CanvasGroup> BoosterName;
    Handle<TextLabel> BoosterNameLabel;
    float ShowNextTickCount = 0;
    Handle<lh::LevelBooster> ActiveBooster;
    float PlayingTickCount = 0;
    bool MoreThan3Unlocked = false;
    bool MouseOver = false;
    static LevelBoosters* instance;

    bool NeedUseButton() const;
    void ShowUseInfo(LevelBooster* booster);
    void UseBooster();
    // The bar's key or hammer on the marked card the player picked.
    void UseOn(Card& card);
    void Close();
    void DelayedClose(float delay);
    void UnlockAnimation(CardType cardType);
    void TrazPraPrimeiro(CardType cardType);
    void Left();
    void Right();
    LevelBooster* Find(CardType kind) const;
    bool UseButtonShown() const;
    // Scrolls the bar by a share of its width, eased.
    void ScrollBy(float delta, float seconds);
    void ShowInfo(lh::LevelBooster* booster);
    void HideInfo();
    bool OnPointerEnter(PointerEvent& e) override;
    bool OnPointerExit(PointerEvent& e) override;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

private:
    bool EsperandoFechar = false;
};

class BuyBooster : public Behaviour {
public:
    Handle<Image> BoosterSprite1, BoosterSprite2, BoosterSprite5;
    std::vector<Handle<Image>> Cards;
    Handle<TextLabel> BoosterInfo, BoosterTitle;
    Handle<TextLabel> BoosterPrice1, BoosterPrice2, BoosterPrice5;
    Handle<TextLabel> BoosterPrice1NotEnoughCoins, BoosterPrice2NotEnoughCoins, BoosterPrice5NotEnoughCoins;
    Handle<lh::LevelBooster> LevelBooster;
    Handle<Dialog> Form;
    Handle<Button> UseButton;  // shown only while there is one to use
    static BuyBooster* instance;

    void Show(lh::LevelBooster* levelBooster);
    // Buys qtde (1, 2 or 5); on failure shows what is missing. Returns whether it bought.
    bool Buy(int qtde);
    void Buy1() { Buy(1); }
    void Buy2() { Buy(2); }
    void Buy5() { Buy(5); }
    void Use();
    void Close();
    void Awake() override;
    void OnDestroy() override;
};

class formNewBooster : public Behaviour {
public:
    Handle<Image> BoosterCard, BoosterImage;
    Handle<TextLabel> labelBooster, labelBoosterDescription;
    Handle<lh::Card> Card;
    CardType Kind = CardType::Card;
    Handle<Dialog> Form;
    static formNewBooster* instance;

    void Show(lh::Card* card);
    void Close();
    void Awake() override;
    void OnDestroy() override;
};

// The kinds of the bar, in order.
const std::vector<CardType>& BoosterBarKinds();
// The bar, its panel and the two dialogs under the level's canvas.
LevelBoosters* BuildLevelBoosters(GameObject* canvas);
// The table cards a booster acts on, as its panel marks them.
std::vector<Card*> BoosterTargets(CardType kind, const CardBoard& board);

}  // namespace lh
