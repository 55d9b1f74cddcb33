/*
 * Runs the start of the game: the splash shows the logo while the pre-loading scene loads behind
 * it, and the pre-loading screen applies the settings, waits for the terms notice if need be and
 * then brings in the main menu. Both screens start their load with activation held back and
 * release it when their own show is over. The builders at the end lay out the two scenes, and
 * RegisterStartupScenes makes them known by name.
 */
#include "menus/startup_scenes.h"

#include "app/dialogs.h"
#include "app/loading_screen.h"
#include "app/main_controller.h"
#include "app/scene_names.h"
#include "engine/audio/sound.h"
#include "engine/base/localization.h"
#include "engine/base/settings.h"
#include "engine/scene/tween.h"
#include "engine/ui/ui_build.h"
#include "menus/notice_dialogs.h"

namespace lh {

namespace {
// The getter and setter hold the bare pointer, so they are valid only while the group lives.
void FadeGroup(CanvasGroup* g, float to, float duration) {
    Tween::To([g] { return g->Alpha; }, [g](float a) { g->Alpha = a; }, to, duration, g->Object());
}

Tweener FadeImage(Image* image, float to, float duration, float delay) {
    return Tween::To([image] { return image->Color.a; }, [image](float a) { image->Color.a = a; }, to, duration,
                     image->Object())
        .SetDelay(delay);
}
}  // namespace

// ---- the logo splash ----

void Splash::Start() {
    PodeSair = false;
    if (Image* logo = Logo.Get()) {
        logo->Color.a = 0;
        FadeImage(logo, 1, 1, 0.5f);
        // The first fade runs from 0.5 s to 1.5 s and this one from 2 s to 3 s; its end allows the
        // splash to leave. The handle covers a splash that is gone by then.
        Handle<Splash> self(this);
        FadeImage(logo, 0, 1, 2).OnComplete([self] {
            if (Splash* s = self.Get()) s->PodeSair = true;
        });
    } else {
        // With no logo there is no fade whose end could set this.
        PodeSair = true;
    }
    Handle<Splash> self(this);
    // The load begins 0.3 s in and is held, so a quick load can't cut the logo short.
    Tween::DelayedCall(0.3f, [self] {
        if (Splash* s = self.Get()) {
            s->_pending = s->Object()->GetWorld().LoadSceneAsync(SceneNames::Preloading);
            s->_pending->AllowSceneActivation = false;
        }
    }, false, Object());
}

void Splash::Update() {
    // Both are needed: without a logo PodeSair is true before the delayed call has made _pending.
    if (PodeSair && _pending) _pending->AllowSceneActivation = true;
}

// ---- the pre-loading screen ----

void PreLoading::Start() {
    if (CanvasGroup* g = Group.Get()) {
        g->Alpha = 0;
        FadeGroup(g, 1, 1);
    }
    LoadingText = Localization::Get("loading");
    if (TextLabel* l = label.Get()) l->Text.clear();

    // Read before the writes below, which replace both settings; the values applied further down
    // are therefore the ones stored before this start, or 0.7 where none was.
    float music = Settings::GetFloat("MusicVolume", 0.7f);
    float sfx = Settings::GetFloat("SfxVolume", 0.7f);
    Main* m = Main::main();
    if (m) {
        Settings::SetFloat("MusicVolume", m->SaveData.MusicVolume);
        Settings::SetFloat("SfxVolume", m->SaveData.SfxVolume);
        m->SetMusicVolume(music);
        m->SetSFXVolume(sfx);
        m->ChooseStartLanguage();
    }
    Sound::SetMasterVolume(sfx);
    Sound::SetPlaylistVolume(music);

    // The member formTermsPrivacy hides the class of the same name, hence the lh:: here. Before a
    // :: the compiler looks for types and namespaces only, so Accepted() needs no such help.
    lh::formTermsPrivacy* notice = formTermsPrivacy.Get();
    if (notice && !formTermsPrivacy::Accepted()) {
        Dialogs::ShowDialog(notice->Object()->GetComponent<Dialog>(), 0.5f, ShowDialogEffect::Fade);
        NeedContinueLoading = true;
        // The menu is not loaded yet; Update takes over through NeedContinueLoading once the
        // notice has closed.
        return;
    }
    StartSequence(LoadMenu());
}

void PreLoading::Update() {
    if (!NeedContinueLoading) return;
    lh::formTermsPrivacy* notice = formTermsPrivacy.Get();
    if (notice && notice->Object()->ActiveInHierarchy()) return;
    // Cleared before the sequence starts, so that the menu is loaded once and not again on the
    // next frame. A notice that no longer exists counts as closed.
    NeedContinueLoading = false;
    StartSequence(LoadMenu());
}

// Loads the menu beside this scene, fills the bar, rests half a second, then activates the menu
// and fades this screen out over it for another half second.
Task PreLoading::LoadMenu() {
    _pending = Object()->GetWorld().LoadSceneAsync(SceneNames::MainMenu, LoadSceneMode::Additive);
    _pending->AllowSceneActivation = false;
    if (TextLabel* l = label.Get()) l->Text = WithLoadingDots(LoadingText);
    Progress = 0;
    co_await ClimbLoadingBar(&Progress, _pending, FillBar.Get());
    co_await WaitSeconds(0.5f);
    _pending->AllowSceneActivation = true;
    if (CanvasGroup* g = Group.Get()) FadeGroup(g, 0, 0.5f);
    co_await WaitSeconds(0.5f);
    // Hidden, the screen has nothing left to do: it leaves the open scenes to the menu.
    if (Main* m = Main::main())
        m->StartSequence([]() -> Task {
            // Main runs this task because this behaviour is about to be switched off, and the wait
            // puts the unloading after that. The lambda must capture nothing: its closure is a
            // temporary, gone when the task resumes.
            co_await NextFrame();
            World::Current().UnloadScene(SceneNames::Preloading);
        }());
    Object()->SetActive(false);
}

// ---- building ----

namespace {
void BuildSplash(World& w) {
    GameObject* canvas = Ui::CreateCanvas(w, "Canvas");
    Image* back = Ui::CreateShade(canvas, "Background", Color::Black());
    back->Sprite = "";
    Image* logo = Ui::CreateImage(canvas, "Logo", {0, 20}, {1100, 520}, "logo");
    logo->PreserveAspect = true;
    logo->RaycastTarget = false;
    canvas->AddComponent<Splash>()->Logo = logo;
}

void BuildPreloading(World& w) {
    // Above the menu it brings in, so its fade-out shows.
    GameObject* canvas = Ui::CreateCanvas(w, "Canvas", 10);
    RectTransform* root = Ui::CreateRect(canvas, "PreLoading", {0, 0}, {0, 0});
    root->Stretch();
    auto* group = root->Object()->AddComponent<CanvasGroup>();
    Image* back = Ui::CreateImage(root->Object(), "Background", {0, 0}, {1920, 1080}, "menu_background");
    back->Transform()->Stretch();
    Image* logo = Ui::CreateImage(root->Object(), "Logo", {0, 170}, {900, 420}, "logo");
    logo->PreserveAspect = true;
    logo->RaycastTarget = false;
    // 24 more than the bar both ways, which leaves a rim of 12 on each side.
    Image* frame = Ui::CreateImage(root->Object(), "BarFrame", {0, -150}, {479 + 24, 56 + 24}, "loading_bar_frame");
    frame->Sliced = true;
    Image* fill = Ui::CreateImage(frame->Object(), "FillBar", {-479.0f / 2, 0}, LoadingBarSize(0, true),
                                  "loading_bar_fill");
    fill->Sliced = true;
    // With the pivot at the left middle and the position at -239.5, half the bar's 479, a change
    // of width moves only the right end.
    fill->Transform()->Pivot = {0, 0.5f};
    TextLabel* label = Ui::CreateText(root->Object(), "Label", "", {0, -240}, {800, 70},
                                      LabelStyle{.FontSize = 40, .Outline = true});
    auto* pre = root->Object()->AddComponent<PreLoading>();
    pre->Group = group;
    pre->Logo = logo;
    pre->FillBar = fill->Transform();
    pre->label = label;
    // Built on the canvas and not under PreLoading, so it stands outside the group that fades.
    pre->formTermsPrivacy = formTermsPrivacy::Build(canvas);
}
}  // namespace

void RegisterStartupScenes() {
    SceneRegistry::Register(SceneNames::Splash, BuildSplash);
    SceneRegistry::Register(SceneNames::Preloading, BuildPreloading);
}

}  // namespace lh
