#include "app/loading_screen.h"

#include <string>
#include <vector>

#include "app/scene_flow.h"
#include "engine/base/log.h"
#include "level/level.h"
#include "menus/main_menu.h"
#include "support/game_fixture.h"

namespace lh {
namespace {

bool Logged(const std::string& text) {
    for (const LogLine& l : Debug::Captured())
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

struct LoadingScreenTest : test::GameFixture {
    std::vector<std::string> entered;
    void SetUp() override {
        test::GameFixture::SetUp();
        world->AddSceneBuiltHook([this](const std::string& name) { entered.push_back(name); });
        Profile();
    }
    LoadingScreen* Screen() const {
        GameObject* o = world->Find("LoadingScreen");
        return o ? o->GetComponent<LoadingScreen>() : nullptr;
    }
    // Frames until the change is over (or 20 s have passed).
    void Settle() {
        for (int i = 0; i < 1200 && LoadingScreen::LoadingNow; ++i) world->Frame(1.0f / 60);
        world->Advance(0.5f);
    }
};

// Every way of leaving a screen goes through "loading": the menu's Play, the level's end dialog,
// the level's own menu dialog.
TEST_F(LoadingScreenTest, EveryScreenChangePassesThroughTheLoadingScene) {
    struct Case {
        const char* name;
        const char* start;
        const char* press;  // the button the player presses
        const char* target;
        size_t modalsAfter = 0;  // what the new screen opens itself
    } cases[] = {
        {"the main menu's Play", "mainmenu", "Canvas/Menu/btPlay", "cemetery", 1},  // the story's first dialog
        {"retry in the failed dialog", "level", "Canvas/dialogLevelFailed/Panel/btRetry", "level"},
        {"restart in the level's menu dialog", "level", "Canvas/formMenu/Panel/btRestart", "level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->LoadSceneNow(c.start);
        world->Advance(5.0f);
        Dialogs::CloseModals();
        if (std::string(c.press).find("dialogLevelFailed") != std::string::npos) {
            Level::instance->EndTurnNow();
            world->Advance(2.0f);
        } else if (std::string(c.press).find("formMenu") != std::string::npos) {
            Level::instance->Menu();
            world->Advance(1.0f);
        }
        entered.clear();
        ASSERT_TRUE(world->Press(c.press));
        EXPECT_TRUE(LoadingScreen::LoadingNow);
        EXPECT_TRUE(main->IsUiBlocked()) << "the input is held from the press on";
        Settle();
        EXPECT_EQ(entered, (std::vector<std::string>{"loading", c.target}));
        EXPECT_EQ(world->ActiveSceneName(), c.target);
        EXPECT_FALSE(LoadingScreen::LoadingNow);
        EXPECT_LT(main->BlockedUITickCount, 10) << "the change's long block is lifted (the new screen may hold its own)";
        EXPECT_EQ(Dialogs::Modals().size(), c.modalsAfter) << "no dialog of the screen left behind";
    }
}

// At the real pace the bar climbs at most one unit a second, always ends full before the new
// scene shows, and the input stays held from the call until then.
TEST_F(LoadingScreenTest, TheBarClimbsNoFasterThanOneUnitASecondAndCompletesBeforeTheSceneShows) {
    LoadingScreen::SkipFades = false;
    world->LoadSceneNow("mainmenu");
    world->Advance(4.0f);
    ASSERT_TRUE(LoadingScreen::LoadLevel("level"));
    float last = 0, time = 0, lastWidth = 0;
    bool sawLoading = false;
    for (int i = 0; i < 1200 && world->ActiveSceneName() != "level"; ++i) {
        world->Frame(1.0f / 60);
        time += 1.0f / 60;
        ASSERT_TRUE(main->IsUiBlocked() || !LoadingScreen::LoadingNow) << "frame " << i;
        if (LoadingScreen* s = Screen()) {
            sawLoading = true;
            EXPECT_LE(s->Progress - last, 1.0f / 60 + 0.011f) << "frame " << i;
            EXPECT_GE(s->Progress, last);
            last = s->Progress;
            lastWidth = Loading::instance->FillBar->SizeDelta.x;
        }
    }
    ASSERT_TRUE(sawLoading);
    EXPECT_EQ(world->ActiveSceneName(), "level");
    EXPECT_FLOAT_EQ(last, 1.0f);
    EXPECT_FLOAT_EQ(lastWidth, 479.0f);
    EXPECT_GT(time, 3.0f) << "fade, bar and fade out take their time";
    world->Advance(1.0f);
    EXPECT_LT(main->BlockedUITickCount, 10);
    EXPECT_FALSE(main->BlackFront->Object()->ActiveSelf()) << "the black cover has faded out";
}

TEST_F(LoadingScreenTest, ASecondChangeDuringALoadAndAnUnknownSceneAreRefused) {
    world->LoadSceneNow("mainmenu");
    world->Advance(4.0f);
    Debug::ClearCaptured();
    ASSERT_TRUE(LoadingScreen::LoadLevel("level"));
    EXPECT_FALSE(LoadingScreen::LoadLevel("mainmenu"));
    EXPECT_EQ(LoadingScreen::LevelToLoad, "level");
    EXPECT_FALSE(LoadingScreen::LoadLevel("nowhere"));
    EXPECT_TRUE(Logged("refused: the change to 'level' is under way"));
    EXPECT_TRUE(Logged("Scene 'nowhere' is not part of this build"));
    Settle();
    EXPECT_EQ(entered, (std::vector<std::string>{"mainmenu", "loading", "level"}));
    EXPECT_EQ(LoadingScreen::LasttLevelLoaded, "level");
    // The credits are never remembered as the last screen.
    if (!SceneRegistry::Has("credits")) SceneRegistry::Register("credits", [](World& w) { w.CreateObject("Credits"); });
    ASSERT_TRUE(LoadingScreen::LoadLevel("credits"));
    Settle();
    EXPECT_EQ(world->ActiveSceneName(), "credits");
    EXPECT_EQ(LoadingScreen::LasttLevelLoaded, "level");
}

// A shared dialog lives on the controller's canvas: a change of screen made from it takes it down.
TEST_F(LoadingScreenTest, ASharedDialogOpenWhenTheScreenChangesIsNotLeftOverTheNewOne) {
    world->LoadSceneNow("mainmenu");
    world->Advance(4.0f);
    Dialogs::ShowDialog(main->formOptions.Get());
    world->Advance(1.0f);
    ASSERT_TRUE(LoadingScreen::LoadLevel("level"));
    Settle();
    EXPECT_EQ(world->ActiveSceneName(), "level");
    EXPECT_FALSE(main->formOptions->Object()->ActiveSelf());
    EXPECT_TRUE(Dialogs::Modals().empty());
}

// A scene forced in while the loading screen runs (the driver's load) leaves no change hanging.
TEST_F(LoadingScreenTest, ALoadingScreenTornDownEarlyReleasesTheInput) {
    world->LoadSceneNow("mainmenu");
    world->Advance(4.0f);
    LoadingScreen::SkipFades = false;
    ASSERT_TRUE(LoadingScreen::LoadLevel("level"));
    world->Advance(1.2f);
    ASSERT_NE(Screen(), nullptr);
    world->LoadSceneNow("mainmenu");
    world->Frame(1.0f / 60);
    EXPECT_FALSE(LoadingScreen::LoadingNow);
    EXPECT_LT(main->BlockedUITickCount, 10);
    EXPECT_FALSE(main->BlackFront->Object()->ActiveSelf());
    EXPECT_TRUE(LoadingScreen::LoadLevel("level")) << "the next change is taken";
}

}  // namespace
}  // namespace lh
