/*
 * Builds the quit, extras and options dialogs and holds the behaviours behind their buttons.
 * RegisterSharedDialogs ties each builder to its template name; a builder makes the frame, adds
 * the behaviour to the dialog's object and binds the widgets to its methods. The options work on
 * the controller's live SaveData: enabling fills the widgets and takes a backup, changes go
 * through Main at once, then Ok saves or Cancel restores. Without a Main, Ok and Cancel still
 * close the dialog.
 */
#include "app/shared_dialogs.h"

#include "app/main_controller.h"
#include "app/scene_names.h"
#include "engine/base/localization.h"
#include "engine/base/os.h"
#include "engine/scene/world.h"

namespace lh {

// ---- the quit dialog ----

void formQuitGame::QuitGame() { Object()->GetWorld().RequestQuit(); }

void formQuitGame::CloseQuitGame() { Dialogs::CloseDialog(Object()); }

void formExtras::CloseExtras() { Dialogs::CloseDialog(Object()); }

interfaceOptions* interfaceOptions::instance = nullptr;

void interfaceOptions::OnDestroy() {
    // Another options dialog may have set the pointer in its Start by now; the test keeps that
    // one's entry.
    if (instance == this) instance = nullptr;
}

void interfaceOptions::OnEnable() {
    Main* m = Main::main();
    if (!m) return;
    BaseSaveData& save = m->SaveData;
    // The WithoutNotify setters keep the listeners quiet, so showing the stored values does not
    // run ShowHelp, FullScreen or the volume setters as if the player had changed something.
    if (Toggle* t = cbShowHelp.Get()) t->SetIsOnWithoutNotify(save.ShowHelp);
    if (Toggle* t = cbFullScreen.Get()) t->SetIsOnWithoutNotify(Os().FullScreen());
    if (Slider* s = SFXVolume.Get()) s->SetValueWithoutNotify(save.SfxVolume);
    if (Slider* s = MusicVolume.Get()) s->SetValueWithoutNotify(save.MusicVolume);
    // Taken anew at each enable, so Cancel goes back to the state at this opening and not to an
    // earlier one.
    save.Backup();
}

void interfaceOptions::Ok() {
    if (Main* m = Main::main()) m->Save();
    Dialogs::CloseDialog(Object());
}

void interfaceOptions::Cancel() {
    if (Main* m = Main::main()) m->SaveData.Restore();
    Dialogs::CloseDialog(Object());
}

void interfaceOptions::ShowHelp(bool value) {
    // Changes the value in memory only; Ok is what asks Main to save it.
    if (Main* m = Main::main()) m->SaveData.ShowHelp = value;
}

void interfaceOptions::FullScreen(bool value) {
    if (Main* m = Main::main()) m->SetFullScreen(value);
}

void interfaceOptions::SetSFXVolume(float volume) {
    if (Main* m = Main::main()) m->SetSFXVolume(volume);
}

void interfaceOptions::SetMusicVolume(float volume) {
    if (Main* m = Main::main()) m->SetMusicVolume(volume);
}

namespace {
GameObject* BuildQuit(World&, GameObject* parent) {
    DialogFrame f = BuildDialogFrame(parent, "formQuitGame", "quitgame", {900, 520});
    auto* quit = f.dialog->Object()->AddComponent<formQuitGame>();
    AddDialogText(f.panel, "Question", "quitquestion", {0, 40}, {760, 160}, DialogText::Body.Sized(40));
    AddDialogButton(f.panel, "Yes", "yes", {-170, -150}, "button_rose", Bind(quit, &formQuitGame::QuitGame));
    Button* no = AddDialogButton(f.panel, "No", "no", {170, -150}, "button_green",
                                 Bind(quit, &formQuitGame::CloseQuitGame));
    // "No" is both the OK button and the one focused on show, so the default answer keeps the game
    // running.
    f.dialog->OkButton = no;
    f.dialog->FocusOnShow = no;
    return f.dialog->Object();
}

GameObject* BuildExtras(World&, GameObject* parent) {
    DialogFrame f = BuildDialogFrame(parent, "formExtras", "extras", {1000, 640});
    auto* extras = f.dialog->Object()->AddComponent<formExtras>();
    f.dialog->OkButton =
        AddDialogButton(f.panel, "Ok", "close", {0, -200}, "button_green", Bind(extras, &formExtras::CloseExtras));
    return f.dialog->Object();
}

GameObject* BuildOptions(World&, GameObject* parent) {
    DialogFrame f = BuildDialogFrame(parent, "formOptions", "options", {1000, 760});
    auto* options = f.dialog->Object()->AddComponent<interfaceOptions>();
    // Each row pairs a slider with the handle that keeps it and the setter it drives. The first
    // makes "MusicVolume" at y 190 with the label "MusicVolumeLabel", stores it in
    // options->MusicVolume and calls SetMusicVolume on change.
    const struct {
        const char* name;
        const char* term;
        float y;
        Handle<Slider> interfaceOptions::*slot;
        void (interfaceOptions::*set)(float);
    } sliders[] = {
        {"MusicVolume", "music", 190, &interfaceOptions::MusicVolume, &interfaceOptions::SetMusicVolume},
        {"SFXVolume", "sounds", 90, &interfaceOptions::SFXVolume, &interfaceOptions::SetSFXVolume},
    };
    for (const auto& row : sliders) {
        AddDialogText(f.panel, std::string(row.name) + "Label", row.term, {-250, row.y}, {360, 60},
                      DialogText::Caption);
        Slider* s = Ui::CreateSlider(f.panel, row.name, {160, row.y}, {420, 36});
        s->OnValueChanged.AddPersistentListener(Bind(options, row.set));
        // OnEnable reaches the widgets through these handles; a slot left empty is skipped there
        // without an error.
        options->*row.slot = s;
    }
    // The same scheme with bool setters. The rows at -10 and -100 sit between the sliders above
    // and the buttons at -270.
    const struct {
        const char* name;
        const char* term;
        float y;
        Handle<Toggle> interfaceOptions::*slot;
        void (interfaceOptions::*set)(bool);
    } toggles[] = {
        {"cbShowHelp", "hints", -10, &interfaceOptions::cbShowHelp, &interfaceOptions::ShowHelp},
        {"cbFullScreen", "fullscreen", -100, &interfaceOptions::cbFullScreen, &interfaceOptions::FullScreen},
    };
    for (const auto& row : toggles) {
        AddDialogText(f.panel, std::string(row.name) + "Label", row.term, {-250, row.y}, {360, 60},
                      DialogText::Caption);
        Toggle* t = Ui::CreateToggle(f.panel, row.name, {-20, row.y}, {64, 64});
        t->OnValueChanged.AddPersistentListener(Bind(options, row.set));
        options->*row.slot = t;
    }
    auto cancel = Bind(options, &interfaceOptions::Cancel);
    AddDialogButton(f.panel, "Cancel", "cancel", {-170, -270}, "button_rose", cancel);
    f.dialog->OkButton = AddDialogButton(f.panel, "Ok", "ok", {170, -270}, "button_green",
                                         Bind(options, &interfaceOptions::Ok));
    // Closing through the frame runs the same Cancel as the button, so it also restores the
    // backup.
    SetCloseAction(f, cancel);
    return f.dialog->Object();
}
}  // namespace

void RegisterSharedDialogs() {
    Templates::Register(TemplateNames::FormQuitGame, BuildQuit);
    Templates::Register(TemplateNames::FormExtras, BuildExtras);
    Templates::Register(TemplateNames::FormOptions, BuildOptions);
}

}  // namespace lh
