/*
 * Runs the decoration store: slots that mirror their saved record, the dialog that builds or
 * changes a decoration, and the diamond offers. A click on an open slot passes its info to the
 * dialog, whose Show fills in the pictures, prices and buttons; Buy then checks the gold and has
 * the map make the change. Slots and dialog share the record in the profile, found by the
 * decoration's name, so a slot shows the new state at its next update without being told. The
 * flight of the bought decoration is a separate sequence that runs after the purchase is already
 * made.
 */
#include "meta/store_items.h"

#include <vector>

#include "app/dialog_kit.h"
#include "app/main_controller.h"
#include "app/play_profile.h"
#include "app/save_data.h"
#include "engine/audio/sound.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/scene/input.h"
#include "engine/scene/sequence.h"
#include "engine/services/purchases.h"
#include "meta/canvas_points.h"
#include "meta/cemetery.h"

namespace lh {

namespace {
// Points into the profile itself, so a write through it changes the saved data directly. It is
// null without an info or a profile, and callers must check for that.
lh::StoreItemSave* RecordOf(const CemeteryItemInfo* info) {
    Player* p = info ? EnsurePlayProfile() : nullptr;
    return p ? &p->SaveData.StoreItemSave(info->Name) : nullptr;
}

void SaveGame() {
    if (Main* m = Main::main()) m->Save();
}

// The decoration flies in from the dialog's variant picture: input held, it leaves the map for the
// front of the canvas where the picture lies, the dialog fades, it glides home and settles back into
// the map, then every dialog closes.
Task BuyAnimation(Handle<Dialog> dialog, Handle<Image> chosen, Handle<Image> shown) {
    // 3.5 is the sum of the waits below, 0.5 + 1.0 + 2.0; a change to one of them has to be
    // matched here, or input comes back too early or too late.
    if (Main* m = Main::main()) m->SetBlockedUITickCount(3.5f);
    // The picture's parent is the decoration that flies. With no picture the flight is skipped,
    // yet the dialog still fades and closes.
    GameObject* decoration = shown ? shown->Object()->Parent() : nullptr;
    auto* rect = decoration ? decoration->GetComponent<RectTransform>() : nullptr;
    Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    // Kept as a reference that is looked up again after each wait, because the object may be
    // destroyed in between.
    ObjectRef deco = decoration ? decoration->Ref() : ObjectRef{};
    ObjectRef home;
    Vec3 homeLocal;
    int homeIndex = 0;
    Vec2 target;
    if (decoration && canvas && decoration->Parent()) {
        // Parent, local position and sibling index are noted before the move to the canvas, so
        // that the decoration can later go back to the same spot and the same drawing order.
        home = decoration->Parent()->Ref();
        homeLocal = decoration->LocalPosition();
        homeIndex = decoration->SiblingIndex();
        // Both ends of the flight are measured in the canvas while the decoration still stands in
        // the map. Without a chosen picture it starts at its own place and only changes size.
        target = CanvasCentre(decoration);
        const Vec2 start = chosen ? CanvasCentre(chosen->Object()) : target;
        Tween::Kill(decoration, true);
        decoration->SetParent(canvas->Object(), false);
        decoration->SetAsLastSibling();
        rect->SetAnchoredPosition(start);
        decoration->SetLocalScale({0.3f, 0.3f, 1});
        Tween::Scale(decoration, 1.3f, 0.5f);
    }
    if (Image* c = chosen.Get()) Tween::Fade(c->Object(), 0, 0.5f);
    co_await WaitSeconds(0.5f);
    if (Dialog* d = dialog.Get()) Tween::Fade(d->Object(), 0, 0.5f);
    co_await WaitSeconds(1.0f);
    if (GameObject* g = deco.Get()) {
        Tween::AnchorPos(g, target, 2.0f).SetEase(Ease::InOutSine);
        Tween::Scale(g, 1.0f, 2.0f).SetEase(Ease::OutBack);
    }
    if (Dialog* d = dialog.Get()) {
        d->Object()->SetActive(false);
        // The fade left the group at 0; it is put back once the dialog is hidden, so that it does
        // not come up invisible the next time.
        if (CanvasGroup* group = d->Group()) group->Alpha = 1;
    }
    // The dialogs close as the glide home begins, so the map is in view while the decoration
    // travels.
    Dialogs::CloseModals();
    co_await WaitSeconds(2.0f);
    GameObject* g = deco.Get();
    GameObject* parent = home.Get();
    if (g && parent) {
        // The glide's tweens are stopped before the saved place is restored, as one still running
        // would go on moving the decoration inside the map.
        Tween::Kill(g, true);
        g->SetParent(parent, false);
        g->SetSiblingIndex(homeIndex);
        g->SetLocalPosition(homeLocal);
        g->SetLocalScale({1, 1, 1});
    }
}
}  // namespace

// ---- StoreItem ----

lh::StoreItemSave* StoreItem::Save() const { return RecordOf(Info); }

void StoreItem::Start() {
    if (Image* i = ItemImage.Get(); i && Info) i->Sprite = Info->SpriteStore;
    Refresh();
}

// Called every frame, so unlocking and building show up here whichever code changed the record.
void StoreItem::Refresh() {
    lh::StoreItemSave* s = Save();
    if (!s) return;
    if (Image* lock = PadLock.Get()) lock->Object()->SetActive(s->IsLocked());
    if (Image* tick = Check.Get()) tick->Object()->SetActive(s->IsBought());
    if (Image* icon = ItemImage.Get()) icon->Color = s->IsLocked() ? Color{0.45f, 0.45f, 0.55f, 0.8f} : Color::White();
}

void StoreItem::Update() {
    Main* m = Main::main();
    // Each slot checks the key for itself, so one press unlocks every slot that is being updated,
    // not just the one under the pointer.
    if (m && m->IsCheatEnabled() && Input::GetKeyDown(Key::U)) UnlockItem();
    Refresh();
}

void StoreItem::UnlockItem() {
    if (lh::StoreItemSave* s = Save()) s->UnLock();
}

void StoreItem::Click() {
    lh::StoreItemSave* s = Save();
    if (!s) return;
    if (s->IsLocked()) {
        Sound::Play("sfx_locked", 1, {}, 0.5f);
        // Ends a shake still running from an earlier click, so that quick clicks do not shake from
        // an already shifted position.
        Tween::Kill(Object(), true);
        Tween::ShakePosition(Object(), 0.5f, {12, 0, 0}, 20);
        return;
    }
    if (Cemetery* map = Cemetery::Instance)
        if (formBuyItem* buy = map->FormBuyItem.Get()) buy->Show(Info);
}

bool StoreItem::OnPointerEnter(PointerEvent&) {
    lh::StoreItemSave* s = Save();
    // A locked slot gives no information on hovering.
    if (s && !s->IsLocked())
        if (Cemetery* map = Cemetery::Instance) map->ShowInfo(this);
    return false;
}

bool StoreItem::OnPointerExit(PointerEvent&) {
    if (Cemetery* map = Cemetery::Instance) map->HideInfo();
    return false;
}

// ---- formBuyItem ----

lh::StoreItemSave* formBuyItem::Save() const { return RecordOf(Info); }

// Variant 1 is also the answer when no toggle is on, so the result stays within 1 to 3.
int formBuyItem::ChosenVariant() const {
    if (Toggle* t = Item2Toggle.Get(); t && t->IsOn()) return 2;
    if (Toggle* t = Item3Toggle.Get(); t && t->IsOn()) return 3;
    return 1;
}

void formBuyItem::Choose(int variant) {
    Toggle* toggles[] = {Item1Toggle.Get(), Item2Toggle.Get(), Item3Toggle.Get()};
    // Sets all three toggles itself, the chosen one on and the others off, without raising their
    // change events.
    for (int i = 0; i < 3; ++i)
        if (toggles[i]) toggles[i]->SetIsOnWithoutNotify(i + 1 == variant);
}

void formBuyItem::Show(const CemeteryItemInfo* item) {
    if (!item) return;
    // Info has to be set before Save is called further down, since the record is looked up through
    // it.
    Info = item;
    if (CanvasGroup* g = Object()->GetComponent<CanvasGroup>()) g->Alpha = 1;
    if (Cemetery* map = Cemetery::Instance)
        if (RectTransform* pointer = map->btFirstItem.Get()) pointer->Object()->SetActive(false);
    const std::string* pictures[] = {&item->Item1, &item->Item2, &item->Item3};
    Image* images[] = {Item1.Get(), Item2.Get(), Item3.Get()};
    for (int i = 0; i < 3; ++i)
        if (Image* img = images[i]) {
            // The buy animation fades the chosen picture out, and the same pictures serve every
            // decoration; leftover tweens are stopped and colour and scale reset so that none
            // stays invisible.
            Tween::Kill(img->Object());
            img->Color = Color::White();
            img->Object()->SetLocalScale({1, 1, 1});
            img->Sprite = *pictures[i];
            img->Object()->SetActive(true);
        }
    if (TextLabel* t = ItemTitle.Get()) t->Text = item->Name.empty() ? "" : Localization::Get(item->Name);
    if (TextLabel* t = ItemDescription.Get()) t->Text = Localization::Get(item->Name + "_desc");
    if (TextLabel* t = LabelReward.Get())
        t->Text = FormatText("<sprite=2>+{0}", std::vector<std::string>{std::to_string(item->DiamondReward)});
    if (TextLabel* t = LabelPrice.Get())
        t->Text = FormatText("<sprite=0>{0}", std::vector<std::string>{std::to_string(item->ItemPrice)});
    lh::StoreItemSave* s = Save();
    const int built = s ? s->BoughtItem : -1;
    // Opens on the variant that stands on the map; anything but 2 or 3, including the -1 for a
    // missing record, selects the first.
    Choose(built == 2 ? 2 : built == 3 ? 3 : 1);
    const bool isBuilt = s && s->IsBought();
    // The buy and change buttons share one position, so exactly one of them may be active. The
    // reward is hidden for a built decoration because it is paid only once.
    if (Button* b = btBuy.Get()) b->Object()->SetActive(!isBuilt);
    if (RectTransform* f = RewardFrame.Get()) f->Object()->SetActive(!isBuilt);
    if (TextLabel* t = LabelReward.Get()) t->Object()->SetActive(!isBuilt);
    if (Button* b = btChange.Get()) b->Object()->SetActive(isBuilt);
    Dialogs::ShowDialog(Object()->GetComponent<Dialog>(), 0, ShowDialogEffect::Fade);
}

bool formBuyItem::Buy() {
    lh::StoreItemSave* s = Save();
    Player* p = EnsurePlayProfile();
    if (!s || !p || !Info) return false;
    // Read before anything is changed, because building alters the record and the later choice
    // between buying and changing depends on the earlier state.
    const bool builtBefore = s->IsBought();
    // Only a first build costs gold. At a price of 100, 99 gold is refused and 100 is enough; a
    // built decoration skips the check.
    if (!builtBefore && p->SaveData.Gold < Info->ItemPrice) {
        Sound::Play("sfx_needmorecoins");
        if (Button* b = btBuy.Get()) {
            Tween::Kill(b->Object(), true);
            Tween::ShakePosition(b->Object(), 0.4f, {14, 0, 0}, 20);
        }
        return false;
    }
    Sound::Play("sfx_changebuy");
    const int variant = ChosenVariant();
    Image* chosen = variant == 2 ? Item2.Get() : variant == 3 ? Item3.Get() : Item1.Get();
    Cemetery* map = Cemetery::Instance;
    CemeteryItem* decoration = map ? map->GetCemeteryItem(Info->Name) : nullptr;
    Image* shown = nullptr;
    if (!decoration) {
        // No map to build on: the record still changes, as the map would have changed it.
        Debug::LogError("The decoration " + Info->Name + " is not on the map");
        if (!builtBefore) {
            // The price goes in as a negative amount; the check above has made sure the gold
            // covers it.
            p->SaveData.Gold = AddCurrency(p->SaveData.Gold, -Info->ItemPrice);
            p->SaveData.Diamond = AddCurrency(p->SaveData.Diamond, Info->DiamondReward);
        }
        s->BoughtItem = variant;
        SaveGame();
    } else {
        // On this path the map makes the change, and the picture it returns is what the animation
        // uses to find the decoration.
        shown = builtBefore ? decoration->ChangeNow(variant) : decoration->BuyNow(variant);
    }
    // Started on Main rather than on this dialog, because the animation itself switches the dialog
    // off halfway through.
    if (Main* m = Main::main())
        m->StartSequence(BuyAnimation(Handle<Dialog>(Object()->GetComponent<Dialog>()), Handle<Image>(chosen),
                                      Handle<Image>(shown)));
    return true;
}

// ---- ShopItem ----

void ShopItem::OnEnable() {
    if (TextLabel* t = LabelDiamondsReward.Get())
        t->Text = FormatText("<sprite=2>{0}", std::vector<std::string>{std::to_string(DiamondsReward)});
    // An empty price means the store has none to give, and the label then keeps the text it has.
    if (TextLabel* t = LabelPrice.Get())
        if (std::string price = Purchases().LocalizedPrice(ProductId); !price.empty()) t->Text = price;
}

void ShopItem::Buy() {
    Handle<ShopItem> self(this);
    Purchases().Purchase(ProductId, [self](const PurchaseResult& r) {
        ShopItem* item = self.Get();
        // A purchase that fails is only logged; the diamonds stay as they are.
        if (!r.Success) {
            Debug::Log("The purchase of " + r.ProductId + " did not complete: " + r.Error);
            return;
        }
        if (item) item->Credit();
    });
}

void ShopItem::Credit() {
    Player* p = EnsurePlayProfile();
    if (!p) return;
    p->SaveData.Diamond = AddCurrency(p->SaveData.Diamond, DiamondsReward);
    Sound::Play("sfx_use_coin");
    SaveGame();
}

// ---- building ----

formBuyItem* BuildBuyItemDialog(GameObject* canvas) {
    DialogFrame f = BuildDialogFrame(canvas, "formBuyItem", "decoration", {1200, 820});
    auto* buy = f.dialog->Object()->AddComponent<formBuyItem>();
    // Left blank here because Show writes the decoration's name into it each time.
    f.title->Text = "";
    buy->ItemTitle = f.title;
    buy->ItemDescription = Ui::CreateText(f.panel, "ItemDescription", "", {0, 230}, {1000, 120}, DialogText::Body);
    GameObject* choice = Ui::CreateRect(f.panel, "Variants", {0, -20}, {1100, 340})->Object();
    // The group ties the three toggles together so that choosing one variant releases the other.
    auto* group = choice->AddComponent<ToggleGroup>();
    Handle<Image>* images[] = {&buy->Item1, &buy->Item2, &buy->Item3};
    Handle<Toggle>* toggles[] = {&buy->Item1Toggle, &buy->Item2Toggle, &buy->Item3Toggle};
    for (int i = 0; i < 3; ++i) {
        // Centres at -330, 0 and 330; with toggles 300 wide this leaves gaps of 30.
        const float x = (i - 1) * 330.0f;
        Toggle* t = Ui::CreateToggle(choice, "Item" + std::to_string(i + 1) + "Toggle", {x, 0}, {300, 320}, group);
        if (GameObject* bg = t->Object()->FindChild("Background"))
            if (auto* r = bg->GetComponent<RectTransform>()) r->Stretch();
        if (GameObject* bg = t->Object()->FindChild("Background"))
            if (auto* img = bg->GetComponent<Image>()) {
                img->Sprite = "panel_night";
                img->Sliced = true;
            }
        if (Graphic* mark = t->Checkmark.Get())
            if (auto* r = mark->Transform()) {
                // A small tick in the chosen variant's corner, above its picture.
                r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                // At (105, -115) a tick of 72 reaches 141 across and 151 down, just inside the
                // toggle's half size of 150 by 160.
                r->SetSize({72, 72});
                r->SetAnchoredPosition({105, -115});
                mark->Object()->SetParent(t->Object(), false);
            }
        Image* picture = Ui::CreateImage(t->Object(), "Item" + std::to_string(i + 1), {0, 10}, {250, 260});
        picture->PreserveAspect = true;
        // The picture covers most of the toggle, so it must let the pointer through for the toggle
        // to be pressed.
        picture->RaycastTarget = false;
        // The picture was added after the tick and would be drawn over it; moving the tick to the
        // end puts it on top again.
        if (Graphic* mark = t->Checkmark.Get()) mark->Object()->SetAsLastSibling();
        *images[i] = picture;
        *toggles[i] = t;
    }
    RectTransform* frame = Ui::CreateImage(f.panel, "RewardFrame", {-250, -270}, {300, 90}, "panel_night")->Transform();
    buy->RewardFrame = frame;
    buy->LabelReward = Ui::CreateText(f.panel, "LabelReward", "", {-250, -270}, {300, 90},
                                      LabelStyle{.FontSize = 44, .Outline = true});
    buy->LabelPrice = Ui::CreateText(f.panel, "LabelPrice", "", {250, -200}, {300, 70},
                                     LabelStyle{.FontSize = 44, .Color = DialogText::Ink});
    // Both buttons call Buy, which tells building from changing by the record. The handle makes a
    // press harmless once the dialog is gone.
    buy->btBuy = AddDialogButton(f.panel, "btBuy", "buy", {250, -300}, "button_green", [h = Handle<formBuyItem>(buy)] {
        if (formBuyItem* b = h.Get()) b->Buy();
    });
    buy->btChange = AddDialogButton(f.panel, "btChange", "change", {250, -300}, "button_turquoise",
                                    [h = Handle<formBuyItem>(buy)] {
                                        if (formBuyItem* b = h.Get()) b->Buy();
                                    });
    f.dialog->OkButton = buy->btBuy;
    return buy;
}

StoreItem* BuildStoreItem(GameObject* parent, const CemeteryItemInfo& info, Vec2 at) {
    Image* base = Ui::CreateImage(parent, "StoreItem" + info.Name, at, {130, 130}, "button_round");
    Button* press = base->Object()->AddComponent<Button>();
    auto* slot = base->Object()->AddComponent<StoreItem>();
    // Only the address is kept, so the info must outlive the slot; a temporary must not be passed
    // in.
    slot->Info = &info;
    Image* icon = Ui::CreateImage(base->Object(), "ItemImage", {0, 4}, {104, 104}, info.SpriteStore);
    icon->PreserveAspect = true;
    icon->RaycastTarget = false;
    slot->ItemImage = icon;
    Image* lock = Ui::CreateImage(base->Object(), "PadLock", {34, -34}, {64, 64}, "padlock");
    lock->RaycastTarget = false;
    slot->PadLock = lock;
    Image* tick = Ui::CreateImage(base->Object(), "Check", {38, -38}, {60, 60}, "tick");
    tick->RaycastTarget = false;
    slot->Check = tick;
    press->OnClick.AddPersistentListener(Bind(slot, &StoreItem::Click));
    return slot;
}

}  // namespace lh
