/*
 * Runs the level's booster bar: which boosters the player owns, what each would hit on the table,
 * and how one is bought, used up or unlocked. A click on a button either opens the buy dialog,
 * when the stock is zero, or the bar's use panel, which works out the target cards and stores them
 * on the board. The use button, or a pick on the table through UseOn, then leads to UseBooster,
 * which spends one, acts on those stored targets, saves and closes the panel. Stock and locks live
 * in the player's profile and are read afresh each time, while the armed modes and the target list
 * live on the CardBoard. BuildLevelBoosters must run before the rest, since it creates the
 * buttons, both dialogs and the handles between them.
 */
#include "level/level_boosters.h"

#include <algorithm>

#include "app/dialog_kit.h"
#include "app/main_controller.h"
#include "core/card.h"
#include "core/card_board.h"
#include "core/obstacles.h"
#include "core/kind_configs.h"
#include "engine/audio/sound.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/input.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "level/level.h"
#include "level/gold_diamond_use.h"
#include "level/level_board_view.h"
#include "level/effects/cannon.h"
#include "level/effects/hammer.h"
#include "level/effects/key_unlock.h"
#include "engine/services/ads.h"
#include "engine/services/purchases.h"
#include "services/form_in_app_purchase.h"

namespace lh {

LevelBoosters* LevelBoosters::instance = nullptr;
BuyBooster* BuyBooster::instance = nullptr;
formNewBooster* formNewBooster::instance = nullptr;

namespace {

Player* CurrentPlayer() {
    Main* m = Main::main();
    return m ? m->Player() : nullptr;
}

void SaveProfile() {
    if (Main* m = Main::main()) m->Save();
}

constexpr Color kNoUndo = {255 / 255.0f, 139 / 255.0f, 139 / 255.0f, 1};

// Shuffle and colour switch accept only cards with no obstacle at all; the variant below also lets
// water through, for the sword and the cannon.
bool NoObstacle(const Card& c) { return ObstacleOf(c.Obstacle()) == ObstacleKind::None; }
bool NoObstacleOrWater(const Card& c) {
    ObstacleKind o = ObstacleOf(c.Obstacle());
    return o == ObstacleKind::None || o == ObstacleKind::Water;
}

// Moves the board's count of boosters used, which LevelAttempt::Measure reports as the attempt's
// Boosters. Without a board it does nothing.
void Stats(int delta) {
    if (CardBoard* b = CardBoard::instance) b->Stats.TotalBoostersUsados += delta;
}

}  // namespace

// The order here is the order of the buttons, and TrazPraPrimeiro turns it into a scroll position.
// A new kind also needs a case in UseBooster, and one in NeedUseButton if it is started from the
// panel, because the defaults there do nothing and show no button.
const std::vector<CardType>& BoosterBarKinds() {
    static const std::vector<CardType> kinds = {
        CardType::Joker,    CardType::Key,         CardType::Hammer, CardType::Shuffle,
        CardType::ExtraCards, CardType::Undo,      CardType::CrystalBall, CardType::Sword,
        CardType::Cannon,   CardType::CardTwist,   CardType::ColorSwitch, CardType::MagicWand};
    return kinds;
}

// Goes through the table once, in table order, and collects the cards the kind would affect. Kinds
// with no case of their own, such as the joker or the undo, give an empty list, so an empty result
// alone does not mean the booster is unusable. The pointers belong to the board; ShowUseInfo turns
// them into handles before keeping them.
std::vector<Card*> BoosterTargets(CardType kind, const CardBoard& board) {
    std::vector<Card*> out;
    for (Card* c : board.Mesa) {
        if (!c || !c->Info) continue;
        CardType t = c->Info->CardType;
        bool plain = t == CardType::Card;
        // Face up, with nothing lying on it, and either no obstacle or only water.
        bool faceUpFree = c->Info->Flipped && !c->HasCardOnTop && NoObstacleOrWater(*c);
        switch (kind) {
            case CardType::Shuffle:
            case CardType::ColorSwitch:
                if (plain && NoObstacle(*c)) out.push_back(c);
                break;
            case CardType::Sword:
                if ((plain || IsPowerUp(t)) && faceUpFree) out.push_back(c);
                break;
            case CardType::MagicWand:
                if (c->CanBeKilledByMagicWand()) out.push_back(c);
                break;
            case CardType::Cannon:
                if (plain && faceUpFree) out.push_back(c);
                break;
            case CardType::CardTwist:
                // Stops at five, so with eight face-down cards on the table the first five in
                // table order are the ones turned.
                if (!c->Info->Flipped && out.size() < 5) out.push_back(c);
                break;
            // The key and the hammer reach every lock or rock, covered ones too.
            case CardType::Key:
                if (ObstacleOf(c->Obstacle()) == ObstacleKind::Lock) out.push_back(c);
                break;
            case CardType::Hammer:
                if (c->HasRockObstacle()) out.push_back(c);
                break;
            default:
                break;
        }
    }
    // The cannon gets its targets in random order. The swap index may be at most i - 1, so this
    // relies on Range leaving out its upper bound. With n targets it draws n - 1 numbers from
    // Random, the generator LevelAttempt seeds for replays, so an extra call made just for display
    // would shift the level's later random results.
    if (kind == CardType::Cannon) {
        // A shuffle, not a sort with a random comparison: that breaks the sort's contract.
        for (size_t i = out.size(); i > 1; --i) std::swap(out[i - 1], out[Random::Range(0, static_cast<int>(i))]);
    }
    return out;
}

// ---- one button ----

CardType LevelBooster::Kind() const { return SpecialCardConfig ? SpecialCardConfig->CardType : CardType::Card; }

// Points into the profile's SaveData, so take it anew for each use: StartReplay and the give-back
// after a replay assign a whole new SaveData. Null when there is no player. The lh:: is needed
// because the method hides the type of the same name.
lh::BoosterSave* LevelBooster::BoosterSave() const {
    Player* p = CurrentPlayer();
    return p ? &p->SaveData.BoosterSave(static_cast<int32_t>(Kind())) : nullptr;
}

// A missing profile counts as locked, so code that has passed this check may use BoosterSave()
// without testing it for null.
bool LevelBooster::Locked() const {
    lh::BoosterSave* s = BoosterSave();
    return !s || s->Locked;
}

int LevelBooster::Qtde() const {
    lh::BoosterSave* s = BoosterSave();
    return s ? s->Qtde : 0;
}

// The conditions under which a click opens the use panel, leaving out whether it is open already.
bool LevelBooster::Usable() const {
    CardBoard* b = CardBoard::instance;
    return !Locked() && Qtde() > 0 && !(b && b->AnimatingPowerUp);
}

// The order of the checks decides the answer: nothing while a power-up is animating, the
// wrong-card sound when locked, the buy dialog when the stock is empty, nothing when this
// booster's panel is already open, and otherwise the use panel.
void LevelBooster::ClickBooster() {
    if (CardBoard* b = CardBoard::instance; b && b->AnimatingPowerUp) return;
    if (Locked()) {
        Sound::Play("sfx_wrongcard");
        return;
    }
    if (Qtde() <= 0) {
        ShowInfo();
        return;
    }
    if (UseInfoVisible) return;
    Sound::Play("sfx_show");
    // Another open panel gives way to this one.
    if (LevelBoosters* bar = LevelBoosters::instance) {
        for (auto& h : bar->Boosters)
            if (LevelBooster* o = h.Get(); o && o != this) o->UseInfoVisible = false;
        // Set before ShowUseInfo and cleared by the bar when the panel closes. While it stays
        // true, further clicks on this button are ignored.
        UseInfoVisible = true;
        bar->ShowUseInfo(this);
    }
}

void LevelBooster::ShowInfo() {
    if (Locked()) return;
    if (lh::BuyBooster* buy = lh::BuyBooster::instance) {
        buy->Show(this);
        Sound::Play("sfx_show");
    }
}

// Only packs of 1, 2 and 5 have a price. Any other size gives 0, which BuyBooster refuses, so an
// unknown pack cannot be handed out for nothing.
int LevelBooster::Price(int qtde) const {
    if (!SpecialCardConfig) return 0;
    switch (qtde) {
        case 1: return SpecialCardConfig->Price;
        case 2: return SpecialCardConfig->Price2X;
        case 5: return SpecialCardConfig->Price5X;
        default: return 0;
    }
}

// Takes the diamonds and adds the stock in one go, then saves; on a refusal nothing has changed.
// With 100 diamonds and a Price2X of 80, a pack of 2 leaves 20 diamonds and two more in stock. The
// caller gets the same false for no profile, a lock, no price or too few diamonds.
bool LevelBooster::BuyBooster(int qtde) {
    Player* p = CurrentPlayer();
    int price = Price(qtde);
    if (!p || Locked() || price <= 0 || p->SaveData.Diamond < price) return false;
    Sound::Play("sfx_use_coin");
    p->SaveData.Diamond -= price;
    p->SaveData.BoosterSave(static_cast<int32_t>(Kind())).Qtde += qtde;
    if (TextLabel* q = labelQtde.Get())
        if (GameObject* badge = q->Object()->Parent()) Tween::PunchScale(badge, {1.2f, 1.2f, 1.2f}, 0.5f, 1, 0);
    SaveProfile();
    return true;
}

// Opens the lock and gives one booster with it. The gift is added on each call, even if the
// booster was already unlocked, so call it once per unlock.
void LevelBooster::Unlock() {
    lh::BoosterSave* s = BoosterSave();
    if (!s) return;
    s->Locked = false;
    s->Qtde += 1;
    Tween::Kill(Object());
    LastTrigger = "Unlock";
    AnimatorLocked = false;
    Sound::Play("sfx_show");
    Refresh();
    SaveProfile();
}

// Disarms whatever mode waits for a click on the table, so that the next click plays a card as
// usual. It leaves CardsBoosterWillAffect alone.
void LevelBooster::CancelAllUsingPowerups() {
    CardBoard* b = CardBoard::instance;
    if (!b) return;
    b->UsingHammer = {};
    b->UsingKey = {};
    b->UsingMagicWand = false;
    b->UsingJusticeSword = false;
    b->BoosterPick = CardType::Card;
}

// Redraws what depends on the lock: sprites, the faded item and the padlock. It is not run each
// frame, so whatever changes the lock has to call it, as Start and Unlock do. The stock figures
// are handled in Update.
void LevelBooster::Refresh() {
    bool locked = Locked();
    AnimatorLocked = locked;
    if (Image* card = CardSprite.Get(); card && SpecialCardConfig) card->Sprite = SpecialCardConfig->CardSprite;
    if (Image* item = ItemSprite.Get(); item && SpecialCardConfig) {
        item->Sprite = SpecialCardConfig->CardItemSprite;
        item->Color = locked ? Color{1, 1, 1, 0.3f} : Color::White();
    }
    if (Image* pad = PadLock.Get()) pad->Object()->SetActive(locked);
}

// Reads the stock each frame, so a purchase, a use or a refund shows without anyone telling the
// button. Badge and plus share one spot and exclude each other: unlocked with 3 shows the badge,
// unlocked with 0 shows the plus, and locked shows neither.
void LevelBooster::Update() {
    bool locked = Locked();
    int qtde = Qtde();
    if (TextLabel* q = labelQtde.Get()) {
        q->Text = std::to_string(qtde);
        if (GameObject* badge = q->Object()->Parent()) badge->SetActive(!locked && qtde > 0);
    }
    if (GameObject* plus = labelPlus.Get()) plus->SetActive(!locked && qtde == 0);
    // The right mouse button backs out of the panel. Only the button whose panel is open reacts;
    // without that check each button on the bar would try to close it.
    if (UseInfoVisible && Input::GetMouseButtonDown(1)) {
        // Done here as well as in the close, because Close does nothing while a delayed close is
        // pending.
        CancelAllUsingPowerups();
        if (LevelBoosters* bar = LevelBoosters::instance) bar->Close();
    }
}

bool LevelBooster::OnPointerEnter(PointerEvent&) {
    if (LevelBoosters* bar = LevelBoosters::instance; bar && !Locked()) bar->ShowInfo(this);
    return false;  // the bar hears it too
}

bool LevelBooster::OnPointerExit(PointerEvent&) {
    if (LevelBoosters* bar = LevelBoosters::instance) bar->HideInfo();
    return false;
}

// ---- the bar ----

void LevelBoosters::ShowInfo(lh::LevelBooster* booster) {
    CanvasGroup* tip = BoosterName.Get();
    if (!booster || !tip) return;
    GameObject* o = tip->Object();
    o->SetActive(true);
    // At the button's x: screen offset from the bar's centre, in the bar's canvas units.
    Rect bar = Ui::ScreenRectOf(Object());
    Rect button = Ui::ScreenRectOf(booster->Object());
    auto* rect = o->GetComponent<RectTransform>();
    auto* own = Object()->GetComponent<RectTransform>();
    if (rect && own && bar.w > 0) {
        // Turns screen pixels into the bar's own units. If the 450-unit bar covers 900 pixels, the
        // scale is 0.5, and a button centred 200 pixels right of the bar's middle puts the tooltip
        // at x = 100. A bar of zero width is skipped above to avoid dividing by it.
        float scale = own->SizeDelta.x / bar.w;
        float x = (button.x + button.w / 2 - (bar.x + bar.w / 2)) * scale;
        rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
    }
    if (TextLabel* t = BoosterNameLabel.Get()) t->Text = Localization::Get(CardTypeName(booster->Kind()));
    tip->Alpha = 0;
    Handle<CanvasGroup> h(tip);
    Tween::To([h] { return h ? h->Alpha : 1.0f; },
              [h](float a) {
                  if (CanvasGroup* g = h.Get()) g->Alpha = a;
              },
              1.0f, 0.3f, o);
}

void LevelBoosters::HideInfo() {
    if (CanvasGroup* tip = BoosterName.Get()) {
        // The fade is stopped along with the hiding, so that it does not go on changing the alpha
        // when the next ShowInfo starts from 0.
        Tween::Kill(tip->Object());
        tip->Object()->SetActive(false);
    }
}

void LevelBoosters::Awake() {
    instance = this;
    if (CardBoard* b = CardBoard::instance) b->CardsBoosterWillAffect.clear();
}

void LevelBoosters::OnDestroy() {
    if (instance == this) instance = nullptr;
    // The dialogs go with the scene; they may never have been shown (and so never woken).
    BuyBooster::instance = nullptr;
    formNewBooster::instance = nullptr;
}

// Needs the Boosters list filled, which BuildLevelBoosters does right after adding the component.
// The count taken here decides whether the bar scrolls by itself; UnlockAnimation takes it again
// later.
void LevelBoosters::Start() {
    int unlocked = 0;
    for (auto& h : Boosters)
        if (LevelBooster* b = h.Get()) {
            b->Refresh();
            unlocked += !b->Locked();
        }
    MoreThan3Unlocked = unlocked > 3;
    if (ScrollRect* s = Scroll.Get()) s->SetHorizontalNormalizedPosition(0);
}

// Scrolls the bar a little after ten seconds of idling, so boosters out of view get seen. An open
// dialog sets the wait back to zero, whereas the pointer over the bar only pauses it. From the
// left end it takes seven turns to reach the right one, 6 × 0.148 being 0.888 and the seventh
// being clamped to 1; after that the bar stays there.
void LevelBoosters::Update() {
    float dt = Time::DeltaTime();
    PlayingTickCount += dt;
    bool dialog = Dialogs::IsThereAnyVisible();
    if (dialog) ShowNextTickCount = 0;
    if (MoreThan3Unlocked && !MouseOver && !dialog) {
        ShowNextTickCount += dt;
        if (ShowNextTickCount > 10) {
            ShowNextTickCount = 0;
            ScrollBy(0.148f, 1.0f);
        }
        World::WakeInGameTime(10 - ShowNextTickCount);  // the bar's next turn comes on a still screen too
    }
    // Cheat: every kind unlocked, with stock.
    Main* m = Main::main();
    if (m && m->IsCheatEnabled() && Input::GetKeyDown(Key::U))
        if (Player* p = CurrentPlayer()) {
            for (lh::BoosterSave& b : p->SaveData.BoostersSave) {
                b.Locked = false;
                b.Qtde = 1;
            }
            // Unlock adds one to the stock of 1 set above, so boosters with a button end up with
            // 2. It also refreshes each button and saves.
            for (auto& h : Boosters)
                if (LevelBooster* b = h.Get()) b->Unlock();
        }
}

// Says whether the kind is started from the panel at all. The sword and the magic wand are not:
// they act through a click on a card. ShowUseInfo may still hide the button for a kind listed here
// when it cannot be used right now.
bool LevelBoosters::NeedUseButton() const {
    LevelBooster* b = ActiveBooster.Get();
    if (!b) return false;
    switch (b->Kind()) {
        case CardType::Undo: case CardType::Joker: case CardType::Shuffle: case CardType::ExtraCards:
        case CardType::CardTwist: case CardType::Cannon: case CardType::ColorSwitch: case CardType::CrystalBall:
        case CardType::Key: case CardType::Hammer:
            return true;
        default:
            return false;
    }
}

// Checks the button's own flag and the panel's, because closing the panel leaves the button's flag
// as it was.
bool LevelBoosters::UseButtonShown() const {
    GameObject* u = btUse.Get();
    return u && u->ActiveSelf() && UsePanel.Get() && UsePanel.Get()->ActiveSelf();
}

// Null when no button has this kind, which happens for kinds without a config since
// BuildLevelBoosters skips them.
LevelBooster* LevelBoosters::Find(CardType kind) const {
    for (auto& h : Boosters)
        if (LevelBooster* b = h.Get(); b && b->Kind() == kind) return b;
    return nullptr;
}

// Fills and opens the use panel, and prepares the board for the booster: it stores the targets,
// arms the table modes and decides whether the use button appears. UseBooster later works from the
// list stored here and does not search the table again.
void LevelBoosters::ShowUseInfo(LevelBooster* booster) {
    if (!booster) return;
    // Comes first so that going straight from one booster to another, say from the sword to the
    // hammer, does not leave the earlier mode armed.
    LevelBooster::CancelAllUsingPowerups();
    AnimatorTrigger = "Show";
    if (GameObject* p = UsePanel.Get()) p->SetActive(true);
    ActiveBooster = Handle<LevelBooster>(booster);
    CardType kind = booster->Kind();
    std::string name(CardTypeName(kind));
    if (TextLabel* t = BoosterNameText.Get()) t->Text = Localization::Get(name);
    if (TextLabel* t = BoosterInfoText.Get()) {
        t->Text = Localization::Get(name + "_info");
        // Put back to white each time, because a refused undo leaves the text in kNoUndo.
        t->Color = Color::White();
    }
    if (Image* i = BoosterImage.Get(); i && booster->SpecialCardConfig) i->Sprite = booster->SpecialCardConfig->CardItemSprite;
    bool use = NeedUseButton();
    CardBoard* board = CardBoard::instance;
    if (board) {
        board->CardsBoosterWillAffect.clear();
        for (Card* c : BoosterTargets(kind, *board)) board->CardsBoosterWillAffect.push_back(Handle<Card>(c));
        // The sword and the wand are used by clicking a card, so opening the panel already arms
        // them on the board.
        if (kind == CardType::Sword) board->UsingJusticeSword = true;
        if (kind == CardType::MagicWand) board->UsingMagicWand = true;
        bool none = board->CardsBoosterWillAffect.empty();
        // While cards revealed by an earlier crystal ball are still listed, a second one is not
        // offered.
        if (kind == CardType::CrystalBall && !board->CrystallBallCards.empty()) use = false;
        if ((kind == CardType::CardTwist || kind == CardType::Cannon || kind == CardType::Key ||
             kind == CardType::Hammer) && none)
            use = false;
        // One lock or rock is used at once; of several the player picks one on the table.
        if ((kind == CardType::Key || kind == CardType::Hammer) && board->CardsBoosterWillAffect.size() > 1) {
            use = false;
            // With three locks on the table, for example, the use button goes, the text asks for a
            // pick, and the chosen card comes back through UseOn. With exactly one lock the button
            // stays and UseBooster takes it.
            board->BoosterPick = kind;
            if (TextLabel* t = BoosterInfoText.Get()) t->Text = Localization::Get(name + "_pick");
        }
        if (kind == CardType::Undo && !board->CanUseUndowNow()) {
            use = false;
            if (TextLabel* t = BoosterInfoText.Get()) {
                t->Text = Localization::Get("noundo");
                t->Color = kNoUndo;
            }
            board->CardsBoosterWillAffect.clear();
        }
    }
    if (GameObject* u = btUse.Get()) u->SetActive(use);
}

// Spends one of the active booster and carries out its effect. Every reason to refuse is checked
// before the stock is touched, so an early return costs the player nothing. UseOn ends up here
// too, after cutting the targets down to the picked card.
void LevelBoosters::UseBooster() {
    LevelBooster* b = ActiveBooster.Get();
    CardBoard* board = CardBoard::instance;
    if (!b || !board || b->Locked() || b->Qtde() <= 0) return;
    CardType kind = b->Kind();
    // The two uses that cannot happen now cost nothing and keep the panel open.
    if (kind == CardType::Undo && !board->CanUseUndowNow()) return;
    if (kind == CardType::CrystalBall && board->Deck.empty()) return;
    // Cards destroyed since the panel opened drop out here, as their handles no longer resolve;
    // the list can therefore be empty even though the panel offered the use.
    std::vector<Card*> targets;
    for (auto& h : board->CardsBoosterWillAffect)
        if (Card* c = h.Get()) targets.push_back(c);
    if ((kind == CardType::Key || kind == CardType::Hammer || kind == CardType::Cannon ||
         kind == CardType::CardTwist) && targets.empty())
        return;
    // Not null here, because Locked() above is true when there is no save entry.
    lh::BoosterSave* save = b->BoosterSave();
    save->Qtde -= 1;
    // Kept because an undo restores the board's statistics, which would wipe out the +1 made on
    // the next line. If 2 were used before, a successful undo ends at 3 and a failed one goes back
    // to 2.
    const int usedBefore = board->Stats.TotalBoostersUsados;
    Stats(+1);
    Vec3 from = LevelBoardView::WorldPointOf(b->Object());
    switch (kind) {
        case CardType::Joker: board->UseJoker(from); break;
        case CardType::Shuffle:
            board->DoShuffle();
            Sound::Play("sfx_shuffle");
            Sound::Play("sfx_flycards");
            break;
        case CardType::ExtraCards: board->PlusCardsBonus(5, from); break;
        case CardType::Undo:
            if (!Level::instance || !Level::instance->Undo(from)) {
                // The refund happens in the same call as the charge, so LevelAttempt, which counts
                // undos by seeing the stock fall between fixed steps, does not count a failed one.
                b->BoosterSave()->Qtde += 1;
                board->Stats.TotalBoostersUsados = usedBefore;
            } else {
                // The undo brings back the statistics of before the move; this booster still counts.
                board->Stats.TotalBoostersUsados = usedBefore + 1;
            }
            break;
        case CardType::CrystalBall: board->RevealNext5DeckCards(from); break;
        case CardType::Cannon: {
            Vec3 at = b->ItemSprite ? LevelBoardView::WorldPointOf(b->ItemSprite->Object()) : from;
            if (Cannon* c = Cannon::instance) c->Play(at, 5, targets);
            break;
        }
        case CardType::CardTwist:
            // The cards turn at once, while the five flip sounds follow 0.1 seconds apart, from 0
            // to 0.4 seconds.
            for (Card* c : targets) c->FlipAnimating();
            for (int i = 0; i < 5; ++i) Tween::DelayedCall(0.1f * i, [] { Sound::Play("card_flip_bonus"); });
            board->CardsBoosterWillAffect.clear();
            break;
        case CardType::ColorSwitch:
            for (Card* c : targets) c->DoColorSwitch();
            Sound::Play("sfx_colorswitch");
            break;
        // The front target is the one meant: either it was the only lock or rock, or UseOn has
        // just narrowed the list to the player's pick. The same goes for the hammer below.
        case CardType::Key: KeyUnlock::Unlock(from, targets.front()); break;
        case CardType::Hammer: Hammer::UseHammer(from, targets.front()); break;
        default: break;
    }
    SaveProfile();
    Close();
}

// Receives the card the player picked while BoosterPick is set. The target check has to come
// before the list is cleared, and the list must hold just this card when UseBooster runs, since
// that takes the front one.
void LevelBoosters::UseOn(Card& card) {
    LevelBooster* b = ActiveBooster.Get();
    CardBoard* board = CardBoard::instance;
    if (!b || !board || board->BoosterPick != b->Kind() || !board->IsBoosterTarget(&card)) return;
    board->BoosterPick = CardType::Card;
    board->CardsBoosterWillAffect.clear();
    board->CardsBoosterWillAffect.push_back(Handle<Card>(&card));
    UseBooster();
}

// Leaves a close that is already pending to finish by itself, so the hide trigger and the sound
// come once.
void LevelBoosters::Close() {
    if (!EsperandoFechar) DelayedClose(0);
}

// Closes after the delay, or at once within the call when it is zero or less. The bar is captured
// as a handle because the scene may be gone by the time a delayed call fires.
void LevelBoosters::DelayedClose(float delay) {
    EsperandoFechar = true;
    Handle<LevelBoosters> self(this);
    auto close = [self] {
        LevelBoosters* bar = self.Get();
        if (!bar) return;
        bar->EsperandoFechar = false;
        // Must come before ActiveBooster is emptied; otherwise the button would keep its open mark
        // and ignore later clicks.
        if (LevelBooster* b = bar->ActiveBooster.Get()) b->UseInfoVisible = false;
        bar->AnimatorTrigger = "Hide";
        if (GameObject* p = bar->UsePanel.Get()) p->SetActive(false);
        bar->ActiveBooster = {};
        // The targets stay: the shuffle swaps its cards after the panel has closed.
        Sound::Play("sfx_show");
        CardBoard::BlockInput(0.1f);
        LevelBooster::CancelAllUsingPowerups();
    };
    if (delay <= 0)
        close();
    else
        Tween::DelayedCall(delay, close);
}

// Jumps to the kind's place in proportion to its position in the list, without animation. The
// undo, index 5 with a last index of 11, gives about 0.45; the first kind gives 0 and the last
// gives 1.
void LevelBoosters::TrazPraPrimeiro(CardType cardType) {
    ScrollRect* s = Scroll.Get();
    auto it = std::find(BoosterBarKinds().begin(), BoosterBarKinds().end(), cardType);
    if (!s || it == BoosterBarKinds().end()) return;
    float index = static_cast<float>(it - BoosterBarKinds().begin());
    float last = static_cast<float>(BoosterBarKinds().size() - 1);
    s->SetHorizontalNormalizedPosition(std::clamp(index / last, 0.0f, 1.0f));
}

// Brings the button into view first, so the player sees it being unlocked, then counts again
// because this unlock may be the fourth and switch on the bar's own scrolling.
void LevelBoosters::UnlockAnimation(CardType cardType) {
    TrazPraPrimeiro(cardType);
    if (LevelBooster* b = Find(cardType)) b->Unlock();
    int unlocked = 0;
    for (auto& h : Boosters) unlocked += h.Get() && !h->Locked();
    MoreThan3Unlocked = unlocked > 3;
}

// Glides from wherever the bar stands now to a target clamped between 0 and 1: from 0.9 a step of
// 0.148 ends at 1.
void LevelBoosters::ScrollBy(float delta, float seconds) {
    ScrollRect* s = Scroll.Get();
    if (!s) return;
    Handle<ScrollRect> h(s);
    float to = std::clamp(s->HorizontalNormalizedPosition() + delta, 0.0f, 1.0f);
    Tween::To([h] { return h ? h->HorizontalNormalizedPosition() : 0.0f; },
              [h](float x) {
                  if (ScrollRect* r = h.Get()) r->SetHorizontalNormalizedPosition(x);
              },
              to, seconds, Object())
        .SetEase(Ease::OutSine);
}

void LevelBoosters::Right() { ScrollBy(0.148f, 0.2f); }

void LevelBoosters::Left() { ScrollBy(-0.148f, 0.2f); }

bool LevelBoosters::OnPointerEnter(PointerEvent&) {
    MouseOver = true;
    return false;
}

bool LevelBoosters::OnPointerExit(PointerEvent&) {
    MouseOver = false;
    return false;
}

// ---- the buy dialog ----

void BuyBooster::Awake() { instance = this; }
void BuyBooster::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Fills the dialog for one booster and opens it, keeping that booster for Buy and Use. The lh:: is
// needed because the member LevelBooster hides the type.
void BuyBooster::Show(lh::LevelBooster* levelBooster) {
    if (!levelBooster || !levelBooster->SpecialCardConfig) return;
    LevelBooster = Handle<lh::LevelBooster>(levelBooster);
    const lh::SpecialCardConfig& c = *levelBooster->SpecialCardConfig;
    for (auto* s : {&BoosterSprite1, &BoosterSprite2, &BoosterSprite5})
        if (Image* i = s->Get()) i->Sprite = c.CardItemSprite;
    for (auto& h : Cards)
        if (Image* i = h.Get()) i->Sprite = c.CardSprite;
    std::string name(CardTypeName(c.CardType));
    if (TextLabel* t = BoosterTitle.Get()) t->Text = Localization::Get(name);
    if (TextLabel* t = BoosterInfo.Get()) t->Text = Localization::Get(name + "_info");
    const std::pair<Handle<TextLabel>*, int> prices[] = {{&BoosterPrice1, 1}, {&BoosterPrice2, 2}, {&BoosterPrice5, 5}};
    for (auto [label, qtde] : prices)
        if (TextLabel* t = label->Get()) {
            t->Text = Localization::Format("boosterprice", {std::to_string(levelBooster->Price(qtde))});
            // An earlier refusal may have left the price typed away and the message showing, so
            // both are reset before the dialog opens again.
            t->MaxVisibleCharacters = -1;
            t->Object()->SetActive(true);
        }
    for (auto* h : {&BoosterPrice1NotEnoughCoins, &BoosterPrice2NotEnoughCoins, &BoosterPrice5NotEnoughCoins})
        if (TextLabel* t = h->Get()) t->Object()->SetActive(false);
    if (Button* u = UseButton.Get()) u->Object()->SetActive(levelBooster->Qtde() > 0);
    if (Dialog* d = Form.Get()) Dialogs::ShowDialog(d);
}

// Returns true only when the pack was bought. Otherwise it tries the shop and, if that does not
// open, shows how many diamonds are missing in place of the price for about three seconds.
bool BuyBooster::Buy(int qtde) {
    lh::LevelBooster* b = LevelBooster.Get();
    if (!b) return false;
    if (b->BuyBooster(qtde)) {
        Handle<TextLabel> price = qtde == 1 ? BoosterPrice1 : qtde == 2 ? BoosterPrice2 : BoosterPrice5;
        // Started before Close, while the price label it takes its position from is still on
        // screen.
        if (TextLabel* t = price.Get()) GoldDiamondUse::Spawn(0, b->Price(qtde), LevelBoardView::WorldPointOf(t->Object()));
        Close();
        return true;
    }
    // Short of diamonds: the shop, when it has something to sell; else the message below.
    if ((Purchases().Available() || Ads().AdsEnabled()) && formInAppPurchase::Open()) return false;
    Handle<TextLabel> price = qtde == 1 ? BoosterPrice1 : qtde == 2 ? BoosterPrice2 : BoosterPrice5;
    Handle<TextLabel> missing =
        qtde == 1 ? BoosterPrice1NotEnoughCoins : qtde == 2 ? BoosterPrice2NotEnoughCoins : BoosterPrice5NotEnoughCoins;
    Player* p = CurrentPlayer();
    int have = p ? p->SaveData.Diamond : 0;
    if (TextLabel* m = missing.Get()) {
        // At a price of 50 with 30 diamonds it names 20. The floor of 0 covers refusals that had
        // nothing to do with the diamonds.
        m->Text = Localization::Format("notenoughdiamonds", {std::to_string(std::max(0, b->Price(qtde) - have))});
        m->Object()->SetActive(true);
    }
    // Typewriter: the price goes, the message comes and goes, the price comes back.
    if (TextLabel* t = price.Get()) {
        Tween::Kill(t->Object());
        // The timing fits together: the price is gone by 0.15 s, the message types in from 0.5 to
        // 1.0 s and out from 2.5 to 3.0 s, and the price returns from 3.0 to 3.5 s. The delayed
        // call at 3.5 s then lifts the character limit and hides the message.
        Tween::VisibleCharacters(t->Object(), 0, 0.15f);
        int n = static_cast<int>(t->Text.size());
        Tween::VisibleCharacters(t->Object(), n, 0.5f).SetDelay(3.0f);
    }
    if (TextLabel* m = missing.Get()) {
        Tween::Kill(m->Object());
        m->MaxVisibleCharacters = 0;
        int n = static_cast<int>(m->Text.size());
        Tween::VisibleCharacters(m->Object(), n, 0.5f).SetDelay(0.5f);
        Tween::VisibleCharacters(m->Object(), 0, 0.5f).SetDelay(2.5f);
    }
    Tween::DelayedCall(3.5f, [price, missing] {
        if (TextLabel* t = price.Get()) t->MaxVisibleCharacters = -1;
        if (TextLabel* m = missing.Get()) m->Object()->SetActive(false);
    });
    Sound::Play("sfx_wrongcard");
    return false;
}

// Closes this dialog before handing over to ClickBooster, which opens the use panel. The stock
// check matters because ClickBooster with nothing left would open this same dialog again.
void BuyBooster::Use() {
    lh::LevelBooster* b = LevelBooster.Get();
    if (!b || b->Qtde() <= 0) return;
    Close();
    b->ClickBooster();
}

void BuyBooster::Close() {
    if (Dialog* d = Form.Get()) Dialogs::CloseDialog(d);
}

// ---- the new-booster dialog ----

void formNewBooster::Awake() { instance = this; }
void formNewBooster::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Announces a booster found on a card. The unlock itself waits until Close.
void formNewBooster::Show(lh::Card* card) {
    if (!card || !card->Info) return;
    Card = Handle<lh::Card>(card);
    // Copied out of the card because Close needs the kind, and the card may no longer exist by
    // then.
    Kind = card->Info->CardType;
    Sound::Play("sfx_new_booster");
    std::string name(CardTypeName(Kind));
    if (TextLabel* t = labelBooster.Get()) t->Text = Localization::Get(name);
    if (TextLabel* t = labelBoosterDescription.Get()) t->Text = Localization::Get(name + "_info");
    if (const lh::SpecialCardConfig* c = FindSpecialCardConfig(Kind)) {
        if (Image* i = BoosterCard.Get()) i->Sprite = c->CardSprite;
        if (Image* i = BoosterImage.Get()) i->Sprite = c->CardItemSprite;
    }
    // Only set in memory here; it reaches the disk with the save Unlock makes when the dialog
    // closes.
    if (Player* p = CurrentPlayer()) p->SaveData.BoosterSave(static_cast<int32_t>(Kind)).ShowedUnlockedMessage = true;
    if (Dialog* d = Form.Get()) Dialogs::ShowDialog(d);
}

// Unlocks the booster and gives the first one, so closing is part of the reward and not just
// tidying up.
void formNewBooster::Close() {
    if (Dialog* d = Form.Get()) Dialogs::CloseDialog(d);
    if (LevelBoosters* bar = LevelBoosters::instance) bar->UnlockAnimation(Kind);
    Card = {};
}

// ---- building ----

namespace {

// Builds one button at its place in the row. Centres lie 135 units apart starting at 70, so index
// 0 sits at 70 and index 1 at 205, and the 120-unit width leaves a gap of 15.
LevelBooster* BuildButton(GameObject* content, const lh::SpecialCardConfig* config, int index) {
    const Vec2 size{120, 168};
    RectTransform* r = Ui::CreateRect(content, "Booster_" + std::string(CardTypeName(config->CardType)),
                                      {70.0f + index * 135.0f, -92}, size);
    r->SetAnchors({0, 1}, {0, 1});
    auto* b = r->Object()->AddComponent<LevelBooster>();
    b->SpecialCardConfig = config;
    Button* press = Ui::CreateButton(r->Object(), "Card", "", {0, 0}, size, config->CardSprite);
    press->OnClick.AddPersistentListener(Bind(b, &LevelBooster::ClickBooster));
    b->CardSprite = Handle<Image>(press->Object()->GetComponent<Image>());
    // The item's scale has a floor of 0.3, so a config scale of 0.1 still gives a picture 27 units
    // wide and not 9.
    Image* item = Ui::CreateImage(r->Object(), "Item", {config->Position.x, config->Position.y},
                                  {90 * std::max(0.3f, config->Scale.x), 90 * std::max(0.3f, config->Scale.y)},
                                  config->CardItemSprite);
    // The pictures lie over the button, so they must let the pointer through or they would take
    // its clicks.
    item->RaycastTarget = false;
    b->ItemSprite = Handle<Image>(item);
    Image* pad = Ui::CreateImage(r->Object(), "PadLock", {0, 0}, {70, 80}, "padlock");
    pad->RaycastTarget = false;
    b->PadLock = Handle<Image>(pad);
    Image* badge = Ui::CreateImage(r->Object(), "Badge", {42, 66}, {54, 54}, "button_round", Color::Hex(0xE86A3AFF));
    badge->RaycastTarget = false;
    // Has to stay a direct child of the badge: Update hides the badge, and BuyBooster makes it
    // bounce, through this label's parent.
    TextLabel* q = Ui::CreateText(badge->Object(), "labelQtde", "0", {0, 0}, {54, 54}, 30);
    q->Outline = true;
    b->labelQtde = Handle<TextLabel>(q);
    TextLabel* plus = Ui::CreateText(r->Object(), "labelPlus", "+", {42, 66}, {60, 64}, 48);
    plus->Outline = true;
    plus->Color = Color::Hex(0x7CE87AFF);
    b->labelPlus = plus->Object()->Ref();
    return b;
}

}  // namespace

// Creates the bar, its tooltip and use panel, and the buy and new-booster dialogs, and wires their
// buttons. Returns the bar; the dialogs are reached through their own instance pointers.
LevelBoosters* BuildLevelBoosters(GameObject* canvas) {
    // Between the map button and the stock, clear of the stock's cards.
    RectTransform* root = Ui::CreateRect(canvas, "LevelBoosters", {245, 15}, {450, 190});
    root->SetAnchors({0, 0}, {0, 0});
    root->Pivot = {0, 0};
    auto* bar = root->Object()->AddComponent<LevelBoosters>();
    Ui::CreateImage(root->Object(), "Background", {0, 0}, {450, 190}, "panel_night", Color{1, 1, 1, 0.85f})->Sliced =
        true;
    std::vector<const lh::SpecialCardConfig*> configs;
    for (CardType k : BoosterBarKinds())
        if (const lh::SpecialCardConfig* c = FindSpecialCardConfig(k)) configs.push_back(c);
    // Leaves room for the whole row: with twelve configs it is 1640 wide, and the last button,
    // centred at 1555, ends at 1615.
    float contentWidth = 20.0f + 135.0f * static_cast<float>(configs.size());
    ScrollRect* scroll = Ui::CreateScrollView(root->Object(), "Scroll", {0, 0}, {370, 184}, {contentWidth, 184}, true,
                                              false);
    bar->Scroll = Handle<ScrollRect>(scroll);
    GameObject* content = scroll->Object()->FindChild("Viewport");
    content = content ? content->FindChild("Content") : nullptr;
    // If the scroll view has no such inner objects, the buttons go straight onto it, so they still
    // exist.
    if (!content) content = scroll->Object();
    for (size_t i = 0; i < configs.size(); ++i)
        bar->Boosters.push_back(Handle<LevelBooster>(BuildButton(content, configs[i], static_cast<int>(i))));
    Button* left = Ui::CreateButton(root->Object(), "btLeft", "<", {-205, 0}, {36, 90}, "button_violet");
    left->OnClick.AddPersistentListener(Bind(bar, &LevelBoosters::Left));
    Button* right = Ui::CreateButton(root->Object(), "btRight", ">", {205, 0}, {36, 90}, "button_violet");
    right->OnClick.AddPersistentListener(Bind(bar, &LevelBoosters::Right));

    // The name tooltip, just above the buttons.
    RectTransform* tip = Ui::CreateRect(root->Object(), "BoosterName", {0, 125}, {240, 56});
    Image* tipBack = Ui::CreateImage(tip->Object(), "Background", {0, 0}, {240, 56}, "panel_night");
    tipBack->Sliced = true;
    tipBack->RaycastTarget = false;
    TextLabel* tipText = Ui::CreateText(tip->Object(), "BoosterNameLabel", "", {0, 0}, {220, 50}, 28);
    tipText->Outline = true;
    tipText->AutoSize = true;
    tipText->AutoSizeMin = 18;
    tipText->AutoSizeMax = 28;
    bar->BoosterNameLabel = Handle<TextLabel>(tipText);
    bar->BoosterName = Handle<CanvasGroup>(tip->Object()->AddComponent<CanvasGroup>());
    tip->Object()->SetActive(false);

    // The use panel, above the bar.
    // Low and narrow, clear of the table's lowest cards.
    RectTransform* panel = Ui::CreateRect(root->Object(), "UsePanel", {0, 190}, {450, 170});
    Image* bg = Ui::CreateImage(panel->Object(), "Background", {0, 0}, {450, 170}, "panel_night");
    bg->Sliced = true;
    bar->BoosterImage = Handle<Image>(Ui::CreateImage(panel->Object(), "BoosterImage", {-170, 5}, {90, 90}));
    bar->BoosterNameText = Handle<TextLabel>(
        Ui::CreateText(panel->Object(), "BoosterNameText", "", {40, 56}, {330, 40}, DialogText::Title.Sized(32)));
    TextLabel* info = Ui::CreateText(panel->Object(), "BoosterInfoText", "", {40, 10}, {340, 56}, 22);
    info->Color = Color::White();
    info->AutoSize = true;  // two lines in every language, a little smaller where the words are long
    info->AutoSizeMin = 17;
    info->AutoSizeMax = 22;
    bar->BoosterInfoText = Handle<TextLabel>(info);
    Button* use = AddDialogButton(panel->Object(), "btUse", "use", {40, -50}, "button_green",
                                  Bind(bar, &LevelBoosters::UseBooster));
    use->Object()->SetLocalScale({0.7f, 0.7f, 1});
    Button* close = Ui::CreateButton(panel->Object(), "btClose", "X", {200, 60}, {44, 44}, "button_rose");
    close->OnClick.AddPersistentListener(Bind(bar, &LevelBoosters::Close));
    bar->btUse = use->Object()->Ref();
    bar->UsePanel = panel->Object()->Ref();
    // Hidden until ShowUseInfo opens it.
    panel->Object()->SetActive(false);

    // The buy dialog.
    DialogFrame f = BuildDialogFrame(canvas, "BuyBooster", "buybooster", {900, 640});
    auto* buy = f.dialog->Object()->AddComponent<BuyBooster>();
    buy->Form = Handle<Dialog>(f.dialog);
    // Set here and not left to Awake, so ShowInfo can find the dialog before it has been shown for
    // the first time.
    BuyBooster::instance = buy;
    buy->BoosterTitle = Handle<TextLabel>(Ui::CreateText(f.panel, "BoosterTitle", "", {0, 200}, {800, 60}, DialogText::Body));
    buy->BoosterInfo = Handle<TextLabel>(Ui::CreateText(f.panel, "BoosterInfo", "", {0, 120}, {800, 100}, DialogText::Body));
    // The sizes must match the cases in LevelBooster::Price, and their order must match the picks
    // by index below, where 0, 1 and 2 stand for the packs of 1, 2 and 5.
    const int packs[] = {1, 2, 5};
    for (int i = 0; i < 3; ++i) {
        float x = -270.0f + 270.0f * i;
        Image* card = Ui::CreateImage(f.panel, "Card" + std::to_string(packs[i]), {x, 0}, {100, 140});
        buy->Cards.push_back(Handle<Image>(card));
        Image* item = Ui::CreateImage(f.panel, "BoosterSprite" + std::to_string(packs[i]), {x, 0}, {80, 80});
        (i == 0 ? buy->BoosterSprite1 : i == 1 ? buy->BoosterSprite2 : buy->BoosterSprite5) = Handle<Image>(item);
        Ui::CreateText(f.panel, "Qtde" + std::to_string(packs[i]), "x" + std::to_string(packs[i]), {x + 50, 60},
                       {80, 40}, DialogText::Value);
        auto buyMethod = i == 0 ? &BuyBooster::Buy1 : i == 1 ? &BuyBooster::Buy2 : &BuyBooster::Buy5;
        Button* bt = Ui::CreateButton(f.panel, "btBuy" + std::to_string(packs[i]), "", {x, -120}, {240, 84},
                                      "button_green");
        bt->OnClick.AddPersistentListener(Bind(buy, buyMethod));
        TextLabel* price = Ui::CreateText(bt->Object(), "BoosterPrice" + std::to_string(packs[i]), "", {0, 0},
                                          {230, 60}, DialogText::ButtonLabel);
        TextLabel* missing = Ui::CreateText(f.panel, "BoosterPrice" + std::to_string(packs[i]) + "NotEnoughCoins", "",
                                            {x, -185}, {260, 60}, DialogText::Body.Sized(22));
        missing->Color = Color::Hex(0xB02020FF);
        missing->Object()->SetActive(false);
        (i == 0 ? buy->BoosterPrice1 : i == 1 ? buy->BoosterPrice2 : buy->BoosterPrice5) = Handle<TextLabel>(price);
        (i == 0   ? buy->BoosterPrice1NotEnoughCoins
         : i == 1 ? buy->BoosterPrice2NotEnoughCoins
                  : buy->BoosterPrice5NotEnoughCoins) = Handle<TextLabel>(missing);
    }
    buy->UseButton = Handle<Button>(AddDialogButton(f.panel, "btUse", "use", {0, -260}, "button_orange", Bind(buy, &BuyBooster::Use)));

    // The new-booster dialog.
    DialogFrame n = BuildDialogFrame(canvas, "formNewBooster", "newbooster", {760, 640});
    auto* found = n.dialog->Object()->AddComponent<formNewBooster>();
    found->Form = Handle<Dialog>(n.dialog);
    formNewBooster::instance = found;
    // The frame's own close goes through the same method as the ok button, so the booster is
    // unlocked whichever way the player leaves.
    SetCloseAction(n, Bind(found, &formNewBooster::Close));
    found->BoosterCard = Handle<Image>(Ui::CreateImage(n.panel, "BoosterCard", {0, 80}, {150, 210}));
    found->BoosterImage = Handle<Image>(Ui::CreateImage(n.panel, "BoosterImage", {0, 80}, {110, 110}));
    found->labelBooster = Handle<TextLabel>(Ui::CreateText(n.panel, "labelBooster", "", {0, -70}, {680, 60}, DialogText::Body));
    found->labelBoosterDescription =
        Handle<TextLabel>(Ui::CreateText(n.panel, "labelBoosterDescription", "", {0, -150}, {680, 100}, DialogText::Body));
    AddDialogButton(n.panel, "btOk", "ok", {0, -250}, "button_green", Bind(found, &formNewBooster::Close));
    return bar;
}

}  // namespace lh
