#include "menus/publisher_splash.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace lh {
namespace {

struct PublisherSplashTest : test::GameFixture {
    test::TempDir pictures;
    std::vector<std::string> entered;
    void SetUp() override {
        test::GameFixture::SetUp();
        PublisherSplash::PictureFolder = pictures.Path();
        world->AddSceneBuiltHook([this](const std::string& name) { entered.push_back(name); });
    }
    void TearDown() override {
        PublisherSplash::PictureFolder.clear();
        test::GameFixture::TearDown();
    }
    // A small picture under a ".jpg" name (the loader goes by the content).
    void Picture(const std::string& file) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, 0xff3366ff);
        ASSERT_EQ(IMG_SavePNG(s, (pictures / file).c_str()), 0);
        SDL_FreeSurface(s);
    }
    PublisherSplash& Splash() { return *world->Find("Canvas")->GetComponent<PublisherSplash>(); }
};

// Pictures 1 and 3 without 2: the first shows about 4 s, the missing second skips the third, and
// the logo splash follows; a file that is not a picture counts as missing.
TEST_F(PublisherSplashTest, EachPictureStaysItsTimeAndAMissingSecondSkipsTheThird) {
    Picture("splash1.jpg");
    Picture("splash3.jpg");
    ASSERT_TRUE(Files::WriteText(pictures / "splash2.jpg", "not a picture").ok);
    world->LoadSceneNow("publishersplash");
    world->Frame(1.0f / 60);
    EXPECT_EQ(Splash().SplashSprites->Sprite, "publisher_splash1");
    EXPECT_TRUE(Splash().Splash2.empty());
    EXPECT_FALSE(Splash().Splash3.empty());
    world->Advance(3.5f);
    EXPECT_EQ(world->ActiveSceneName(), "publishersplash");
    world->Advance(2.0f);
    EXPECT_EQ(entered, (std::vector<std::string>{"publishersplash", "splash"}));
}

TEST_F(PublisherSplashTest, AKeyInThePicturesFirstSecondDoesNotSkipItALaterOneDoes) {
    Picture("splash1.jpg");
    Picture("splash2.jpg");
    world->LoadSceneNow("publishersplash");
    world->Advance(0.7f);
    Key(Key::Space);
    world->Advance(0.2f);
    EXPECT_EQ(Splash().SplashNow, 1) << "too early to skip";
    world->Advance(0.5f);
    Key(Key::Space);
    world->Frame(1.0f / 60);
    EXPECT_EQ(Splash().SplashNow, 2) << "skipped at once";
    world->Advance(1.0f);
    EXPECT_EQ(Splash().SplashSprites->Sprite, "publisher_splash2");
}

}  // namespace
}  // namespace lh
