/*
 * Shows and fades out a waiting overlay, using two sequences started on the main controller: _dots
 * animates the text and _hide runs the fade. Build creates the overlay inactive, ShowPleaseWait
 * activates it and cancels a running hide, and HidePleaseWait fades it out and deactivates it.
 */
#include "widgets/please_wait.h"

#include <algorithm>

#include "app/main_controller.h"
#include "engine/scene/tween.h"
#include "engine/ui/ui_build.h"

namespace lh {

namespace {
// Hides 0 to 3 trailing characters in turn, 0.3 s each; a size of 14 gives -1 (no limit), 13, 12,
// 11. It loops until its sequence is stopped.
Task Dots(Handle<TextLabel> label) {
    for (;;)
        for (int hidden = 0; hidden <= 3; ++hidden) {
            if (TextLabel* l = label.Get()) {
                int n = static_cast<int>(l->Text.size());
                l->MaxVisibleCharacters = hidden == 0 ? -1 : std::max(0, n - hidden);
            }
            co_await WaitSeconds(0.3f);
        }
}

// Ends earlier tweens on the target so that two fades do not write the same value.
void FadeTo(GameObject* target, std::function<float()> get, std::function<void(float)> set, float to, float time) {
    Tween::Kill(target);
    Tween::To(std::move(get), std::move(set), to, time, target);
}
}  // namespace

void PleaseWait::ShowPleaseWait(std::function<void()> onCompleted) {
    Main* m = Main::main();
    // Without this, a hide still under way would deactivate the overlay after it is shown again.
    _hide.Stop();
    Object()->SetActive(true);
    if (CanvasGroup* g = Group.Get()) {
        Tween::Kill(g->Object());
        g->Alpha = 1;
    }
    if (Image* c = PleaseWaitChar.Get()) c->Color = Color::White();
    if (onCompleted) onCompleted();
    _dots.Stop();
    if (m) _dots = m->StartSequence(Dots(labelPleaseWait));
}

void PleaseWait::HidePleaseWait(std::function<void()> onCompleted) {
    Main* m = Main::main();
    if (!m) return;
    Handle<PleaseWait> self(this);
    // The lambda captures nothing: self and done are parameters, which the coroutine keeps in its
    // own frame, while captures would vanish with the lambda when this method returns.
    auto hide = [](Handle<PleaseWait> self, std::function<void()> done) -> Task {
        if (PleaseWait* p = self.Get())
            if (Image* c = p->PleaseWaitChar.Get())
                FadeTo(c->Object(), [c] { return c->Color.a; }, [c](float a) { c->Color.a = a; }, 0, 0.3f);
        co_await WaitSeconds(0.3f);
        if (PleaseWait* p = self.Get())
            if (CanvasGroup* g = p->Group.Get())
                FadeTo(g->Object(), [g] { return g->Alpha; }, [g](float a) { g->Alpha = a; }, 0, 0.5f);
        co_await WaitSeconds(0.5f);
        if (PleaseWait* p = self.Get()) {
            p->Object()->SetActive(false);
            if (done) done();
            p->_dots.Stop();
        }
    };
    // A newer hide replaces an unfinished older one, whose callback then does not run.
    _hide.Stop();
    _hide = m->StartSequence(hide(self, std::move(onCompleted)));
}

void PleaseWait::AbortPleaseWait() {
    _dots.Stop();
    HidePleaseWait();
}

PleaseWait* PleaseWait::Build(GameObject* canvas, const std::string& text) {
    Image* shade = Ui::CreateShade(canvas, "PleaseWait", {0, 0, 0, 0.7f});
    GameObject* o = shade->Object();
    auto* group = o->AddComponent<CanvasGroup>();
    TextLabel* label =
        Ui::CreateText(o, "labelPleaseWait", text, {0, -60}, {900, 90}, LabelStyle{.FontSize = 54, .Outline = true});
    label->Alignment = TextAlign::Left;
    label->Transform()->SetAnchoredPosition({120, -60});
    Image* icon = Ui::CreateImage(o, "PleaseWaitChar", {0, 90}, {160, 160}, "logo_lantern");
    icon->PreserveAspect = true;
    auto* wait = o->AddComponent<PleaseWait>();
    wait->Group = group;
    wait->labelPleaseWait = label;
    wait->PleaseWaitChar = icon;
    o->SetActive(false);
    return wait;
}

}  // namespace lh
