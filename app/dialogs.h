#pragma once
// Pop-ups. Every dialog of the game is a Dialog: a fading group, optional dimming shades and
// optional escape and OK buttons. Dialogs opens and closes them with their animations and keeps
// the list of open ones (Modals), the game's single notion of "a pop-up is open".
#include <vector>

#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_widgets.h"

namespace lh {

enum class ShowDialogEffect { Fade = 0, Move = 1 };

class Dialog : public Behaviour {
public:
    Handle<Image> Black;
    Handle<Image> Black2;
    float BlackAlpha = 0.7f;
    Handle<Button> EscapeButton;
    Handle<Button> OkButton;
    Handle<Selectable> FocusOnShow;
    UiEvent<> AfterShow;
    UiEvent<> AfterHide;
    ShowDialogEffect ShowEffect = ShowDialogEffect::Fade;

    CanvasGroup* Group() const;
    void CloseDialog();
    void Awake() override;
};

namespace Dialogs {
// Open dialogs in opening order; the last is the top one.
std::vector<Handle<Dialog>>& Modals();
void ShowDialog(Dialog* dialog, float Delay = 0, ShowDialogEffect Effect = ShowDialogEffect::Fade);
void ShowDialog(GameObject* screen);
void ShowDialog(RectTransform* rect);
void CloseDialog(Dialog* dialog);
void CloseDialog(GameObject* screen);
// Hides every open dialog at once, without animation and without AfterHide.
void CloseModals();
bool IsThereAnyVisible();
Dialog* Top();
}  // namespace Dialogs

// Turns the back and enter keys into screen actions while no pop-up is open. The controller sets
// the flags; the first enabled listener to run in a frame raises the events of all of them.
class ReturnEscapeEvent : public Behaviour {
public:
    UiEvent<> ReturnEvent;
    UiEvent<> EscapeEvent;
    static bool EscapePressed;
    static bool OkPressed;
    static const std::vector<ReturnEscapeEvent*>& ReturnEscapeEventList();
    // Drops presses no listener has taken yet (a screen change).
    static void ForgetPresses();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace lh
