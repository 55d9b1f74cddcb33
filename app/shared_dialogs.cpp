#include "app/shared_dialogs.h"

#include "engine/localization.h"
#include "engine/world.h"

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

void interfaceOptions::Close() { Dialogs::CloseDialog(Object()); }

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

GameObject* BuildOptions(World&, GameObject* parent) {
    DialogFrame f = BuildDialogFrame(parent, "formOptions", "options", {1100, 760});
    auto* options = f.dialog->Object()->AddComponent<interfaceOptions>();
    Handle<interfaceOptions> h(options);
    Button* ok = AddDialogButton(f.panel, "Ok", "ok", {0, -280});
    ok->OnClick.AddPersistentListener([h] {
        if (auto* o = h.Get()) o->Close();
    });
    f.dialog->OkButton = ok;
    return f.dialog->Object();
}
}  // namespace

void RegisterSharedDialogs() {
    Templates::Register("Prefabs/formQuitGame", BuildQuit);
    Templates::Register("Prefabs/formExtras", BuildExtras);
    Templates::Register("Prefabs/formOptions", BuildOptions);
}

}  // namespace lh
