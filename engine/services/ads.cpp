#include "engine/services/ads.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/world.h"

namespace lh {

namespace {
void Refuse(RewardedVideoListener& listener, const char* why) {
    Debug::Log(std::string("Rewarded video not shown: ") + why);
    if (listener.OnCompleted) listener.OnCompleted(false);
}
}  // namespace

// ---- offline ----

void OfflineAds::Initialize(InitializeCallback done) {
    // Starting nothing always works; ads simply stay disabled.
    _initialized = true;
    if (done) done(true, "");
}

void OfflineAds::ShowRewardedVideo(RewardedVideoListener listener) { Refuse(listener, "ads are disabled"); }

// ---- simulated ----

void SimulatedAds::Initialize(InitializeCallback done) {
    _pendingInit = std::move(done);
    _initPending = true;
}

bool SimulatedAds::IsShowingAd() const { return _interstitialShowing || _video != Video::None; }

void SimulatedAds::ShowInterstitial() {
    if (!Enabled || IsShowingAd()) return;
    _interstitialShowing = true;
    _interstitialLeft = InterstitialSeconds;
    ++InterstitialsShown;
}

void SimulatedAds::ShowRewardedVideo(RewardedVideoListener listener) {
    if (!Enabled) return Refuse(listener, "ads are disabled");
    if (IsShowingAd()) return Refuse(listener, "an ad is already showing");
    _listener = std::move(listener);
    _video = Video::Loading;
    _videoElapsed = 0;
    ++RewardedVideosShown;
}

void SimulatedAds::Update(float realSeconds) {
    if (!std::isfinite(realSeconds) || realSeconds < 0) realSeconds = 0;
    if (_initPending || _interstitialShowing || _video != Video::None) World::WakeIn(0.05f);  // time runs on

    if (_initPending) {
        _initPending = false;
        _initialized = InitializeSucceeds;
        auto done = std::move(_pendingInit);
        _pendingInit = nullptr;
        if (done) done(InitializeSucceeds, InitializeSucceeds ? "" : "Simulated ad network refused to start");
    }

    if (_interstitialShowing) {
        _interstitialLeft -= realSeconds;
        if (_interstitialLeft <= 0) {
            _interstitialShowing = false;
            ++InterstitialsClosed;
        }
    }

    if (_video == Video::None) return;
    _videoElapsed += realSeconds;
    if (_video == Video::Loading && _videoElapsed >= LoadSeconds) {
        _video = Video::Playing;
        if (_listener.OnLoaded) _listener.OnLoaded();
        // The callback may have switched the simulation around.
        if (_video != Video::Playing) return;
    }
    if (_video == Video::Playing && _videoElapsed >= LoadSeconds + VideoSeconds) {
        // Clear first, so the callback may ask for the next video.
        _video = Video::None;
        RewardedVideoListener listener = std::move(_listener);
        _listener = {};
        if (Outcome == VideoOutcome::NeverCompletes) return;
        if (listener.OnCompleted) listener.OnCompleted(Outcome == VideoOutcome::Rewarded);
    }
}

// ---- accessor ----

namespace {
// Returns a reference to the pointer itself, so SetAds can assign through it.
AdsService*& InstalledAds() {
    static AdsService* installed = nullptr;
    return installed;
}
}  // namespace

AdsService& Ads() {
    static OfflineAds offline;
    AdsService* ads = InstalledAds();
    return ads ? *ads : offline;
}

void SetAds(AdsService* ads) { InstalledAds() = ads; }

}  // namespace lh
