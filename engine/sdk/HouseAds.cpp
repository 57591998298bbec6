#include "engine/sdk/HouseAds.h"
#include "engine/core/Function.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/sdk/Sdk.h"

namespace engine::sdk {

namespace {

constexpr int ERROR_NOT_STARTED = 1;
constexpr int ERROR_NO_FILL = 3;
constexpr int ERROR_NOT_LOADED = 4;
constexpr int ERROR_DISPLAY = 5;
constexpr int ERROR_BUSY = 6;

AdError NotStarted() {
    return {ERROR_NOT_STARTED, "The ad service has not started"};
}
AdError NoFill() {
    return {ERROR_NO_FILL, "No fill"};
}
AdError NotLoaded() {
    return {ERROR_NOT_LOADED, "No ad is loaded"};
}
AdError DisplayFailed() {
    return {ERROR_DISPLAY, "The ad failed to display (house ads: fail mode)"};
}
AdError Busy() {
    return {ERROR_BUSY, "Another full-screen ad is showing"};
}

}  // namespace

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "app_open";
    }
    return "?";
}

const char* ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "UNKNOWN";
        case ConsentStatus::Required:
            return "REQUIRED";
        case ConsentStatus::NotRequired:
            return "NOT_REQUIRED";
        case ConsentStatus::Obtained:
            return "OBTAINED";
    }
    return "?";
}

// The state the ad objects share with their back end. Ad objects and timers hold it weakly,
// so one that outlives its back end (a service reinstalled) only goes quiet.
struct HouseAds::Impl {
    HouseAds* owner = nullptr;
    std::vector<std::weak_ptr<HouseBanner>> banners;
    std::vector<std::weak_ptr<HouseInterstitial>> interstitials;
    std::vector<std::weak_ptr<HouseAppOpen>> appOpens;
    bool rewardedReady = false;
    bool rewardedLoading = false;

    struct Show {
        ShowingAd ad;
        engine::Function<void()> onClose;  // the player closed it
        uint64_t timer = 0;                // the timer that ends it by itself, if any
    };
    std::optional<Show> showing;
    size_t nextFeature = 0;

    const SdkSettings& Settings() const { return owner->settings; }
    HouseAdsMode Mode() const { return owner->settings.mode; }

    std::string NextFeature() {
        const auto& features = owner->settings.houseFeatures;
        if (features.empty()) return {};
        return features[nextFeature++ % features.size()];
    }
    std::optional<double> Revenue(AdFormat format) const {
        const SdkSettings& s = Settings();
        double value = format == AdFormat::Banner         ? s.bannerRevenue
                       : format == AdFormat::Interstitial ? s.interstitialRevenue
                       : format == AdFormat::Rewarded     ? s.rewardedRevenue
                                                          : s.appOpenRevenue;
        if (value < 0) return std::nullopt;
        return value;
    }
    void Impression(AdFormat format, const AdInfo& info) {
        owner->onImpressionData.Invoke(ImpressionData{.adUnit = info.adUnit,
                                                      .adNetwork = info.adNetwork,
                                                      .instanceName = info.instanceName,
                                                      .format = format,
                                                      .revenue = Revenue(format)});
    }
    void StartShowing(AdFormat format, double duration, engine::Function<void()> onClose) {
        showing = Show{.ad = {.format = format,
                              .startedAt = Sdk::Now(),
                              .duration = duration,
                              .feature = NextFeature()},
                       .onClose = std::move(onClose)};
    }
    bool IsShowing() const { return showing.has_value(); }
    // Ends the showing ad without calling its close handler.
    void EndShowing() {
        if (showing && showing->timer) Sdk::Cancel(showing->timer);
        showing.reset();
    }
    void LoadRewarded();
    void ShowRewarded();
};

namespace {

AdInfo InfoFor(const std::string& unit, AdFormat format) {
    return {.adUnit = unit,
            .adNetwork = HouseAds::NETWORK_NAME,
            .instanceName = std::string(HouseAds::NETWORK_NAME) + "_" + ToString(format)};
}

// Runs `action` on the back end at the next poll, when it is still there.
void Later(const std::weak_ptr<HouseAds::Impl>& house, double seconds,
           engine::Function<void(HouseAds::Impl&)> action) {
    Sdk::After(seconds, [house, action = std::move(action)] {
        auto h = house.lock();
        if (h && h->owner) action(*h);
    });
}

}  // namespace

// ---- Banner ---------------------------------------------------------------------------------

class HouseBanner : public BannerAd, public std::enable_shared_from_this<HouseBanner> {
  public:
    HouseBanner(std::weak_ptr<HouseAds::Impl> house, std::string unit, BannerDesc desc)
        : house(std::move(house)), info(InfoFor(unit, AdFormat::Banner)), desc(std::move(desc)) {}

    void Load() override {
        if (destroyed || loading) return;
        loading = true;
        auto h = house.lock();
        double delay = h && h->owner ? h->Settings().loadSeconds : 0;
        std::weak_ptr<HouseBanner> self = weak_from_this();
        Later(house, delay, [self](HouseAds::Impl& h) {
            auto banner = self.lock();
            if (!banner || banner->destroyed) return;
            banner->loading = false;
            if (!h.owner->MediationStarted()) {
                banner->onLoadFailed.Invoke(NotStarted());
            } else if (h.Mode() == HouseAdsMode::None) {
                banner->onLoadFailed.Invoke(NoFill());
            } else {
                banner->loaded = true;
                banner->onLoaded.Invoke(banner->info);
                if (banner->desc.displayOnLoad && !banner->visible) {
                    banner->visible = true;
                    h.Impression(AdFormat::Banner, banner->info);
                }
            }
        });
    }
    void Destroy() override {
        destroyed = true;
        loaded = visible = false;
    }

    std::weak_ptr<HouseAds::Impl> house;
    AdInfo info;
    BannerDesc desc;
    bool loading = false, loaded = false, visible = false, destroyed = false;
};

// ---- Interstitial ---------------------------------------------------------------------------

class HouseInterstitial : public InterstitialAd,
                          public std::enable_shared_from_this<HouseInterstitial> {
  public:
    HouseInterstitial(std::weak_ptr<HouseAds::Impl> house, std::string unit)
        : house(std::move(house)), info(InfoFor(unit, AdFormat::Interstitial)) {}

    void Load() override {
        if (destroyed || loading) return;
        loading = true;
        auto h = house.lock();
        double delay = h && h->owner ? h->Settings().loadSeconds : 0;
        std::weak_ptr<HouseInterstitial> self = weak_from_this();
        Later(house, delay, [self](HouseAds::Impl& h) {
            auto ad = self.lock();
            if (!ad || ad->destroyed) return;
            ad->loading = false;
            if (!h.owner->MediationStarted()) {
                ad->onLoadFailed.Invoke(NotStarted());
            } else if (h.Mode() == HouseAdsMode::None) {
                ad->onLoadFailed.Invoke(NoFill());
            } else {
                ad->loaded = true;
                ad->onLoaded.Invoke(ad->info);
            }
        });
    }
    bool IsReady() const override { return loaded && !destroyed; }
    void Show() override {
        auto h = house.lock();
        if (!h || !h->owner || destroyed) return;
        std::weak_ptr<HouseInterstitial> self = weak_from_this();
        auto fail = [&](AdError error) {
            Later(house, 0, [self, error](HouseAds::Impl&) {
                if (auto ad = self.lock()) ad->onDisplayFailed.Invoke(error, ad->info);
            });
        };
        if (!loaded) return fail(NotLoaded());
        if (h->IsShowing()) return fail(Busy());
        loaded = false;  // one show per load
        if (h->Mode() == HouseAdsMode::Fail) return fail(DisplayFailed());
        h->StartShowing(AdFormat::Interstitial, h->Settings().interstitialSeconds, [self] {
            if (auto ad = self.lock()) ad->onClosed.Invoke(ad->info);
        });
        Later(house, 0, [self](HouseAds::Impl& h) {
            auto ad = self.lock();
            if (!ad) return;
            ad->onDisplayed.Invoke(ad->info);
            h.Impression(AdFormat::Interstitial, ad->info);
        });
    }
    void Destroy() override {
        destroyed = true;
        loaded = false;
    }

    std::weak_ptr<HouseAds::Impl> house;
    AdInfo info;
    bool loading = false, loaded = false, destroyed = false;
};

// ---- App-open -------------------------------------------------------------------------------

class HouseAppOpen : public AppOpenAd, public std::enable_shared_from_this<HouseAppOpen> {
  public:
    HouseAppOpen(std::weak_ptr<HouseAds::Impl> house, std::string unit)
        : house(std::move(house)), info(InfoFor(unit, AdFormat::AppOpen)) {}

    bool CanShowAd() const override { return !shown && !destroyed; }
    void Show() override {
        auto h = house.lock();
        if (!h || !h->owner || destroyed) return;
        std::weak_ptr<HouseAppOpen> self = weak_from_this();
        auto fail = [&](AdError error) {
            Later(house, 0, [self, error](HouseAds::Impl&) {
                if (auto ad = self.lock()) ad->onFullScreenContentFailed.Invoke(error);
            });
        };
        if (shown) return fail(NotLoaded());
        if (h->IsShowing()) return fail(Busy());
        shown = true;
        if (h->Mode() == HouseAdsMode::Fail) return fail(DisplayFailed());
        h->StartShowing(AdFormat::AppOpen, 0, [self] {
            if (auto ad = self.lock()) ad->onFullScreenContentClosed.Invoke();
        });
        Later(house, 0, [self](HouseAds::Impl& h) {
            auto ad = self.lock();
            if (!ad) return;
            ad->onFullScreenContentOpened.Invoke();
            ad->onImpressionRecorded.Invoke();
            if (std::optional<double> revenue = h.Revenue(AdFormat::AppOpen))
                ad->onPaid.Invoke(int64_t(std::llround(*revenue * 1e6)), "USD");
        });
    }
    void Destroy() override { destroyed = true; }

    std::weak_ptr<HouseAds::Impl> house;
    AdInfo info;
    bool shown = false, destroyed = false;
};

// ---- Rewarded -------------------------------------------------------------------------------

void HouseAds::Impl::LoadRewarded() {
    if (rewardedReady || rewardedLoading) return;
    rewardedLoading = true;
    std::weak_ptr<Impl> self = owner->impl;
    Later(self, Settings().loadSeconds, [](Impl& h) {
        h.rewardedLoading = false;
        if (h.Mode() == HouseAdsMode::None) {
            // Nothing ever fills in this mode; the service stops trying until the next show.
            h.owner->onRewardedUnavailable.Invoke();
            return;
        }
        h.rewardedReady = true;
    });
}

void HouseAds::Impl::ShowRewarded() {
    std::weak_ptr<Impl> self = owner->impl;
    AdInfo info = InfoFor("rewarded", AdFormat::Rewarded);
    auto fail = [&](AdError error) {
        Later(self, 0,
              [error, info](Impl& h) { h.owner->onRewardedShowFailed.Invoke(error, info); });
    };
    if (!rewardedReady) return fail(NotLoaded());
    if (IsShowing()) return fail(Busy());
    rewardedReady = false;
    if (Mode() == HouseAdsMode::Fail) {
        fail(DisplayFailed());
        LoadRewarded();
        return;
    }
    // Closed before the end (by the player or the NoReward mode): no reward.
    auto closeEarly = [self, info] {
        auto h = self.lock();
        if (!h || !h->owner) return;
        h->owner->onRewardedClosed.Invoke(info);
        h->LoadRewarded();
    };
    StartShowing(AdFormat::Rewarded, Settings().rewardedSeconds, closeEarly);
    Later(self, 0, [info](Impl& h) { h.Impression(AdFormat::Rewarded, info); });
    if (Mode() == HouseAdsMode::NoReward) {
        showing->timer = Sdk::After(Settings().noRewardCloseSeconds, [self, closeEarly] {
            auto h = self.lock();
            if (!h || !h->owner || !h->showing) return;
            h->showing->timer = 0;
            h->EndShowing();
            closeEarly();
        });
    } else {
        showing->timer = Sdk::After(Settings().rewardedSeconds, [self, info] {
            auto h = self.lock();
            if (!h || !h->owner || !h->showing) return;
            h->showing->timer = 0;
            h->EndShowing();
            h->owner->onRewardedRewarded.Invoke(info);
            h->owner->onRewardedClosed.Invoke(info);
            h->LoadRewarded();
        });
    }
}

// ---- HouseAds -------------------------------------------------------------------------------

HouseAds::HouseAds(const SdkSettings& settings)
    : impl(std::make_shared<Impl>()), settings(settings) {
    impl->owner = this;
    Application::SetPauseListener("house-ads", [this](bool isPaused) {
        onAppStateChanged.Invoke(isPaused ? AppState::Background : AppState::Foreground);
    });
}

HouseAds::~HouseAds() {
    Application::SetPauseListener("house-ads", nullptr);
    impl->owner = nullptr;
}

void HouseAds::Init(const MediationInitRequest& request) {
    if (mediationInitRequested) {
        LogWarning("HouseAds: Init called again; ignored");
        return;
    }
    mediationInitRequested = true;
    appKey = request.appKey;
    bool keyOk = !request.appKey.empty();
    Later(impl, settings.initSeconds, [keyOk](Impl& h) {
        if (!keyOk) {
            h.owner->onInitFailed.Invoke(AdError{2, "No app key"});
            return;
        }
        h.owner->mediationStarted = true;
        h.owner->onInitSuccess.Invoke();
        h.LoadRewarded();
    });
}

std::shared_ptr<BannerAd> HouseAds::CreateBanner(const std::string& adUnitId,
                                                 const BannerDesc& desc) {
    auto banner = std::make_shared<HouseBanner>(impl, adUnitId, desc);
    std::erase_if(impl->banners, [](auto& w) { return w.expired(); });
    impl->banners.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> HouseAds::CreateInterstitial(const std::string& adUnitId) {
    auto ad = std::make_shared<HouseInterstitial>(impl, adUnitId);
    std::erase_if(impl->interstitials, [](auto& w) { return w.expired(); });
    impl->interstitials.push_back(ad);
    return ad;
}

bool HouseAds::IsRewardedVideoReady() const {
    return impl->rewardedReady;
}

void HouseAds::ShowRewardedVideo() {
    impl->ShowRewarded();
}

void HouseAds::OnApplicationPause(bool isPaused) {
    paused = isPaused;
}

void HouseAds::SetConsent(bool value) {
    consent = value;
}

void HouseAds::SetRaiseAdEventsOnMainThread(bool) {
    // Every house event is raised on the main thread already.
}

void HouseAds::SetRequestConfiguration(const RequestConfiguration& value) {
    configuration = value;
}

void HouseAds::Initialize(engine::Function<void()> onStarted) {
    if (networkInitRequested) {
        LogWarning("HouseAds: the network was asked to start again; ignored");
        return;
    }
    networkInitRequested = true;
    Later(impl, settings.initSeconds, [onStarted = std::move(onStarted)](Impl& h) {
        h.owner->networkStarted = true;
        if (onStarted) onStarted();
    });
}

void HouseAds::LoadAppOpenAd(const std::string& adUnitId, const AdRequest&, AppOpenLoaded done) {
    std::weak_ptr<Impl> self = impl;
    Later(impl, settings.loadSeconds, [self, adUnitId, done = std::move(done)](Impl& h) {
        if (!done) return;
        if (!h.owner->networkStarted) return done(nullptr, NotStarted());
        if (h.Mode() == HouseAdsMode::None) return done(nullptr, NoFill());
        auto ad = std::make_shared<HouseAppOpen>(self, adUnitId);
        std::erase_if(h.appOpens, [](auto& w) { return w.expired(); });
        h.appOpens.push_back(ad);
        done(ad, std::nullopt);
    });
}

std::optional<HouseAds::ShowingAd> HouseAds::Showing() const {
    if (!impl->showing) return std::nullopt;
    ShowingAd ad = impl->showing->ad;
    ad.elapsed = std::max(0.0, Sdk::Now() - ad.startedAt);
    ad.canClose = ad.format != AdFormat::Interstitial || ad.elapsed >= ad.duration;
    return ad;
}

bool HouseAds::BannerVisible() const {
    for (auto& w : impl->banners)
        if (auto b = w.lock(); b && b->visible) return true;
    return false;
}

bool HouseAds::CloseShowing() {
    std::optional<ShowingAd> ad = Showing();
    if (!ad || !ad->canClose) return false;
    engine::Function<void()> onClose = std::move(impl->showing->onClose);
    impl->EndShowing();
    // The close reaches the ad's listeners at the next poll, like every other event.
    Sdk::After(0, [onClose = std::move(onClose)] {
        if (onClose) onClose();
    });
    return true;
}

nlohmann::json HouseAds::Describe() const {
    auto anyOf = [](auto& list, auto test) {
        for (auto& w : list)
            if (auto p = w.lock(); p && test(*p)) return true;
        return false;
    };
    nlohmann::json j;
    j["mode"] = ToString(settings.mode);
    j["mediationStarted"] = mediationStarted;
    j["appKey"] = appKey;
    j["networkStarted"] = networkStarted;
    j["paused"] = paused;
    j["consent"] = consent;
    j["banner"] = {{"loaded", anyOf(impl->banners, [](auto& b) { return b.loaded; })},
                   {"visible", BannerVisible()}};
    j["interstitial"] = {
        {"loaded", anyOf(impl->interstitials, [](auto& a) { return a.IsReady(); })},
        {"loading", anyOf(impl->interstitials, [](auto& a) { return a.loading; })}};
    j["rewarded"] = {{"ready", impl->rewardedReady}, {"loading", impl->rewardedLoading}};
    j["appOpen"] = {{"loaded", anyOf(impl->appOpens, [](auto& a) { return a.CanShowAd(); })}};
    if (std::optional<ShowingAd> ad = Showing())
        j["showing"] = {{"format", ToString(ad->format)}, {"elapsed", ad->elapsed},
                        {"duration", ad->duration},       {"progress", ad->Progress()},
                        {"canClose", ad->canClose},       {"feature", ad->feature}};
    else
        j["showing"] = nullptr;
    return j;
}

}  // namespace engine::sdk
