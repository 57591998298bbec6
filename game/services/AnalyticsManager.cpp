#include "game/services/AnalyticsManager.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/sdk/Sdk.h"
#include "game/services/MainThreadExecutor.h"

namespace game {

using engine::sdk::Parameter;
using engine::sdk::Sdk;

void AnalyticsManager::Start() {
    engine::Ref<AnalyticsManager> self(this);
    Sdk::First().CheckAndFixDependencies([self](engine::sdk::DependencyStatus status) {
        // The check may answer on another thread; the flag is only set on the main thread.
        MainThreadExecutor::ExecuteInUpdate([self, status] {
            AnalyticsManager* manager = self.Get();
            if (!manager) return;
            if (status == engine::sdk::DependencyStatus::Available) {
                Sdk::First().SetAnalyticsCollectionEnabled(true);
                manager->_isInitialized = true;
                engine::Log("Analytics: the first service is ready");
            } else {
                engine::LogError(engine::Str("Analytics: the first service is unavailable (",
                                             engine::sdk::ToString(status),
                                             "); its events are dropped for this run"));
            }
        });
    });
}

void AnalyticsManager::LogFirst(const std::string& name, const std::vector<Parameter>& parameters) {
    if (_isInitialized) Sdk::First().LogEvent(name, parameters);
}

void AnalyticsManager::LogBoth(const std::string& name, const std::vector<Parameter>& parameters) {
    Sdk::Second().TrackCustomEvent(name);
    LogFirst(name, parameters);
}

void AnalyticsManager::LogLevel(int level, const char* suffix) {
    std::vector<Parameter> parameters;
    if (level > LEVEL_PLUS_FROM) parameters.emplace_back("Plus", level - LEVEL_PLUS_FROM);
    LogBoth(engine::Str("Lv_", level, "_", suffix), parameters);
}

void AnalyticsManager::LogLevelStart(int level) {
    LogLevel(level, "S");
}
void AnalyticsManager::LogLevelLose(int level) {
    LogLevel(level, "F");
}
void AnalyticsManager::LogLevelWin(int level) {
    LogLevel(level, "W");
}

void AnalyticsManager::LogShowInter(int curentLevel) {
    LogBoth("Ads_Inter", {{"CurentLevel", curentLevel}});
}

void AnalyticsManager::LogShowReward(const std::string& type) {
    LogBoth("Ads_Reward", {{"Type", type}});
}

void AnalyticsManager::LogRewarded() {
    LogBoth("Ads_Rewarded", {});
}

void AnalyticsManager::LogUsePowerUp(const std::string& type, int curentLevel) {
    LogBoth("PowerUp_" + type, {{"CurentLevel", curentLevel}});
}

void AnalyticsManager::Log(const std::string& eventName) {
    try {
        LogBoth(eventName, {});
    } catch (const std::exception& e) {
        engine::LogError(engine::Str("Log error: ", e.what()));
    } catch (...) {
        engine::LogError("Log error: unknown failure");
    }
}

void AnalyticsManager::LogAdRevenue(const std::string& adPlatform, const std::string& adSource,
                                    const std::string& adFormat, const std::string& adUnitName,
                                    const std::string& currencyCode, double revenue) {
    const std::vector<Parameter> parameters = {
        {"ad_platform", adPlatform}, {"ad_source", adSource},    {"ad_unit_name", adUnitName},
        {"ad_format", adFormat},     {"currency", currencyCode}, {"value", revenue}};
    LogFirst("ad_impression", parameters);
    LogFirst("ad_revenue", parameters);
}

void AnalyticsInitializer::Start() {
    if (engine::Application::PlatformName() == "ios") {
        Sdk::Second().RequestTrackingAuthorization(
            [](engine::sdk::TrackingStatus) { Sdk::Second().Initialize(); });
        return;
    }
    Sdk::Second().Initialize();
}

}  // namespace game
