// AppOpenAdPresenter: loads, keeps and shows the ad network's app-open ad (the full-screen ad
// shown when the player brings the app back) and reports its events and revenue to analytics.
// A loaded ad is shown only before its expiry, four hours after it loaded; it is loaded once
// after the network starts and not replaced, so at most one app-open ad shows per run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/sdk/AdNetwork.h"

namespace game {

class AppOpenAdPresenter {
  public:
    // The name reported as the ad platform and ad source of app-open revenue.
    static constexpr const char* AD_NETWORK_NAME = "HouseAdNetwork";
    // How long a loaded ad may wait to be shown, seconds.
    static constexpr int64_t AD_LIFETIME = 4 * 3600;

    explicit AppOpenAdPresenter(std::string appOpenAdId);
    ~AppOpenAdPresenter();
    AppOpenAdPresenter(const AppOpenAdPresenter&) = delete;
    AppOpenAdPresenter& operator=(const AppOpenAdPresenter&) = delete;

    // Requests an app-open ad (destroying a held one first).
    void Load();
    // Shows the held ad when available; else logs "ADS. AppOpenAd is not ready yet.".
    void Show();
    // An ad is held, the network says it can show, and its expiry has not come.
    bool IsAdAvailable() const;
    // Unsubscribes and destroys the held ad, if any.
    void DestroyAd();

    std::string _appOpenAdId;
    std::shared_ptr<engine::sdk::AppOpenAd> _appOpenAd;
    int64_t _expireTime = 0;  // time stamp (Config::GetTimeStamp) after which it is not shown

  private:
    void Subscribe();
    // Reads empty once the presenter is gone, so a late load result is dropped.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    struct Subscriptions {
        uint64_t paid = 0, impression = 0, clicked = 0, opened = 0, closed = 0, failed = 0;
    } subscriptions;
};

}  // namespace game
