/*
 * Changes the screen behind a black cover and shows a progress bar meanwhile. LoadLevel stores the
 * target, raises LoadingNow, blocks input and brings in the loading scene. That scene's
 * LoadingScreen borrows the shared Loading overlay, and its Run loads the target with activation
 * held back until the bar is full and the overlay has faded. LoadingNow stays up in between, so
 * LoadLevel refuses a second change. Run drops it at the end, or OnDestroy does if the loading
 * screen is torn down early.
 */
#include "app/loading_screen.h"

#include <algorithm>
#include <vector>

#include "app/dialogs.h"
#include "app/main_controller.h"
#include "app/scene_names.h"
#include "engine/base/localization.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/ui_widgets.h"

namespace lh {

namespace {
constexpr float BarWidth = 479;
constexpr float BarHeight = 56;

// A null group is ignored. With SkipFades the final alpha is set at once and the delay is dropped
// too.
void FadeGroup(CanvasGroup* group, float to, float duration, float delay = 0) {
    if (!group) return;
    if (LoadingScreen::SkipFades) {
        group->Alpha = to;
        return;
    }
    Tween::To([group] { return group->Alpha; }, [group](float a) { group->Alpha = a; }, to, duration,
              group->Object())
        .SetDelay(delay);
}

void FadeImage(Image* image, float to, float duration) {
    if (!image) return;
    if (LoadingScreen::SkipFades) {
        image->Color.a = to;
        return;
    }
    Tween::To([image] { return image->Color.a; }, [image](float a) { image->Color.a = a; }, to, duration,
              image->Object());
}

// The controller's black cover at once, for the skipped fades.
void SetBlackNow(Main* m, bool black) {
    Image* cover = m ? m->BlackFront.Get() : nullptr;
    if (!cover) return;
    // A fade still running on the cover would go on changing the colour set below.
    Tween::Kill(cover->Object());
    cover->Color = {0, 0, 0, black ? 1.0f : 0.0f};
    cover->Object()->SetActive(black);
    if (black) cover->Object()->SetAsLastSibling();
}

// Dialogs open when the change began. Those of the old scene go with it; the shared ones live on the
// controller's canvas and would stay up over the new screen, so the exit hides them.
std::vector<Handle<Dialog>>& LeftOpen() {
    // Filled by LoadLevel and emptied by HideLeftOpen, so the list outlives the scene that was
    // left.
    static std::vector<Handle<Dialog>> open;
    return open;
}

void HideLeftOpen() {
    Main* m = Main::main();
    // Handles of dialogs destroyed with the old scene give null and are skipped. The controller's
    // formNotice is left as it is.
    for (auto& h : LeftOpen())
        if (Dialog* d = h.Get(); d && (!m || d != m->formNotice.Get())) d->Object()->SetActive(false);
    LeftOpen().clear();
}

void LoadTheLoadingScene() {
    World& w = World::Current();
    // A build without the loading scene still changes screen, only without the bar.
    w.LoadScene(SceneRegistry::Has(SceneNames::Loading) ? SceneNames::Loading : LoadingScreen::LevelToLoad);
}
}  // namespace

Vec2 LoadingBarSize(float progress, bool stillLoading) {
    // Progress 0.5 gives a width of 239.5. Progress 0.01 would give 4.79, so while loading the bar
    // is held at 20 or more.
    float width = std::clamp(progress, 0.0f, 1.0f) * BarWidth;
    if (stillLoading) width = std::max(width, 20.0f);
    return {width, BarHeight};
}

std::string WithLoadingDots(std::string text) {
    if (text.find("...") == std::string::npos) text += "...";
    return text;
}

std::string LoadingLabelText() { return WithLoadingDots(Localization::Get("loading")); }

// Moves the bar one hundredth per 0.01 s of frame time, so a climb from zero takes about a second
// even if the load is instant. The caller must keep progress and bar alive until this task ends,
// since both are written after each wait.
Task ClimbLoadingBar(float* progress, AsyncOperationPtr load, RectTransform* bar) {
    // Whole hundredths, so ninety steps land on 0.9 exactly.
    int steps = static_cast<int>(*progress * 100 + 0.5f);
    float owed = 0;
    while (steps < 100) {
        co_await NextFrame();
        owed += Time::DeltaTime();
        // A frame of 0.035 s pays for three steps and carries 0.005 s over. Time is used up even
        // when the load holds the bar back, so no burst of steps follows a stall.
        while (owed >= 0.01f && steps < 100) {
            owed -= 0.01f;
            // Below 90 the bar follows the load: at 0.5 it stops on step 50, as 0.50 is not below
            // 0.4999. From 90 on it runs freely, because a load whose activation is held back is
            // only awaited up to 0.9.
            if (steps >= 90 || static_cast<float>(steps) / 100 < load->Progress - 1e-4f) ++steps;
        }
        *progress = static_cast<float>(steps) / 100;
        if (bar) bar->SizeDelta = LoadingBarSize(*progress, steps < 100);
    }
}

// ---- the overlay ----

Loading* Loading::instance = nullptr;

void Loading::OnEnable() {
    // Ensure fills in Group and label only after adding this component, so both handles are
    // checked.
    if (CanvasGroup* g = Group.Get()) g->Alpha = 0;
    LoadingText = Localization::Get("loading");
    if (TextLabel* l = label.Get()) l->Text = WithLoadingDots(LoadingText);
}

void Loading::OnDestroy() {
    // Clears the shared pointer so that the next Ensure builds a new overlay instead of returning
    // a destroyed one.
    if (instance == this) instance = nullptr;
}

// Returns the existing overlay or builds it under the controller's object. Gives null without a
// controller, which is why the users of the overlay check for it.
Loading* Loading::Ensure() {
    if (instance) return instance;
    Main* m = Main::main();
    if (!m) return nullptr;
    World& w = m->Object()->GetWorld();
    World::Batch batch(w);
    // Its own canvas, above the controller's black cover: the bar shows over the black.
    GameObject* canvas = Ui::CreateCanvas(w, "LoadingCanvas", 1001);
    canvas->SetParent(m->Object(), false);
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->Alpha = 0;
    group->BlocksRaycasts = false;
    group->Interactable = false;
    Image* shade = Ui::CreateShade(canvas, "Black", {0, 0, 0, 0});
    shade->Sprite = "";
    shade->RaycastTarget = false;
    RectTransform* logo = Ui::CreateRect(canvas, "Logo", {0, 120}, {900, 560});
    auto* logoGroup = logo->Object()->AddComponent<CanvasGroup>();
    Image* picture = Ui::CreateImage(logo->Object(), "Picture", {0, 90}, {760, 380}, "logo");
    picture->PreserveAspect = true;
    picture->RaycastTarget = false;
    Image* frame = Ui::CreateImage(logo->Object(), "BarFrame", {0, -180}, {BarWidth + 24, BarHeight + 24},
                                   "loading_bar_frame");
    frame->Sliced = true;
    frame->RaycastTarget = false;
    Image* fill = Ui::CreateImage(frame->Object(), "FillBar", {-BarWidth / 2, 0}, LoadingBarSize(0, true),
                                  "loading_bar_fill");
    fill->Sliced = true;
    fill->RaycastTarget = false;
    // With the pivot at the left edge, a change of width makes the bar grow to the right from x
    // -239.5.
    fill->Transform()->Pivot = {0, 0.5f};
    TextLabel* text = Ui::CreateText(logo->Object(), "Label", "", {0, -265}, {800, 70},
                                     LabelStyle{.FontSize = 40, .Outline = true});
    auto* overlay = canvas->AddComponent<Loading>();
    overlay->label = text;
    overlay->FillBar = fill->Transform();
    overlay->Group = group;
    overlay->LogoGroup = logoGroup;
    overlay->Black = shade;
    instance = overlay;
    return overlay;
}

// ---- changing screen ----

std::string LoadingScreen::LevelToLoad = SceneNames::MainMenu;
bool LoadingScreen::LoadingNow = false;
std::string LoadingScreen::LasttLevelLoaded;
std::string LoadingScreen::NeedBackTo;
bool LoadingScreen::SkipFades = false;

bool LoadingScreen::LoadLevel(const std::string& name) {
    // Both refusals come before any state changes, so a failed call leaves the current screen and
    // target untouched.
    if (!SceneRegistry::Has(name)) {
        Debug::LogError("Scene '" + name + "' is not part of this build");
        return false;
    }
    if (LoadingNow) {
        // The input is blocked meanwhile, so only code gets here; the first change wins.
        Debug::LogError("Screen change to '" + name + "' refused: the change to '" + LevelToLoad +
                        "' is under way");
        return false;
    }
    // Credits is not recorded, so the screen loaded before it stays remembered.
    if (name != SceneNames::Credits) LasttLevelLoaded = name;
    LoadingNow = true;
    // Has to be set before the loading scene is requested, as LoadTheLoadingScene and Run read the
    // target from here.
    LevelToLoad = name;
    Main* m = Main::main();
    if (!m) {
        LoadTheLoadingScene();
        return true;
    }
    // A long block for the whole change; Run or OnDestroy lifts it.
    m->SetBlockedUITickCount(100);
    // Copied before the list is cleared. The dialogs stop counting as open now, but shared ones
    // stay visible until HideLeftOpen.
    LeftOpen() = Dialogs::Modals();
    Dialogs::Modals().clear();
    // The keys have nothing to reach until the new screen stands.
    Selectable::ClearFocus();
    if (SkipFades) {
        SetBlackNow(m, true);
        LoadTheLoadingScene();
    } else {
        m->FadeInBlack([] { LoadTheLoadingScene(); });
    }
    return true;
}

void LoadingScreen::Awake() { Loading = lh::Loading::Ensure(); }

void LoadingScreen::OnEnable() {
    // The overlay is shared between changes, so it may still hold the alpha of an earlier one.
    if (lh::Loading* overlay = Loading.Get())
        if (CanvasGroup* g = overlay->Group.Get()) g->Alpha = 0;
}

void LoadingScreen::Start() {
    StartSequence(Run());
}

void LoadingScreen::OnDestroy() {
    // After a normal finish Run has already cleaned up. Otherwise LoadingNow must fall here, or
    // LoadLevel would refuse each later change.
    if (_finished || !LoadingNow) return;
    // Torn down before it finished (another scene forced in): no change is under way any more.
    LoadingNow = false;
    HideLeftOpen();
    if (Main* m = Main::main()) {
        m->BlockedUITickCount = 0;
        SetBlackNow(m, false);
    }
    if (lh::Loading* overlay = Loading.Get())
        if (CanvasGroup* g = overlay->Group.Get()) g->Alpha = 0;
}

Task LoadingScreen::Run() {
    lh::Loading* overlay = Loading.Get();
    CanvasGroup* group = overlay ? overlay->Group.Get() : nullptr;
    CanvasGroup* logo = overlay ? overlay->LogoGroup.Get() : nullptr;
    Image* shade = overlay ? overlay->Black.Get() : nullptr;
    RectTransform* bar = overlay ? overlay->FillBar.Get() : nullptr;
    // Resets what the previous change left on the reused overlay before anything fades in.
    if (logo) logo->Alpha = 0;
    if (shade) shade->Color = {0, 0, 0, 0};
    if (bar) bar->SizeDelta = LoadingBarSize(0, true);
    if (overlay)
        if (TextLabel* l = overlay->label.Get()) l->Text = LoadingLabelText();
    FadeGroup(group, 1, 0.5f);
    FadeGroup(logo, 1, 0.5f, 0.5f);
    if (!SkipFades) co_await WaitSeconds(0.5f);
    FadeImage(shade, 0.5f, 0.5f);
    if (!SkipFades) co_await WaitSeconds(0.5f);

    _pending = Object()->GetWorld().LoadSceneAsync(LevelToLoad);
    // Set before the first wait, so the new scene cannot take over while the bar and fades are
    // still running.
    _pending->AllowSceneActivation = false;
    Progress = 0;
    if (SkipFades)
        while (_pending->Progress < 0.9f) co_await NextFrame();
    else
        co_await ClimbLoadingBar(&Progress, _pending, bar);
    Progress = 1;

    FadeImage(shade, 0, 0.5f);
    FadeGroup(logo, 0, 0.5f);
    // Starts when the logo's fade ends; the two halves add up to the one second waited below.
    FadeGroup(group, 0, 0.5f, 0.5f);
    if (!SkipFades) co_await WaitSeconds(1.0f);

    Main* m = Main::main();
    if (m) m->BlockedUITickCount = 0.5f;
    // Both flags are set before activation, which may destroy this object. OnDestroy then returns
    // early, and the new scene is free to call LoadLevel.
    LoadingNow = false;
    _finished = true;
    _pending->AllowSceneActivation = true;
    if (m) {
        if (SkipFades)
            SetBlackNow(m, false);
        else
            m->FadeOutBlack(nullptr);
    }
    // Covers dialogs opened since LoadLevel emptied the list; HideLeftOpen deals with those open
    // before it.
    Dialogs::CloseModals();
    HideLeftOpen();
    if (m) m->BlockedUITickCount = 0;
}

void RegisterLoadingScene() {
    // The scene is a single object whose component does the rest. Without this registration a
    // change goes straight to the target scene.
    SceneRegistry::Register(SceneNames::Loading, [](World& w) {
        GameObject* root = w.CreateObject("LoadingScreen");
        root->AddComponent<LoadingScreen>();
    });
}

}  // namespace lh
