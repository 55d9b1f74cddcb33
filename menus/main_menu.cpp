/*
 * Builds the main menu scene and runs it. BuildMainMenu creates the widgets, binds their clicks to
 * MainMenu's methods and stores the handles those methods use later. Awake fills in the texts and
 * makes the menu invisible; Start then decides which optional buttons appear, fades the menu in
 * and chooses between the new-player dialog and focus on Play. Most actions either save and change
 * scene or open a dialog, some of which belong to Main. The greeting follows Main's PlayerChanged
 * event while the menu is enabled.
 */
#include "menus/main_menu.h"

#include "engine/ui/ui_localized.h"
#include <vector>

#include "app/loading_screen.h"
#include "app/main_controller.h"
#include "app/scene_flow.h"
#include "app/scene_names.h"
#include "engine/audio/sound.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/scene/tween.h"
#include "engine/scene/world.h"
#include "menus/notice_dialogs.h"
#include "menus/players.h"
#include "widgets/animated_value.h"
#include "services/cross_promotion.h"

namespace lh {

MainMenu* MainMenu::instance = nullptr;

// Runs before Start, which fades the group in from the zero alpha set here. The version label is
// filled in either way but shown only when cheats are enabled. The placeholder name is cleared
// before UpdatePlayer, so the greeting falls back to the general word for a player.
void MainMenu::Awake() {
    instance = this;
    Main* m = Main::main();
    if (TextLabel* l = labelVersion.Get()) {
        l->Text = Localization::Format("version", Main::Version()) + " - " + Main::VersionDate();
        l->Object()->SetActive(m && m->IsCheatEnabled());
    }
    if (m)
        if (lh::Player* p = m->Player(); p && p->SaveData.Name == "Player(Editor)") p->SaveData.Name.clear();
    if (CanvasGroup* g = MenuGroup.Get()) g->Alpha = 0;
    UpdatePlayer();
}

void MainMenu::Start() {
    LoadingScreen::LasttLevelLoaded = SceneNames::MainMenu;
    Main* m = Main::main();
    // A missing Main counts as having no player. The flag is used again at the end: Play takes the
    // focus only when the new-player dialog is not being shown.
    bool noPlayer = !m || !m->SaveData.ValidActivePlayerIndex();
    if (noPlayer) {
        if (m) m->SetBlockedUITickCount(5);
        Dialogs::ShowDialog(formCreatePlayer.Get(), 1.5f, ShowDialogEffect::Fade);
    }
    if (m) m->SetBlockedUITickCount(3);
    // The editor needs both the configuration switch and a scene registered in this build; credits
    // and statistics depend on the scene alone.
    bool editor = m && m->Config.LevelEditor && SceneFlow::Has(SceneNames::Editor);
    if (Button* b = btLevelEditor.Get()) b->Object()->SetActive(editor);
    if (Button* b = btCredits.Get()) b->Object()->SetActive(SceneFlow::Has(SceneNames::Credits));
    if (Button* b = btStatistics.Get()) b->Object()->SetActive(SceneFlow::Has(SceneNames::Statistics));
    // The second row closes up around the buttons this build shows.
    std::vector<RectTransform*> row;
    // Listed from left to right. This must come after the SetActive calls above, since only
    // buttons that are active themselves get a place.
    for (Button* b : {btCredits.Get(), btStatistics.Get(), btLevelEditor.Get(), btQuit.Get()})
        if (b && b->Object()->ActiveSelf()) row.push_back(b->Object()->GetComponent<RectTransform>());
    // Centres the row on x = 0 with 340 between neighbours. Four buttons land at -510, -170, 170
    // and 510, three at -340, 0 and 340. An empty row never enters the loop, so size() - 1 is not
    // evaluated there.
    for (size_t i = 0; i < row.size(); ++i) {
        Vec2 at = row[i]->AnchoredPosition();
        row[i]->SetAnchoredPosition({(static_cast<float>(i) - static_cast<float>(row.size() - 1) / 2) * 340, at.y});
    }
    if (CanvasGroup* g = MenuGroup.Get())
        Tween::To([g] { return g->Alpha; }, [g](float a) { g->Alpha = a; }, 1, 2.0f, g->Object());
    // Enter plays.
    if (!noPlayer)
        if (Button* play = btPlay.Get()) play->Select();
}

void MainMenu::OnEnable() {
    if (Main* m = Main::main()) {
        // The listener holds a handle instead of a bare this, so a call arriving after the menu is
        // gone finds null and does nothing.
        Handle<MainMenu> self(this);
        _playerChangedListener = m->PlayerChanged.AddListener([self] {
            if (MainMenu* menu = self.Get()) menu->UpdatePlayer();
        });
    }
}

void MainMenu::OnDisable() {
    // Zero means that no listener is registered. It is put back after the removal, so that a
    // second disable does not remove the same id twice.
    if (Main* m = Main::main(); m && _playerChangedListener) m->PlayerChanged.RemoveListener(_playerChangedListener);
    _playerChangedListener = 0;
}

void MainMenu::OnDestroy() {
    // Cleared only while it still points here: if another menu's Awake has already taken the
    // pointer, that one must stay.
    if (instance == this) instance = nullptr;
}

// Without a player nothing is saved and the scene stays; the new-player dialog opens in its place.
void MainMenu::Play() {
    Main* m = Main::main();
    if (!m || !m->Player()) {
        Dialogs::ShowDialog(formCreatePlayer.Get(), 0, ShowDialogEffect::Fade);
        return;
    }
    // Saved before the scene change, as in the other actions that leave for the editor, credits or
    // statistics.
    m->Save();
    // The story map where the build has it, else straight to the active level.
    SceneFlow::Go(SceneFlow::Has(SceneNames::Cemetery) ? SceneNames::Cemetery : SceneNames::Level);
}

void MainMenu::LevelEditor() {
    if (Main* m = Main::main()) m->Save();
    SceneFlow::Go(SceneNames::Editor);
}

void MainMenu::Credits() {
    if (Main* m = Main::main()) m->Save();
    SceneFlow::Go(SceneNames::Credits);
}

void MainMenu::Statistics() {
    if (Main* m = Main::main()) m->Save();
    SceneFlow::Go(SceneNames::Statistics);
}

void MainMenu::ChangePlayer() { Dialogs::ShowDialog(formPlayers.Get(), 0, ShowDialogEffect::Fade); }

// Options, extras and quit open dialogs held by Main rather than by this scene, so without Main
// they do nothing.
void MainMenu::Options() {
    if (Main* m = Main::main()) Dialogs::ShowDialog(m->formOptions.Get(), 0, ShowDialogEffect::Fade);
}

void MainMenu::Extras() {
    if (Main* m = Main::main()) Dialogs::ShowDialog(m->formExtras.Get(), 0, ShowDialogEffect::Fade);
}

void MainMenu::Quit() {
    if (Main* m = Main::main()) Dialogs::ShowDialog(m->formQuitGame.Get(), 0, ShowDialogEffect::Fade);
}

void MainMenu::MoreGames() { SceneFlow::Go(crosspromotion::SceneName); }

// Called from Awake and again on each PlayerChanged.
void MainMenu::UpdatePlayer() {
    Main* m = Main::main();
    lh::Player* p = m ? m->Player() : nullptr;
    // The name is copied and captured by value, so the text function below does not depend on the
    // player object staying alive. No player and an empty name both give the localised "player".
    const std::string name = p ? p->SaveData.Name : std::string();
    Ui::SetLocalizedText(edWelcome.Get(), [name] {
        return Localization::Format("welcome", name.empty() ? Localization::Get("player") : name);
    });
}

// ---- the scene ----

namespace {
// Wraps AddDialogButton, which is given no size here, and sets the size afterwards.
Button* MenuButton(GameObject* parent, const char* name, const char* term, Vec2 at, Vec2 size, const char* sprite,
                   MainMenu* menu, void (MainMenu::*action)()) {
    Button* b = AddDialogButton(parent, name, term, at, sprite, Bind(menu, action));
    b->Object()->GetComponent<RectTransform>()->SizeDelta = size;
    return b;
}

// Gold or diamonds rolling to the profile's purse, top right.
void CurrencyLabel(GameObject* parent, const char* name, const char* icon, float x, AnimatedValueEnum type) {
    RectTransform* box = Ui::CreateRect(parent, name, {x, -70}, {260, 80});
    // Both anchors sit in the upper right corner, so the box keeps to that corner whatever the
    // canvas size; this is why the callers pass negative x values.
    box->SetAnchors({1, 1}, {1, 1});
    Image* back = Ui::CreateImage(box->Object(), "Background", {0, 0}, {260, 80}, "", {0.05f, 0.03f, 0.12f, 0.6f});
    // Pure decoration, kept out of pointer hits so that it cannot take a click meant for a button.
    back->RaycastTarget = false;
    Image* pic = Ui::CreateImage(box->Object(), "Icon", {-90, 0}, {64, 64}, icon);
    pic->PreserveAspect = true;
    pic->RaycastTarget = false;
    TextLabel* label = Ui::CreateText(box->Object(), "Label", "0", {30, 0}, {170, 64},
                                      LabelStyle{.FontSize = 40, .Alignment = TextAlign::Left, .Outline = true});
    auto* value = box->Object()->AddComponent<AnimatedValue>();
    value->label = label;
    value->ValueType = type;
}

void BuildMainMenu(World& w) {
    GameObject* canvas = Ui::CreateCanvas(w, "Canvas");
    Image* background = Ui::CreateImage(canvas, "Background", {0, 0}, {1920, 1080}, "menu_background");
    background->Transform()->Stretch();
    background->RaycastTarget = false;
    RectTransform* menuRect = Ui::CreateRect(canvas, "Menu", {0, 0}, {0, 0});
    menuRect->Stretch();
    GameObject* menuObject = menuRect->Object();
    auto* group = menuObject->AddComponent<CanvasGroup>();
    auto* menu = menuObject->AddComponent<MainMenu>();
    menu->MenuGroup = group;

    Image* logo = Ui::CreateImage(menuObject, "Logo", {0, 290}, {900, 420}, "logo");
    logo->PreserveAspect = true;
    logo->RaycastTarget = false;
    menu->edWelcome = Ui::CreateText(menuObject, "edWelcome", "", {0, 50}, {1200, 80},
                                     LabelStyle{.FontSize = 52, .Outline = true, .ShrinkTo = 24});
    menu->btPlay = MenuButton(menuObject, "btPlay", "play", {0, -90}, {460, 140}, "button_orange", menu, &MainMenu::Play);
    if (GameObject* l = menu->btPlay->Object()->FindChild("Label"))
        if (auto* t = l->GetComponent<TextLabel>()) t->FontSize = 60;
    // The upper row is final, but the x values of the last four are only starting places, since
    // Start spreads the visible ones anew. Their order here should match the list in Start.
    const struct {
        const char* name;
        const char* term;
        Vec2 at;
        const char* sprite;
        void (MainMenu::*action)();
    } buttons[] = {
        {"btPlayers", "players", {-340, -250}, "button_turquoise", &MainMenu::ChangePlayer},
        {"btOptions", "options", {0, -250}, "button_turquoise", &MainMenu::Options},
        {"btExtras", "extras", {340, -250}, "button_turquoise", &MainMenu::Extras},
        {"btCredits", "credits", {-510, -380}, "button_violet", &MainMenu::Credits},
        {"btStatistics", "statistics", {-170, -380}, "button_violet", &MainMenu::Statistics},
        {"btLevelEditor", "leveleditor", {170, -380}, "button_violet", &MainMenu::LevelEditor},
        {"btQuit", "quitgame", {510, -380}, "button_rose", &MainMenu::Quit},
    };
    // Only the buttons that Start hides or moves are kept in handles; the others need just their
    // bound action. The names are compared as string_view so that the text counts and not the
    // pointer.
    for (const auto& b : buttons) {
        Button* made = MenuButton(menuObject, b.name, b.term, b.at, {300, 100}, b.sprite, menu, b.action);
        if (std::string_view(b.name) == "btCredits") menu->btCredits = made;
        if (std::string_view(b.name) == "btStatistics") menu->btStatistics = made;
        if (std::string_view(b.name) == "btLevelEditor") menu->btLevelEditor = made;
        if (std::string_view(b.name) == "btQuit") menu->btQuit = made;
    }
    CurrencyLabel(menuObject, "GoldLabel", "icon_gold", -460, AnimatedValueEnum::Gold);
    CurrencyLabel(menuObject, "DiamondLabel", "icon_diamond", -170, AnimatedValueEnum::Diamond);
    TextLabel* version = Ui::CreateText(menuObject, "labelVersion", "", {0, 30}, {900, 40},
                                        LabelStyle{.FontSize = 26, .Alignment = TextAlign::Left});
    version->Transform()->SetAnchors({0, 0}, {0, 0});
    // Placed again once the anchors are in the lower left corner: 470 is half the label's width of
    // 900 plus a margin of 20.
    version->Transform()->SetAnchoredPosition({470, 30});
    menu->labelVersion = version;
    // The back key asks to quit while no pop-up is open.
    auto* keys = menuObject->AddComponent<ReturnEscapeEvent>();
    keys->EscapeEvent.AddPersistentListener(Bind(menu, &MainMenu::Quit));

    // Built first because the player dialogs take it as an argument, then made the last sibling so
    // that it lies above them when both are open.
    lh::formError* error = formError::Build(canvas);
    PlayerDialogs dialogs = BuildPlayerDialogs(canvas, error);
    error->Object()->SetAsLastSibling();
    menu->formError = error;
    menu->formPlayers = dialogs.Players;
    menu->formCreatePlayer = dialogs.CreatePlayer;
    // Back on the menu with nothing focused, the keys start again at Play.
    Handle<MainMenu> h(menu);
    for (Dialog* d : {dialogs.CreatePlayer, dialogs.Players})
        d->AfterHide.AddPersistentListener([h] {
            // Both tests are needed: one of these dialogs may close while another is still open,
            // or the focus may already have gone elsewhere, and neither should lose it to Play.
            if (MainMenu* m = h.Get(); m && !Selectable::Focused() && Dialogs::Modals().empty())
                if (Button* play = m->btPlay.Get()) play->Select();
        });
    Sound::PlayPlaylist("map");
}
}  // namespace

// Only hands over the builder; it must be called before the scene is first asked for.
void RegisterMainMenuScene() { SceneRegistry::Register(SceneNames::MainMenu, BuildMainMenu); }

}  // namespace lh
