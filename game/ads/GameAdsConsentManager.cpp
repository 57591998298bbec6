#include "game/ads/GameAdsConsentManager.h"

#include "engine/core/Log.h"
#include "engine/sdk/Sdk.h"

namespace game {

using engine::sdk::Sdk;

namespace {

ConsentComplete OrLogger(ConsentComplete onComplete) {
    if (onComplete) return onComplete;
    return [](std::optional<std::string> error) {
        if (error) engine::LogError("Consent error: " + *error);
    };
}

std::optional<std::string> MessageOf(const std::optional<engine::sdk::FormError>& error) {
    if (!error) return std::nullopt;
    return error->message;
}

}  // namespace

void GameAdsConsentManager::RequestAdConsent(ConsentComplete onComplete) {
    UpdateConsent({.tagForUnderAgeOfConsent = false, .debugSettings = std::nullopt},
                  std::move(onComplete));
}

void GameAdsConsentManager::DebugAdConsent(ConsentComplete onComplete) {
    Sdk::Consent().Reset();
    engine::sdk::ConsentDebugSettings debug{.geography = engine::sdk::DebugGeography::Disabled,
                                            .testDeviceHashedIds = TestDeviceIds};
    UpdateConsent({.tagForUnderAgeOfConsent = false, .debugSettings = debug},
                  std::move(onComplete));
}

void GameAdsConsentManager::UpdateConsent(const engine::sdk::ConsentRequestParameters& requests,
                                          ConsentComplete onComplete) {
    ConsentComplete done = OrLogger(std::move(onComplete));
    Sdk::Consent().Update(requests, [done](std::optional<engine::sdk::FormError> error) {
        if (error || Sdk::Consent().CanRequestAds()) {
            done(MessageOf(error));
            return;
        }
        Sdk::Consent().LoadAndShowConsentFormIfRequired(
            [done](std::optional<engine::sdk::FormError> formError) {
                done(MessageOf(formError));
            });
    });
}

void GameAdsConsentManager::ShowPrivacyOptionsForm(ConsentComplete onComplete) {
    ConsentComplete done = OrLogger(std::move(onComplete));
    Sdk::Consent().ShowPrivacyOptionsForm(
        [done](std::optional<engine::sdk::FormError> error) { done(MessageOf(error)); });
}

}  // namespace game
