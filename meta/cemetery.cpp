/*
 * Runs the map where decorations are bought and the story is told. Start loads the saved state
 * into the decorations and picks a slot to scroll to; after that Update walks the story table in
 * each frame without an open dialog or blocked input. An entry whose condition holds opens a
 * dialog, unlocks a group of slots or corrects the level, and the tags in the profile keep a
 * dialog from coming twice. Purchases go through CemeteryItem, which changes the saved record
 * first and then the pictures.
 */
#include "meta/cemetery.h"

#include <algorithm>

#include "app/dialog_kit.h"
#include "app/main_controller.h"
#include "app/play_profile.h"
#include "app/save_data.h"
#include "app/scene_flow.h"
#include "app/scene_names.h"
#include "engine/audio/sound.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "meta/canvas_points.h"
#include "services/ads_control.h"
#include "services/form_in_app_purchase.h"
#include "meta/cemetery_dialogs.h"
#include "meta/store_items.h"

namespace lh {

Cemetery* Cemetery::Instance = nullptr;

namespace {
constexpr int kLastLevel = 100;
// One step of the map's arrows, in its scroll position (0 the left end, 1 the right end).
constexpr float kScrollStep = 0.0625f;

void SaveGame() {
    if (Main* m = Main::main()) m->Save();
}

bool Seen(const Player& p, const std::string& tag) {
    const auto& seen = p.SaveData.PlayerDialog.Dialogs;
    return std::find(seen.begin(), seen.end(), tag) != seen.end();
}

// Story dialogs wait both for other dialogs and for the timed input block.
bool Blocked() {
    Main* m = Main::main();
    return Dialogs::IsThereAnyVisible() || (m && m->IsUiBlocked());
}

// "+N" diamonds rising from where the decoration stands and fading away.
void FlyReward(GameObject* at, int diamonds) {
    auto* r = at ? at->GetComponent<RectTransform>() : nullptr;
    Canvas* canvas = r ? r->GetCanvas() : nullptr;
    if (!canvas) return;
    Vec2 from = CanvasCentre(at);
    TextLabel* t = Ui::CreateText(canvas->Object(), "DiamondReward",
                                  FormatText("<sprite=2>+{0}", std::vector<std::string>{std::to_string(diamonds)}),
                                  from, {400, 90},
                                  LabelStyle{.FontSize = 64, .Color = Color::Hex(0x9FE6FFFF), .Outline = true});
    t->RaycastTarget = false;
    GameObject* o = t->Object();
    // The rise lasts 2.5 s and the fade covers its last part, 1.7 + 0.8 = 2.5 s, so the label is
    // destroyed as both end.
    Tween::LocalMoveY(o, from.y + 220, 2.5f).SetEase(Ease::OutSine);
    Tween::Fade(o, 0, 0.8f).SetDelay(1.7f).OnComplete([ref = o->Ref()] {
        if (GameObject* g = ref.Get()) g->GetWorld().Destroy(g);
    });
}
}  // namespace

// Groups count from 1; other numbers give a shared empty list, so the returned reference stays
// valid. The first name of a group matters: the map scrolls to that slot when the group's dialog
// closes.
const std::vector<std::string>& UnlockGroupSlots(int group) {
    using namespace Decorations;
    static const std::vector<std::string> groups[4] = {
        {Liqueur, Flowers, Offering, Cat},
        {Cake, Portrait, Coffin, Chair},
        {Lamp, Skull, Cross, Dog},
        {StainedGlass, Cushion, Mariachi, Altar},
    };
    static const std::vector<std::string> none;
    return group >= 1 && group <= 4 ? groups[group - 1] : none;
}

// ---- CemeteryItem ----

lh::StoreItemSave* CemeteryItem::Save() const {
    // Null when there is no Info or no profile, so callers test it. The record is found by the
    // decoration's name.
    Player* p = Info ? EnsurePlayProfile() : nullptr;
    return p ? &p->SaveData.StoreItemSave(Info->Name) : nullptr;
}

// Numbers other than 1 to 3 leave ItemToShow as it was.
void CemeteryItem::UpdateItemToShow(int whichOne) {
    if (whichOne == 1) ItemToShow = Item01;
    else if (whichOne == 2) ItemToShow = Item02;
    else if (whichOne == 3) ItemToShow = Item03;
}

void CemeteryItem::Load() {
    lh::StoreItemSave* s = Save();
    if (!s || !Info) return;
    // -1 means that the record has no lock state yet; it then takes the decoration's starting
    // state.
    if (s->Locked == -1) s->Locked = Info->StartLocked ? 1 : 0;
    const int built = s->BoughtItem;
    Image* variants[] = {Item01.Get(), Item02.Get(), Item03.Get()};
    for (int i = 0; i < 3; ++i)
        if (variants[i]) variants[i]->Object()->SetActive(built == i + 1);
    UpdateItemToShow(built);
    Object()->SetActive(s->IsBought());
}

// Records the chosen variant, shows it in place of the others and saves. No currency moves here,
// so it also suits changing a decoration that is already paid for.
Image* CemeteryItem::ChangeNow(int whichOne) {
    lh::StoreItemSave* s = Save();
    if (!s) return nullptr;
    s->BoughtItem = whichOne;
    for (Image* v : {Item01.Get(), Item02.Get(), Item03.Get()})
        if (v) v->Object()->SetActive(false);
    UpdateItemToShow(whichOne);
    Object()->SetActive(true);
    if (Image* shown = ItemToShow.Get()) shown->Object()->SetActive(true);
    SaveGame();
    return ItemToShow.Get();
}

// Takes the price, gives the diamonds and then lets ChangeNow record and show the variant. Each
// call charges again, and the gold is not compared with the price here.
Image* CemeteryItem::BuyNow(int whichOne) {
    UpdateItemToShow(whichOne);
    Sound::Play("sfx_use_coin");
    Player* p = EnsurePlayProfile();
    if (p && Info) {
        p->SaveData.Gold = AddCurrency(p->SaveData.Gold, -Info->ItemPrice);
        p->SaveData.Diamond = AddCurrency(p->SaveData.Diamond, Info->DiamondReward);
    }
    Object()->SetActive(true);
    if (Info) FlyReward(Object(), Info->DiamondReward);
    SaveGame();
    return ChangeNow(whichOne);
}

bool CemeteryItem::OnPointerClick(PointerEvent&) {
    // With a dialog open the click opens nothing, but the answer is true either way.
    if (Dialogs::IsThereAnyVisible()) return true;
    if (Cemetery* map = Cemetery::Instance)
        if (formBuyItem* buy = map->FormBuyItem.Get()) buy->Show(Info);
    return true;
}

// ---- Cemetery ----

StoreItem* Cemetery::Slot(const std::string& decoration) const {
    // Entries without a living slot or Info are passed over. An unknown name gives null, which the
    // callers check.
    for (const auto& h : StoreItems)
        if (StoreItem* s = h.Get(); s && s->Info && s->Info->Name == decoration) return s;
    return nullptr;
}

CemeteryItem* Cemetery::GetCemeteryItem(const std::string& name) const {
    for (const auto& h : CemeteryItemList)
        if (CemeteryItem* i = h.Get(); i && i->Info && i->Info->Name == name) return i;
    return nullptr;
}

void Cemetery::OnEnable() {
    Player* p = EnsurePlayProfile();
    if (!p) return;
    // An advertisement every fourth visit; the desktop build shows none.
    if (AdsControl* ads = AdsControl::Current()) ads->StoryMapVisited(p->SaveData);
}

void Cemetery::Start() {
    Instance = this;
    Player* p = EnsurePlayProfile();
    if (!p) return;
    for (const auto& h : CemeteryItemList)
        if (CemeteryItem* i = h.Get()) i->Load();
    for (const auto& h : StoreItems) {
        StoreItem* s = h.Get();
        lh::StoreItemSave* record = s ? s->Save() : nullptr;
        if (!record) continue;
        // The same first-time rule as in CemeteryItem::Load, needed before IsLocked is asked.
        if (record->Locked == -1 && s->Info) record->Locked = s->Info->StartLocked ? 1 : 0;
        if (!record->IsLocked() && !record->IsBought()) {
            // The first slot that is open and not yet bought is the one to scroll to; the move
            // itself is left to Update. The search stops here, so the records after it are not
            // touched.
            StoreItemToZoom = s;
            break;
        }
    }
    if (Button* b = btCollection.Get()) b->Object()->SetActive(p->SaveData.UnlockedLevel > 1);
    // UnlockedLevel may reach 101 to mark the end of the game, but the level to play stays within
    // 100.
    if (p->SaveData.ActiveLevel > kLastLevel) p->SaveData.ActiveLevel = kLastLevel;
}

void Cemetery::OnDisable() {
    // A map that has since taken over as Instance must not be cleared by the old one.
    if (Instance == this) Instance = nullptr;
}

void Cemetery::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Cemetery::Update() {
    // Done before the Blocked test, so the map scrolls to its slot even with a dialog open.
    if (StoreItem* zoom = StoreItemToZoom.Get()) {
        ZoomStoreItem(zoom);
        StoreItemToZoom = Handle<StoreItem>();
    }
    if (Blocked()) return;
    if (Player* p = EnsurePlayProfile()) RunStory(*p);
}

// ---- the story ----

namespace {
// Character, Guide and Ending open a dialog and are held back by their tag. Unlock and BackTo100
// have no tag and act at once whenever their condition holds.
enum class Entry { Character, Guide, Unlock, Ending, BackTo100 };

// One line of the story table. Number is what LastStoryStep reports, and RunStory also looks for
// number 5 by it.
struct StoryEntry {
    int Number = 0;
    std::function<bool(const Player&, const Cemetery&)> When;
    Entry Kind;
    const char* Tag;
    std::vector<std::string> Terms;
    int Group = 0;                         // an unlock entry's group, or the group a dialog unlocks after it
    const Button* (*Target)(const Cemetery&) = nullptr;  // a guide's button
    Vec2 ArrowOffset{};
    float ArrowTurn = 0;
};

// A decoration without a slot or a record counts as not bought.
bool BoughtSlot(const Cemetery& c, const char* decoration) {
    StoreItem* s = c.Slot(decoration);
    lh::StoreItemSave* r = s ? s->Save() : nullptr;
    return r && r->IsBought();
}

int Unlocked(const Player& p) { return p.SaveData.UnlockedLevel; }

// True at one level only, so a dialog tied to it is passed by once the level has moved on. From,
// below, stays true afterwards.
auto At(int level) {
    return [level](const Player& p, const Cemetery&) { return Unlocked(p) == level; };
}
auto From(int level) {
    return [level](const Player& p, const Cemetery&) { return Unlocked(p) >= level; };
}
auto Built(const char* decoration) {
    return [decoration](const Player&, const Cemetery& c) { return BoughtSlot(c, decoration); };
}

const Button* PlayButton(const Cemetery& c) { return c.btPlay.Get(); }
const Button* CollectionButton(const Cemetery& c) { return c.btCollection.Get(); }
const Button* LevelButtonOf(const Cemetery& c) { return c.btLevel.Get(); }

const std::vector<StoryEntry>& Story() {
    using namespace Decorations;
    // Entries are tried from top to bottom. A group's dialog unlocks its slots when it closes, and
    // the From entry after it does the same for a profile already past that level: dialog15 opens
    // group 1 at level 8, entry 9 from level 9 on. Entry 23 must stand before 24: at UnlockedLevel
    // 101 it asks for the ending, and 24 then sets the level to 100 in the same pass.
    static const std::vector<StoryEntry> story = {
        {1, At(1), Entry::Character, "dialog1", {"dialog1", "dialog2", "dialog3"}},
        {2, At(1), Entry::Guide, "help_play", {"help_play"}, 0, PlayButton, {0, 180}, -180},
        {3, At(2), Entry::Character, "dialog4", {"dialog4"}},
        {4, At(2), Entry::Guide, "help_collection", {"help_collection"}, 0, CollectionButton, {0, -100}, 0},
        {5, At(3), Entry::Character, "dialog5", {"dialog5", "dialog6"}},
        {6, [](const Player& p, const Cemetery& c) { return Unlocked(p) == 3 && BoughtSlot(c, FirstItem); },
         Entry::Character, "dialog7", {"dialog7"}},
        {7, At(4), Entry::Character, "dialog8", {"dialog8"}},
        {8, At(8), Entry::Character, "dialog15", {"dialog15"}, 1},
        {9, From(9), Entry::Unlock, "", {}, 1},
        {10, From(10), Entry::Guide, "replaylevel", {"replaylevel"}, 0, LevelButtonOf, {0, -80}, 0},
        {11, At(20), Entry::Character, "dialog16", {"dialog16"}, 2},
        {12, From(21), Entry::Unlock, "", {}, 2},
        {13, At(36), Entry::Character, "dialog17", {"dialog17"}, 3},
        {14, From(37), Entry::Unlock, "", {}, 3},
        {15, At(56), Entry::Character, "dialog18", {"dialog18"}, 4},
        {16, From(56), Entry::Unlock, "", {}, 4},
        {17, Built(Guitar), Entry::Character, "dialog9", {"dialog9"}},
        {18, Built(Flowers), Entry::Character, "dialog10", {"dialog10"}},
        {19, Built(Cake), Entry::Character, "dialog11", {"dialog11"}},
        {20, Built(Chair), Entry::Character, "dialog12", {"dialog12"}},
        {21, Built(Dog), Entry::Character, "dialog13", {"dialog13"}},
        {22, Built(Mariachi), Entry::Character, "dialog14", {"dialog14"}},
        {23, [](const Player& p, const Cemetery&) { return Unlocked(p) == kLastLevel + 1 && !p.SaveData.Ending; },
         Entry::Ending, "ending", {"dialog19", "dialog20"}},
        {24, At(kLastLevel + 1), Entry::BackTo100, "", {}},
    };
    return story;
}
}  // namespace

// The From entries call this on each pass once their level is reached, so UnlockItem must bear
// being repeated.
void Cemetery::UnlockGroup(int group) {
    for (const std::string& name : UnlockGroupSlots(group))
        if (StoreItem* s = Slot(name)) s->UnlockItem();
}

int Cemetery::LastStoryStep() const {
    Player* p = EnsurePlayProfile();
    if (!p) return 0;
    const auto& seen = p->SaveData.PlayerDialog.Dialogs;
    // Searched from the newest tag back. Tags of other screens match no entry and are skipped:
    // after "dialog1", "help_play", "help_custom1" the answer is 2. Entries with an empty tag
    // can't be reported.
    for (auto it = seen.rbegin(); it != seen.rend(); ++it)
        for (const StoryEntry& e : Story())
            if (*e.Tag && *it == e.Tag) return e.Number;
    return 0;
}

std::string Cemetery::OpenDialogTag() const {
    // The member has the same name as its class, so the type needs the lh:: prefix.
    if (lh::CemeteryDialog* d = CemeteryDialog.Get(); d && d->IsOpen()) return d->Tag;
    if (lh::CemeteryDialogNoChar* d = CemeteryDialogNoChar.Get(); d && d->IsOpen()) return d->Tag;
    return {};
}

void Cemetery::RunStory(Player& p) {
    // The callbacks below run when a dialog opens or closes, by which time the map may be gone;
    // they go through this handle.
    Handle<Cemetery> self(this);
    for (const StoryEntry& e : Story()) {
        // A dialog already seen is passed over before its follow-ups are made, every frame.
        if (*e.Tag && Seen(p, e.Tag)) continue;
        if (!e.When(p, *this)) continue;
        switch (e.Kind) {
        case Entry::Unlock: UnlockGroup(e.Group); break;
        case Entry::BackTo100: p.SaveData.UnlockedLevel = kLastLevel; break;
        case Entry::Character: {
            std::function<void()> onHide;
            // Entry 5 has no group, so the next test does not replace this callback. It shows the
            // pointer to the first item when the dialog closes.
            if (e.Number == 5)
                onHide = [self] {
                    if (Cemetery* c = self.Get())
                        if (RectTransform* pointer = c->btFirstItem.Get()) pointer->Object()->SetActive(true);
                };
            if (e.Group > 0)
                onHide = [self, group = e.Group] {
                    Cemetery* c = self.Get();
                    if (!c) return;
                    const std::string& first = UnlockGroupSlots(group).front();
                    // First the map moves to the group's leading slot, then its slots bounce and
                    // are unlocked, so the player sees what the dialog has opened.
                    c->ZoomStoreItem(c->Slot(first));
                    for (const std::string& name : UnlockGroupSlots(group))
                        if (StoreItem* s = c->Slot(name)) Tween::PunchScale(s->Object(), {0.4f, 0.4f, 0}, 0.8f);
                    c->UnlockGroup(group);
                };
            CheckDialog(e.Tag, e.Terms, {}, onHide);
            break;
        }
        case Entry::Ending:
            CheckDialog(e.Tag, e.Terms, {}, [] {
                // The ending is marked and saved before the scene changes, so it is not told again
                // after the credits.
                if (Player* pl = EnsurePlayProfile()) pl->SaveData.Ending = true;
                SaveGame();
                SceneFlow::Go(SceneNames::Credits);
            });
            break;
        case Entry::Guide: {
            // The address stays good after this loop, because the table is static and constant.
            const StoryEntry* entry = &e;
            CheckDialogNoChar(e.Tag, e.Terms, [self, entry] {
                Cemetery* c = self.Get();
                lh::CemeteryDialogNoChar* guide = c ? c->CemeteryDialogNoChar.Get() : nullptr;
                const Button* target = c && entry->Target ? entry->Target(*c) : nullptr;
                if (!guide || !target) return;
                // Measured when the guide opens, not when it is asked for. For the play button the
                // arrow stands 180 above this centre and is turned by -180, while the mask of 300
                // by 200 stays on the button itself.
                Vec2 at = CanvasCentre(target->Object());
                guide->ShowArrowHelp(at + entry->ArrowOffset, entry->ArrowTurn);
                guide->ShowMask(at, {300, 200});
            });
            break;
        }
        }
    }
}

void Cemetery::CheckDialog(const std::string& tag, const std::vector<std::string>& dialogs,
                           std::function<void()> onShow, std::function<void()> onHide) {
    Player* p = EnsurePlayProfile();
    // Tested again although Update has done so: an entry higher up in the same pass may just have
    // opened a dialog. One turned away here gets another chance on a later pass if its condition
    // still holds.
    if (!p || Blocked() || Seen(*p, tag)) return;
    if (lh::CemeteryDialog* d = CemeteryDialog.Get()) d->Show(tag, dialogs, std::move(onShow), std::move(onHide));
}

void Cemetery::CheckDialogNoChar(const std::string& tag, const std::vector<std::string>& dialogs,
                                 std::function<void()> onShow, std::function<void()> onHide) {
    Player* p = EnsurePlayProfile();
    if (!p || Blocked() || Seen(*p, tag)) return;
    if (lh::CemeteryDialogNoChar* d = CemeteryDialogNoChar.Get())
        d->Show(tag, dialogs, std::move(onShow), std::move(onHide));
}

// ---- scrolling and the title panel ----

void Cemetery::ZoomStoreItem(StoreItem* storeItem) {
    ScrollRect* map = Map.Get();
    if (!map || !storeItem) return;
    RectTransform* content = map->Content.Get();
    RectTransform* view = map->Viewport.Get();
    auto* slot = storeItem->Object()->GetComponent<RectTransform>();
    if (!content || !view || !slot) return;
    // The slot a little left of the middle of the screen, kept within the map's ends.
    const float contentWidth = content->Size().x;
    const float viewWidth = view->Size().x;
    // Nothing to scroll; this also keeps the division below from a zero or negative width.
    if (contentWidth <= viewWidth) return;
    // The slot's position counts from the middle of the content. With content 4000 and view 1920
    // wide, a slot at 500 is 2500 from the left, and (2500 - 768) / 2080 gives about 0.83.
    const float slotFromLeft = slot->AnchoredPosition().x + contentWidth / 2;
    const float wanted = (slotFromLeft - viewWidth * 0.4f) / (contentWidth - viewWidth);
    // An arrow scroll still running would otherwise pull the map away again.
    _scroll.Kill(false);
    map->SetHorizontalNormalizedPosition(std::clamp(wanted, 0.0f, 1.0f));
}

void Cemetery::Left() {
    ScrollRect* map = Map.Get();
    if (!map || map->HorizontalNormalizedPosition() <= 0) return;
    // The running step is finished first, so quick presses add up to whole steps. At 0.0625 a
    // step, 16 presses cross the map.
    _scroll.Complete();
    float to = std::max(0.0f, map->HorizontalNormalizedPosition() - kScrollStep);
    _scroll = Tween::NormalizedPos(map->Object(), {to, map->VerticalNormalizedPosition()}, 0.1f)
                  .SetEase(Ease::InOutSine);
}

void Cemetery::Right() {
    ScrollRect* map = Map.Get();
    if (!map || map->HorizontalNormalizedPosition() >= 1) return;
    _scroll.Complete();
    // The mirror of Left: the last step is cut short at the right end.
    float to = std::min(1.0f, map->HorizontalNormalizedPosition() + kScrollStep);
    _scroll = Tween::NormalizedPos(map->Object(), {to, map->VerticalNormalizedPosition()}, 0.1f)
                  .SetEase(Ease::InOutSine);
}

void Cemetery::ShowInfo(StoreItem* storeItem) {
    CanvasGroup* panel = ItemName.Get();
    if (!panel || !storeItem || !storeItem->Info) return;
    if (TextLabel* l = labelItemName.Get()) l->Text = Localization::Get(storeItem->Info->Name);
    panel->Object()->SetActive(true);
    // The panel is placed 100 above the slot's centre as it is on the canvas now, whatever the
    // map's scroll position.
    if (auto* r = panel->Object()->GetComponent<RectTransform>())
        r->SetAnchoredPosition(CanvasCentre(storeItem->Object()) + Vec2{0, 100});
    // Ends a fade-out begun by HideInfo, whose last step would switch the panel off again.
    Tween::Kill(panel->Object());
    panel->Alpha = 0;
    Tween::Fade(panel->Object(), 1, 0.2f);
}

void Cemetery::HideInfo() {
    CanvasGroup* panel = ItemName.Get();
    if (!panel) return;
    Tween::Kill(panel->Object());
    // The panel is switched off only after it has faded; a ShowInfo in the meantime cancels that.
    Tween::Fade(panel->Object(), 0, 0.2f).OnComplete([ref = panel->Object()->Ref()] {
        if (GameObject* g = ref.Get()) g->SetActive(false);
    });
}

// ---- buttons ----

void Cemetery::Play() { SceneFlow::Go(SceneNames::Level); }

void Cemetery::Menu() { Dialogs::ShowDialog(formMenu.Get(), 0, ShowDialogEffect::Fade); }

void Cemetery::MainMenu() {
    SaveGame();
    SceneFlow::Go(SceneNames::MainMenu);
}

void Cemetery::Options() {
    if (Main* m = Main::main()) Dialogs::ShowDialog(m->formOptions.Get(), 0, ShowDialogEffect::Fade);
}

void Cemetery::QuitGame() {
    // The quit dialog belongs to Main, so without one nothing happens. The game is saved before
    // the question is put, whatever the answer.
    if (Main* m = Main::main()) {
        SaveGame();
        Dialogs::ShowDialog(m->formQuitGame.Get(), 0, ShowDialogEffect::Fade);
    }
}

void Cemetery::CardsCollection() { Dialogs::ShowDialog(formCardsCollection.Get(), 0, ShowDialogEffect::Fade); }

void Cemetery::ShowLevels() { Dialogs::ShowDialog(formLevels.Get(), 0, ShowDialogEffect::Fade); }

void Cemetery::ShowInApp() { formInAppPurchase::Open(); }

}  // namespace lh
