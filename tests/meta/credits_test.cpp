/*
 * Runs the credits and the end sequence as loaded scenes and checks their text, their timing and
 * the scene that follows. The way back is held in SceneFlow::NeedBackTo(), which is shared between
 * scenes: it is set before the credits load, read when they finish and then cleared, with an empty
 * value leading to the main menu. The credits end by a pointer release or when the roll runs out.
 */
#include "meta/credits.h"

#include <gtest/gtest.h>

#include "app/scene_flow.h"
#include "engine/scene/input.h"
#include "support/game_fixture.h"

namespace lh {
namespace {

// Release gives the press and the release a frame each, since both queued for one frame might not
// be seen as a click.
struct CreditsTest : test::GameFixture {
    void Release() {
        Input::QueuePointerButton(0, true);
        world->Frame(1.0f / 60);
        Input::QueuePointerButton(0, false);
        world->Frame(1.0f / 60);
    }
};

TEST_F(CreditsTest, TheCreditsShowTheVersionAndNameEveryLibraryAndFont) {
    world->LoadSceneNow("credits");
    world->Advance(0.5f);
    Credits& c = *world->Find("Canvas")->GetComponent<Credits>();
    EXPECT_EQ(c.LabelVersion->Text, "Version " + Main::Version());
    const std::string text = CreditsText();
    for (const char* name : {"SDL2", "SDL2_ttf", "SDL2_image", "SDL2_mixer", "cairo", "libcurl", "nlohmann/json",
                             "DejaVu", "Noto Color Emoji", "zlib licence", "SIL Open Font Licence"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
}

TEST_F(CreditsTest, ReleasingThePointerReturnsWhereAskedOnceAndClearsTheTarget) {
    struct Case {
        std::string backTo;
        std::string expected;
    } cases[] = {
        {"", "mainmenu"},  // nowhere asked: the main menu
        {"level", "level"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.backTo);
        SceneFlow::NeedBackTo() = k.backTo;
        world->LoadSceneNow("credits");
        world->Advance(0.5f);
        Release();
        EXPECT_TRUE(SceneFlow::LoadingNow());
        // The target must survive this second release: for "level" the scene reached below is
        // still level and not the main menu.
        Release();  // ignored while the change runs
        world->Advance(1.5f);
        EXPECT_EQ(world->ActiveSceneName(), k.expected);
        EXPECT_EQ(SceneFlow::NeedBackTo(), "");
    }
}

TEST_F(CreditsTest, TheRollEndingFinishesTheCreditsByItself) {
    world->LoadSceneNow("credits");
    // Copied out while the scene is loaded. One second before this time the credits must still be
    // up; the 3 s that follow pass the end by 2 s, which leaves time for the change of screen.
    const float roll = world->Find("Canvas")->GetComponent<Credits>()->RollSeconds;
    world->Advance(roll - 1.0f);
    EXPECT_EQ(world->ActiveSceneName(), "credits") << "still rolling";
    // The credits scene goes with the change of screen: nothing of it is read after this.
    world->Advance(3.0f);
    EXPECT_EQ(world->ActiveSceneName(), "mainmenu");
}

TEST_F(CreditsTest, TheEndSequenceFadesItsPictureAndWordsThenTheCreditsReturnToTheMap) {
    world->LoadSceneNow("ending");
    Ending& e = *world->Find("Canvas")->GetComponent<Ending>();
    world->Advance(1.0f);
    EXPECT_EQ(e.EndingSprite->Color.a, 0);
    EXPECT_EQ(e.EndingLabel->MaxVisibleCharacters, 0);
    // Brings the sequence to 13 s, when the picture must be fully opaque and the words have begun
    // to appear. The next 20 s must be enough for it to reach the credits without a click.
    world->Advance(12.0f);
    EXPECT_EQ(e.EndingSprite->Color.a, 1);
    EXPECT_GT(e.EndingLabel->MaxVisibleCharacters, 0);
    world->Advance(20.0f);
    EXPECT_EQ(world->ActiveSceneName(), "credits");
    EXPECT_EQ(SceneFlow::NeedBackTo(), "cemetery");
    Release();
    world->Advance(1.5f);
    EXPECT_EQ(world->ActiveSceneName(), "cemetery");
}

}  // namespace
}  // namespace lh
