/*
 * Keeps one list of open dialogs and plays the show and close animations around it. ShowDialog
 * lists a dialog, activates it and starts its tweens; CloseDialog takes it off the list at once,
 * but the object stays active until its slide ends, and then AfterHide runs. Both block input
 * through Main for the length of their animation. ReturnEscapeEvent consults the same list and
 * block count before it passes enter and back presses to the enabled listeners.
 */
#include "app/dialogs.h"

#include <algorithm>

#include "app/main_controller.h"
#include "engine/base/assert.h"
#include "engine/audio/sound.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"

namespace lh {

namespace {
// Dialogs rest at height 0 of their canvas; closing slides them this far down.
constexpr float SlideDistance = 1000;

// Without a Main there is nothing to block, so dialogs can also be shown in a scene that has no
// such controller.
void BlockInput(float seconds) {
    if (Main* m = Main::main()) m->SetBlockedUITickCount(seconds);
}

void FadeAlpha(Image* image, float to, float duration, float delay) {
    GameObject* o = image->Object();
    Tween::To([image] { return image->Color.a; }, [image](float a) { image->Color.a = a; }, to, duration, o)
        .SetDelay(delay);
}

// Drops handles whose dialog is gone, so a dialog destroyed while open cannot keep the list
// non-empty.
void Prune(std::vector<Handle<Dialog>>& list) {
    std::erase_if(list, [](const Handle<Dialog>& d) { return !d; });
}
}  // namespace

CanvasGroup* Dialog::Group() const { return Object()->GetComponent<CanvasGroup>(); }

void Dialog::CloseDialog() { Dialogs::CloseDialog(this); }

// A group that is already there, such as the one BuildDialogFrame adds before the Dialog, is kept.
void Dialog::Awake() {
    if (!Group()) Object()->AddComponent<CanvasGroup>();
}

// Prunes on each call, then returns the one shared list by reference, so changes made by a caller
// are lasting.
std::vector<Handle<Dialog>>& Dialogs::Modals() {
    static std::vector<Handle<Dialog>> modals;
    Prune(modals);
    return modals;
}

void Dialogs::ShowDialog(Dialog* dialog, float Delay, ShowDialogEffect Effect) {
    if (!dialog) return;
    auto& modals = Modals();
    // A dialog that is already open is left alone: a second call neither lists it twice nor
    // restarts its animation.
    if (std::any_of(modals.begin(), modals.end(), [&](const Handle<Dialog>& d) { return d.Get() == dialog; })) return;
    modals.push_back(dialog);
    GameObject* o = dialog->Object();
    // A dialog re-opened while its exit still plays starts again from rest.
    if (Tween::Kill(o) > 0) {
        Vec3 p = o->LocalPosition();
        o->SetLocalPosition({p.x, 0, p.z});
    }
    o->SetActive(true);
    if (!dialog->Group()) o->AddComponent<CanvasGroup>();
    // CloseDialog switched this off; without the reset a dialog shown again would catch no
    // pointer.
    dialog->Group()->BlocksRaycasts = true;
    if (Selectable* focus = dialog->FocusOnShow.Get()) focus->Select();
    Sound::Play("sfx_show", 1, "", Delay);

    // The completion callbacks hold a handle, since the dialog may be destroyed before its tween
    // ends.
    Handle<Dialog> handle(dialog);
    if (Effect == ShowDialogEffect::Move) {
        dialog->ShowEffect = ShowDialogEffect::Move;
        o->SetLocalPosition(o->LocalPosition() - Vec3{0, SlideDistance, 0});
        // The object was just put 1000 lower, so a relative move of 1000 ends at the height it had
        // before.
        Tween::LocalMoveY(o, SlideDistance, 0.25f).SetRelative().SetEase(Ease::OutBack).OnComplete([handle] {
            if (Dialog* d = handle.Get()) d->AfterShow.Invoke();
        });
    } else {
        CanvasGroup* group = dialog->Group();
        group->Alpha = 0;
        Tween::To([group] { return group->Alpha; }, [group](float a) { group->Alpha = a; }, 1, 0.5f, o)
            .SetDelay(Delay);
        o->SetLocalScale({0.9f, 0.9f, 0.9f});
        Tween::Scale(o, 1.0f, 0.5f).SetDelay(Delay).SetEase(Ease::OutBounce).OnComplete([handle] {
            if (Dialog* d = handle.Get()) d->AfterShow.Invoke();
        });
        dialog->ShowEffect = ShowDialogEffect::Fade;
    }
    // The shades start clear and darken once the pop is over. With a Delay of 0.3 they fade from
    // 0.8 s to 1.0 s, which is also when the input block ends.
    for (Image* shade : {dialog->Black.Get(), dialog->Black2.Get()}) {
        if (!shade) continue;
        shade->Color.a = 0;
        FadeAlpha(shade, dialog->BlackAlpha, 0.2f, Delay + 0.5f);
    }
    BlockInput(Delay + 0.7f);
}

void Dialogs::ShowDialog(GameObject* screen) {
    if (!screen) return;
    Dialog* dialog = screen->GetComponent<Dialog>();
    LH_ASSERT(dialog, "only a dialog's object can be shown as a dialog");
    ShowDialog(dialog, 0, ShowDialogEffect::Fade);
}

void Dialogs::ShowDialog(RectTransform* rect) {
    if (rect) ShowDialog(rect->Object());
}

void Dialogs::CloseDialog(Dialog* dialog) {
    if (!dialog) return;
    auto& modals = Modals();
    std::erase_if(modals, [&](const Handle<Dialog>& d) { return d.Get() == dialog; });
    if (Image* shade = dialog->Black.Get()) FadeAlpha(shade, 0, 0.2f, 0);
    Sound::Play("sfx_show");
    // A closed dialog catches no pointer while it slides away.
    if (CanvasGroup* g = dialog->Group()) g->BlocksRaycasts = false;
    GameObject* o = dialog->Object();
    Handle<Dialog> handle(dialog);
    // A delay of 0.2 and a slide of 0.5 end together with the 0.7 s input block set below.
    Tween::LocalMoveY(o, -SlideDistance, 0.5f).SetDelay(0.2f).SetEase(Ease::InBack).OnComplete([handle] {
        Dialog* d = handle.Get();
        if (!d) return;
        GameObject* g = d->Object();
        // The slide ends at -1000; adding 1000 puts the hidden dialog back at its resting height
        // of 0 for the next show.
        g->SetLocalPosition(g->LocalPosition() + Vec3{0, SlideDistance, 0});
        g->SetActive(false);
        d->AfterHide.Invoke();
    });
    BlockInput(0.7f);
}

void Dialogs::CloseDialog(GameObject* screen) {
    if (!screen) return;
    Dialog* dialog = screen->GetComponent<Dialog>();
    LH_ASSERT(dialog, "only a dialog's object can be closed as a dialog");
    CloseDialog(dialog);
}

void Dialogs::CloseModals() {
    auto& modals = Modals();
    for (auto& d : modals)
        if (Dialog* dialog = d.Get()) dialog->Object()->SetActive(false);
    modals.clear();
}

bool Dialogs::IsThereAnyVisible() { return !Modals().empty(); }

// Null when nothing is open. Modals has just pruned the list, so the last handle is a live one.
Dialog* Dialogs::Top() {
    auto& modals = Modals();
    return modals.empty() ? nullptr : modals.back().Get();
}

// ---- ReturnEscapeEvent ----

bool ReturnEscapeEvent::EscapePressed = false;
bool ReturnEscapeEvent::OkPressed = false;

namespace {
// A function-local static is built on first use, so it exists whenever the first listener
// registers.
std::vector<ReturnEscapeEvent*>& Listeners() {
    static std::vector<ReturnEscapeEvent*> list;
    return list;
}
long g_lastHandledFrame = -1;
}  // namespace

const std::vector<ReturnEscapeEvent*>& ReturnEscapeEvent::ReturnEscapeEventList() { return Listeners(); }

void ReturnEscapeEvent::ForgetPresses() { EscapePressed = OkPressed = false; }

void ReturnEscapeEvent::OnEnable() { Listeners().push_back(this); }

void ReturnEscapeEvent::OnDisable() { std::erase(Listeners(), this); }

void ReturnEscapeEvent::Update() {
    if (g_lastHandledFrame == Time::FrameCount()) return;
    g_lastHandledFrame = Time::FrameCount();
    Main* m = Main::main();
    // Worked out once, before either event: a dialog opened by a ReturnEvent listener does not
    // hold back an escape press of the same frame.
    bool free = !Dialogs::IsThereAnyVisible() && (!m || m->BlockedUITickCount <= 0);
    // Copies: a listener may enable or disable others.
    if (OkPressed) {
        // The press is used up even when a dialog is open or input is blocked; otherwise it would
        // fire later, once the screen is free.
        OkPressed = false;
        if (free) {
            auto list = Listeners();
            for (auto* l : list) l->ReturnEvent.Invoke();
        }
    }
    if (EscapePressed) {
        EscapePressed = false;
        if (free) {
            auto list = Listeners();
            for (auto* l : list) l->EscapeEvent.Invoke();
        }
    }
}

}  // namespace lh
