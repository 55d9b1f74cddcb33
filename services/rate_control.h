#pragma once
// The rate-this-game prompt: counters of game and level starts that make a prompt due, the
// check that opens it when the screen allows, and the dialog with its three answers.
#include <string>
#include <vector>

#include "app/dialog_kit.h"
#include "engine/scene/sequence.h"

namespace lh {

class formRate;

class RateControl : public Behaviour {
public:
    static RateControl* instance;

    int EventsToShow = 10;
    int StartsToShowFirstTime = 3;
    int StartsToShowSecondTimeTime = 8;
    std::vector<std::string> LevelsToIgnore;
    bool UseIgnoreLevelsList = true;
    int EventCount = 0;
    int EventCountNoReset = 0;
    int StartCount = 0;
    int ShowCount = 0;
    bool DontAsk = false;
    std::string LastVersionRated;
    bool NeedShowRateScreen = false;
    Handle<lh::formRate> formRate;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    static void LogStart();
    static void LogEvent();
    static void RateNow();
    static void ShowMoreGames();
    // Reads the five settings keys back.
    void Load();
    void Save();
    Task CheckRateScreen();
};

class formRate : public Behaviour {
public:
    static constexpr const char* TemplateName = "formRate";
    Handle<Button> btRateNow;
    Handle<TextLabel> labelText;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Show();
    void RateNow();
    void RemindLater();
    void NoThanks();
    void Close();
};

void RegisterRateDialog();

}  // namespace lh
