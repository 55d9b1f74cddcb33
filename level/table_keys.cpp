#include "level/table_keys.h"

#include "engine/ui/ui_localized.h"
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/dialog_kit.h"
#include "app/dialogs.h"
#include "app/motion_settings.h"
#include "core/card.h"
#include "core/card_board.h"
#include "engine/audio/sound.h"
#include "engine/base/localization.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/camera.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/ui_widgets.h"
#include "level/hint_picker.h"
#include "level/level.h"
#include "level/level_boosters.h"

namespace lh {

TableKeys* TableKeys::instance = nullptr;

namespace {

// Cards closer than this in height lie in one row (a card is 168 high).
constexpr float RowHeight = 84;

bool Usable(const Button* b) { return b && b->Object()->ActiveInHierarchy() && b->IsInteractable(); }

// The level's end-turn button, when it shows and takes presses.
Button* EndTurnButton() {
    Level* l = Level::instance;
    CanvasGroup* g = l ? l->btEndTurn.Get() : nullptr;
    Button* button = g ? g->Object()->GetComponent<Button>() : nullptr;
    return Usable(button) ? button : nullptr;
}

Vec3 PlaceOf(World& w, GameObject* o) {
    if (auto centre = w.ScreenCenterOf(o)) return Camera::Main().ScreenToWorld(*centre);
    return o->Position();
}

bool Shift() { return Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift); }
bool HelpKey() {
    return Input::GetKeyDown(Key::F1) || (Input::GetKeyDown(Key::Slash) && Shift()) ||
           Input::TextTyped().find('?') != std::string::npos;
}
// The hint's nudge swells the card's picture only: its trigger area swelling with it would touch
// the cards around, and a card lower on the table would cover it until the nudge ends, so the
// Enter that follows the hint would press a covered card.
void PunchBody(Card& c) {
    GameObject* body = c.Base.Get() ? c.Base.Get() : c.Object();
    Tween::PunchScale(body, {0.12f, 0.12f, 0}, 0.4f, 4, 0.5f);
}

bool Control() { return Input::GetKey(Key::LeftControl) || Input::GetKey(Key::RightControl); }

// The nearest candidate in a direction from `from`; rows count more than columns for left and
// right, columns more than rows for up and down.
template <class T>
T Nearest(const std::vector<std::pair<T, Vec3>>& candidates, Vec3 from, FocusMove m) {
    T best{};
    float bestScore = std::numeric_limits<float>::max();
    for (const auto& [item, at] : candidates) {
        float dx = at.x - from.x, dy = at.y - from.y;
        float along = 0, across = 0;
        switch (m) {
            case FocusMove::Left: along = -dx, across = dy; break;
            case FocusMove::Right: along = dx, across = dy; break;
            case FocusMove::Up: along = dy, across = dx; break;
            case FocusMove::Down: along = -dy, across = dx; break;
        }
        bool sideways = m == FocusMove::Left || m == FocusMove::Right;
        // Sideways moves stay in the row while the row has more; up and down leave it.
        if (sideways ? along <= 1 : along <= RowHeight / 2) continue;
        float score = sideways ? along + 4 * std::fabs(across) + (std::fabs(across) < RowHeight ? 0 : 10000)
                               : along + 2 * std::fabs(across);
        if (score < bestScore) {
            bestScore = score;
            best = item;
        }
    }
    return best;
}

}  // namespace

std::vector<Card*> TableKeys::FreeCards(const CardBoard& board) {
    std::vector<Card*> out;
    for (Card* c : board.Mesa)
        if (c->Info && c->Info->Flipped && !c->HasCardOnTop && !c->Leaving() &&
            c->CardPosition() == CardPosition::Table && c->Object()->ActiveInHierarchy())
            out.push_back(c);
    return out;
}

std::vector<Button*> TableKeys::StripButtons() const {
    // In the bar's order (it scrolls, so places on screen would not keep one), then what lies
    // right of it; the stock sits between the hint button and the end-turn button.
    std::vector<Button*> out;
    if (LevelBoosters* bar = LevelBoosters::instance) {
        for (auto& h : bar->Boosters)
            if (LevelBooster* b = h.Get())
                if (GameObject* card = b->Object()->FindChild("Card"))
                    if (auto* button = card->GetComponent<Button>(); Usable(button)) out.push_back(button);
        if (GameObject* use = bar->btUse.Get())
            if (auto* button = use->GetComponent<Button>(); Usable(button)) out.push_back(button);
    }
    if (Usable(HintButton.Get())) out.push_back(HintButton.Get());
    out.push_back(nullptr);  // the stock
    if (Button* end = EndTurnButton()) out.push_back(end);
    return out;
}

bool TableKeys::FocusCard(Card* card) {
    CardBoard* board = CardBoard::instance;
    if (!card || !board) return false;
    auto free = FreeCards(*board);
    if (std::find(free.begin(), free.end(), card) == free.end()) return false;
    _focus = {};
    _focus.Card = card;
    _lastCardPosition = card->Object()->Position();
    return true;
}

void TableKeys::FocusStock() {
    _focus = {};
    _focus.Stock = true;
}

void TableKeys::FocusButton(Button* button) {
    _focus = {};
    _focus.Button = button;
    // A booster's button scrolled out of the bar comes into view.
    if (LevelBoosters* bar = LevelBoosters::instance; bar && button && button->Object()->Parent())
        if (auto* booster = button->Object()->Parent()->GetComponent<LevelBooster>()) bar->TrazPraPrimeiro(booster->Kind());
}

bool TableKeys::Move(FocusMove m) {
    CardBoard* board = CardBoard::instance;
    if (!board) return false;
    World& w = Object()->GetWorld();
    auto free = FreeCards(*board);
    std::vector<std::pair<Card*, Vec3>> cards;
    for (Card* c : free) cards.emplace_back(c, c->Object()->Position());

    if (_focus.Empty()) {
        // The first arrow shows where the focus starts: the lowest free card, left first.
        auto lowest = std::min_element(cards.begin(), cards.end(), [](const auto& a, const auto& b) {
            if (std::fabs(a.second.y - b.second.y) >= RowHeight) return a.second.y < b.second.y;
            return a.second.x < b.second.x;
        });
        if (lowest != cards.end()) return FocusCard(lowest->first);
        FocusStock();
        return true;
    }

    Vec3 stockAt = board->DeckParent.Get() ? board->DeckParent.Get()->Position() : Vec3{};
    bool onStrip = _focus.Stock || _focus.Button;
    if (!onStrip) {
        Card* from = _focus.Card.Get();
        if (!from) return false;
        if (Card* to = Nearest(cards, from->Object()->Position(), m)) return FocusCard(to);
        if (m == FocusMove::Down) {
            FocusStock();
            return true;
        }
        return false;
    }
    Vec3 from = _focus.Stock ? stockAt : PlaceOf(w, _focus.Button->Object());
    if (m == FocusMove::Up) {
        Card* to = Nearest(cards, from, m);
        return to && FocusCard(to);
    }
    if (m == FocusMove::Down) return false;
    // Along the lower strip; a null stop is the stock.
    std::vector<Button*> stops = StripButtons();
    auto here = std::find(stops.begin(), stops.end(), _focus.Stock ? nullptr : _focus.Button.Get());
    if (here == stops.end()) return false;
    long i = (here - stops.begin()) + (m == FocusMove::Right ? 1 : -1);
    if (i < 0 || i >= static_cast<long>(stops.size())) return false;
    if (Button* b = stops[static_cast<size_t>(i)])
        FocusButton(b);
    else
        FocusStock();
    return true;
}

namespace {
bool IsTool(const Card& c) { return c.Info->CardType == CardType::Key || c.Info->CardType == CardType::Hammer; }

bool ToolTakes(const Card& tool, const Card& c) {
    return &c != &tool && (tool.Info->CardType == CardType::Key ? c.Info->IsLockedNeedKey() : c.HasRockObstacle());
}

// The free locks (for a key) or rocks (for a hammer) it could be taken to.
std::vector<Card*> FreeTargets(const CardBoard& board, const Card& tool) {
    std::vector<Card*> out;
    for (Card* c : TableKeys::FreeCards(board))
        if (ToolTakes(tool, *c)) out.push_back(c);
    return out;
}
}  // namespace

// A pointer drags the tool and lets go over its target; here the tool is pressed and the target
// is where the pointer would be at the release, so the level uses it as it does a drag's.
bool TableKeys::UseAimedTool(CardBoard& board, Card& target) {
    Card* tool = _aiming.Get();
    _aiming = {};
    if (!tool || !ToolTakes(*tool, target) || !tool->CanClickCardNow()) return false;
    tool->PointerDown();
    if (!board.UsingKey && !board.UsingHammer) return true;  // it went by itself after all
    board.FocusedCard = &target;
    if (Level* level = Level::instance) level->CheckCanUseKeyOrHammer();
    return true;
}

void TableKeys::Activate() {
    if (Card* c = _focus.Card.Get()) {
        CardBoard* board = CardBoard::instance;
        if (board && _aiming && UseAimedTool(*board, *c)) return;
        _aiming = {};
        if (board && IsTool(*c) && c->CanClickCardNow()) {
            auto targets = FreeTargets(*board, *c);
            if (targets.size() > 1) {
                _aiming = c;
                PunchBody(*c);
                FocusCard(targets.front());
                Say(c->Info->CardType == CardType::Key ? "keys_aimkey" : "keys_aimhammer", false);
                return;
            }
        }
        c->PointerDown();
        return;
    }
    _aiming = {};
    if (_focus.Stock) {
        TurnStock();
        return;
    }
    if (Button* b = _focus.Button.Get()) {
        b->Press();
        // A booster's panel that opens with a Use button hands it the focus.
        if (LevelBoosters* bar = LevelBoosters::instance; bar && bar->UseButtonShown())
            if (GameObject* use = bar->btUse.Get())
                if (auto* button = use->GetComponent<Button>(); Usable(button) && button != b) FocusButton(button);
    }
}

void TableKeys::TurnStock() {
    CardBoard* board = CardBoard::instance;
    if (!board) return;
    if (board->Deck.empty()) {
        Say("keys_nostock");
        return;
    }
    board->Deck.back()->PointerDown();
}

void TableKeys::UndoBooster() {
    LevelBoosters* bar = LevelBoosters::instance;
    LevelBooster* undo = bar ? bar->Find(CardType::Undo) : nullptr;
    if (!undo || undo->Locked() || undo->Qtde() <= 0) {
        Say("keys_noundo");
        return;
    }
    undo->ClickBooster();
    if (bar->ActiveBooster.Get() != undo) return;
    if (bar->UseButtonShown())
        bar->UseBooster();
    else
        Say("noundo");  // the panel stays open and says why
}

void TableKeys::ShowHint() {
    CardBoard* board = CardBoard::instance;
    if (!board) return;
    HintChoice h = PickHint(*board);
    if (h.Card && FocusCard(h.Card)) {
        PunchBody(*h.Card);
        return;
    }
    if (h.Stock) {
        FocusStock();
        if (Card* top = board->Deck.empty() ? nullptr : board->Deck.back()) PunchBody(*top);
        return;
    }
    // Stuck with the stock spent: the end-turn button is what is left, and Enter presses it.
    if (Button* end = EndTurnButton()) {
        FocusButton(end);
        Say("keys_nohint_endturn", false);
        return;
    }
    Say("keys_nohint");
}

void TableKeys::Back() {
    if (_aiming) {
        _aiming = {};
        return;
    }
    if (LevelBoosters* bar = LevelBoosters::instance; bar && bar->ActiveBooster.Get()) {
        LevelBooster::CancelAllUsingPowerups();
        bar->Close();
        return;
    }
    if (Level* l = Level::instance) l->Menu();
}

void TableKeys::ToggleHelp() {
    Dialog* help = HelpOverlay.Get();
    if (!help) return;
    if (help->Object()->ActiveSelf())
        Dialogs::CloseDialog(help);
    else
        Dialogs::ShowDialog(help, 0, ShowDialogEffect::Fade);
}

void TableKeys::Say(const std::string& term, bool refused) {
    if (TextLabel* m = Message.Get()) m->Text = Localization::Get(term);
    if (CanvasGroup* g = MessageGroup.Get()) {
        g->Object()->SetActive(true);
        Tween::Kill(g->Object());
        g->Alpha = 1;
        Tween::Fade(g->Object(), 0, 0.4f).SetDelay(1.8f).SetUpdate(true);
    }
    if (refused) Sound::Play("sfx_wrongcard");
}

void TableKeys::Awake() {
    instance = this;
    Selectable::TabNavigation = false;
}

void TableKeys::OnDisable() { Selectable::TabNavigation = true; }

void TableKeys::OnDestroy() {
    Selectable::TabNavigation = true;
    if (instance == this) instance = nullptr;
}

void TableKeys::KeepFocusValid(CardBoard& board) {
    if (_focus.Button && !Usable(_focus.Button.Get())) {
        FocusStock();
        return;
    }
    if (_focus.Empty() || _focus.Stock || _focus.Button) return;
    Card* c = _focus.Card.Get();
    auto free = FreeCards(board);
    if (c && std::find(free.begin(), free.end(), c) != free.end()) {
        _lastCardPosition = c->Object()->Position();
        return;
    }
    // The card was played or covered: the nearest free card takes the focus, else the stock.
    Card* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Card* f : free) {
        Vec3 d = f->Object()->Position() - _lastCardPosition;
        float dist = d.x * d.x + d.y * d.y;
        if (dist < best) best = dist, nearest = f;
    }
    if (nearest)
        FocusCard(nearest);
    else
        FocusStock();
}

void TableKeys::TableKeysOfFrame(CardBoard& board) {
    if (HelpKey()) {
        ToggleHelp();
        return;
    }
    if (Input::GetKeyDown(Key::Escape)) {
        Back();
        return;
    }
    // The rest waits while the level is not being played (the end sequence, the cash-in).
    // A bare table (no level controller) plays by keys all the same.
    if (Level* level = Level::instance; level && !level->Playing) return;
    if (Input::GetKeyDown(Key::LeftArrow)) Move(FocusMove::Left);
    if (Input::GetKeyDown(Key::RightArrow)) Move(FocusMove::Right);
    if (Input::GetKeyDown(Key::UpArrow)) Move(FocusMove::Up);
    if (Input::GetKeyDown(Key::DownArrow)) Move(FocusMove::Down);
    if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::KeypadEnter) || Input::GetKeyDown(Key::Space)) {
        if (_focus.Empty()) Move(FocusMove::Down);
        Activate();
    }
    if (Input::GetKeyDown(Key::Tab) || (Input::GetKeyDown(Key::S) && !Control())) TurnStock();
    if (Input::GetKeyDown(Key::U) || (Input::GetKeyDown(Key::Z) && Control())) UndoBooster();
    if (Input::GetKeyDown(Key::H)) ShowHint();
    KeepFocusValid(board);
}

void TableKeys::DialogKeysOfFrame(Dialog& top) {
    // The help overlay closes on its own keys too.
    if (&top == HelpOverlay.Get() && HelpKey()) {
        ToggleHelp();
        return;
    }
    bool next = Input::GetKeyDown(Key::RightArrow) || Input::GetKeyDown(Key::DownArrow) ||
                (Input::GetKeyDown(Key::Tab) && !Shift());
    bool back = Input::GetKeyDown(Key::LeftArrow) || Input::GetKeyDown(Key::UpArrow) ||
                (Input::GetKeyDown(Key::Tab) && Shift());
    if (!next && !back) return;
    std::vector<Selectable*> order;
    for (Selectable* s : Selectable::NavigationOrder())
        if (s->Object()->IsChildOf(top.Object()) && dynamic_cast<Button*>(s)) order.push_back(s);
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), Selectable::Focused());
    long n = static_cast<long>(order.size());
    long i = it == order.end() ? (back ? n - 1 : 0) : ((it - order.begin()) + (back ? n - 1 : 1)) % n;
    order[static_cast<size_t>(i)]->Select();
}

void TableKeys::Update() {
    CardBoard* board = CardBoard::instance;
    if (!board) return;
    Selectable::TabNavigation = false;
    bool dialogBefore = _dialogLastFrame;
    _dialogLastFrame = Dialogs::IsThereAnyVisible();
    if (Dialog* top = Dialogs::Top(); top && _dialogLastFrame) {
        DialogKeysOfFrame(*top);
        return;
    }
    // Back at the table: a dialog's button keeps no focus, or Return would press it unseen.
    if (Selectable* s = Selectable::Focused(); s && !s->Object()->ActiveInHierarchy()) Selectable::ClearFocus();
    // The key that closed a dialog this frame (Escape, Return) is that dialog's, not the table's.
    if (dialogBefore) {
        KeepFocusValid(*board);
        return;
    }
    TableKeysOfFrame(*board);
}

void TableKeys::LateUpdate() { PlaceRings(); }

void TableKeys::PlaceRings() {
    GameObject* ring = Ring.Get();
    Image* buttonRing = ButtonRing.Get();
    bool dialogOpen = Dialogs::IsThereAnyVisible();
    Card* card = dialogOpen ? nullptr : _focus.Card.Get();
    Card* stockTop = nullptr;
    if (!dialogOpen && _focus.Stock)
        if (CardBoard* b = CardBoard::instance; b && !b->Deck.empty()) stockTop = b->Deck.back();
    Card* around = card ? card : stockTop;
    if (ring) {
        ring->SetActive(around != nullptr);
        if (around) {
            Vec3 at = around->Object()->Position();
            ring->SetPosition({at.x, at.y, at.z - 2});
            ring->SetLocalEulerAngles({0, 0, around->Object()->LocalEulerAngles().z});
        }
    }
    if (!buttonRing) return;
    Button* target = nullptr;
    if (dialogOpen) {
        if (auto* b = dynamic_cast<Button*>(Selectable::Focused()); b && Usable(b)) target = b;
    } else if (Button* b = _focus.Button.Get(); Usable(b)) {
        target = b;
    }
    GameObject* r = buttonRing->Object();
    if (!target) {
        r->SetActive(false);
        return;
    }
    if (r->Parent() != target->Object()) {
        r->SetParent(target->Object(), false);
        if (RectTransform* rt = buttonRing->Transform()) rt->Stretch(-12);
    }
    r->SetAsLastSibling();
    r->SetActive(true);
}

TableKeys* BuildTableKeys(GameObject* root, GameObject* canvas) {
    World& w = root->GetWorld();
    GameObject* holder = w.CreateObject("TableKeys", root);
    auto* keys = holder->AddComponent<TableKeys>();

    GameObject* ring = w.CreateObject("FocusRing", holder);
    auto* sprite = ring->AddComponent<SpriteRenderer>("focus_ring_card");
    sprite->SetSortingLayer("CanvasMain");
    sprite->SortingOrder = 50;
    ring->SetActive(false);
    keys->Ring = ring->Ref();
    keys->RingSprite = sprite;

    Image* buttonRing = Ui::CreateImage(canvas, "FocusRingButton", {0, 0}, {10, 10}, "focus_ring");
    buttonRing->RaycastTarget = false;
    buttonRing->Object()->SetActive(false);
    keys->ButtonRing = buttonRing;

    // The message line, above the stock.
    RectTransform* line = Ui::CreateRect(canvas, "KeysMessage", {0, 300}, {900, 64});
    line->SetAnchors({0.5f, 0}, {0.5f, 0});
    auto* group = line->Object()->AddComponent<CanvasGroup>();
    group->Alpha = 0;
    Ui::CreateImage(line->Object(), "Background", {0, 0}, {900, 64}, "panel_night")->Sliced = true;
    TextLabel* text = Ui::CreateText(line->Object(), "Text", "", {0, 0}, {860, 56}, 32);
    text->Alignment = TextAlign::Center;
    text->Outline = true;
    keys->Message = text;
    keys->MessageGroup = group;
    line->Object()->SetActive(false);

    // The relaxed mode's hint button, above the booster bar's end.
    Button* hint = Ui::CreateButton(canvas, "btHint", "", {-330, 250}, {200, 84}, "button_turquoise");
    Ui::SetTermText(Ui::ButtonLabel(hint), "hint");
    if (RectTransform* r = hint->Object()->GetComponent<RectTransform>()) r->SetAnchors({0.5f, 0}, {0.5f, 0});
    hint->OnClick.AddPersistentListener([] {
        if (TableKeys* k = TableKeys::instance) k->ShowHint();
    });
    hint->Object()->SetActive(CalmMotionSettings::Current().HintButton);
    keys->HintButton = hint;

    // The keyboard help.
    DialogFrame f = BuildDialogFrame(canvas, "formKeys", "keys_title", {1180, 820});
    TextLabel* list = AddDialogText(f.panel, "Keys", "keys_help", {0, -10}, {1080, 640}, DialogText::Body);
    list->Alignment = TextAlign::Left;
    list->FontSize = 32;
    list->LineSpacing = 8;
    f.dialog->OkButton = f.dialog->EscapeButton;
    keys->HelpOverlay = f.dialog;
    return keys;
}

}  // namespace lh
