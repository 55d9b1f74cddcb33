#pragma once
// The publisher's advertising service, as the game sees it. The desktop build
// has no ad network: the offline service says ads are disabled. The simulated
// one plays pretend ads on a real-time clock, for tests and the demo option.
// Every callback runs on the main thread: refusals at once, the rest from Update.
#include <functional>
#include <string>

namespace lh {

struct RewardedVideoListener {
    std::function<void()> OnLoaded;
    // true when the player watched to the end and earned the reward.
    std::function<void(bool rewarded)> OnCompleted;
};

class AdsService {
public:
    using InitializeCallback = std::function<void(bool ok, const std::string& message)>;
    virtual ~AdsService() = default;

    virtual void Initialize(InitializeCallback done) = 0;
    virtual bool Initialized() const = 0;
    virtual bool AdsEnabled() const = 0;
    // Does nothing when ads are disabled or one is already on screen.
    virtual void ShowInterstitial() = 0;
    virtual bool RewardedVideoAvailable() const = 0;
    // Refused (OnCompleted(false) at once) when no video is available.
    virtual void ShowRewardedVideo(RewardedVideoListener listener) = 0;
    // The back-key exit flow some publishers insist on.
    virtual bool ShouldHandleBackKey() const = 0;
    virtual void RunExitFlow() = 0;
    virtual bool IsShowingAd() const = 0;
    // Stepped every frame with unscaled seconds.
    virtual void Update(float realSeconds) = 0;
};

class OfflineAds : public AdsService {
public:
    void Initialize(InitializeCallback done) override;
    bool Initialized() const override { return _initialized; }
    bool AdsEnabled() const override { return false; }
    void ShowInterstitial() override {}
    bool RewardedVideoAvailable() const override { return false; }
    void ShowRewardedVideo(RewardedVideoListener listener) override;
    bool ShouldHandleBackKey() const override { return false; }
    void RunExitFlow() override {}
    bool IsShowingAd() const override { return false; }
    void Update(float) override {}

private:
    bool _initialized = false;
};

class SimulatedAds : public AdsService {
public:
    enum class VideoOutcome { Rewarded, Skipped, NeverCompletes };

    void Initialize(InitializeCallback done) override;
    bool Initialized() const override { return _initialized; }
    bool AdsEnabled() const override { return Enabled; }
    void ShowInterstitial() override;
    bool RewardedVideoAvailable() const override { return Enabled && !IsShowingAd(); }
    void ShowRewardedVideo(RewardedVideoListener listener) override;
    bool ShouldHandleBackKey() const override { return HandlesBackKey; }
    void RunExitFlow() override { ++ExitFlowsRun; }
    bool IsShowingAd() const override;
    void Update(float realSeconds) override;

    // What the pretend network does.
    bool Enabled = true;
    bool InitializeSucceeds = true;
    bool HandlesBackKey = false;
    VideoOutcome Outcome = VideoOutcome::Rewarded;
    float LoadSeconds = 0.5f;
    float VideoSeconds = 2.0f;
    float InterstitialSeconds = 1.0f;

    // What the game asked for.
    int InterstitialsShown = 0;
    int InterstitialsClosed = 0;
    int RewardedVideosShown = 0;
    int ExitFlowsRun = 0;

private:
    enum class Video { None, Loading, Playing };
    bool _initialized = false;
    InitializeCallback _pendingInit;
    bool _initPending = false;
    float _interstitialLeft = 0;
    bool _interstitialShowing = false;
    Video _video = Video::None;
    float _videoElapsed = 0;
    RewardedVideoListener _listener;
};

// The service the game uses; SetAds(nullptr) goes back to the offline one.
// The installed object is not owned.
AdsService& Ads();
void SetAds(AdsService* ads);

}  // namespace lh
