/*
 * Lets the player change a few display settings and applies each change as it is made. The builder
 * binds the toggles and the slider to methods of the form, which pass the value straight on to
 * CalmMotionSettings, so the form holds no settings of its own. Whenever it is enabled, OnEnable
 * reads the current settings back into the controls. SpeedAt and PositionOf are inverses that
 * carry the speed between slider and setting.
 */
#include "menus/calm_motion_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/motion_settings.h"
#include "core/card.h"
#include "engine/base/localization.h"
#include "level/level_replay.h"

namespace lh {

namespace {
constexpr float RowHeight = 96;
// Four rows take 384 and the other 400 is left for the title and the lower buttons, 784 in all. A
// fifth row needs the 4 raised.
constexpr float PanelHeight = 4 * RowHeight + 400;

std::string SpeedText(float speed) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2gx", speed);
    return text;
}
}  // namespace

float formCalmMotion::SpeedAt(float position) { return 0.5f * std::pow(4.0f, std::clamp(position, 0.0f, 1.0f)); }

float formCalmMotion::PositionOf(float speed) {
    // Solves SpeedAt for the position: a speed of 1 gives log 2 / log 4 = 0.5. The floor of 0.01
    // keeps zero and negative speeds out of the logarithm, and the clamp brings them to the left
    // end.
    return std::clamp(std::log(std::max(speed, 0.01f) / 0.5f) / std::log(4.0f), 0.0f, 1.0f);
}

void formCalmMotion::OnEnable() {
    CalmMotion now = CalmMotionSettings::Current();
    // The controls are set without notifying, so that showing the stored values does not run the
    // setters and store them again.
    if (Toggle* t = cbReducedMotion.Get()) t->SetIsOnWithoutNotify(now.ReducedMotion);
    if (Toggle* t = cbFourColourSuits.Get()) t->SetIsOnWithoutNotify(now.FourColourSuits);
    if (Toggle* t = cbHintButton.Get()) t->SetIsOnWithoutNotify(now.HintButton);
    if (Slider* s = AnimationSpeed.Get()) s->SetValueWithoutNotify(PositionOf(now.AnimationSpeed));
    if (TextLabel* l = labelSpeed.Get()) l->Text = SpeedText(now.AnimationSpeed);
}

void formCalmMotion::SetReducedMotion(bool on) { CalmMotionSettings::SetReducedMotion(on); }

void formCalmMotion::SetFourColourSuits(bool on) {
    // Stored before the cards are refreshed, so the refresh already finds the new choice.
    CalmMotionSettings::SetFourColourSuits(on);
    Card::UpdateGraphics();
}

void formCalmMotion::SetHintButton(bool on) { CalmMotionSettings::SetHintButton(on); }

void formCalmMotion::SetSpeedSlider(float position) {
    // Steps of a quarter keep the speeds readable: 0.5x, 0.71x, 1x, 1.4x, 2x.
    float speed = SpeedAt(std::round(position * 4) / 4);
    // A position of 0.6 gives 2.4, rounds to 2, and stores SpeedAt(0.5) = 1x.
    CalmMotionSettings::SetAnimationSpeed(speed);
    if (TextLabel* l = labelSpeed.Get()) l->Text = SpeedText(speed);
}

void formCalmMotion::OpenReplays() { OpenReplaysFolder(); }

void formCalmMotion::Close() { Dialogs::CloseDialog(Object()); }

Dialog* BuildCalmMotionDialog(GameObject* canvas) {
    DialogFrame f = BuildDialogFrame(canvas, "formCalmMotion", "motionandreading", {1060, PanelHeight});
    auto* form = f.dialog->Object()->AddComponent<formCalmMotion>();
    float y = 2 * RowHeight - 20;
    // Captures y by reference and lowers it after each row, so the order of the calls is the order
    // on screen. The rows lie at 172, 76, -20 and -116; the slider row is laid by hand and must
    // lower y itself.
    auto toggleRow = [&](const char* name, const char* term, Handle<Toggle>& slot, void (formCalmMotion::*set)(bool)) {
        AddDialogText(f.panel, std::string(name) + "Label", term, {-200, y}, {480, 70}, DialogText::Caption);
        Toggle* t = Ui::CreateToggle(f.panel, name, {260, y}, {64, 64});
        t->OnValueChanged.AddPersistentListener(Bind(form, set));
        slot = t;
        y -= RowHeight;
    };
    toggleRow("cbReducedMotion", "reducedmotion", form->cbReducedMotion, &formCalmMotion::SetReducedMotion);
    AddDialogText(f.panel, "AnimationSpeedLabel", "animationspeed", {-200, y}, {480, 70}, DialogText::Caption);
    Slider* s = Ui::CreateSlider(f.panel, "AnimationSpeed", {230, y}, {300, 36});
    s->OnValueChanged.AddPersistentListener(Bind(form, &formCalmMotion::SetSpeedSlider));
    form->AnimationSpeed = s;
    form->labelSpeed = Ui::CreateText(f.panel, "labelSpeed", "1x", {430, y}, {100, 60}, DialogText::Caption);
    y -= RowHeight;
    toggleRow("cbFourColourSuits", "fourcoloursuits", form->cbFourColourSuits, &formCalmMotion::SetFourColourSuits);
    toggleRow("cbHintButton", "hintbutton", form->cbHintButton, &formCalmMotion::SetHintButton);
    float buttons = -PanelHeight / 2 + 90;
    AddDialogButton(f.panel, "btReplays", "replaysfolder", {-170, buttons}, "button_violet",
                    Bind(form, &formCalmMotion::OpenReplays));
    Button* ok = AddDialogButton(f.panel, "Ok", "ok", {170, buttons}, "button_green", Bind(form, &formCalmMotion::Close));
    f.dialog->OkButton = ok;
    f.dialog->FocusOnShow = ok;
    SetCloseAction(f, Bind(form, &formCalmMotion::Close));
    f.dialog->Object()->SetActive(false);
    return f.dialog;
}

}  // namespace lh
