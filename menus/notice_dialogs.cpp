/*
 * Two modal dialogs, each built once on a canvas and closed through a single method that its main
 * button and the back key share. The error dialog carries a caller's action from Show to
 * OnDisable, where it runs after the dialog has gone. The notice records its acceptance in the
 * settings, where Accepted looks it up.
 */
#include "menus/notice_dialogs.h"

#include "app/main_controller.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "menus/shared_dialogs.h"

namespace lh {

// ---- the error dialog ----

formError* formError::instance = nullptr;

void formError::Show(const std::string& _title, const std::string& _text, std::function<void()> onClose) {
    // Replaces whatever action was still waiting, and that one is then not run. An empty function
    // means that nothing follows the closing.
    OnClose = std::move(onClose);
    if (TextLabel* l = title.Get()) l->Text = _title;
    if (TextLabel* l = message.Get()) l->Text = _text;
    Debug::Log("Error shown to the player: " + _text);
    Dialogs::ShowDialog(Object()->GetComponent<Dialog>(), 0, ShowDialogEffect::Fade);
}

// Does not run the action itself; that is left to OnDisable, so other ways of hiding the dialog
// run it too.
void formError::CloseError() { Dialogs::CloseDialog(Object()); }

void formError::OnDisable() {
    // However it went away, the action runs once.
    std::function<void()> action;
    // Emptied before the call: the action may call Show again and set a new OnClose, which
    // clearing afterwards would wipe out.
    std::swap(action, OnClose);
    if (action) action();
}

void formError::OnDestroy() {
    // Leaves the pointer alone if a later dialog's Awake has taken it over.
    if (instance == this) instance = nullptr;
}

formError* formError::Build(GameObject* canvas) {
    DialogFrame f = BuildDialogFrame(canvas, "formError", "error", {900, 520});
    auto* error = f.dialog->Object()->AddComponent<formError>();
    error->title = f.title;
    // Created with plain text, not with a term, because Show fills it with finished wording. The
    // frame's own title is likewise overwritten on each Show.
    error->message = Ui::CreateText(f.panel, "Message", "", {0, 40}, {760, 200}, DialogText::Body.Sized(38));
    Button* ok = AddDialogButton(f.panel, "btOk", "ok", {0, -160}, "button_green", Bind(error, &formError::CloseError));
    f.dialog->OkButton = ok;
    f.dialog->FocusOnShow = ok;
    SetCloseAction(f, Bind(error, &formError::CloseError));
    return error;
}

// ---- the terms-and-privacy notice ----

bool formTermsPrivacy::Accepted() { return Settings::GetInt(AcceptedKey, 0) == 1; }

void formTermsPrivacy::Terms() { MakerLinks::OpenTerms(); }
void formTermsPrivacy::Privacy() { MakerLinks::OpenPrivacy(); }

void formTermsPrivacy::Close() {
    // Accepted compares with exactly this 1 and reads a missing key as 0, so the notice counts as
    // unaccepted until this line has run.
    Settings::SetInt(AcceptedKey, 1);
    if (Main* m = Main::main()) m->Save();
    Dialogs::CloseDialog(Object());
}

void formTermsPrivacy::OnDisable() { Debug::Log("Privacy Ready"); }

formTermsPrivacy* formTermsPrivacy::Build(GameObject* canvas) {
    DialogFrame f = BuildDialogFrame(canvas, "formTermsPrivacy", "termsprivacy", {1100, 640});
    auto* notice = f.dialog->Object()->AddComponent<formTermsPrivacy>();
    AddDialogText(f.panel, "Message", "termsprivacytext", {0, 80}, {940, 260}, DialogText::Body.Sized(34));
    AddDialogButton(f.panel, "btTerms", "terms", {-180, -90}, "button_violet", Bind(notice, &formTermsPrivacy::Terms));
    AddDialogButton(f.panel, "btPrivacy", "privacy", {180, -90}, "button_violet",
                    Bind(notice, &formTermsPrivacy::Privacy));
    Button* ok = AddDialogButton(f.panel, "btClose", "accept", {0, -210}, "button_green",
                                 Bind(notice, &formTermsPrivacy::Close));
    f.dialog->OkButton = ok;
    f.dialog->FocusOnShow = ok;
    // The back key accepts as well: the notice only informs.
    SetCloseAction(f, Bind(notice, &formTermsPrivacy::Close));
    return notice;
}

}  // namespace lh
