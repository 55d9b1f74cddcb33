#include "menus/startup_scenes.h"

#include <string>
#include <vector>

#include "engine/base/settings.h"
#include "menus/notice_dialogs.h"
#include "support/game_fixture.h"

namespace lh {
namespace {

struct StartupTest : test::GameFixture {
    std::vector<std::string> entered;
    void SetUp() override {
        test::GameFixture::SetUp();
        world->AddSceneBuiltHook([this](const std::string& name) { entered.push_back(name); });
    }
    formTermsPrivacy* Notice() {
        GameObject* o = world->Find("Canvas/formTermsPrivacy");
        return o ? o->GetComponent<formTermsPrivacy>() : nullptr;
    }
};

// The chain runs splash, preloading, mainmenu by itself; on a first start it waits while the terms
// notice is open, however long, and goes on once it is closed.
TEST_F(StartupTest, TheChainWaitsOnTheTermsNoticeThenReachesTheMainMenu) {
    for (bool accepted : {false, true}) {
        SCOPED_TRACE(accepted ? "terms accepted before" : "first start");
        if (accepted) Settings::SetInt(formTermsPrivacy::AcceptedKey, 1);
        entered.clear();
        world->LoadSceneNow("splash");
        world->Advance(4.0f);
        ASSERT_EQ(entered, (std::vector<std::string>{"splash", "preloading"}));
        if (!accepted) {
            world->Advance(30.0f);
            EXPECT_EQ(entered.size(), 2u) << "nothing more while the notice is open";
            ASSERT_NE(Notice(), nullptr);
            ASSERT_TRUE(Notice()->Object()->ActiveSelf());
            ASSERT_TRUE(world->Press("Canvas/formTermsPrivacy/Panel/btClose"));
            EXPECT_TRUE(formTermsPrivacy::Accepted());
        } else {
            EXPECT_TRUE(Notice() == nullptr || !Notice()->Object()->ActiveSelf()) << "asked once only";
        }
        world->Advance(5.0f);
        EXPECT_EQ(entered, (std::vector<std::string>{"splash", "preloading", "mainmenu"}));
        EXPECT_EQ(world->ActiveSceneName(), "mainmenu");
        EXPECT_FALSE(world->IsSceneLoaded("preloading")) << "the pre-loading screen leaves when done";
    }
}

// The pre-loading screen takes the volumes of the settings and the stored language.
TEST_F(StartupTest, PreloadingTakesTheVolumesFromTheSettings) {
    Settings::SetInt(formTermsPrivacy::AcceptedKey, 1);
    Settings::SetFloat("MusicVolume", 0.25f);
    Settings::SetFloat("SfxVolume", 0.5f);
    world->LoadSceneNow("preloading");
    world->Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(main->SaveData.MusicVolume, 0.25f);
    EXPECT_FLOAT_EQ(main->SaveData.SfxVolume, 0.5f);
}

}  // namespace
}  // namespace lh
