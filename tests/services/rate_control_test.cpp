#include "services/rate_control.h"

#include "app/main_controller.h"
#include "services/store_links.h"
#include "services_fixture.h"

namespace lh {
namespace {

struct RateControlTest : test::ServicesFixture {
    RateControl* rate = nullptr;
    void SetUp() override {
        ServicesFixture::SetUp();
        GameObject* o = world->CreateObject("Rate");
        World::Batch batch(*world);
        rate = o->AddComponent<RateControl>();
    }
};

TEST_F(RateControlTest, EveryTenthLevelStartMakesThePromptDue) {
    std::vector<int> due;
    for (int start = 1; start <= 20; ++start) {
        RateControl::LogEvent();
        if (rate->NeedShowRateScreen) due.push_back(start);
        // Cleared by hand so that the next pass shows whether that start alone raised the flag;
        // left set, every later start would be listed as due.
        rate->NeedShowRateScreen = false;
    }
    EXPECT_EQ(due, (std::vector<int>{10, 20}));
    EXPECT_EQ(rate->EventCountNoReset, 20);
    // After 20 events the resetting counter is back at 0, because the 20th event made the prompt
    // due, while EventCountNoReset keeps the full total.
    EXPECT_EQ(Settings::GetInt("EventCount"), 0);
}

TEST_F(RateControlTest, GameStartsPromptAfterThreeThenEveryEight) {
    std::vector<int> due;
    for (int start = 1; start <= 19; ++start) {
        RateControl::LogStart();
        if (rate->NeedShowRateScreen) due.push_back(start);
        rate->NeedShowRateScreen = false;
    }
    // The first prompt comes at start 3, then every eighth: 3 + 8 = 11 and 11 + 8 = 19. ShowCount
    // matches those three.
    EXPECT_EQ(due, (std::vector<int>{3, 11, 19}));
    EXPECT_EQ(Settings::GetInt("ShowCount"), 3);
}

TEST_F(RateControlTest, AfterAnAnswerThatEndsItNoPromptIsDueAgainAndTheCountersSurvive) {
    rate->DontAsk = true;
    rate->Save();
    for (int i = 0; i < 30; ++i) RateControl::LogEvent(), RateControl::LogStart();
    EXPECT_FALSE(rate->NeedShowRateScreen);
    RateControl reread;
    // A second instance, attached to no object, can know the answer and the count only from what
    // was stored. StartCount at 30 shows that starts are still counted after DontAsk has silenced
    // the prompt.
    reread.Load();
    EXPECT_TRUE(reread.DontAsk);
    EXPECT_EQ(reread.StartCount, 30);
}

TEST_F(RateControlTest, TheDueCheckOpensThePromptOnlyWhenTheInputIsFree) {
    GameObject* canvas = Ui::CreateCanvas(*world, "Canvas");
    GameObject* form;
    {
        World::Batch batch(*world);
        form = Templates::Instantiate(formRate::TemplateName, canvas);
    }
    rate->formRate = form->GetComponent<formRate>();
    rate->NeedShowRateScreen = true;
    main->SetBlockedUITickCount(3);
    // 1.5 s falls inside the block of 3; the later 3 s bring the total to 4.5, well past it.
    world->Advance(1.5f);
    EXPECT_FALSE(form->ActiveSelf()) << "blocked input holds the prompt back";
    world->Advance(3);
    EXPECT_TRUE(form->ActiveSelf());
    EXPECT_FALSE(rate->NeedShowRateScreen);
    form->GetComponent<formRate>()->NoThanks();
    EXPECT_TRUE(rate->DontAsk);
    EXPECT_EQ(Settings::GetInt("DontAsk"), 1);
}

TEST_F(RateControlTest, RateNowOpensOnlyTheStoresPageAndMoreGamesTheEditionsCatalogue) {
    main->Config.Publisher = Publisher::Default;
    RateControl::RateNow();
    EXPECT_TRUE(os.OpenedLinks.empty()) << "the default edition has no store to rate in";
    // RateNow ends the asking even when the edition gives it no link to open.
    EXPECT_TRUE(rate->DontAsk);
    EXPECT_EQ(StoreLinks::MoreGamesLink(Publisher::WindowsStore), "ms-windows-store://publisher/?name=Tallowick");
    EXPECT_EQ(StoreLinks::RateLink(Publisher::GoogleAndroidFull), "market://details?id=com.tallowick.lanternhollow");
    EXPECT_EQ(StoreLinks::MoreGamesLink(Publisher::AmazonAndroidFree),
              "amzn://apps/android?p=com.tallowick.lanternhollow&showAll=1");
    RateControl::ShowMoreGames();
    ASSERT_EQ(os.OpenedLinks.size(), 1u);
    EXPECT_EQ(os.OpenedLinks[0], StoreLinks::MakerWebSite);
}

}  // namespace
}  // namespace lh
