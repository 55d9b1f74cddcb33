/*
 * Shows the cast as a scrolling grid of cards and enlarges a found one when it is pressed. An
 * entry reads the profile's two lists when it is enabled: found or not, and arrival already shown
 * or not. A new arrival schedules its animation and leaves itself in the form's CardToZoom, which
 * the form's Update turns into a scroll towards it. Presses go from the entry through the static
 * instance to the form's ShowHide, which both opens and closes the enlarged card. Delayed steps
 * hold handles, since the dialog or its cards may be gone when they run.
 */
#include "meta/card_collection.h"

#include <algorithm>
#include <cmath>

#include "app/dialog_kit.h"
#include "app/main_controller.h"
#include "app/play_profile.h"
#include "app/save_data.h"
#include "core/card_types.h"
#include "engine/base/localization.h"
#include "engine/scene/sequence.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "engine/ui/ui_localized.h"

namespace lh {

formCardsCollection* formCardsCollection::instance = nullptr;

namespace {
constexpr int kColumns = 8;
constexpr Vec2 kEntrySize{120, 137};
constexpr float kRowHeight = 160;
constexpr float kColumnWidth = 140;
constexpr Vec2 kViewSize{1180, 600};
constexpr Vec2 kEnlarged{203 * 2.0f, 289 * 2.0f};
const Color kMissing{0.38f, 0.38f, 0.38f, 0.15f};

bool Has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

void Block(float seconds) {
    if (Main* m = Main::main()) m->SetBlockedUITickCount(seconds);
}

// Height of an entry on screen, as a share of the screen (0 bottom, 1 top).
float ScreenHeightOf(const CardCollection* c) {
    // Without a canvas the answer is the middle, which lies inside the default band, so no
    // scrolling follows.
    auto* r = c->Object()->GetComponent<RectTransform>();
    Canvas* canvas = r ? r->GetCanvas() : nullptr;
    if (!canvas) return 0.5f;
    Rect rect = r->CanvasRect();
    return (rect.y + rect.h / 2) / canvas->Size().y;
}

// The scroll view's rectangle in the same share of the screen.
void ViewBand(const ScrollRect* s, float& low, float& high) {
    auto* r = s->Object()->GetComponent<RectTransform>();
    Canvas* canvas = r ? r->GetCanvas() : nullptr;
    low = 0.05f, high = 0.95f;
    if (!canvas) return;
    Rect rect = r->CanvasRect();
    low = rect.y / canvas->Size().y;
    high = (rect.y + rect.h) / canvas->Size().y;
}

// Scrolls a little per frame until the entry lies well inside the view, for at most 600 frames.
// The handles are taken by value so that the coroutine keeps its own copies; form and entry are
// looked up again after each wait.
Task MoveIntoView(Handle<formCardsCollection> form, Handle<CardCollection> entry) {
    auto running = [&] { return form.Get() && entry.Get() && form->Scroll.Get(); };
    if (!running()) co_return;
    form->MovingToCard = true;
    float low = 0, high = 1;
    ViewBand(form->Scroll.Get(), low, high);
    const float margin = 0.08f;
    for (int guard = 0; guard < 600 && running(); ++guard) {
        const float v = ScreenHeightOf(entry.Get());
        ScrollRect* s = form->Scroll.Get();
        // The minimum step keeps the scroll moving even when the frame time is zero.
        float step = std::max(Time::DeltaTime(), 0.005f);
        // Position 0 is the bottom of the list, so an entry that is too low needs a smaller value.
        // With the default band the limits are 0.05 + 0.08 = 0.13 and 0.95 - 0.08 = 0.87: an entry
        // at 0.10 makes the list go down, one at 0.90 up.
        if (v < low + margin) s->SetVerticalNormalizedPosition(std::max(0.0f, s->VerticalNormalizedPosition() - step));
        else if (v > high - margin) s->SetVerticalNormalizedPosition(std::min(1.0f, s->VerticalNormalizedPosition() + step));
        else break;
        const float pos = s->VerticalNormalizedPosition();
        // At an end the list can go no further, though an entry of the first or last row may still
        // be inside the margin.
        if (pos <= 0 || pos >= 1) break;
        co_await EndOfFrame();
    }
    // While the flag stands, MoveBoosterCardToVisible turns new requests away.
    if (formCardsCollection* f = form.Get()) f->MovingToCard = false;
}
}  // namespace

// ---- CardCollection ----

void CardCollection::OnEnable() {
    Player* p = EnsurePlayProfile();
    if (!p) return;
    const std::string name = CharacterConfigName(CharNumber);
    const bool found = Has(p->SaveData.CharacterFoundList, name);
    const bool animated = Has(p->SaveData.CharacterFoundListAlreadyShowedAnimation, name);
    // Locked follows the found list alone, while the dark look also covers a found card whose
    // arrival has not been shown. Such a card looks locked but already answers ShowHide as a found
    // one.
    Locked = !found;
    // Still dark until its arrival plays.
    const bool showLocked = !found || !animated;
    if (Image* img = CharImage.Get()) img->Color = showLocked ? kMissing : Color::White();
    if (Image* lock = PadLock.Get()) lock->Object()->SetActive(showLocked);
    Unlocking = false;
    if (found && !animated) {
        Unlocking = true;
        // Covers the whole arrival: 1 s of waiting, the padlock shrinking until 1.5 s, and the
        // colour coming in from 1.5 s to 2 s.
        Block(2);
        // Noted when the animation is scheduled, not when it ends; the next enabling shows the
        // card in colour at once.
        p->SaveData.CharacterFoundListAlreadyShowedAnimation.push_back(name);
        Handle<CardCollection> self(this);
        Tween::DelayedCall(1.0f, [self] {
            CardCollection* c = self.Get();
            if (!c) return;
            if (Image* lock = c->PadLock.Get()) {
                Tween::Scale(lock->Object(), 0.0f, 0.5f).SetEase(Ease::InBack).OnComplete([l = lock->Object()->Ref()] {
                    if (GameObject* g = l.Get()) {
                        g->SetActive(false);
                        // The scale goes back to full after hiding, otherwise a later showing of
                        // the padlock would have size zero.
                        g->SetLocalScale({1, 1, 1});
                    }
                });
            }
            if (Image* img = c->CharImage.Get()) Tween::Color(img->Object(), Color::White(), 0.5f).SetDelay(0.5f);
            Tween::PunchScale(c->Object(), {0.3f, 0.3f, 0}, 0.6f);
        }, true, Object());
        // Left for the form's Update to act on. With several arrivals at once the last one written
        // wins.
        if (formCardsCollection* f = formCardsCollection::instance) f->CardToZoom = this;
    }
}

void CardCollection::ShowHide() {
    if (Locked) {
        // The running shake is ended first, so quick presses do not pile shakes on one another.
        Tween::Kill(Object(), true);
        Tween::ShakePosition(Object(), 0.4f, {10, 0, 0}, 20);
        return;
    }
    if (formCardsCollection* f = formCardsCollection::instance) f->ShowHide(this);
}

// ---- formCardsCollection ----

void formCardsCollection::OnEnable() {
    instance = this;
    Player* p = EnsurePlayProfile();
    // The first visit is known by this tag, which is stored in the same list as the map's story
    // tags. The input stays blocked for 5 s, past the 4 s after which the help opens.
    if (p && !Has(p->SaveData.PlayerDialog.Dialogs, "help_custom1")) {
        Block(5);
        p->SaveData.PlayerDialog.Dialogs.push_back("help_custom1");
        Handle<Dialog> help = HelpCustom1;
        Tween::DelayedCall(4.0f, [help] { Dialogs::ShowDialog(help.Get(), 0, ShowDialogEffect::Fade); }, false,
                           Object());
    }
    // The entries refresh as they are shown again.
    for (auto& h : Entries)
        if (CardCollection* c = h.Get()) {
            c->Object()->SetActive(false);
            c->Object()->SetActive(true);
        }
}

void formCardsCollection::OnDisable() {
    // Another collection may have made itself the instance meanwhile; that one must stay.
    if (instance == this) instance = nullptr;
    if (CardCollection* c = SelectedCard.Get()) c->Object()->SetActive(true);
    if (RectTransform* r = SelectedCardRect.Get()) r->Object()->SetActive(false);
    if (Image* b = Black.Get()) b->Object()->SetActive(false);
    // Forgetting the selection makes the next press open a card rather than close one, and
    // clearing the flag lets scrolling start again if its sequence was cut off.
    SelectedCard = Handle<CardCollection>();
    MovingToCard = false;
}

void formCardsCollection::Update() {
    if (ScrollRect* s = Scroll.Get())
        if (RectTransform* content = s->Content.Get()) AnchoredScrollRectPosY = content->AnchoredPosition().y;
    if (CardCollection* zoom = CardToZoom.Get()) {
        // Emptied before the move, so one request gives one attempt; it is dropped if a scroll is
        // already under way.
        CardToZoom = Handle<CardCollection>();
        MoveBoosterCardToVisible(zoom);
    }
}

void formCardsCollection::MoveBoosterCardToVisible(CardCollection* card) {
    if (MovingToCard || !card) return;
    StartSequence(MoveIntoView(Handle<formCardsCollection>(this), Handle<CardCollection>(card)));
}

// Works as a switch: with a card enlarged, a call puts that one away whatever card is passed; with
// none, it enlarges the one passed. The block of 1 s is as long as the opening.
void formCardsCollection::ShowHide(CardCollection* card) {
    Block(1);
    RectTransform* big = SelectedCardRect.Get();
    Image* black = Black.Get();
    if (!big || !black) return;
    if (CardCollection* selected = SelectedCard.Get()) {
        Tween::Fade(black->Object(), 0, 0.1f);
        Handle<CardCollection> back(selected);
        // The shade is clear after 0.1 s, but both objects stay active until the card has shrunk
        // at 0.5 s. The references cover objects destroyed in between.
        Tween::Scale(big->Object(), 0.3f, 0.5f).SetEase(Ease::InBack).OnComplete([back, b = big->Object()->Ref(),
                                                                                   k = black->Object()->Ref()] {
            if (CardCollection* c = back.Get()) c->Object()->SetActive(true);
            if (GameObject* g = b.Get()) g->SetActive(false);
            if (GameObject* g = k.Get()) g->SetActive(false);
        });
        // Cleared at once and not at the end of the shrinking, so the form already counts as
        // closed.
        SelectedCard = Handle<CardCollection>();
        return;
    }
    SelectedCard = card;
    if (Image* picture = SelectedCardChar.Get()) picture->Sprite = CharacterConfigName(card->CharNumber);
    // The function keeps the number, not the card, so the name can be made again without the
    // entry.
    Ui::SetLocalizedText(SelectedCardName.Get(), [n = card->CharNumber] { return CharacterDisplayName(n); });
    black->Object()->SetActive(true);
    black->Color = {0, 0, 0, 0};
    big->Object()->SetActive(true);
    big->Object()->SetLocalScale({0.3f, 0.3f, 1});
    big->Object()->SetLocalEulerAngles({0, 0, 0});
    Tween::Scale(big->Object(), 1.0f, 1.0f).SetEase(Ease::OutBack);
    // A full turn ends where it began, so the mode must allow the whole 360 degrees; the shortest
    // way would be no turn at all.
    Tween::Rotate(big->Object(), {0, 0, 360}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::InOutSine);
    // The dimming takes the second half of the opening, from 0.5 s to 1 s, and stops at half
    // black.
    Tween::Fade(black->Object(), 0.5f, 0.5f).SetDelay(0.5f);
}

void formCardsCollection::ShowCollection() { Dialogs::ShowDialog(formCardSelection.Get(), 0, ShowDialogEffect::Fade); }

std::string CharacterDisplayName(int character) {
    // Numbers outside the cast give an empty name and no lookup; 7 looks up "charname_7".
    if (character < 1 || character > CharacterCount) return "";
    return Localization::Get("charname_" + std::to_string(character));
}

// ---- building ----

Dialog* BuildHelpNote(GameObject* canvas, const std::string& name, const std::string& term) {
    DialogFrame f = BuildDialogFrame(canvas, name, "hint", {900, 360});
    AddDialogText(f.panel, "Text", term, {0, 20}, {800, 160}, DialogText::Body);
    f.dialog->OkButton = AddDialogButton(f.panel, "btOk", "ok", {0, -110}, "button_green",
                                         Bind(f.dialog, &Dialog::CloseDialog));
    return f.dialog;
}

formCardsCollection* BuildCardCollection(GameObject* canvas, Dialog* customise) {
    DialogFrame f = BuildDialogFrame(canvas, "formCardsCollection", "collection", {1300, 900});
    auto* form = f.dialog->Object()->AddComponent<formCardsCollection>();
    form->formCardSelection = customise;
    // Rounded up so that a part-filled row counts: (100 + 7) / 8 = 13 rows, which makes the
    // content 20 + 13 * 160 = 2100 high.
    const int rows = (CharacterCount + kColumns - 1) / kColumns;
    ScrollRect* scroll = Ui::CreateScrollView(f.panel, "Scroll", {0, 10}, kViewSize,
                                              {kViewSize.x, 20 + rows * kRowHeight}, false, true);
    if (auto* bg = scroll->Object()->GetComponent<Image>()) bg->Color = {0, 0, 0, 0.15f};
    form->Scroll = scroll;
    GameObject* content = scroll->Content->Object();
    for (int i = 0; i < CharacterCount; ++i) {
        const int row = i / kColumns, column = i % kColumns;
        // Columns are centred about the middle, from (0 - 3.5) * 140 = -490 to 490. Rows go down
        // from the top: the first centre is at -(10 + 80) = -90, the second at -250. The anchors
        // set below, at the top middle, are what these numbers are measured from.
        Vec2 at{(column - (kColumns - 1) / 2.0f) * kColumnWidth, -(10 + kRowHeight * (row + 0.5f))};
        Image* frame = Ui::CreateImage(content, "Card" + std::to_string(i + 1), at, kEntrySize, "plaincard");
        frame->Transform()->SetAnchors({0.5f, 1}, {0.5f, 1});
        auto* press = frame->Object()->AddComponent<Button>();
        auto* entry = frame->Object()->AddComponent<CardCollection>();
        entry->CharNumber = i + 1;
        Image* picture = Ui::CreateImage(frame->Object(), "CharImage", {0, -4}, {104, 119}, CharacterConfigName(i + 1));
        // The picture and the padlock let the pointer through, so that presses reach the button on
        // the frame.
        picture->RaycastTarget = false;
        entry->CharImage = picture;
        Image* lock = Ui::CreateImage(frame->Object(), "PadLock", {0, 0}, {64, 64}, "padlock");
        lock->RaycastTarget = false;
        entry->PadLock = lock;
        press->OnClick.AddPersistentListener(Bind(entry, &CardCollection::ShowHide));
        form->Entries.push_back(entry);
    }
    f.dialog->OkButton = AddDialogButton(f.panel, "btCustomize", "customize", {0, -360}, "button_orange",
                                         Bind(form, &formCardsCollection::ShowCollection));
    f.dialog->OkButton->Object()->GetComponent<RectTransform>()->SetSize({440, 100});
    // The enlarged card over a dimmed collection; a click anywhere puts it back.
    Image* black = Ui::CreateShade(f.dialog->Object(), "Black", {0, 0, 0, 0});
    black->Transform()->Stretch(-400);
    auto* closeBig = black->Object()->AddComponent<Button>();
    // The shade is a button only to catch the click; it must not grow or shrink under the pointer.
    closeBig->HoverScale = closeBig->PressScale = 1;
    closeBig->OnClick.AddPersistentListener([h = Handle<formCardsCollection>(form)] {
        // Passing the selected card leads ShowHide into its closing branch. Without the test, a
        // click while nothing is selected would go on to the opening branch with a null card.
        if (formCardsCollection* c = h.Get(); c && c->SelectedCard.Get()) c->ShowHide(c->SelectedCard.Get());
    });
    black->Object()->SetActive(false);
    form->Black = black;
    Image* big = Ui::CreateImage(f.dialog->Object(), "SelectedCardRect", {0, 0}, kEnlarged, "plaincard");
    // Clicks on the enlarged card fall through to the shade behind it, which closes it.
    big->RaycastTarget = false;
    Image* bigChar = Ui::CreateImage(big->Object(), "SelectedCardChar", {0, -10}, {kEnlarged.x * 0.86f, kEnlarged.y * 0.8f});
    bigChar->PreserveAspect = true;
    bigChar->RaycastTarget = false;
    form->SelectedCardChar = bigChar;
    // The name on a dark plate under the card, readable over whatever the collection shows there.
    Image* plate = Ui::CreateImage(big->Object(), "NamePlate", {0, -kEnlarged.y / 2 - 50}, {660, 92}, "panel_night");
    plate->Sliced = true;
    plate->RaycastTarget = false;
    TextLabel* name = Ui::CreateText(plate->Object(), "SelectedCardName", "", {0, 0}, {620, 80},
                                     DialogText::Title.Sized(44));
    name->Outline = true;
    name->AutoSize = true;
    name->AutoSizeMin = 28;
    name->AutoSizeMax = 44;
    form->SelectedCardName = name;
    form->SelectedCardRect = big->Transform();
    big->Object()->SetActive(false);
    form->HelpCustom1 = BuildHelpNote(canvas, "HelpCustom1", "help_custom1");
    return form;
}

}  // namespace lh
