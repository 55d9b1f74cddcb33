/*
 * Checks two ad services behind one interface: an offline one that shows nothing but still answers
 * its callers, and a simulated one that plays ads on the time passed to Update. VideoLog turns
 * listener callbacks into strings, so their order and number can be compared. In the simulated
 * service an accepted request is answered from a later Update, while a refused one is answered
 * inside the call. SetAds chooses what Ads() returns, and passing null brings back the offline
 * service.
 */
#include "engine/services/ads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"

namespace lh {
namespace {

// Records what a rewarded-video listener heard, in order.
struct VideoLog {
    std::vector<std::string> events;
    // Both callbacks capture this, so the log must stay alive and in place while a video is
    // pending. The first reports loading and the second the end of the video.
    RewardedVideoListener Listener() {
        return {[this] { events.push_back("loaded"); },
                [this](bool rewarded) { events.push_back(rewarded ? "rewarded" : "not rewarded"); }};
    }
};

TEST(OfflineAdsTest, DisabledEverywhere) {
    Debug::SetEchoToStderr(false);
    OfflineAds ads;
    bool ok = false;
    ads.Initialize([&](bool success, const std::string&) { ok = success; });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(ads.Initialized());
    EXPECT_FALSE(ads.AdsEnabled());
    EXPECT_FALSE(ads.RewardedVideoAvailable());
    EXPECT_FALSE(ads.ShouldHandleBackKey());
    ads.ShowInterstitial();
    EXPECT_FALSE(ads.IsShowingAd());

    VideoLog log;
    ads.ShowRewardedVideo(log.Listener());
    ads.Update(100);
    // The refusal comes without "loaded", so a caller that waits for the end of the video is still
    // released.
    EXPECT_EQ(log.events, (std::vector<std::string>{"not rewarded"}));
}

TEST(OfflineAdsTest, IsTheDefaultService) {
    SetAds(nullptr);
    EXPECT_FALSE(Ads().AdsEnabled());
    SimulatedAds sim;
    SetAds(&sim);
    EXPECT_TRUE(Ads().AdsEnabled());
    // sim lives on the stack, so it has to be uninstalled before the test returns.
    SetAds(nullptr);
    EXPECT_FALSE(Ads().AdsEnabled());
}

TEST(SimulatedAdsTest, InitializeAnswersOnNextUpdate) {
    struct Case {
        bool succeeds;
    };
    for (Case c : {Case{true}, Case{false}}) {
        SimulatedAds ads;
        ads.InitializeSucceeds = c.succeeds;
        int calls = 0;
        std::string message;
        ads.Initialize([&](bool ok, const std::string& m) {
            ++calls;
            EXPECT_EQ(ok, c.succeeds);
            message = m;
        });
        EXPECT_EQ(calls, 0);
        ads.Update(0);
        // A second Update shows that the answer is delivered once and not repeated.
        ads.Update(0);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(ads.Initialized(), c.succeeds);
        // The message is empty exactly when initialisation succeeds.
        EXPECT_EQ(message.empty(), c.succeeds);
    }
}

TEST(SimulatedAdsTest, RewardedVideoOutcomes) {
    Debug::SetEchoToStderr(false);
    struct Case {
        SimulatedAds::VideoOutcome outcome;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {SimulatedAds::VideoOutcome::Rewarded, {"loaded", "rewarded"}},
        {SimulatedAds::VideoOutcome::Skipped, {"loaded", "not rewarded"}},
        {SimulatedAds::VideoOutcome::NeverCompletes, {"loaded"}},
    };
    for (const auto& c : cases) {
        SimulatedAds ads;
        ads.Outcome = c.outcome;
        // Loading ends at 0.5 seconds and the video at 2.5. The updates below reach 0.25, 0.5,
        // 1.5, 2.4 and 2.6, so they stop just before and just after each edge.
        ads.LoadSeconds = 0.5f;
        ads.VideoSeconds = 2.0f;
        VideoLog log;
        ads.ShowRewardedVideo(log.Listener());
        EXPECT_TRUE(log.events.empty());  // nothing arrives inside the request
        EXPECT_TRUE(ads.IsShowingAd());
        EXPECT_FALSE(ads.RewardedVideoAvailable());
        ads.Update(0.25f);
        EXPECT_TRUE(log.events.empty());
        ads.Update(0.25f);
        EXPECT_EQ(log.events, std::vector<std::string>{"loaded"});
        ads.Update(1.0f);
        ads.Update(0.9f);
        EXPECT_EQ(log.events.size(), 1u);
        ads.Update(0.2f);
        EXPECT_EQ(log.events, c.heard);
        // Holds for NeverCompletes as well: the ad leaves the screen even though its listener
        // hears no result.
        EXPECT_FALSE(ads.IsShowingAd());
        ads.Update(10);
        EXPECT_EQ(log.events, c.heard);  // each listener hears its video once
        EXPECT_EQ(ads.RewardedVideosShown, 1);
    }
}

TEST(SimulatedAdsTest, RefusesWhileDisabledOrBusy) {
    Debug::SetEchoToStderr(false);
    SimulatedAds ads;
    VideoLog first, second, third;
    ads.ShowInterstitial();
    ads.ShowRewardedVideo(first.Listener());  // an interstitial is on screen
    EXPECT_EQ(first.events, std::vector<std::string>{"not rewarded"});
    // Exactly the interstitial's length is enough to close it, which frees the service for the
    // next video.
    ads.Update(ads.InterstitialSeconds);
    ads.ShowRewardedVideo(second.Listener());
    ads.ShowRewardedVideo(third.Listener());  // one video at a time
    EXPECT_EQ(third.events, std::vector<std::string>{"not rewarded"});
    ads.Update(100);  // a long frame delivers both steps, in order
    EXPECT_EQ(second.events, (std::vector<std::string>{"loaded", "rewarded"}));

    ads.Enabled = false;
    VideoLog fourth;
    ads.ShowRewardedVideo(fourth.Listener());
    EXPECT_EQ(fourth.events, std::vector<std::string>{"not rewarded"});
    ads.ShowInterstitial();
    // Still 1 from the start of the test; the request made while disabled is not counted.
    EXPECT_EQ(ads.InterstitialsShown, 1);
}

TEST(SimulatedAdsTest, CompletionMayRequestTheNextVideo) {
    SimulatedAds ads;
    int rewards = 0;
    // A std::function held by reference lets the completion callback start the next request. The
    // loaded callback may be null.
    std::function<void()> request = [&] {
        ads.ShowRewardedVideo({nullptr, [&](bool rewarded) {
                                   // The increment comes first, so rewards 1 and 2 ask for another
                                   // video and the third ends the chain. The service must already
                                   // be free when it calls this, or the nested request would be
                                   // refused.
                                   if (rewarded && ++rewards < 3) request();
                               }});
    };
    request();
    for (int i = 0; i < 10; ++i) ads.Update(1.0f);
    EXPECT_EQ(rewards, 3);
    EXPECT_EQ(ads.RewardedVideosShown, 3);
}

TEST(SimulatedAdsTest, InterstitialShowsThenCloses) {
    SimulatedAds ads;
    ads.InterstitialSeconds = 1.0f;
    ads.ShowInterstitial();
    ads.ShowInterstitial();  // already showing: ignored
    EXPECT_EQ(ads.InterstitialsShown, 1);
    ads.Update(0.6f);
    EXPECT_TRUE(ads.IsShowingAd());
    ads.Update(-5.0f);  // a bad step never rewinds
    // 0.6 + 0.5 passes the 1 second length. Had the negative step counted, the ad would still be
    // showing.
    ads.Update(0.5f);
    EXPECT_FALSE(ads.IsShowingAd());
    EXPECT_EQ(ads.InterstitialsClosed, 1);
}

TEST(SimulatedAdsTest, BackKeyFlow) {
    SimulatedAds ads;
    EXPECT_FALSE(ads.ShouldHandleBackKey());
    // The service claims the back key only after this flag is set.
    ads.HandlesBackKey = true;
    EXPECT_TRUE(ads.ShouldHandleBackKey());
    ads.RunExitFlow();
    EXPECT_EQ(ads.ExitFlowsRun, 1);
}

}  // namespace
}  // namespace lh
