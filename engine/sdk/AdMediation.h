// The ad mediation service the game shows banners, interstitials and rewarded videos through:
// initialised once with an app key, it creates banner and interstitial ad objects per unit id,
// loads rewarded videos by itself, and reports every impression with its revenue. A real
// mediation SDK plugs in by implementing this interface; HouseAds (HouseAds.h) is ours.
//
// Every event is raised on the engine's main thread, from the frame's SDK step (Sdk.h), never
// from inside the call that caused it, so a handler may call back into the service freely.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace engine::sdk {

// The ad formats every back end knows.
enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
// "banner", "interstitial", "rewarded", "app_open".
const char* ToString(AdFormat format);

// Why a load or a show did not work.
struct AdError {
    int code = 0;
    std::string message{};
};

// The ad a load or a show concerns.
struct AdInfo {
    std::string adUnit{};        // the unit id the ad was requested for
    std::string adNetwork{};     // the network that filled it
    std::string instanceName{};  // the network's name for the placement that filled it
};

// One impression as the mediation reports it.
struct ImpressionData {
    std::string adUnit{};
    std::string adNetwork{};
    std::string instanceName{};
    AdFormat format = AdFormat::Banner;
    std::optional<double> revenue{};  // US dollars; absent when the network gave no value
};

// The ad formats to prepare at initialisation.
struct MediationInitRequest {
    std::string appKey{};
    std::string userId{};  // empty: none
    bool rewarded = false;
    bool interstitial = false;
    bool banner = false;
};

// Where and how a banner shows.
struct BannerDesc {
    std::string placement{};       // empty: the default placement
    bool displayOnLoad = true;     // shows itself as soon as it has loaded
    bool respectSafeArea = false;  // kept inside the screen's safe area
};

// A banner ad object. It shows itself at the bottom of the screen once loaded (when its
// description says so) until it is destroyed.
class BannerAd {
  public:
    virtual ~BannerAd() = default;
    virtual void Load() = 0;
    // Removes the banner from the screen for good.
    virtual void Destroy() = 0;

    Event<const AdInfo&> onLoaded;
    Event<const AdError&> onLoadFailed;
};

// An interstitial ad object: load, then show once per load.
class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    virtual void Load() = 0;
    // Whether a loaded ad waits to be shown.
    virtual bool IsReady() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    Event<const AdInfo&> onLoaded;
    Event<const AdError&> onLoadFailed;
    Event<const AdInfo&> onDisplayed;
    Event<const AdError&, const AdInfo&> onDisplayFailed;
    Event<const AdInfo&> onClosed;
};

class AdMediation {
  public:
    virtual ~AdMediation() = default;

    // Starts the service; onInitSuccess or onInitFailed follows.
    virtual void Init(const MediationInitRequest& request) = 0;
    virtual std::shared_ptr<BannerAd> CreateBanner(const std::string& adUnitId,
                                                   const BannerDesc& desc) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    // Whether a rewarded video is loaded (the service keeps one loaded by itself).
    virtual bool IsRewardedVideoReady() const = 0;
    virtual void ShowRewardedVideo() = 0;
    // The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) = 0;
    // The user's consent to personalised ads.
    virtual void SetConsent(bool consent) = 0;

    Event<> onInitSuccess;
    Event<const AdError&> onInitFailed;
    Event<const ImpressionData&> onImpressionData;

    Event<const AdInfo&> onRewardedRewarded;
    Event<const AdInfo&> onRewardedClosed;
    Event<> onRewardedUnavailable;
    Event<const AdError&, const AdInfo&> onRewardedShowFailed;
};

}  // namespace engine::sdk
