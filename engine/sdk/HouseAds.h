// HouseAds: our own ad back end, the mediation (banner, interstitial, rewarded) and the
// network's app-open format in one. What the player sees is drawn by the game's overlays from
// the state published here (Showing(), BannerVisible()), and the overlays' close buttons call
// CloseShowing().
//
// Behaviour, on the services' real-time clock:
//   - Init succeeds after initSeconds; a rewarded video then loads by itself (loadSeconds) and
//     again after every show.
//   - A load takes loadSeconds; in the None mode it then fails with "No fill".
//   - A banner that loads with displayOnLoad shows at the bottom of the screen at once, with
//     one impression per load.
//   - An interstitial shows a card that can be closed after interstitialSeconds; closing it
//     raises onClosed, and it must be loaded again.
//   - A rewarded video runs rewardedSeconds: then onRewardedRewarded and onRewardedClosed, in
//     that order. Closed earlier (by the player, or at noRewardCloseSeconds in the NoReward
//     mode) it raises onRewardedClosed only.
//   - An app-open ad shows a card that can be closed at once; it is shown at most once.
//   - In the Fail mode every show of a full-screen format fails to display.
//   - Only one full-screen ad shows at a time; a show meanwhile fails to display.
//   - Every impression reports the settings' revenue for its format (none when negative).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Function.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/SdkSettings.h"

namespace engine::sdk {

class HouseBanner;
class HouseInterstitial;
class HouseAppOpen;

class HouseAds : public AdMediation, public AdNetwork {
  public:
    // Names the house reports as the filling network and its placements.
    static constexpr const char* NETWORK_NAME = "house";

    // The full-screen ad on screen now.
    struct ShowingAd {
        AdFormat format = AdFormat::Interstitial;
        double startedAt = 0;  // clock seconds
        double duration = 0;   // seconds: the countdown or the video's length; 0 for app-open
        std::string feature;   // the game feature the card promotes
        double elapsed = 0;    // seconds since it started
        bool canClose = false;
        // 0 to 1: how far the countdown or the video has run.
        double Progress() const { return duration > 0 ? std::min(1.0, elapsed / duration) : 1; }
    };

    explicit HouseAds(const SdkSettings& settings);
    ~HouseAds() override;

    // ---- AdMediation ----
    void Init(const MediationInitRequest& request) override;
    std::shared_ptr<BannerAd> CreateBanner(const std::string& adUnitId,
                                           const BannerDesc& desc) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    bool IsRewardedVideoReady() const override;
    void ShowRewardedVideo() override;
    void OnApplicationPause(bool paused) override;
    void SetConsent(bool consent) override;

    // ---- AdNetwork ----
    void SetRaiseAdEventsOnMainThread(bool value) override;
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    void Initialize(engine::Function<void()> onStarted) override;
    void LoadAppOpenAd(const std::string& adUnitId, const AdRequest& request,
                       AppOpenLoaded done) override;

    // ---- What the overlays draw and do ----
    std::optional<ShowingAd> Showing() const;
    // Whether a banner is on screen.
    bool BannerVisible() const;
    // The player closes the full-screen ad; false when none shows or it cannot close yet.
    bool CloseShowing();

    HouseAdsMode Mode() const { return settings.mode; }
    void SetMode(HouseAdsMode mode) { settings.mode = mode; }
    bool MediationStarted() const { return mediationStarted; }
    bool NetworkStarted() const { return networkStarted; }
    bool Consent() const { return consent; }
    const RequestConfiguration& Configuration() const { return configuration; }
    nlohmann::json Describe() const;

    // Used by the ad objects.
    struct Impl;
    std::shared_ptr<Impl> impl;

  private:
    SdkSettings settings;
    bool mediationStarted = false;
    bool mediationInitRequested = false;
    std::string appKey;  // the key the mediation was started with (inspection)
    bool networkStarted = false;
    bool networkInitRequested = false;
    bool consent = false;
    bool paused = false;
    RequestConfiguration configuration;
};

}  // namespace engine::sdk
