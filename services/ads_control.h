#pragma once
// The game's advertising object: starts the publisher's service, shows an interstitial on
// request, plays rewarded videos and hands the back key to the service when it asks for it.
// One lives with the application controller (see game_services.h).
#include <functional>

namespace lh {

struct PlayerSaveData;

class AdsControl {
public:
    std::function<void()> RewardedAction;
    std::function<void()> FailedRewardedAction;
    bool initialized = false;

    AdsControl();
    // The one the game services hold, or nullptr before they start.
    static AdsControl* Current();
    static void SetCurrent(AdsControl* ads);

    void ShowAd();
    // rewardedAction runs once when the video was watched to the end; failedRewardedAction when
    // the service refused, the video was skipped, or ads are off.
    void ShowRewardedAd(std::function<void()> rewardedAction, std::function<void()> failedRewardedAction);
    // Every frame.
    void Update();
    // A visit of the story map: every fourth one requests an interstitial. True when it did.
    bool StoryMapVisited(PlayerSaveData& player);
};

}  // namespace lh
