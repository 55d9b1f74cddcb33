/*
 * Runs the map's two story dialogs and builds their widgets. Show stores the terms and the two
 * callbacks, opens the frame and types the first term; each later click reaches ShowNext, which
 * either completes the line being typed or takes the next term off the front of the list. Once the
 * list is empty, Finish writes the tag to the profile and closes the frame, and OnDisable then
 * runs the hide callback. The guide shares this path and adds an arrow and four shades that its
 * caller places after opening it.
 */
#include "meta/cemetery_dialogs.h"

#include "engine/ui/ui_localized.h"
#include <algorithm>

#include "app/dialog_kit.h"
#include "app/main_controller.h"
#include "app/play_profile.h"
#include "engine/audio/sound.h"
#include "engine/base/localization.h"
#include "engine/gfx/richtext.h"

namespace lh {

namespace {
constexpr float kCharactersPerSecond = 35;
constexpr const char* kVoiceGroup = "gamedialog";

}  // namespace

// Finish sets _finished before it closes the frame, so a dialog on its way out already counts as
// closed even while its object is still active.
bool CemeteryDialog::IsOpen() const { return Object()->ActiveSelf() && !_finished; }

void CemeteryDialog::Show(const std::string& tag, const std::vector<std::string>& dialogs,
                          std::function<void()> onShow, std::function<void()> onHide) {
    Tag = tag;
    DialogsList = dialogs;
    // Must be cleared before ShowNext below, which returns at once on a finished dialog.
    _finished = false;
    Dialogs::ShowDialog(Object()->GetComponent<Dialog>(), 0, ShowDialogEffect::Fade);
    // A dialog cut short in mid-line leaves ShowintText set. First makes the opening call skip
    // that leftover flag, which would otherwise be taken for a click that completes a line.
    First = true;
    OnShow = std::move(onShow);
    OnHide = std::move(onHide);
    ShowNext();
}

void CemeteryDialog::ShowNext() {
    // Clicks that still arrive while the frame closes are dropped, so the ending isn't run a
    // second time from here.
    if (_finished) return;
    TextLabel* label = labelDialogText.Get();
    if (!First && ShowintText) {
        // The first click shows the whole line; the next one moves on.
        _typing.Kill(false);
        if (label) label->MaxVisibleCharacters = -1;
        // Called directly instead of waiting for the tween's OnComplete, so the hint to continue
        // appears with this click.
        TypingDone();
        ShowintText = false;
        return;
    }
    First = false;
    // Reached on the click after the last line, and also straight from Show when it was given no
    // terms: the dialog then finishes at once and its tag still counts as seen.
    if (DialogsList.empty()) {
        Finish();
        return;
    }
    // A copy, because the erase on the next line destroys the front element.
    const std::string term = DialogsList.front();
    DialogsList.erase(DialogsList.begin());
    Player* p = EnsurePlayProfile();
    // The player's name is the one format argument, so a line can address the player; without a
    // profile it is an empty string.
    std::string text = FormatText(Localization::Get(term), std::vector<std::string>{p ? p->SaveData.Name : std::string()});
    CurrentDialogVoiceOver = term;
    PlayVoiceOver(term);
    ShowintText = true;
    // Hidden while the line types; TypingDone fades it back in.
    if (TextLabel* more = labelClickToContinue.Get()) more->Color.a = 0;
    if (!label) {
        TypingDone();
        return;
    }
    label->Text = text;
    label->MaxVisibleCharacters = 0;
    // The duration follows the length, so the pace is the same for short and long lines: 70
    // visible characters take 70 / 35 = 2 seconds, counted after the delay.
    int length = CountVisibleCharacters(text);
    // The callback holds a handle rather than the bare pointer, so it does nothing if the dialog
    // is gone by the time the typing ends.
    _typing = Tween::VisibleCharacters(label->Object(), length, length / kCharactersPerSecond)
                  .SetDelay(TypingDelay())
                  .SetEase(Ease::Linear)
                  .OnComplete([h = Handle<CemeteryDialog>(this)] {
                      if (CemeteryDialog* d = h.Get()) d->TypingDone();
                  });
}

void CemeteryDialog::PlayVoiceOver(const std::string& term) { Sound::Play(kVoiceGroup, 1, term, 0.2f); }

void CemeteryDialog::TypingDone() {
    ShowintText = false;
    if (TextLabel* label = labelDialogText.Get()) label->MaxVisibleCharacters = -1;
    if (TextLabel* more = labelClickToContinue.Get()) Tween::Fade(more->Object(), 1, 0.5f);
}

// The flag has to be set before CloseDialog, since OnDisable reads it to decide whether the hide
// callback runs. The tag is added only if it isn't there yet, so showing a dialog again doesn't
// grow the profile's list.
void CemeteryDialog::Finish() {
    _finished = true;
    _typing.Kill(false);
    if (Player* p = EnsurePlayProfile()) {
        auto& seen = p->SaveData.PlayerDialog.Dialogs;
        if (std::find(seen.begin(), seen.end(), Tag) == seen.end()) seen.push_back(Tag);
    }
    Dialogs::CloseDialog(Object()->GetComponent<Dialog>());
}

void CemeteryDialog::ShowCompleted() {
    if (OnShow) OnShow();
}

// Brings the voice group back to full volume after the fade that OnDisable started at the last
// close.
void CemeteryDialog::OnEnable() { Sound::SetGroupVolume(kVoiceGroup, 1); }

void CemeteryDialog::OnDisable() {
    Sound::FadeOutGroup(kVoiceGroup, 0.5f);
    _typing.Kill(false);
    // Only a dialog the player went through runs its follow-up; one cut short shows again later.
    if (_finished && OnHide) {
        // Moved out and cleared before the call, because the follow-up may open this same dialog
        // again and store a new OnHide. Clearing it afterwards would wipe the new one.
        auto action = std::move(OnHide);
        OnHide = nullptr;
        action();
    }
}

// ---- the guide ----

void CemeteryDialogNoChar::Show(const std::string& tag, const std::vector<std::string>& dialogs,
                                std::function<void()> onShow, std::function<void()> onHide) {
    // Removes the arrow of an earlier guide. ShowArrowHelp therefore has to be called after Show,
    // not before it.
    if (RectTransform* arrow = ArrowParent.Get()) arrow->Object()->SetActive(false);
    CemeteryDialog::Show(tag, dialogs, std::move(onShow), std::move(onHide));
}

void CemeteryDialogNoChar::ShowArrowHelp(Vec2 pos, float rotation) {
    RectTransform* arrow = ArrowParent.Get();
    if (!arrow) return;
    arrow->SetAnchoredPosition(pos);
    arrow->Object()->SetActive(true);
    if (Image* img = ArrowHelp.Get()) {
        img->Object()->SetLocalEulerAngles({0, 0, rotation});
        // The arrow bobs toward what it points at.
        Tween::Kill(img->Object());
        // Back to rest before bobbing again: an arrow stopped at 20 would otherwise swing only
        // between 20 and 25.
        img->Object()->SetLocalPosition({0, 0, 0});
        Tween::LocalMoveY(img->Object(), 25, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    }
}

void CemeteryDialogNoChar::ShowMask(Vec2 pos, Vec2 size) {
    RectTransform* spot = Spotlight.Get();
    if (!spot) return;
    spot->Object()->SetActive(true);
    // Four shades leave the rectangle clear: above, below, and left and right of it.
    const float far = 4000;
    // The position is the rectangle's centre. With pos {100, 50} and size {200, 80} the edges are
    // 0 and 200 across, 10 and 90 up, so the left shade becomes 4000 by 80 centred at {-2000, 50}.
    const float left = pos.x - size.x / 2, right = pos.x + size.x / 2;
    const float bottom = pos.y - size.y / 2, top = pos.y + size.y / 2;
    auto place = [](RectTransform* r, float x0, float y0, float x1, float y1) {
        if (!r) return;
        r->SetSize({x1 - x0, y1 - y0});
        r->SetAnchoredPosition({(x0 + x1) / 2, (y0 + y1) / 2});
    };
    // The top and bottom shades take the full width and the side ones only the height between
    // them. They never overlap, which would show as darker bands because the shades are half
    // transparent.
    place(ShadeTop.Get(), -far, top, far, far);
    place(ShadeBottom.Get(), -far, -far, far, bottom);
    place(ShadeLeft.Get(), -far, bottom, left, top);
    place(ShadeRight.Get(), right, bottom, far, top);
}

// Skips the lines that are left but still ends through Finish, so the tag is recorded and the hide
// callback runs.
void CemeteryDialogNoChar::Close() {
    if (RectTransform* arrow = ArrowParent.Get()) arrow->Object()->SetActive(false);
    Finish();
}

void CemeteryDialogNoChar::OnDisable() {
    // Hidden before the base call, because that may run a follow-up which opens the next guide
    // with its own mask and arrow.
    if (RectTransform* spot = Spotlight.Get()) spot->Object()->SetActive(false);
    if (RectTransform* arrow = ArrowParent.Get()) arrow->Object()->SetActive(false);
    CemeteryDialog::OnDisable();
}

// ---- building ----

namespace {
// A clear full-screen button that takes a click anywhere as "next".
Button* ClickAnywhere(GameObject* parent, CemeteryDialog* d) {
    Image* catcher = Ui::CreateShade(parent, "ClickCatcher", {0, 0, 0, 0});
    catcher->Transform()->Stretch(-400);
    Button* b = catcher->Object()->AddComponent<Button>();
    b->HoverScale = 1;
    b->PressScale = 1;
    b->Navigable = false;
    b->OnClick.AddPersistentListener(Bind(d, &CemeteryDialog::ShowNext));
    return b;
}

template <class T>
T* BuildStoryDialog(GameObject* canvas, const char* name, Vec2 panelSize, Vec2 panelAt) {
    DialogFrame f = BuildDialogFrame(canvas, name, "story", panelSize);
    auto* d = f.dialog->Object()->AddComponent<T>();
    ClickAnywhere(f.dialog->Object(), d);
    // Above the click catcher, so the panel's own buttons take their clicks.
    f.panel->SetAsLastSibling();
    if (auto* r = f.panel->GetComponent<RectTransform>()) r->SetAnchoredPosition(panelAt);
    // The cast gives Bind the base type that ShowCompleted belongs to, whichever dialog T is.
    f.dialog->AfterShow.AddPersistentListener(Bind(static_cast<CemeteryDialog*>(d), &CemeteryDialog::ShowCompleted));
    if (GameObject* ribbon = f.panel->FindChild("TitleRibbon")) ribbon->SetActive(false);
    return d;
}
}  // namespace

CemeteryDialog* BuildCemeteryDialog(GameObject* canvas) {
    auto* d = BuildStoryDialog<CemeteryDialog>(canvas, "CemeteryDialog", {1300, 380}, {120, -280});
    GameObject* panel = d->Object()->FindChild("Panel");
    // The guide of the festival speaks every line: her portrait leans on the panel's left edge.
    Image* portrait = Ui::CreateImage(panel, "Portrait", {-700, 70}, {300, 343}, "char_21");
    portrait->PreserveAspect = true;
    portrait->RaycastTarget = false;
    Image* plate = Ui::CreateImage(panel, "NamePlate", {-420, 190}, {300, 70}, "panel_title");
    plate->Sliced = true;
    plate->RaycastTarget = false;
    Ui::CreateText(plate->Object(), "Name", Localization::Get("guide_name"), {0, 2}, {280, 60}, DialogText::Title.Sized(36))
        ->RaycastTarget = false;
    d->labelDialogText = Ui::CreateText(panel, "labelDialogText", "", {60, 25}, {1080, 250},
                                        DialogText::Body.Sized(38));
    d->labelDialogText->Alignment = TextAlign::TopLeft;
    d->labelClickToContinue = Ui::CreateText(panel, "labelClickToContinue", Localization::Get("clicktocontinue"),
                                             {340, -150}, {420, 50}, DialogText::Body.Sized(28));
    d->labelClickToContinue->Alignment = TextAlign::Right;
    Ui::SetTermText(d->labelClickToContinue.Get(), "clicktocontinue");
    Button* next = Ui::CreateButton(panel, "btNext", ">", {600, -150}, {84, 84}, "button_round");
    next->OnClick.AddPersistentListener(Bind(d, &CemeteryDialog::ShowNext));
    d->btNext = next;
    // The close corner moves the story on, as a click does.
    Dialog* frame = d->Object()->GetComponent<Dialog>();
    if (Button* corner = frame->EscapeButton.Get()) corner->Object()->SetActive(false);
    frame->EscapeButton = next;
    return d;
}

// Makes no continue hint and no next button. Those handles stay empty, which ShowNext allows for,
// and a click anywhere moves the guide on.
CemeteryDialogNoChar* BuildCemeteryDialogNoChar(GameObject* canvas) {
    auto* d = BuildStoryDialog<CemeteryDialogNoChar>(canvas, "CemeteryDialogNoChar", {900, 240}, {0, 120});
    GameObject* root = d->Object();
    Dialog* frame = root->GetComponent<Dialog>();
    // The spotlight replaces the plain shade.
    if (Image* shade = frame->Black.Get()) shade->Object()->SetActive(false);
    frame->Black = Handle<Image>();
    RectTransform* spot = Ui::CreateRect(root, "Spotlight", {0, 0}, {0, 0});
    spot->Stretch();
    auto shade = [&](const char* name) {
        Image* i = Ui::CreateImage(spot->Object(), name, {0, 0}, {10, 10}, "", {0.02f, 0.01f, 0.06f, 0.7f});
        i->RaycastTarget = false;
        return i->Transform();
    };
    d->ShadeTop = shade("ShadeTop");
    d->ShadeBottom = shade("ShadeBottom");
    d->ShadeLeft = shade("ShadeLeft");
    d->ShadeRight = shade("ShadeRight");
    d->Spotlight = spot;
    // Stays off until ShowMask gives the shades their real sizes, so a guide without a mask
    // darkens nothing.
    spot->Object()->SetActive(false);
    // Under the panel and its click catcher.
    spot->Object()->SetSiblingIndex(0);
    GameObject* panel = root->FindChild("Panel");
    d->labelDialogText = Ui::CreateText(panel, "labelDialogText", "", {0, 10}, {820, 180}, DialogText::Body);
    if (Button* corner = frame->EscapeButton.Get()) {
        // The corner must end in Finish. Closing the frame alone would leave _finished false, and
        // the guide would neither be recorded nor run its follow-up.
        corner->OnClick.RemoveAllPersistentListeners();
        corner->OnClick.AddPersistentListener(Bind(d, &CemeteryDialogNoChar::Close));
    }
    // Two objects on purpose: the parent holds the position, the image inside it takes the
    // rotation and the bobbing, so the animation never disturbs where the arrow was placed.
    RectTransform* arrowParent = Ui::CreateRect(root, "ArrowHelp", {0, 0}, {120, 120});
    Image* arrow = Ui::CreateImage(arrowParent->Object(), "Arrow", {0, 0}, {120, 120}, "arrow");
    arrow->RaycastTarget = false;
    d->ArrowParent = arrowParent;
    d->ArrowHelp = arrow;
    arrowParent->Object()->SetActive(false);
    return d;
}

}  // namespace lh
