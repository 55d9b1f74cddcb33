#pragma once
// The application controller: one object that lives through every scene change and owns the
// build configuration, the save root and the current profile, the persistent interface layer
// (fade overlay, input blocker, build-version panel) and the shared dialogs. It counts down the
// input block, keeps the sound volumes in step with the save, and turns the back and enter keys
// into dialog actions.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/game_config.h"
#include "app/game_utils.h"
#include "app/save_data.h"
#include "core/card_types.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

namespace lh {

class World;

class MainBase : public Behaviour {
public:
    std::shared_ptr<lh::Player> EditorPlayer;
    GameConfig Config;
    GameObject* CanvasObject = nullptr;
    Handle<Image> BlackFront;
    Handle<RectTransform> BlockUI;
    Handle<TextLabel> BuildVersion;
    Handle<TextLabel> BuildFPS;
    std::string SaveFolder;
    std::string BuildVersionText;
    bool ShowBuildVersion = false;
    bool GameStarted = false;
    bool LoadingFinished = false;
    Vec2 RunningResolution;
    float BlockedUITickCount = 0;
    float _deltaTime = 0;
    lh::Player* _CheckPlayerChanged = nullptr;
    UiEvent<> PlayerChanged;

    // The save root lives in the derived controller; the base reads it through here.
    virtual SaveData& Root() = 0;
    lh::Player* Player();
    bool IsUiBlocked() const { return BlockedUITickCount > 0; }
    void SetBlockedUITickCount(float f);
    void FadeInBlack(std::function<void()> onComplete, float _Alpha = 1);
    void FadeOutBlack(std::function<void()> onComplete);
    void SetMusicVolume(float value);
    void SetSFXVolume(float value);
    void SetFullScreen(bool fullScreen);
    bool IsCheatEnabled() const { return Config.CheatMode; }
    void StartGame();
    void FinishLoading();
    const std::string& GetSaveFolder();
    void OnApplicationQuit();

    void Awake() override { CreationStep(); }
    void Start() override;
    void Update() override { PerFrameStep(); }
    void FixedUpdate() override;

    // The controller's steps, in their slot order.
    virtual void CreationStep();
    virtual void PerFrameStep();
    virtual void CreateSharedDialogs() {}
    virtual void Load() {}
    // Whether the file was written.
    virtual bool Save() { return false; }

protected:
    bool _discarded = false;

private:
    void PressTopModalButton(Handle<Button> Dialog::*which, bool& flag);
};

class Main : public MainBase {
public:
    static Main* _main;
    // The controller, found in the loaded scenes when none is set yet.
    static Main* main();
    // Makes the controller on its own persistent object when the running scenes have none.
    static Main* Ensure(World& world);
    // Whether the creation step asks for full screen (a desktop run given a window size does not).
    static bool StartFullScreen;
    // A language asked for on the command line: it wins over the stored choice and the device's.
    static std::string StartLanguage;
    // The level editor asked for on the command line (--editor).
    static bool EditorRequested;

    Handle<lh::Dialog> formOptions;
    Handle<lh::Dialog> formQuitGame;
    Handle<lh::Dialog> formExtras;
    // A plain message to the player: why progress was not saved, or was read from the backup.
    Handle<lh::Dialog> formNotice;
    GameSpriteAtlas SpriteAtlas;
    lh::SaveData SaveData;
    // While set, Save writes nothing (a replay plays on a borrowed copy of the profile).
    bool SavesHeld = false;

    lh::SaveData& Root() override { return SaveData; }
    static std::string Version();
    static std::string VersionDate();
    static std::string VersionDateNoYear();

    void CreationStep() override;
    void CreateSharedDialogs() override;
    void Load() override;
    bool Save() override;
    void OnDestroy() override;
    void ShowNotice(const std::string& title, const std::string& text);
    // The same with localisation terms: the notice follows a change of language.
    void ShowNoticeTerms(const std::string& titleTerm, const std::string& textTerm);
    // The stored "Language" setting, else the device's language: the first the table knows.
    void ChooseStartLanguage();

private:
    // A failed save is told once, and again only after a save has worked since.
    bool _saveFailureTold = false;
    Handle<TextLabel> _noticeTitle;
    Handle<TextLabel> _noticeText;

    void BuildPersistentLayer();
    bool CheckExternalTranslation();
    void ConfiguraGameLanguage();
};

}  // namespace lh
