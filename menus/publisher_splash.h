#pragma once
// The first scene of publisher editions: up to three pictures from the streaming-assets folder,
// each for about 4 s behind a black fade (a key or click after its first second skips it), then
// the logo splash.
#include <string>

#include "engine/scene/world.h"
#include "engine/ui/ui.h"

namespace lh {

class PublisherSplash : public Behaviour {
public:
    // Where the pictures are looked for: the streaming-assets folder unless a test says otherwise.
    static std::string PictureFolder;
    Handle<Image> Black;
    Handle<Image> SplashSprites;
    std::string Splash1, Splash2, Splash3;  // atlas picture names; empty: none
    std::string SplashPath1, SplashPath2, SplashPath3;
    int SplashNow = 1;
    bool Completed = false;
    float Delay = 0;

    void Start() override;
    void Update() override;

private:
    void FadeBlack(float to, std::function<void()> then = {});
    AsyncOperationPtr _pending;
};

// The scene of SceneNames::PublisherSplash.
void RegisterPublisherSplashScene();

}  // namespace lh
