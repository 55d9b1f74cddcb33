#pragma once
// The main menu of the scene "mainmenu": the greeting, Play, the players, options, extras, quit,
// and the credits and editor where the build has them.
#include "app/dialog_kit.h"

namespace lh {

class formError;

class MainMenu : public Behaviour {
public:
    static MainMenu* instance;
    Handle<TextLabel> labelVersion;
    Handle<TextLabel> edWelcome;
    Handle<Dialog> formCreatePlayer;
    Handle<lh::formError> formError;
    Handle<Dialog> formPlayers;
    Handle<Button> btPlay;
    Handle<Button> btLevelEditor;
    Handle<Button> btCredits;
    Handle<Button> btStatistics;
    Handle<Button> btQuit;
    Handle<CanvasGroup> MenuGroup;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Play();
    void LevelEditor();
    void Credits();
    void Statistics();
    void ChangePlayer();
    void Options();
    void Extras();
    void Quit();
    void MoreGames();
    void UpdatePlayer();

private:
    int _playerChangedListener = 0;
};

void RegisterMainMenuScene();

}  // namespace lh
