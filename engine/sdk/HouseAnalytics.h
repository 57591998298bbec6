// Our two analytics services. Both write what they accept to the analytics log (Analytics.h).
//
// HouseFirstAnalytics answers its dependency check after analyticsCheckSeconds with the
// settings' status. It records an event only while collection is enabled and the user's
// "analytics storage" consent is granted; other events are counted as dropped. Consent per
// kind is kept in the progress store ("analytics_consent", one bit per kind, granted when
// set), so an answer given once holds in later runs. Where consent is required (the settings'
// consentRequired) every kind starts denied; elsewhere granted.
//
// HouseSecondAnalytics records custom events by name and, once subscribed, the revenue of
// each impression the mediation reports ("impression_revenue"). Events tracked before
// Initialize are held (up to a hundred) and written when it comes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Function.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/SdkSettings.h"

namespace engine::sdk {

class HouseFirstAnalytics : public FirstAnalytics {
  public:
    static constexpr const char* SERVICE = "first";
    static constexpr const char* STORE_KEY = "analytics_consent";

    explicit HouseFirstAnalytics(const SdkSettings& settings);
    void CheckAndFixDependencies(engine::Function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetConsent(const std::map<ConsentType, ConsentState>& consent) override;
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;

    bool CollectionEnabled() const { return collection; }
    ConsentState Consent(ConsentType type) const;
    uint64_t Dropped() const { return dropped; }
    nlohmann::json Describe() const;

  private:
    SdkSettings settings;
    bool collection = false;
    uint64_t dropped = 0;
    int ConsentBits() const;
};

class HouseSecondAnalytics : public SecondAnalytics {
  public:
    static constexpr const char* SERVICE = "second";
    static constexpr size_t MAX_HELD = 100;

    void Initialize() override;
    bool IsInitialized() const override { return initialized; }
    void RequestTrackingAuthorization(engine::Function<void(TrackingStatus)> done) override;
    void TrackCustomEvent(const std::string& name) override;
    void SubscribeToImpressionData(AdMediation& mediation) override;
    nlohmann::json Describe() const;

  private:
    bool initialized = false;
    bool subscribed = false;
    std::vector<std::pair<std::string, std::vector<Parameter>>> held;
    void Record(const std::string& name, std::vector<Parameter> parameters);
};

}  // namespace engine::sdk
