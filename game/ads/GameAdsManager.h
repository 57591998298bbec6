// GameAdsManager: the one place through which the game shows ads - the banner, interstitials
// between levels and rewarded videos watched for a reward. It starts the mediation service on
// its first frame, keeps an interstitial loaded (a failed load is retried at most three times,
// 10 s of game time apart, until a load succeeds), keeps full-screen ads apart (no
// interstitial within 30 s of a rewarded request or within 150 s of the last interstitial's
// close) and hands each show's outcome to its caller.
//
// A show that returns true ends in exactly one AdResultState for the held callback: an
// interstitial gets SUCCESS when it closes or FAIL when it cannot display; a rewarded video
// gets SUCCESS 0.2 s of real time after it earned its reward, or FAIL 0.2 s after it failed to
// show or was closed before its reward (real time: it arrives also while the game's time
// scale is 0). A show that returns false never calls back; the caller goes on by itself. A new
// show replaces the held callback; a callback is not cleared after it has been called.
//
// Reached as GameHub::One()->Ads(); lives with the hub for the whole run. Logs begin "ADS. ".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Function.h"
#include "engine/sdk/AdMediation.h"
#include "game/data/GameTypes.h"

namespace game {

using AdCallback = engine::Function<void(AdResultState)>;

// The banner's height at the bottom of the screen, in canvas units of the 1080 x 1920
// reference (a 36-point strip on a 360-point-wide phone): screens keep their controls above it.
inline constexpr float BANNER_HEIGHT = 110.0f;

class GameAdsManager : public engine::Component {
  public:
    // The name reported as the ad platform of impression revenue.
    static constexpr const char* AD_PLATFORM = "HouseMediation";

    // Release build; when false the debug key and ids replace the values below at start.
    bool _isRelease = false;
    std::string _appKey;
    std::string _bannerAdUnitId;
    std::string _interstitialAdUnitId;
    // The debug app key (8 lower-case letters and digits) and banner and interstitial ids (16
    // each), read from the services' settings at start-up.
    static inline std::string APP_KEY_DEBUG;
    static inline std::string BANNER_ID_DEBUG;
    static inline std::string INTER_ID_DEBUG;

    AdCallback _interstitialAdCallBack = [](AdResultState) {};
    static constexpr int64_t INTER_SHOW_MIN_INTERVAL = 150;  // seconds
    static constexpr float INTER_RETRY_WAIT_TIME = 10;       // seconds of game time
    static constexpr int INTER_MAX_RETRIES = 3;
    int64_t _interLastShownTime = 0;  // time stamp of the last interstitial's close
    int _interLoadRetryCount = 0;     // retries since the last successful load

    AdCallback _rewardedAdCallBack = [](AdResultState) {};
    static constexpr int64_t REWARDED_SHOW_MIN_INTERVAL = 30;  // seconds
    static constexpr float REWARDED_RESULT_DELAY = 0.2f;       // seconds of real time
    int64_t _rewardedLastShownTime = 0;  // time stamp of the last rewarded show request

    std::shared_ptr<engine::sdk::BannerAd> _bannerAd;
    std::shared_ptr<engine::sdk::InterstitialAd> _interstitialAd;

    // Shows an interstitial when one may show now; see the file comment for the callback.
    bool ShowInterstitialAd(AdCallback callback);
    // Whether an interstitial may show now (the gaps, then the service's readiness; when none
    // is loaded it asks for one).
    bool IsInterstitialAdAvaiable();
    // Whether more than 30 s have passed since the last rewarded show request.
    bool IsRewardedAdShowIntervalElapsed() const;
    // Shows a rewarded video when one is ready; see the file comment for the callback.
    bool ShowRewardedAd(AdCallback callback);
    // Whether a rewarded video is ready (screens enable their watch-video buttons by it).
    bool IsRewardedAdAvailable() const;
    // Asks the banner to load; it shows itself once loaded.
    void ShowBanner();

    // Whether a rewarded show still waits for its result.
    bool RewardedResultPending() const { return rewardedAwaited; }

  protected:
    void Start() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

  private:
    // The mediation has started: create the ad objects and load them.
    void EnableAds();
    void SubscribeInterstitial();
    void SubscribeRewarded();
    void OnImpression(const engine::sdk::ImpressionData& data);
    engine::Routine RetryLoadInterstitial();
    // Waits 0.2 s of real time, then hands `state` to the held rewarded callback.
    engine::Routine DeliverRewardedResult(AdResultState state);
    // After a close without reward: FAIL 0.2 s later unless the reward came meanwhile.
    engine::Routine FailRewardedUnlessRewarded();

    // The rewarded show that returned true has not had its result yet.
    bool rewardedAwaited = false;
    bool enabled = false;
};

}  // namespace game
