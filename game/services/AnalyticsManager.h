// AnalyticsManager: the game's analytics vocabulary. Every play and ad event has a fixed name
// (or one built from the level number or a booster name) and a few typed parameters. The
// second service gets a parameterless custom event of the same name at once; the first
// service gets the event with its parameters, but only once its dependency check, started on
// the manager's first frame, has answered "available" (until then, and for the whole run when
// it answers otherwise, first-service events are dropped, not queued). LogAdRevenue goes to
// the first service only.
//
// Names and parameters are case-sensitive; "CurentLevel" is spelled with one r.
// Reached as GameHub::One()->Analytics(); everything runs on the main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/sdk/Analytics.h"

namespace game {

class AnalyticsManager : public engine::Component {
  public:
    // Levels above this one carry "Plus" = level - LEVEL_PLUS_FROM.
    static constexpr int LEVEL_PLUS_FROM = 380;

    // False until the first service's start-up check has answered "available".
    bool _isInitialized = false;

    // "Lv_<level>_S": a level starts.
    void LogLevelStart(int level);
    // "Lv_<level>_F": a level is lost.
    void LogLevelLose(int level);
    // "Lv_<level>_W": a level is won.
    void LogLevelWin(int level);
    // "Ads_Inter" with "CurentLevel": just before an interstitial shows.
    void LogShowInter(int curentLevel);
    // "Ads_Reward" with "Type" ("ChestCollect", "FreeItem", "RewardPopUp", "Spin"): a screen
    // got SUCCESS from a rewarded ad.
    void LogShowReward(const std::string& type);
    // "Ads_Rewarded": a rewarded ad earned its reward.
    void LogRewarded();
    // "PowerUp_<type>" with "CurentLevel": a booster is used; `type` is the booster's
    // analytics name (game/data/Boosters.h: "Hint").
    void LogUsePowerUp(const std::string& type, int curentLevel);
    // `eventName` without parameters (app-open ad events); a failure of either service is
    // logged as "Log error: ..." and goes no further.
    void Log(const std::string& eventName);
    // "ad_impression", then "ad_revenue", to the first service only, each with "ad_platform",
    // "ad_source", "ad_unit_name", "ad_format", "currency" and "value", in that order.
    void LogAdRevenue(const std::string& adPlatform, const std::string& adSource,
                      const std::string& adFormat, const std::string& adUnitName,
                      const std::string& currencyCode, double revenue);

  protected:
    void Start() override;

  private:
    void LogLevel(int level, const char* suffix);
    // The custom event to the second service, and the event to the first when it is ready.
    void LogBoth(const std::string& name, const std::vector<engine::sdk::Parameter>& parameters);
    void LogFirst(const std::string& name, const std::vector<engine::sdk::Parameter>& parameters);
};

// AnalyticsInitializer: starts the second analytics service on its first frame. On an iPhone
// build it first asks for the user's tracking authorisation and starts the service with
// whatever the answer is; everywhere else it starts it at once.
class AnalyticsInitializer : public engine::Component {
  protected:
    void Start() override;
};

}  // namespace game
