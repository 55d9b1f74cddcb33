/*
 * Runs the application's start, frame loop and end around one controller object. Awake reaches
 * CreationStep, where the derived step claims the `_main` slot, loads the configuration and builds
 * the overlay before the base step uses them; Start then loads the save and creates the shared
 * dialogs. After that PerFrameStep turns keys into dialog clicks or flags, while FixedUpdate runs
 * down the input block and copies the save's volumes to the sound engine. The base class reaches
 * the save through the virtual Root, Load and Save. A second controller marks itself `_discarded`,
 * which Start, the two update steps and the quit save test first.
 */
#include "app/main_controller.h"

#include "engine/ui/ui_localized.h"
#include <cstdio>

#include "app/loading_screen.h"
#include "app/scene_names.h"
#include "app/dialog_kit.h"
#include "core/card.h"
#include "core/card_art.h"
#include "core/kind_configs.h"
#include "engine/services/analytics.h"
#include "engine/scene/camera.h"
#include "engine/base/files.h"
#include "engine/scene/input.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/base/os.h"
#include "engine/base/settings.h"
#include "engine/audio/sound.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/ui_focus_ring.h"
#include "engine/scene/world.h"

namespace lh {

// ---- MainBase ----

lh::Player* MainBase::Player() {
    // With this set the save's list is not consulted at all, so the result is null for as long as
    // no EditorPlayer exists.
    if (Config.UseOnlyEditorPlayer) return EditorPlayer.get();
    SaveData& root = Root();
    // An index that lost its profile (an editor session saves none) falls back
    // to the first profile instead of leaving the profiles orphaned.
    if (!root.ValidActivePlayerIndex() && !root.playerList.empty()) root.ActivePlayerIndex = 0;
    // The list keeps ownership of the profile; callers get a plain pointer that must not outlive
    // its entry. An empty list ends in null, which callers have to handle.
    if (root.ValidActivePlayerIndex()) return root.playerList[static_cast<size_t>(root.ActivePlayerIndex)].get();
    return nullptr;
}

// Overlapping requests do not add up: the longest remaining block wins. With 0.5 left, a request
// for 0.3 changes nothing and one for 0.8 raises it to 0.8.
void MainBase::SetBlockedUITickCount(float f) {
    if (f > BlockedUITickCount) BlockedUITickCount = f;
}

// Tweens the overlay from clear to _Alpha in 0.5 s. The overlay stays active afterwards and keeps
// covering the screen until FadeOutBlack switches it off. Without an overlay the callback runs at
// once, so a caller that chains its next step on it still goes on.
void MainBase::FadeInBlack(std::function<void()> onComplete, float _Alpha) {
    Image* black = BlackFront.Get();
    if (!black) {
        if (onComplete) onComplete();
        return;
    }
    GameObject* o = black->Object();
    o->SetAsLastSibling();
    black->Color = {0, 0, 0, 0};  // a plain fill: its tint is the colour seen
    o->SetActive(true);
    Tween::To([black] { return black->Color.a; }, [black](float a) { black->Color.a = a; }, _Alpha, 0.5f, o)
        .SetEase(Ease::OutSine)
        .OnComplete([onComplete] {
            if (onComplete) onComplete();
        });
    // The overlay has just become the last sibling and would cover the build panel, so the panel
    // is moved behind it in the order, which draws it on top.
    if (TextLabel* version = BuildVersion.Get(); version && version->Object()->Parent())
        version->Object()->Parent()->SetAsLastSibling();
}

// Starts from full black whatever alpha the fade-in reached, and clears it in 0.3 s. The overlay
// is deactivated on completion, before the callback, so the callback already finds it gone.
void MainBase::FadeOutBlack(std::function<void()> onComplete) {
    Image* black = BlackFront.Get();
    if (!black) {
        if (onComplete) onComplete();
        return;
    }
    GameObject* o = black->Object();
    o->SetAsLastSibling();
    black->Color = {0, 0, 0, 1};
    Handle<Image> handle(black);
    Tween::To([black] { return black->Color.a; }, [black](float a) { black->Color.a = a; }, 0, 0.3f, o)
        .SetEase(Ease::InSine)
        .OnComplete([handle, onComplete] {
            if (Image* b = handle.Get()) b->Object()->SetActive(false);
            if (onComplete) onComplete();
        });
    if (TextLabel* version = BuildVersion.Get(); version && version->Object()->Parent())
        version->Object()->Parent()->SetAsLastSibling();
}

void MainBase::SetMusicVolume(float value) { Root().MusicVolume = value; }
void MainBase::SetSFXVolume(float value) { Root().SfxVolume = value; }
void MainBase::SetFullScreen(bool fullScreen) { Os().SetFullScreen(fullScreen); }

// The flag makes a second call harmless: loading again would replace the progress held in memory.
// It also tells OnApplicationQuit that there is a loaded save to write.
void MainBase::StartGame() {
    if (GameStarted) return;
    GameStarted = true;
    Load();
}

// Runs after StartGame, so the shared dialogs are created once the language has been chosen.
void MainBase::FinishLoading() {
    Debug::Log("Finishing Loading...");
    LoadingFinished = true;
    CreateSharedDialogs();
}

const std::string& MainBase::GetSaveFolder() {
    SaveFolder = Files::DataDir();
    Debug::Log("Save Folder : " + SaveFolder);
    return SaveFolder;
}

// Saving before the load would write a root still holding its defaults, hence the GameStarted
// test. A discarded copy skips its own load in Start and must not write either.
void MainBase::OnApplicationQuit() {
    Debug::Log("Application ending after " + std::to_string(Time::RealtimeSinceStartup()) + " seconds");
    // What changed since the last save point is kept too; before the load there is nothing to keep.
    if (GameStarted && !_discarded) Save();
}

// Expects Config to be filled already: Main's override loads it first. Loading it later would also
// wipe the CheatMode that is switched on here for development builds.
void MainBase::CreationStep() {
    Debug::Log("Starting Main...");
    Os().SetTargetFrameRate(60);
    Os().SetRunInBackground(false);
    if (Os().IsDevelopmentBuild()) Config.CheatMode = true;
    // Tween and sequence capacity is reserved by the engine itself (350 and 50 fit without growth).
    Object()->GetWorld().DontDestroyOnLoad(Object());
    std::string folder = GetSaveFolder();
    Debug::Log("Save Folder : " + folder);
    // The folder is made during creation, ahead of the load in Start and of any save.
    Files::CreateFolder(folder);
    // Only the displayed copy gets forward slashes, so "C:\a\b" is shown as "C:/a/b"; `folder` and
    // SaveFolder keep their own form.
    std::string slashed = folder;
    for (char& c : slashed)
        if (c == '\\') c = '/';
    BuildVersionText = "Save Folder : " + slashed + "\n" + "Build " + Main::Version() + " " + Main::VersionDate() +
                       " - Publisher: " + EnumName(Config.Publisher);
    if (TextLabel* label = BuildVersion.Get()) {
        label->Text = BuildVersionText;
        // The label's parent is the whole panel, so the frame-rate text is shown and hidden along
        // with it.
        if (GameObject* panel = label->Object()->Parent()) panel->SetActive(ShowBuildVersion);
    }
    Debug::Log(BuildVersionText);
    Analytics::CustomEvent("Game Started", {{"Publisher", EnumName(Config.Publisher)}});
}

void MainBase::Start() {
    if (_discarded) return;
    const Camera& cam = Camera::Main();
    RunningResolution = {static_cast<float>(cam.ScreenWidth), static_cast<float>(cam.ScreenHeight)};
    char text[96];
    std::snprintf(text, sizeof text, "Start Game... Resolution (%.1f, %.1f)", RunningResolution.x, RunningResolution.y);
    Debug::Log(text);
    StartGame();
    FinishLoading();
}

// Tries to click the given button of the top dialog. If there is no dialog, or its button is
// missing, disabled or not wired, the press is left in `flag` for a screen to pick up. A press
// that a dialog or focused control handles leaves the flag alone, so one key does not act twice.
void MainBase::PressTopModalButton(Handle<Button> Dialog::*which, bool& flag) {
    Dialog* top = Dialogs::Top();
    if (!top) {
        flag = true;
        return;
    }
    // A focused button or toggle of the pop-up takes Enter itself; a text field hands it on.
    Selectable* focused = Selectable::Focused();
    if (which == &Dialog::OkButton && focused && !dynamic_cast<InputField*>(focused) &&
        focused->IsInteractable() && focused->Object()->IsChildOf(top->Object()))
        return;
    Button* button = (top->*which).Get();
    // Only a button the scene wired counts: a listener added at run time is no reason to close.
    if (button && button->IsInteractable() && button->OnClick.PersistentListenerCount() > 0) {
        // Example: the block is 0, and the click closes one of two dialogs while raising the block
        // to 0.4. The count falls from 2 to 1, so 0 is put back. If the click opened another
        // dialog instead, the count would not fall and the new block would stay.
        float block = BlockedUITickCount;
        size_t open = Dialogs::Modals().size();
        button->OnClick.Invoke();
        // A key cannot click through a closing dialog: when it only closed one, the player's next
        // click counts at once instead of waiting out the close animation's block.
        if (Dialogs::Modals().size() < open) BlockedUITickCount = block;
    } else {
        flag = true;
    }
}

void MainBase::PerFrameStep() {
    if (_discarded) return;
    lh::Player* current = Player();
    // Compares addresses, starting from null, so the first profile found also raises
    // PlayerChanged. The new pointer is stored before the event, so listeners see it as current.
    if (current != _CheckPlayerChanged) {
        _CheckPlayerChanged = current;
        PlayerChanged.Invoke();
    }
    if (current) current->Update(IsCheatEnabled(), [this] { Save(); });
    if (Input::GetKeyDown(Key::Escape)) PressTopModalButton(&Dialog::EscapeButton, ReturnEscapeEvent::EscapePressed);
    if (Input::GetKeyDown(Key::Return))
        PressTopModalButton(&Dialog::OkButton, ReturnEscapeEvent::OkPressed);
    // A running average that moves a tenth of the way to the newest frame time: at 0.016 s, one
    // slow frame of 0.116 s gives only 0.026 s. Unscaled time keeps the reading true while the
    // cheats alter the time scale.
    _deltaTime += (Time::UnscaledDeltaTime() - _deltaTime) * 0.1f;

    if (IsCheatEnabled()) {
        // Both speed keys return to 1 from any other speed. F5 pressed at 0.1 therefore gives 1
        // first, and 5 only on the next press.
        if (Input::GetKeyDown(Key::F5)) Time::SetTimeScale(Approximately(Time::TimeScale(), 1) ? 5.0f : 1.0f);
        if (Input::GetKeyDown(Key::F4)) Time::SetTimeScale(Approximately(Time::TimeScale(), 1) ? 0.1f : 1.0f);
        if (Input::GetKeyDown(Key::F1) && current) {
            // Raises the level to 100 and adds the names for 1 to 100. The search before each push
            // keeps a repeated F1 from adding duplicates.
            current->SaveData.UnlockedLevel = 100;
            auto& found = current->SaveData.CharacterFoundList;
            for (int i = 1; i <= 100; ++i) {
                std::string name = CharacterConfigName(i);
                if (std::find(found.begin(), found.end(), name) == found.end()) found.push_back(name);
            }
        }
    }
    if (ShowBuildVersion)
        if (TextLabel* fps = BuildFPS.Get()) {
            char text[64];
            // The floor avoids a division by zero while the average is still 0.
            float dt = std::max(_deltaTime, 1e-6f);
            std::snprintf(text, sizeof text, " %.1f ms (%.0f fps)", dt * 1000.0f, 1.0f / dt);
            fps->Text = text;
        }
    // The modifiers count as held while the letter counts only on its press, so holding the chord
    // toggles the panel once, not every frame.
    bool chord = Input::GetKey(Key::LeftControl) && Input::GetKey(Key::LeftAlt);
    if (chord && (Input::GetKeyDown(Key::V) || Input::GetKeyDown(Key::B))) {
        ShowBuildVersion = !ShowBuildVersion;
        if (TextLabel* label = BuildVersion.Get())
            if (GameObject* panel = label->Object()->Parent()) panel->SetActive(ShowBuildVersion);
    }
    if (chord && Input::GetKeyDown(Key::S)) Os().OpenUrl(SaveFolder);
}

// The count is in seconds of fixed time: with a step of 0.02, a block of 0.5 lasts about 25 steps.
// It runs on below zero, which is harmless because a block means a value above 0 and a new request
// replaces any lower one.
void MainBase::FixedUpdate() {
    if (_discarded) return;
    BlockedUITickCount -= Time::FixedDeltaTime;
    if (RectTransform* blocker = BlockUI.Get()) blocker->Object()->SetActive(BlockedUITickCount > 0);
    if (Sound::IsReady()) {
        SaveData& root = Root();
        // The save is the master and the sound engine follows, so setting a volume in the save is
        // enough. The comparison avoids setting an unchanged volume at every step.
        if (!Approximately(root.SfxVolume, Sound::MasterVolume())) Sound::SetMasterVolume(root.SfxVolume);
        if (!Approximately(root.MusicVolume, Sound::PlaylistVolume())) Sound::SetPlaylistVolume(root.MusicVolume);
    }
}

// ---- Main ----

Main* Main::_main = nullptr;
bool Main::StartFullScreen = true;
std::string Main::StartLanguage;
bool Main::EditorRequested = false;

// Remembers the first controller found among the world's roots; without a world or a controller it
// gives null and searches again next time. One cached here before its creation step still passes
// that step's duplicate test, which compares with `this`.
Main* Main::main() {
    if (_main) return _main;
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    for (auto* root : w->Roots())
        if (auto* m = root->GetComponentInChildren<Main>(true)) return _main = m;
    return nullptr;
}

// Looks for an existing controller first, so scenes that bring their own do not get a second.
Main* Main::Ensure(World& world) {
    if (Main* m = main()) return m;
    GameObject* o = world.CreateObject("Main");
    World::Batch batch(world);
    return o->AddComponent<Main>();
}

// Without a controller the text comes from a default GameVersion, so callers need no null check.
std::string Main::Version() {
    Main* m = main();
    return m ? m->Config.GameVersion.GameVersionAsTextWithBetaLabel() : GameVersion{}.GameVersionAsTextWithBetaLabel();
}

std::string Main::VersionDate() {
    Main* m = main();
    return m ? m->Config.VersionDate.AsText() : GameDate{}.AsText();
}

std::string Main::VersionDateNoYear() {
    Main* m = main();
    return m ? m->Config.VersionDate.AsTextNoYear() : GameDate{}.AsTextNoYear();
}

void Main::CreationStep() {
    if (_main && _main != this) {
        // A second copy arriving with a reloaded scene: the first keeps its state.
        _discarded = true;
        Object()->GetWorld().Destroy(Object());
        return;
    }
    // Claimed before the rest because the base step's Main::Version and VersionDate read the
    // configuration through this pointer.
    _main = this;
    Config = GameConfig::LoadPackaged();
    // The editor comes with development builds and with --editor; a release build leaves it out.
    if (EditorRequested || Os().IsDevelopmentBuild()) Config.LevelEditor = true;
    LoadSpecialCardConfigs();
    if (StartFullScreen) Os().SetFullScreen(true);
    BuildPersistentLayer();
    Loading::Ensure();
    SpriteAtlas.StartSpriteList();
    // Dialogs belong to the scene that made them: a scene change forgets the open ones, and a back
    // or enter press that no screen took must not act on the next one. The notice lives on this
    // persistent canvas, so an open one stays modal.
    Handle<Main> self(this);
    // Captures a handle because the world may call the hook after this controller is gone. The
    // list is emptied first and an open notice put back after, else Escape and Enter would no
    // longer reach it.
    Object()->GetWorld().AddSceneChangeHook([self] {
        Dialogs::Modals().clear();
        ReturnEscapeEvent::ForgetPresses();
        if (Main* m = self.Get())
            if (lh::Dialog* notice = m->formNotice.Get(); notice && notice->Object()->ActiveSelf())
                Dialogs::Modals().push_back(Handle<lh::Dialog>(notice));
    });
    // Cancelling the options puts the card designs and volumes back: show them at once.
    BaseSaveData::SetRestoreListener([](const BaseSaveData& restored) {
        Card::UpdateGraphics();
        Sound::SetMasterVolume(restored.SfxVolume);
        Sound::SetPlaylistVolume(restored.MusicVolume);
    });
    // The keys move the focus only within the top pop-up while one is open.
    Selectable::SetNavigationScope([](const Selectable& s) {
        Dialog* top = Dialogs::Top();
        return !top || s.Object() == top->Object() || s.Object()->IsChildOf(top->Object());
    });
    // Comes last: the base step prints the version and publisher and fills the label that
    // BuildPersistentLayer made.
    MainBase::CreationStep();
    // The advertising object joins here once the ads screens exist.
}

// A discarded copy must leave the surviving controller's pointer and global callbacks in place,
// hence the test.
void Main::OnDestroy() {
    if (_main != this) return;
    _main = nullptr;
    BaseSaveData::SetRestoreListener(nullptr);
    Selectable::SetNavigationScope(nullptr);
}

// Creation order is drawing order on this canvas: fade overlay, input blocker, then build panel.
// Later SetAsLastSibling calls rearrange it as fades and dialogs need.
void Main::BuildPersistentLayer() {
    GameObject* canvas = Ui::CreateCanvas(Object()->GetWorld(), "MainCanvas", 1000);
    canvas->SetParent(Object(), false);
    CanvasObject = canvas;
    Image* black = Ui::CreateShade(canvas, "BlackFront", {1, 1, 1, 0});
    black->Sprite = "";
    black->Color = Color::Black();
    black->Object()->SetActive(false);
    BlackFront = black;
    Image* blocker = Ui::CreateShade(canvas, "BlockUI", {0, 0, 0, 0});
    blocker->Object()->SetActive(false);
    BlockUI = blocker->Object()->GetComponent<RectTransform>();
    Image* panel = Ui::CreateImage(canvas, "BuildVersionPanel", {0, 0}, {900, 110}, "panel_night", {1, 1, 1, 0.85f});
    RectTransform* pr = panel->Object()->GetComponent<RectTransform>();
    // Anchors and pivot share the (0, 0) corner, so the position below is a margin of 12 units
    // from that corner at any canvas size.
    pr->AnchorMin = pr->AnchorMax = pr->Pivot = {0, 0};
    pr->SetAnchoredPosition({12, 12});
    // The panel is for reading only and must not catch clicks meant for what lies under it.
    panel->RaycastTarget = false;
    BuildVersion = Ui::CreateText(panel->Object(), "BuildVersion", "", {0, 14}, {870, 70}, 22);
    BuildFPS = Ui::CreateText(panel->Object(), "BuildFPS", "", {0, -38}, {870, 30}, 22);
    panel->Object()->SetActive(ShowBuildVersion);
    // Its own canvas, enabled after this one: above every pop-up, the shared ones included.
    GameObject* focusCanvas = Ui::CreateCanvas(Object()->GetWorld(), "FocusCanvas", 1000);
    focusCanvas->SetParent(Object(), false);
    Ui::CreateFocusRing(focusCanvas, "focus_ring", Color::Hex(0xffd54aff));
}

// Each table row pairs a template with the member that receives its dialog, so a further shared
// dialog needs a handle and one row. A template that cannot be instantiated is skipped and its
// handle stays empty. The dialogs start inactive.
void Main::CreateSharedDialogs() {
    struct Entry {
        const char* log;
        const char* resource;
        Handle<lh::Dialog> Main::*slot;
    };
    static const Entry entries[] = {
        {"Starting Form Options...", TemplateNames::FormOptions, &Main::formOptions},
        {"Starting Form Quit Game...", TemplateNames::FormQuitGame, &Main::formQuitGame},
        {"Starting Form Extras", TemplateNames::FormExtras, &Main::formExtras},
    };
    for (const Entry& e : entries) {
        Debug::Log(e.log);
        GameObject* o = Templates::Instantiate(e.resource, CanvasObject);
        if (!o) continue;
        lh::Dialog* d = o->GetComponent<lh::Dialog>();
        this->*e.slot = d;
        o->SetLocalPosition({0, 0, 0});
        o->SetLocalScale({1, 1, 1});
        o->SetActive(false);
    }
    // The new dialogs were added after the blocker; moving it last lets it cover them too while
    // input is blocked.
    if (RectTransform* blocker = BlockUI.Get()) blocker->Object()->SetAsLastSibling();
}

// Volumes are applied only when a file was really read. At most one notice is shown, and a restore
// from the backup takes precedence over a save from a newer version.
void Main::Load() {
    SaveFile::LoadResult result = SaveFile::Load(SaveData);
    if (result == SaveFile::LoadResult::Loaded || result == SaveFile::LoadResult::LoadedFromBackup) {
        Sound::SetMasterVolume(SaveData.SfxVolume);
        Sound::SetPlaylistVolume(SaveData.MusicVolume);
    }
    // The language first, so that a notice about the save speaks it.
    ChooseStartLanguage();
    // A working external translation sets the language itself, so the configured one is applied
    // only when there is none.
    if (!CheckExternalTranslation()) ConfiguraGameLanguage();
    if (result == SaveFile::LoadResult::LoadedFromBackup) {
        ShowNoticeTerms("save_restored_title", "save_restored");
    } else if (SaveData.FromNewerVersion()) {
        _saveFailureTold = true;  // once is enough: every save of this session is refused alike
        ShowNoticeTerms("save_kept_title", "save_newer");
    } else if (result == SaveFile::LoadResult::Failed) {
        ShowNoticeTerms("save_unreadable_title", "save_unreadable");
    }
}

void Main::ChooseStartLanguage() {
    // The choice stored by the last save, else the device's language: the first the table knows.
    auto& table = Localization::Table();
    // Example: no language on the command line, a stored one the table lacks, and a device
    // language it has: the device's is taken. If none fits, the table keeps its current language.
    for (const std::string& name : {StartLanguage, Settings::GetString("Language"), Os().DeviceLanguage()})
        if (!name.empty() && table.HasLanguage(name)) {
            table.SetCurrentLanguage(name);
            return;
        }
}

// Returns false without a notice while saves are held, which covers the save on quit too.
// Otherwise a refusal is told once until a write succeeds: failed, failed, written, failed gives
// notices for the first and the fourth.
bool Main::Save() {
    if (SavesHeld) return false;
    SaveFile::SaveResult result = SaveFile::Save(SaveData, Player());
    if (result.Status == SaveFile::SaveStatus::Written) _saveFailureTold = false;
    if (result.Status == SaveFile::SaveStatus::Failed && !_saveFailureTold) {
        _saveFailureTold = true;
        ShowNoticeTerms("not_saved_title", "not_saved");
    }
    if (result.Status == SaveFile::SaveStatus::NewerVersion && !_saveFailureTold) {
        _saveFailureTold = true;
        ShowNoticeTerms("not_saved_title", "save_newer");
    }
    return static_cast<bool>(result);
}

// The dialog is built on first use and then reused with new texts. It needs the persistent canvas;
// before that exists the call does nothing.
void Main::ShowNotice(const std::string& title, const std::string& text) {
    if (!CanvasObject) return;
    if (!formNotice) {
        // "ok" only because the frame wants a term; the title is set below.
        DialogFrame f = BuildDialogFrame(CanvasObject, "formNotice", "ok", {900, 520});
        TextLabel* message = Ui::CreateText(f.panel, "Message", "", {0, 40}, {760, 220}, 36);
        message->Color = Color::Hex(0x3a2418ff);
        Handle<lh::Dialog> h(f.dialog);
        Button* ok = AddDialogButton(f.panel, "btOk", "ok", {0, -160});
        // Added as a persistent listener because PressTopModalButton ignores buttons without one,
        // and Enter would then not close the notice.
        ok->OnClick.AddPersistentListener([h] {
            if (lh::Dialog* d = h.Get()) d->CloseDialog();
        });
        f.dialog->OkButton = ok;
        f.dialog->FocusOnShow = ok;
        formNotice = f.dialog;
        _noticeTitle = f.title;
        _noticeText = message;
    }
    lh::Dialog* d = formNotice.Get();
    if (TextLabel* l = _noticeTitle.Get()) l->Text = title;
    if (TextLabel* l = _noticeText.Get()) l->Text = text;
    Debug::Log("Notice to the player: " + text);
    // An open notice only changes its text; showing it again could enter it twice among the open
    // dialogs.
    if (!d->Object()->ActiveSelf()) Dialogs::ShowDialog(d);
    d->Object()->SetAsLastSibling();
}

void Main::ShowNoticeTerms(const std::string& titleTerm, const std::string& textTerm) {
    ShowNotice(Localization::Get(titleTerm), Localization::Get(textTerm));
    // The terms are attached after ShowNotice because its first call is what creates these labels.
    Ui::SetTermText(_noticeTitle.Get(), titleTerm);
    Ui::SetTermText(_noticeText.Get(), textTerm);
}

// True means the imported file's language is in use. Every false, whether from the setting being
// off, an unreadable file or a missing second language, sends Load on to the configured language.
bool Main::CheckExternalTranslation() {
    auto& table = Localization::Table();
    Debug::Log("Language: " + table.CurrentLanguage());
    if (!Config.ExternalTranslation) return false;
    std::string path =
        Files::Join(Files::StreamingAssetsDir(), GameUtils::AsLanguageCode(Config.GameLanguage) + ".txt");
    if (!table.ImportFile(path)) {
        Debug::LogError("External translation not readable: " + path);
        return false;
    }
    // The index counts from 0, so this is the file's second language; an empty name means there is
    // none.
    std::string second = table.LanguageAt(1);
    if (second.empty() || !table.SetCurrentLanguage(second)) {
        Debug::LogError("External translation holds fewer than two languages: " + path);
        return false;
    }
    // Texts already on screen were set in the earlier language and are refreshed here.
    table.ReapplyTexts();
    return true;
}

// A configured language replaces the one ChooseStartLanguage picked, while an empty name lets that
// choice stand. The name is then read back from the table, so the save records the language in
// use.
void Main::ConfiguraGameLanguage() {
    auto& table = Localization::Table();
    SaveData.GameLanguage = GameUtils::AsLanguageName(Config.GameLanguage);
    if (!SaveData.GameLanguage.empty()) table.SetCurrentLanguage(SaveData.GameLanguage);
    SaveData.GameLanguage = table.CurrentLanguage();
}

}  // namespace lh
