#include "engine/sdk/HouseAnalytics.h"
#include "engine/core/Function.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Sdk.h"
#include "engine/storage/Storage.h"

namespace engine::sdk {

namespace {

constexpr int ALL_KINDS = 0xF;

int Bit(ConsentType type) {
    return 1 << int(type);
}

DependencyStatus ParseStatus(const std::string& name) {
    for (DependencyStatus s :
         {DependencyStatus::Available, DependencyStatus::UnavailableDisabled,
          DependencyStatus::UnavailableMissing, DependencyStatus::UnavailableOther})
        if (name == ToString(s)) return s;
    return DependencyStatus::UnavailableOther;
}

}  // namespace

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "?";
}

// ---- First service --------------------------------------------------------------------------

HouseFirstAnalytics::HouseFirstAnalytics(const SdkSettings& settings) : settings(settings) {}

void HouseFirstAnalytics::CheckAndFixDependencies(engine::Function<void(DependencyStatus)> done) {
    DependencyStatus status = ParseStatus(settings.analyticsCheckStatus);
    Sdk::After(settings.analyticsCheckSeconds, [status, done = std::move(done)] {
        if (done) done(status);
    });
}

void HouseFirstAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    collection = enabled;
}

int HouseFirstAnalytics::ConsentBits() const {
    int fallback = settings.consentRequired ? 0 : ALL_KINDS;
    return Storage::Current().GetInt(STORE_KEY, fallback) & ALL_KINDS;
}

ConsentState HouseFirstAnalytics::Consent(ConsentType type) const {
    return ConsentBits() & Bit(type) ? ConsentState::Granted : ConsentState::Denied;
}

void HouseFirstAnalytics::SetConsent(const std::map<ConsentType, ConsentState>& consent) {
    int before = ConsentBits();
    int bits = before;
    for (auto [type, state] : consent)
        bits = state == ConsentState::Granted ? bits | Bit(type) : bits & ~Bit(type);
    Storage::Current().SetInt(STORE_KEY, bits);
    Storage::Current().Save();
    int analytics = Bit(ConsentType::AnalyticsStorage);
    if ((before & analytics) && !(bits & analytics)) AnalyticsLog::ConsentWithdrawn();
}

void HouseFirstAnalytics::LogEvent(const std::string& name,
                                   const std::vector<Parameter>& parameters) {
    if (!collection || Consent(ConsentType::AnalyticsStorage) != ConsentState::Granted) {
        ++dropped;
        return;
    }
    AnalyticsLog::Record(SERVICE, name, parameters);
}

nlohmann::json HouseFirstAnalytics::Describe() const {
    return {{"collection", collection},
            {"analyticsStorage", Consent(ConsentType::AnalyticsStorage) == ConsentState::Granted},
            {"dropped", dropped}};
}

// ---- Second service -------------------------------------------------------------------------

void HouseSecondAnalytics::Initialize() {
    if (initialized) return;
    initialized = true;
    auto pending = std::move(held);
    held.clear();
    for (auto& [name, parameters] : pending) AnalyticsLog::Record(SERVICE, name, parameters);
}

void HouseSecondAnalytics::RequestTrackingAuthorization(
    engine::Function<void(TrackingStatus)> done) {
    // Only iPhones ask; everywhere else the answer is "not determined".
    Sdk::After(0, [done = std::move(done)] {
        if (done) done(TrackingStatus::NotDetermined);
    });
}

void HouseSecondAnalytics::Record(const std::string& name, std::vector<Parameter> parameters) {
    if (initialized) {
        AnalyticsLog::Record(SERVICE, name, parameters);
        return;
    }
    if (held.size() >= MAX_HELD) {
        LogWarning(Str("Analytics: second service not started; \"", name, "\" dropped"));
        return;
    }
    held.emplace_back(name, std::move(parameters));
}

void HouseSecondAnalytics::TrackCustomEvent(const std::string& name) {
    Record(name, {});
}

void HouseSecondAnalytics::SubscribeToImpressionData(AdMediation& mediation) {
    if (subscribed) return;
    subscribed = true;
    mediation.onImpressionData.AddListener([this](const ImpressionData& data) {
        if (!data.revenue) return;
        Record("impression_revenue", {{"ad_network", data.adNetwork},
                                      {"ad_unit", data.adUnit},
                                      {"ad_format", ToString(data.format)},
                                      {"revenue", *data.revenue}});
    });
}

nlohmann::json HouseSecondAnalytics::Describe() const {
    return {{"initialized", initialized}, {"held", held.size()}};
}

}  // namespace engine::sdk
