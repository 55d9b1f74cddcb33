#pragma once
// The dialogs every screen can open (options, quit, extras) and the frame all dialogs share:
// a full-screen shade, a panel with a title ribbon, and a close button wired as the escape button.
#include <functional>
#include <string>

#include "app/dialogs.h"
#include "engine/ui/ui_build.h"

namespace lh {

struct DialogFrame {
    Dialog* dialog = nullptr;
    GameObject* panel = nullptr;
    TextLabel* title = nullptr;
};

// Builds a hidden-until-shown dialog under parent. titleTerm is a localisation term.
DialogFrame BuildDialogFrame(GameObject* parent, const std::string& name, const std::string& titleTerm,
                             Vec2 panelSize);
// What the close corner (and so the back key) does, instead of just closing the dialog.
void SetCloseAction(const DialogFrame& frame, std::function<void()> action);
// A labelled button of the usual size on a dialog panel; label is a localisation term.
Button* AddDialogButton(GameObject* panel, const std::string& name, const std::string& labelTerm, Vec2 position,
                        const std::string& sprite = "button_green");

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
