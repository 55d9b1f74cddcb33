/*
 * Shows up to three publisher pictures in turn beneath a black layer, while the next scene loads
 * in the background. Start loads the pictures and fades the first one in. Update times each
 * picture, then fades to black, swaps the picture while nothing can be seen and fades in again.
 * When no picture is left the screen stays black and the loaded scene may take over.
 */
#include "menus/publisher_splash.h"

#include "app/scene_names.h"
#include "engine/base/files.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/input.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "engine/ui/ui_build.h"

namespace lh {

namespace {
// A picture file as an atlas picture; "" when there is none to show. Web addresses are not fetched.
std::string LoadPicture(const std::string& path, const std::string& name) {
    if (path.empty() || path.find("://") != std::string::npos || !Files::Exists(path)) return "";
    return Atlas::Main().AddFile(name, path) ? name : "";
}
}  // namespace

std::string PublisherSplash::PictureFolder;

// Fades from whatever alpha the layer has now, taking half a second, and runs the given step when
// the fade is over.
void PublisherSplash::FadeBlack(float to, std::function<void()> then) {
    Image* black = Black.Get();
    if (!black) return;
    Tween::To([black] { return black->Color.a; }, [black](float a) { black->Color.a = a; }, to, 0.5f,
              black->Object())
        .OnComplete(std::move(then));
}

void PublisherSplash::Start() {
    std::string folder = PictureFolder.empty() ? Files::StreamingAssetsDir() : PictureFolder;
    SplashPath1 = folder + "/splash1.jpg";
    SplashPath2 = folder + "/splash2.jpg";
    SplashPath3 = folder + "/splash3.jpg";
    Splash1 = LoadPicture(SplashPath1, "publisher_splash1");
    Splash2 = LoadPicture(SplashPath2, "publisher_splash2");
    Splash3 = LoadPicture(SplashPath3, "publisher_splash3");
    if (Image* shown = SplashSprites.Get()) {
        shown->Sprite = Splash1;
        shown->Object()->SetActive(!Splash1.empty());
    }
    if (Image* black = Black.Get()) black->Color = {0, 0, 0, 1};
    FadeBlack(0);
    _pending = Object()->GetWorld().LoadSceneAsync(SceneNames::Splash);
    // Holds the loaded scene back; otherwise it could replace the pictures as soon as it was
    // ready.
    _pending->AllowSceneActivation = false;
}

void PublisherSplash::Update() {
    Image* black = Black.Get();
    // Steps and key presses wait until the black layer is practically gone, so a running fade is
    // not interrupted.
    bool clear = !black || black->Color.a <= 0.001f;
    Delay += Time::DeltaTime();
    // A press counts only after the first second. It sets the time to exactly 4, which the next
    // line still rejects, so the change comes one frame later.
    if ((Input::AnyKeyDown() || Input::GetMouseButtonDown(0)) && clear && Delay > 1) Delay = 4;
    if (Delay <= 4 || Completed || !clear) return;
    // The time restarts as the fade begins, so of the next 4 seconds about one goes on the two
    // fades and three on the clear picture.
    Delay = 0;
    ++SplashNow;
    Handle<PublisherSplash> self(this);
    // Makes the step to run at full black. It runs half a second later, so it keeps its own copy
    // of the picture name and a handle to check.
    auto showNext = [self](std::string picture) {
        return [self, picture] {
            PublisherSplash* s = self.Get();
            if (!s) return;
            if (Image* shown = s->SplashSprites.Get()) {
                shown->Sprite = picture;
                // Start hides the image when there is no first picture, so it has to be switched
                // on here.
                shown->Object()->SetActive(true);
            }
            s->FadeBlack(0);
        };
    };
    // The second picture leads to the third; without a second, the third is not shown either.
    if (SplashNow == 2 && !Splash2.empty()) {
        FadeBlack(1, showNext(Splash2));
    } else if (SplashNow == 3 && !Splash3.empty()) {
        FadeBlack(1, showNext(Splash3));
    } else {
        Completed = true;
        FadeBlack(1, [self] {
            if (PublisherSplash* s = self.Get(); s && s->_pending) s->_pending->AllowSceneActivation = true;
        });
    }
}

void RegisterPublisherSplashScene() {
    SceneRegistry::Register(SceneNames::PublisherSplash, [](World& w) {
        GameObject* canvas = Ui::CreateCanvas(w, "Canvas");
        Image* back = Ui::CreateShade(canvas, "Background", Color::Black());
        back->Sprite = "";
        Image* picture = Ui::CreateImage(canvas, "SplashSprites", {0, 0}, {1920, 1080});
        picture->Transform()->Stretch();
        picture->PreserveAspect = true;
        picture->RaycastTarget = false;
        // Created last so that it covers the picture.
        Image* black = Ui::CreateShade(canvas, "Black", Color::Black());
        black->Sprite = "";
        black->RaycastTarget = false;
        auto* splash = canvas->AddComponent<PublisherSplash>();
        // Start uses both images, so they must be set before it runs.
        splash->Black = black;
        splash->SplashSprites = picture;
    });
}

}  // namespace lh
