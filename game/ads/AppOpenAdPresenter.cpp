#include "game/ads/AppOpenAdPresenter.h"

#include "engine/core/Log.h"
#include "engine/sdk/Sdk.h"
#include "game/data/Config.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/GameHub.h"

namespace game {

namespace {

void Report(const std::string& event) {
    if (auto* analytics = GameHub::AnalyticsIfAny()) analytics->Log(event);
}

}  // namespace

AppOpenAdPresenter::AppOpenAdPresenter(std::string appOpenAdId)
    : _appOpenAdId(std::move(appOpenAdId)) {}

AppOpenAdPresenter::~AppOpenAdPresenter() {
    alive.reset();
    DestroyAd();
}

void AppOpenAdPresenter::Load() {
    if (_appOpenAd) DestroyAd();
    std::weak_ptr<bool> self = alive;
    engine::sdk::Sdk::Network().LoadAppOpenAd(
        _appOpenAdId, {},
        [this, self](std::shared_ptr<engine::sdk::AppOpenAd> ad,
                     std::optional<engine::sdk::AdError> error) {
            if (self.expired()) return;
            if (error) {
                engine::Log("ADS. AppOpenAd failed to load: " + error->message);
                return;
            }
            if (!ad) {
                engine::Log("ADS. AppOpenAd load gave no ad");
                return;
            }
            engine::Log("ADS. AppOpenAd loaded");
            _appOpenAd = std::move(ad);
            _expireTime = Config::GetTimeStamp() + AD_LIFETIME;
            Subscribe();
        });
}

void AppOpenAdPresenter::Subscribe() {
    engine::sdk::AppOpenAd& ad = *_appOpenAd;
    const std::string unit = _appOpenAdId;
    subscriptions.paid = ad.onPaid.AddListener([unit](int64_t micros, const std::string& currency) {
        // The value in single precision, as the network's own reports are.
        float value = float(micros) / 1000000.0f;
        if (auto* analytics = GameHub::AnalyticsIfAny())
            analytics->LogAdRevenue(AD_NETWORK_NAME, AD_NETWORK_NAME, "AppOpenAd", unit, currency,
                                    value);
    });
    subscriptions.impression =
        ad.onImpressionRecorded.AddListener([] { Report("appopenad_impression"); });
    subscriptions.clicked = ad.onClicked.AddListener([] { Report("appopenad_clicked"); });
    subscriptions.opened =
        ad.onFullScreenContentOpened.AddListener([] { Report("appopenad_opened"); });
    subscriptions.closed =
        ad.onFullScreenContentClosed.AddListener([] { Report("appopenad_closed"); });
    subscriptions.failed =
        ad.onFullScreenContentFailed.AddListener([](const engine::sdk::AdError& error) {
            engine::LogWarning("ADS. AppOpenAd failed to show: " + error.message);
            Report("appopenad_failed");
        });
}

bool AppOpenAdPresenter::IsAdAvailable() const {
    return _appOpenAd && _appOpenAd->CanShowAd() && Config::GetTimeStamp() < _expireTime;
}

void AppOpenAdPresenter::Show() {
    if (!IsAdAvailable()) {
        engine::Log("ADS. AppOpenAd is not ready yet.");
        return;
    }
    Report("ShowAppOpenAd");
    _appOpenAd->Show();
}

void AppOpenAdPresenter::DestroyAd() {
    if (!_appOpenAd) return;
    engine::sdk::AppOpenAd& ad = *_appOpenAd;
    ad.onPaid.RemoveListener(subscriptions.paid);
    ad.onImpressionRecorded.RemoveListener(subscriptions.impression);
    ad.onClicked.RemoveListener(subscriptions.clicked);
    ad.onFullScreenContentOpened.RemoveListener(subscriptions.opened);
    ad.onFullScreenContentClosed.RemoveListener(subscriptions.closed);
    ad.onFullScreenContentFailed.RemoveListener(subscriptions.failed);
    ad.Destroy();
    _appOpenAd.reset();
    subscriptions = {};
}

}  // namespace game
