/*
 * Builds the options dialog from a table of rows and carries out what its controls ask.
 * BuildOptions filters the table, sizes the dialog to the rows left and lets each row's builder
 * create its control and bind it to the interfaceOptions component. The handlers change the shared
 * save data or call Main at once, so OK only has to write what is already set. Opening the dialog
 * loads the controls from the save and takes a backup, which is what Cancel restores. The card
 * highlights are not pushed by the handlers but read back from the save on every update.
 */
#include "menus/options_dialog.h"

#include "engine/ui/ui_localized.h"
#include "app/main_controller.h"
#include "app/scene_flow.h"
#include "app/scene_names.h"
#include "core/card.h"
#include "engine/audio/sound.h"
#include "engine/base/localization.h"
#include "engine/base/os.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "menus/calm_motion_dialog.h"

namespace lh {

namespace {
constexpr float RowHeight = 84;  // eight rows and the buttons fit the 1080-high design area
constexpr float ControlX = 150;

// Null while there is no Main, so a caller has to test the result before using it.
BaseSaveData* Save() {
    Main* m = Main::main();
    return m ? &m->SaveData : nullptr;
}

// The two member pointers let one helper serve both volumes: slot picks the field that keeps the
// slider, set picks the method that hears its changes. Both must belong to the same setting.
Slider* AddSlider(GameObject* row, const char* name, Handle<Slider> interfaceOptions::*slot,
                  void (interfaceOptions::*set)(float), interfaceOptions& o) {
    Slider* s = Ui::CreateSlider(row, name, {0, 0}, {420, 36});
    s->OnValueChanged.AddPersistentListener(Bind(&o, set));
    o.*slot = s;
    return s;
}

Toggle* AddToggle(GameObject* row, const char* name, Handle<Toggle> interfaceOptions::*slot,
                  void (interfaceOptions::*set)(bool), interfaceOptions& o) {
    // The x of -178 lines the box up with the sliders: half of 64 is 32, so its left edge is at
    // -210, the same as that of a 420-wide slider centred on the row.
    Toggle* t = Ui::CreateToggle(row, name, {-178, 0}, {64, 64});
    t->OnValueChanged.AddPersistentListener(Bind(&o, set));
    o.*slot = t;
    return t;
}

// A small card picture that is a button, with a highlight behind it.
Button* CardChoice(GameObject* row, const std::string& name, const std::string& sprite, float x,
                   Handle<Image>& glow) {
    // The glow is 24 larger than the button both ways, so a rim of 12 shows on each side. It is
    // created before the button to lie behind it, and takes no raycasts so that it cannot catch a
    // press meant for something else.
    Image* g = Ui::CreateImage(row, name + "Glow", {x, 0}, {84, 108}, "focus_ring", Color::Hex(0xff9a1fff));
    g->Sliced = true;
    g->RaycastTarget = false;
    glow = g;
    Button* b = Ui::CreateButton(row, name, "", {x, 0}, {60, 84}, sprite);
    return b;
}

void BuildCardBackRow(GameObject* row, interfaceOptions& o) {
    // The row shows the four backs; a press picks one (the panel below holds the same as toggles).
    for (int deck = 1; deck <= 4; ++deck) {
        // Decks count from 1 but the glow array from 0. Deck 3, for example, uses picture
        // backcard03, sits at x = -150 + 200 = 50 and has its glow in CardBackGlow[2].
        Button* b = CardChoice(row, "CardBack" + std::to_string(deck) + "Button", "backcard0" + std::to_string(deck),
                               -150 + 100.0f * static_cast<float>(deck - 1), o.CardBackGlow[deck - 1]);
        // The listener holds a handle, not the reference, so a press after the component is gone
        // does nothing. The deck number is captured by value because the loop variable changes.
        Handle<interfaceOptions> h(&o);
        b->OnClick.AddPersistentListener([h, deck] {
            if (interfaceOptions* opt = h.Get()) opt->SetDeck(deck);
        });
    }
}

void BuildCardFrontRow(GameObject* row, interfaceOptions& o) {
    Button* one = CardChoice(row, "Front1", "plaincard", -150, o.CardFrontGlow[0]);
    one->OnClick.AddPersistentListener(Bind(&o, &interfaceOptions::Front1));
    Button* two = CardChoice(row, "Front2", "char_01", -50, o.CardFrontGlow[1]);
    two->OnClick.AddPersistentListener(Bind(&o, &interfaceOptions::Front2));
}

void BuildLanguageRow(GameObject* row, interfaceOptions& o) {
    Button* flag = Ui::CreateButton(row, "btFlag", "", {-150, 0}, {96, 64}, "Usa");
    flag->OnClick.AddPersistentListener(Bind(&o, &interfaceOptions::Language));
    // The flag is the button's own image, so UpdateFlagSprite can change the picture without
    // touching the button. The sprite given above only lasts until then.
    o.btFlag = flag->Object()->GetComponent<Image>();
    // Flag and credits are both built here in the same row; Start then leaves at most one of them
    // visible.
    Button* credits = AddDialogButton(row, "btnCredits", "credits", {-60, 0}, "button_violet",
                                      Bind(&o, &interfaceOptions::Credits));
    o.btnCredits = credits;
}

// Languages without a case of their own, English among the offered ones, take the name
// AsLanguageName gives.
std::string Endonym(GameLanguage lang) {
    switch (lang) {
    case GameLanguage::French: return "Français";
    case GameLanguage::German: return "Deutsch";
    case GameLanguage::Spanish: return "Español";
    case GameLanguage::Dutch: return "Nederlands";
    case GameLanguage::Italian: return "Italiano";
    case GameLanguage::Portuguese: return "Português";
    default: return GameUtils::AsLanguageName(lang);
    }
}

// The language list over the dialog's panel, hidden until the flag opens it.
void BuildLanguagePanel(GameObject* panel, interfaceOptions& o) {
    const auto& languages = interfaceOptions::OfferedLanguages();
    Image* back = Ui::CreateImage(panel, "LanguagePanel", {0, 0}, {720, 560}, "panel_night");
    back->Sliced = true;
    GameObject* p = back->Object();
    auto* group = p->AddComponent<ToggleGroup>();
    for (size_t i = 0; i < languages.size(); ++i) {
        float x = i % 2 == 0 ? -180 : 180;
        // Two languages share a line, since i / 2 is a whole-number division: the seventh (i = 6)
        // goes to the left column at y = 180 - 300 = -120. Eight fit this way; a ninth would land
        // at -220, on the Close button.
        float y = 180 - 100.0f * static_cast<float>(i / 2);
        GameLanguage lang = languages[i];
        std::string name = GameUtils::AsLanguageName(lang);
        Toggle* t = Ui::CreateToggle(p, "Language" + name, {x - 130, y}, {56, 56}, group);
        Ui::CreateImage(p, name + "Flag", {x - 65, y}, {72, 48}, GameUtils::AsFlagSprite(name))->RaycastTarget = false;
        // Each language under its own name, so a player lost in a foreign one finds theirs.
        Ui::CreateText(p, name + "Label", Endonym(lang), {x + 65, y}, {170, 56},
                       LabelStyle{.FontSize = 30, .Alignment = TextAlign::Left, .ShrinkTo = 20});
        Handle<interfaceOptions> h(&o);
        // The listener also hears a toggle going off, so only the one going on may choose its
        // language.
        t->OnValueChanged.AddPersistentListener([h, lang](bool on) {
            if (interfaceOptions* opt = h.Get(); opt && on) opt->ChooseLanguage(lang);
        });
        o.LanguageToggles.push_back(t);
    }
    AddDialogButton(p, "btClose", "close", {0, -220}, "button_green", Bind(&o, &interfaceOptions::LanguageClose));
    o.LanguagePanel = p->Ref();
    p->SetActive(false);
}
}  // namespace

// The table is made on the first call and handed out by reference, so rows added to it before
// BuildOptions runs are laid out like the built-in ones.
std::vector<OptionsRow>& OptionsRows() {
    static std::vector<OptionsRow> rows = {
        {"MusicVolume", "music",
         [](GameObject* r, interfaceOptions& o) {
             AddSlider(r, "MusicVolume", &interfaceOptions::MusicVolume, &interfaceOptions::SetMusicVolume, o);
         }},
        {"SFXVolume", "sounds",
         [](GameObject* r, interfaceOptions& o) {
             AddSlider(r, "SFXVolume", &interfaceOptions::SFXVolume, &interfaceOptions::SetSFXVolume, o);
         }},
        {"cbShowHelp", "hints",
         [](GameObject* r, interfaceOptions& o) {
             AddToggle(r, "cbShowHelp", &interfaceOptions::cbShowHelp, &interfaceOptions::ShowHelp, o);
         }},
        {"cbFullScreen", "fullscreen",
         [](GameObject* r, interfaceOptions& o) {
             AddToggle(r, "cbFullScreen", &interfaceOptions::cbFullScreen, &interfaceOptions::FullScreen, o);
         }},
        {"CardBack", "cardback", BuildCardBackRow},
        {"CardFront", "cardfront", BuildCardFrontRow},
        {"CalmMotion", "motionandreading",
         [](GameObject* r, interfaceOptions& o) {
             Button* b = Ui::CreateButton(r, "btCalmMotion", "", {-90, 0}, {240, 72}, "button_violet");
             Ui::SetTermText(Ui::ButtonLabel(b), "open");
             b->OnClick.AddPersistentListener(Bind(&o, &interfaceOptions::CalmMotionOptions));
         }},
        // The flag where the build lets the player change the language, else the credits; neither: no row.
        {"Language", "language", BuildLanguageRow,
         [] {
             Main* m = Main::main();
             return (m && m->Config.CanChangeLanguage) || SceneFlow::Has(SceneNames::Credits);
         }},
    };
    return rows;
}

GameObject* BuildOptions(World&, GameObject* parent) {
    // These point into the table itself, so no row may be added or removed while the dialog is
    // being built.
    std::vector<const OptionsRow*> rows;
    for (const OptionsRow& r : OptionsRows())
        if (!r.Shown || r.Shown()) rows.push_back(&r);
    float listHeight = RowHeight * static_cast<float>(rows.size());
    // With all eight rows the list is 8 * 84 = 672 high and the dialog 1002; a hidden row makes it
    // 84 shorter.
    Vec2 size{1060, listHeight + 330};
    DialogFrame f = BuildDialogFrame(parent, "formOptions", "options", size);
    // The component has to exist before the rows, because their builders store handles in it and
    // bind its methods.
    auto* options = f.dialog->Object()->AddComponent<interfaceOptions>();
    // For a height of 1002 the first row is at 501 - 130 = 371, the eighth at 371 - 588 = -217 and
    // the buttons at -501 + 90 = -411. The distance of 194 from last row to buttons stays the same
    // for any number of rows.
    float top = size.y / 2 - 130;
    for (size_t i = 0; i < rows.size(); ++i) {
        float y = top - RowHeight * static_cast<float>(i);
        AddDialogText(f.panel, rows[i]->Name + "Label", rows[i]->Term, {-250, y}, {380, 70}, DialogText::Caption);
        // The row is centred at x = 210 and 520 wide, so it starts at -50, just right of the
        // caption, which ends at -60.
        RectTransform* row = Ui::CreateRect(f.panel, rows[i]->Name + "Row", {ControlX + 60, y}, {520, RowHeight});
        rows[i]->Build(row->Object(), *options);
    }
    auto cancel = Bind(options, &interfaceOptions::Cancel);
    float buttons = -size.y / 2 + 90;
    AddDialogButton(f.panel, "Cancel", "cancel", {-170, buttons}, "button_rose", cancel);
    Button* ok = AddDialogButton(f.panel, "Ok", "ok", {170, buttons}, "button_green", Bind(options, &interfaceOptions::Ok));
    f.dialog->OkButton = ok;
    f.dialog->FocusOnShow = ok;
    // The frame's close action is the same as the Cancel button, so closing the dialog that way
    // also restores the backup.
    SetCloseAction(f, cancel);
    // Comes after the rows so that the open language list covers them.
    BuildLanguagePanel(f.panel, *options);
    options->CalmMotionDialog = BuildCalmMotionDialog(parent);
    return f.dialog->Object();
}

// ---- the behaviour ----

interfaceOptions* interfaceOptions::instance = nullptr;

const std::vector<GameLanguage>& interfaceOptions::OfferedLanguages() {
    // The languages the sheet of terms has.
    static const std::vector<GameLanguage> list = {GameLanguage::English, GameLanguage::French,
                                                   GameLanguage::German,  GameLanguage::Portuguese,
                                                   GameLanguage::Spanish, GameLanguage::Italian,
                                                   GameLanguage::Dutch};
    return list;
}

// Where the language can be changed the flag shows and the credits are hidden; otherwise the flag
// is hidden and the credits show if their scene exists. Without a Main the language counts as
// fixed.
void interfaceOptions::Start() {
    bool canChange = false;
    if (Main* m = Main::main()) canChange = m->Config.CanChangeLanguage;
    if (Image* flag = btFlag.Get()) flag->Object()->SetActive(canChange);
    // The credits take the flag's place, and only where the build has them.
    if (Button* b = btnCredits.Get()) b->Object()->SetActive(!canChange && SceneFlow::Has(SceneNames::Credits));
    instance = this;
}

void interfaceOptions::OnDestroy() {
    // Clears the pointer only if it is still this dialog's, so a newer dialog that has registered
    // itself stays registered.
    if (instance == this) instance = nullptr;
}

// The controls are filled without notifying, since a notification would run the handlers and write
// the settings again. Full screen is read from the system rather than the save, so the box shows
// the actual state. The backup is taken anew at each opening, and Cancel goes back to that point.
void interfaceOptions::OnEnable() {
    BaseSaveData* save = Save();
    if (!save) return;
    if (Toggle* t = cbShowHelp.Get()) t->SetIsOnWithoutNotify(save->ShowHelp);
    if (Toggle* t = cbFullScreen.Get()) t->SetIsOnWithoutNotify(Os().FullScreen());
    if (Slider* s = SFXVolume.Get()) s->SetValueWithoutNotify(save->SfxVolume);
    if (Slider* s = MusicVolume.Get()) s->SetValueWithoutNotify(save->MusicVolume);
    UpdateFlagSprite();
    save->Backup();
}

// Polling the save keeps the highlights right however the value changed, by a press or by the
// restore in Cancel. With CardDeck at 3 only CardBackGlow[2] is active; a value outside the range
// lights none.
void interfaceOptions::Update() {
    BaseSaveData* save = Save();
    if (!save) return;
    for (int n = 1; n <= 4; ++n)
        if (Image* g = CardBackGlow[n - 1].Get()) g->Object()->SetActive(save->CardDeck == n);
    for (int n = 1; n <= 2; ++n)
        if (Image* g = CardFrontGlow[n - 1].Get()) g->Object()->SetActive(save->CardFront == n);
}

void interfaceOptions::Ok() {
    if (Main* m = Main::main()) m->Save();
    Dialogs::CloseDialog(Object());
}

void interfaceOptions::Cancel() {
    if (BaseSaveData* save = Save()) save->Restore();
    Dialogs::CloseDialog(Object());
}

void interfaceOptions::CalmMotionOptions() {
    if (Dialog* d = CalmMotionDialog.Get()) Dialogs::ShowDialog(d);
}

void interfaceOptions::ShowHelp(bool value) {
    if (BaseSaveData* save = Save()) save->ShowHelp = value;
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

void interfaceOptions::SetDeck(int deck) {
    BaseSaveData* save = Save();
    // A number outside 1 to 4 leaves the save and the cards as they were.
    if (!save || deck < 1 || deck > 4) return;
    save->CardDeck = deck;
    Card::UpdateGraphics();
}

void interfaceOptions::Front1() {
    if (BaseSaveData* save = Save()) save->CardFront = 1;
    Card::UpdateGraphics();
}

void interfaceOptions::Front2() {
    if (BaseSaveData* save = Save()) save->CardFront = 2;
    Card::UpdateGraphics();
}

void interfaceOptions::Language() {
    GameObject* panel = LanguagePanel.Get();
    BaseSaveData* save = Save();
    if (!panel) return;
    const auto& languages = OfferedLanguages();
    // The toggles are set from the save at each opening, without notifying, so that opening the
    // list does not choose a language. Toggle i stands for language i, and the loop stops at the
    // shorter of the two lists.
    for (size_t i = 0; i < languages.size() && i < LanguageToggles.size(); ++i)
        if (Toggle* t = LanguageToggles[i].Get(); t && save) {
            LanguageButton button{languages[i]};
            button.Refresh(*save);
            t->SetIsOnWithoutNotify(button.IsOn);
        }
    // The scale is set to zero before the panel is activated, so it never flashes at full size.
    // OutBack then grows it slightly past 1 before it settles.
    panel->SetLocalScale({0, 0, 1});
    panel->SetActive(true);
    Tween::Scale(panel, 1.0f, 0.5f).SetEase(Ease::OutBack);
    if (!LanguageToggles.empty())
        if (Toggle* first = LanguageToggles.front().Get()) first->Select();
    Sound::Play("sfx_menu_in");
}

void interfaceOptions::LanguageClose() {
    GameObject* panel = LanguagePanel.Get();
    if (!panel) return;
    // The panel is switched off only when the half-second shrink has ended, or the animation would
    // not be seen. It may be destroyed by then, so the callback keeps a reference and checks it.
    ObjectRef ref = panel->Ref();
    Tween::Scale(panel, Vec3{0, 0, 1}, 0.5f).SetEase(Ease::InSine).OnComplete([ref] {
        if (GameObject* p = ref.Get()) p->SetActive(false);
    });
    Sound::Play("sfx_menu_out");
}

void interfaceOptions::ChooseLanguage(GameLanguage language) {
    BaseSaveData* save = Save();
    if (!save) return;
    // A temporary LanguageButton does the work of the choice. The flag is refreshed after Press
    // because UpdateFlagSprite reads the language from the save.
    LanguageButton button{language};
    button.Press(*save);
    UpdateFlagSprite();
}

// The row shows the four backs at once, so the panel's open and close only sound.
void interfaceOptions::CardBack() { Sound::Play("sfx_menu_in"); }
void interfaceOptions::CardBackClose() { Sound::Play("sfx_menu_out"); }

void interfaceOptions::Credits() { SceneFlow::Go(SceneNames::Credits); }

void interfaceOptions::UpdateFlagSprite() {
    BaseSaveData* save = Save();
    if (Image* flag = btFlag.Get(); flag && save) flag->Sprite = GameUtils::AsFlagSprite(save->GameLanguage);
}

}  // namespace lh
