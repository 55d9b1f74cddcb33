#pragma once
// The one way screens change after start-up: fade to black, the scene "loading" with its progress
// bar while the target loads in the background (held until the bar is full), fade back in. The
// bar, logo and text belong to the persistent overlay `Loading` on the controller's object.
#include <string>

#include "engine/scene/world.h"
#include "engine/ui/ui.h"

namespace lh {

// Width and height of a loading bar in canvas units: the progress (0 to 1) of 479 units, at least
// 20 while the scene is still loading, 56 high.
Vec2 LoadingBarSize(float progress, bool stillLoading);
// The text with "..." appended unless it already holds them.
std::string WithLoadingDots(std::string text);
// The localised "loading" so.
std::string LoadingLabelText();
// Raises *progress by 0.01 for every 0.01 s of game time: below the load's own progress up to 0.9,
// then freely up to 1; draws the bar after each frame.
Task ClimbLoadingBar(float* progress, AsyncOperationPtr load, RectTransform* bar);

class Loading : public Behaviour {
public:
    static Loading* instance;
    Handle<TextLabel> label;
    std::string LoadingText;
    Handle<RectTransform> FillBar;
    Handle<CanvasGroup> Group;
    Handle<CanvasGroup> LogoGroup;
    Handle<Image> Black;

    // The overlay on the controller's object, built with it; null without a controller.
    static Loading* Ensure();
    void Awake() override { instance = this; }
    void OnEnable() override;
    void OnDestroy() override;
};

class LoadingScreen : public Behaviour {
public:
    static std::string LevelToLoad;
    static bool LoadingNow;
    static std::string LasttLevelLoaded;
    static std::string NeedBackTo;
    // Tests and benchmarks: no fades and no climbing bar, the change takes a few frames.
    static bool SkipFades;

    Handle<lh::Loading> Loading;
    float Progress = 0;

    // Starts a change of screen; false (with an error line) for a scene this build lacks or while
    // another change is under way.
    static bool LoadLevel(const std::string& name);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    Task Run();
    AsyncOperationPtr _pending;
    bool _finished = false;
};

// The scene "loading".
void RegisterLoadingScene();

}  // namespace lh
