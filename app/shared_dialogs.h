#pragma once
// The dialogs every screen can open: options, quit and extras.
#include "app/dialog_kit.h"  // builders that include this header for the frame keep finding it

namespace lh {

class formQuitGame : public Behaviour {
public:
    void QuitGame();
    void CloseQuitGame();
};

class formExtras : public Behaviour {
public:
    void CloseExtras();
};

// The options: volumes, hints and full screen act at once; OK saves, Cancel puts the volumes back.
class interfaceOptions : public Behaviour {
public:
    static interfaceOptions* instance;
    Handle<Slider> MusicVolume;
    Handle<Slider> SFXVolume;
    Handle<Toggle> cbShowHelp;
    Handle<Toggle> cbFullScreen;

    void Start() override { instance = this; }
    void OnEnable() override;
    void OnDestroy() override;
    void Ok();
    void Cancel();
    void ShowHelp(bool value);
    void FullScreen(bool value);
    void SetSFXVolume(float volume);
    void SetMusicVolume(float volume);
};

void RegisterSharedDialogs();

}  // namespace lh
