/*
 * Tests the control that decides when ads appear, against a simulated ad service whose clock moves
 * only when it is updated. The fixture registers that service as the global one before a test and
 * takes it away afterwards.
 */
#include "services/ads_control.h"

#include "app/save_data.h"
#include "engine/services/ads.h"
#include "services_fixture.h"

namespace lh {
namespace {

struct AdsControlTest : test::ServicesFixture {
    SimulatedAds ads;
    void SetUp() override {
        ServicesFixture::SetUp();
        SetAds(&ads);
    }
    // Undone in the reverse order of SetUp: the global pointer is cleared first, so it does not
    // outlast the service it points to.
    void TearDown() override {
        SetAds(nullptr);
        ServicesFixture::TearDown();
    }
};

TEST_F(AdsControlTest, EveryFourthVisitOfTheMapRequestsOneInterstitial) {
    AdsControl control;
    PlayerSaveData player;
    std::vector<bool> shown;
    // Visits 4 and 8 return true because a request was made. The service is not updated in
    // between, so the first ad stays on screen and only one is counted as shown.
    for (int visit = 1; visit <= 8; ++visit) shown.push_back(control.StoryMapVisited(player));
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true, false, false, false, true}));
    EXPECT_EQ(ads.InterstitialsShown, 1) << "the second one is refused while the first is on screen";
    EXPECT_EQ(player.NeedShowAd, 0);
}

TEST_F(AdsControlTest, ARefusedOrSkippedVideoCallsTheFailureSoNoWaitingViewStaysUp) {
    AdsControl control;
    int rewarded = 0, failed = 0;
    ads.Outcome = SimulatedAds::VideoOutcome::Skipped;
    control.ShowRewardedAd([&] { ++rewarded; }, [&] { ++failed; });
    // 300 steps of 1/60 s are 5 simulated seconds, enough for the skipped video to report back.
    for (int i = 0; i < 300; ++i) ads.Update(1.0f / 60);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(failed, 1);
    ads.Enabled = false;
    control.ShowRewardedAd([&] { ++rewarded; }, [&] { ++failed; });
    EXPECT_EQ(failed, 2) << "ads off: the failure comes at once";
}

TEST_F(AdsControlTest, TheBackKeyGoesToTheServiceOnlyWhenItAsks) {
    ads.HandlesBackKey = true;
    Key(lh::Key::Escape);
    EXPECT_EQ(ads.ExitFlowsRun, 1);
    ads.HandlesBackKey = false;
    Key(lh::Key::Escape);
    EXPECT_EQ(ads.ExitFlowsRun, 1);
}

}  // namespace
}  // namespace lh
