#include "app/shared_dialogs.h"

#include "app/main_controller.h"
#include "app/scene_names.h"
#include "engine/base/localization.h"
#include "engine/base/os.h"
#include "engine/scene/world.h"

namespace lh {

DialogFrame BuildDialogFrame(GameObject* parent, const std::string& name, const std::string& titleTerm,
                             Vec2 panelSize) {
    DialogFrame f;
    RectTransform* root = Ui::CreateRect(parent, name, {0, 0}, {0, 0});
    root->Stretch();
    GameObject* o = root->Object();
    o->AddComponent<CanvasGroup>();
    f.dialog = o->AddComponent<Dialog>();
    // Wider than the screen, so the shade still covers it while the dialog pops from 90 % scale.
    Image* black = Ui::CreateShade(o, "Black", {0.02f, 0.01f, 0.06f, 0});
    black->Transform()->Stretch(-400);
    f.dialog->Black = black;
    Image* panel = Ui::CreateImage(o, "Panel", {0, 0}, panelSize, "panel");
    panel->Sliced = true;
    f.panel = panel->Object();
    Image* ribbon = Ui::CreateImage(f.panel, "TitleRibbon", {0, panelSize.y / 2 - 10}, {panelSize.x * 0.7f, 110},
                                    "panel_title");
    ribbon->Sliced = true;
    ribbon->RaycastTarget = false;
    f.title = Ui::CreateText(ribbon->Object(), "Title", Localization::Get(titleTerm), {0, 4},
                             {panelSize.x * 0.62f, 80}, 46);
    f.title->Outline = true;
    f.title->AutoSize = true;
    f.title->AutoSizeMax = 46;
    Button* close = Ui::CreateButton(f.panel, "Close", "X", {panelSize.x / 2 - 30, panelSize.y / 2 - 30}, {84, 84},
                                     "button_round");
    Dialog* dialog = f.dialog;
    Handle<Dialog> handle(dialog);
    close->OnClick.AddPersistentListener([handle] {
        if (Dialog* d = handle.Get()) d->CloseDialog();
    });
    f.dialog->EscapeButton = close;
    o->SetActive(false);
    return f;
}

void SetCloseAction(const DialogFrame& frame, std::function<void()> action) {
    Button* close = frame.dialog ? frame.dialog->EscapeButton.Get() : nullptr;
    if (!close) return;
    close->OnClick.RemoveAllPersistentListeners();
    close->OnClick.AddPersistentListener(std::move(action));
}

Button* AddDialogButton(GameObject* panel, const std::string& name, const std::string& labelTerm, Vec2 position,
                        const std::string& sprite) {
    Button* b = Ui::CreateButton(panel, name, Localization::Get(labelTerm), position, {300, 100}, sprite);
    if (auto* img = b->Object()->GetComponent<Image>()) img->Sliced = true;
    if (GameObject* label = b->Object()->FindChild("Label"))
        if (auto* text = label->GetComponent<TextLabel>()) {
            text->FontSize = 40;
            text->Outline = true;
        }
    return b;
}

// ---- the quit dialog ----

void formQuitGame::QuitGame() { Object()->GetWorld().RequestQuit(); }

void formQuitGame::CloseQuitGame() { Dialogs::CloseDialog(Object()); }

void formExtras::CloseExtras() { Dialogs::CloseDialog(Object()); }

interfaceOptions* interfaceOptions::instance = nullptr;

void interfaceOptions::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void interfaceOptions::OnEnable() {
    Main* m = Main::main();
    if (!m) return;
    BaseSaveData& save = m->SaveData;
    if (Toggle* t = cbShowHelp.Get()) t->SetIsOnWithoutNotify(save.ShowHelp);
    if (Toggle* t = cbFullScreen.Get()) t->SetIsOnWithoutNotify(Os().FullScreen());
    if (Slider* s = SFXVolume.Get()) s->SetValueWithoutNotify(save.SfxVolume);
    if (Slider* s = MusicVolume.Get()) s->SetValueWithoutNotify(save.MusicVolume);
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
    TextLabel* question = Ui::CreateText(f.panel, "Question", Localization::Get("quitquestion"), {0, 40},
                                         {760, 160}, 40);
    question->Color = Color::Hex(0x3a2418ff);
    Handle<formQuitGame> h(quit);
    Button* yes = AddDialogButton(f.panel, "Yes", "yes", {-170, -150}, "button_rose");
    yes->OnClick.AddPersistentListener([h] {
        if (auto* q = h.Get()) q->QuitGame();
    });
    Button* no = AddDialogButton(f.panel, "No", "no", {170, -150}, "button_green");
    no->OnClick.AddPersistentListener([h] {
        if (auto* q = h.Get()) q->CloseQuitGame();
    });
    f.dialog->OkButton = no;
    f.dialog->FocusOnShow = no;
    return f.dialog->Object();
}

GameObject* BuildExtras(World&, GameObject* parent) {
    DialogFrame f = BuildDialogFrame(parent, "formExtras", "extras", {1000, 640});
    auto* extras = f.dialog->Object()->AddComponent<formExtras>();
    Handle<formExtras> h(extras);
    Button* close = AddDialogButton(f.panel, "Ok", "close", {0, -200});
    close->OnClick.AddPersistentListener([h] {
        if (auto* e = h.Get()) e->CloseExtras();
    });
    f.dialog->OkButton = close;
    return f.dialog->Object();
}

TextLabel* OptionCaption(GameObject* panel, const char* name, const char* term, Vec2 at) {
    TextLabel* t = Ui::CreateText(panel, name, Localization::Get(term), at, {360, 60}, 38);
    t->Alignment = TextAlign::Right;
    t->Color = Color::Hex(0x3a2418ff);
    return t;
}

GameObject* BuildOptions(World&, GameObject* parent) {
    DialogFrame f = BuildDialogFrame(parent, "formOptions", "options", {1100, 760});
    auto* options = f.dialog->Object()->AddComponent<interfaceOptions>();
    Handle<interfaceOptions> h(options);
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
        OptionCaption(f.panel, (std::string(row.name) + "Label").c_str(), row.term, {-250, row.y});
        Slider* s = Ui::CreateSlider(f.panel, row.name, {160, row.y}, {420, 36});
        auto set = row.set;
        s->OnValueChanged.AddPersistentListener([h, set](float v) {
            if (auto* o = h.Get()) (o->*set)(v);
        });
        options->*row.slot = s;
    }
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
        OptionCaption(f.panel, (std::string(row.name) + "Label").c_str(), row.term, {-250, row.y});
        Toggle* t = Ui::CreateToggle(f.panel, row.name, {-20, row.y}, {64, 64});
        auto set = row.set;
        t->OnValueChanged.AddPersistentListener([h, set](bool on) {
            if (auto* o = h.Get()) (o->*set)(on);
        });
        options->*row.slot = t;
    }
    Button* cancel = AddDialogButton(f.panel, "Cancel", "cancel", {-170, -270}, "button_rose");
    cancel->OnClick.AddPersistentListener([h] {
        if (auto* o = h.Get()) o->Cancel();
    });
    Button* ok = AddDialogButton(f.panel, "Ok", "ok", {170, -270});
    ok->OnClick.AddPersistentListener([h] {
        if (auto* o = h.Get()) o->Ok();
    });
    f.dialog->OkButton = ok;
    SetCloseAction(f, [h] {
        if (auto* o = h.Get()) o->Cancel();
    });
    return f.dialog->Object();
}
}  // namespace

void RegisterSharedDialogs() {
    Templates::Register(TemplateNames::FormQuitGame, BuildQuit);
    Templates::Register(TemplateNames::FormExtras, BuildExtras);
    Templates::Register(TemplateNames::FormOptions, BuildOptions);
}

}  // namespace lh
