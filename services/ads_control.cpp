/*
 * Passes the game's ad requests on to the Ads() service and the answers back to the caller. The
 * constructor starts the service; the object is published through SetCurrent, and Update has to be
 * called regularly for the back key to work.
 */
#include "services/ads_control.h"

#include "app/save_data.h"
#include "engine/base/log.h"
#include "engine/scene/input.h"
#include "engine/services/ads.h"

namespace lh {

namespace {
AdsControl* g_current = nullptr;
}

AdsControl* AdsControl::Current() {
    return g_current;
}
void AdsControl::SetCurrent(AdsControl* ads) {
    g_current = ads;
}

AdsControl::AdsControl() {
    // The callback holds this, so the object must still exist when the service answers.
    Ads().Initialize([this](bool ok, const std::string& message) {
        if (ok) {
            initialized = true;
        } else {
            Debug::Log(message);
        }
    });
}

void AdsControl::ShowAd() {
    if (Ads().AdsEnabled()) Ads().ShowInterstitial();
}

void AdsControl::ShowRewardedAd(std::function<void()> rewardedAction, std::function<void()> failedRewardedAction) {
    RewardedAction = std::move(rewardedAction);
    FailedRewardedAction = std::move(failedRewardedAction);
    if (!Ads().AdsEnabled()) {
        // Nothing will ever answer: let the caller take its waiting view down.
        if (FailedRewardedAction) FailedRewardedAction();
        return;
    }
    // The callback captures copies, so a second request that overwrites the members does not
    // redirect the answer to this one.
    auto reward = RewardedAction;
    auto failed = FailedRewardedAction;
    Ads().ShowRewardedVideo({.OnLoaded = [] { Debug::Log("onAdsLoad"); },
                             .OnCompleted =
                                 [reward, failed](bool rewarded) {
                                     if (rewarded) {
                                         if (reward) reward();
                                     } else if (failed) {
                                         failed();
                                     }
                                 }});
}

void AdsControl::Update() {
    if (!Input::GetKeyDown(Key::Escape)) return;
    Debug::Log("Escape key was pressed.");
    if (Ads().ShouldHandleBackKey()) {
        Ads().RunExitFlow();
    } else {
        Debug::Log("Game exit");
    }
}

bool AdsControl::StoryMapVisited(PlayerSaveData& player) {
    player.NeedShowAd += 1;
    // From 0 the counter goes to 1, 2, 3 without an ad; the fourth visit makes it 4, calls ShowAd
    // and starts again at 0.
    if (player.NeedShowAd <= 3) return false;
    ShowAd();
    player.NeedShowAd = 0;
    return true;
}

}  // namespace lh
