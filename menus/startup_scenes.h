#pragma once
// The start-up chain: the logo splash "splash" brings in "preloading", which sets the volumes and
// the language, waits while the terms notice is open and adds "mainmenu" to the open scenes.
#include "engine/scene/world.h"
#include "engine/ui/ui.h"

namespace lh {

class formTermsPrivacy;

class Splash : public Behaviour {
public:
    Handle<Image> Logo;
    bool PodeSair = false;

    void Start() override;
    void Update() override;

private:
    AsyncOperationPtr _pending;
};

class PreLoading : public Behaviour {
public:
    Handle<TextLabel> label;
    std::string LoadingText;
    Handle<CanvasGroup> Group;
    Handle<RectTransform> FillBar;
    Handle<Image> Logo;
    bool NeedContinueLoading = false;
    Handle<lh::formTermsPrivacy> formTermsPrivacy;
    float Progress = 0;

    void Start() override;
    void Update() override;

private:
    Task LoadMenu();
    AsyncOperationPtr _pending;
};

void RegisterStartupScenes();

}  // namespace lh
