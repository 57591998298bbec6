#include "game/ads/AdNetworkManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/Sdk.h"
#include "game/services/MainThreadExecutor.h"

namespace game {

using engine::sdk::ConsentState;
using engine::sdk::ConsentType;
using engine::sdk::Sdk;

// A fresh engine (tests, a new run) starts with the network not started.
const bool AdNetworkManager::resetHookInstalled =
    (engine::Engine::AddResetHook("ad network manager",
                                  [] {
                                      AdNetworkManager::_isInitialized.reset();
                                      AdNetworkManager::gatheringConsent = false;
                                      AdNetworkManager::instance.Reset();
                                  }),
     true);

namespace {

void SetAllConsent(ConsentState state) {
    Sdk::First().SetConsent({{ConsentType::AnalyticsStorage, state},
                             {ConsentType::AdStorage, state},
                             {ConsentType::AdUserData, state},
                             {ConsentType::AdPersonalization, state}});
}

}  // namespace

void AdNetworkManager::Awake() {
    (void)resetHookInstalled;
    if (!instance) instance = this;
    _consentManager = std::make_unique<GameAdsConsentManager>();
    _appOpenAdPresenter = std::make_unique<AppOpenAdPresenter>(AppOpenAdId());
}

void AdNetworkManager::Start() {
    Sdk::Network().SetRaiseAdEventsOnMainThread(true);
    if (Sdk::Consent().CanRequestAds()) {
        InitializeAds();
        return;
    }
    engine::Ref<AdNetworkManager> self(this);
    gatheringConsent = true;
    auto onConsentUpdated = [self](std::optional<std::string> error) {
        gatheringConsent = false;
        if (AdNetworkManager* manager = self.Get()) manager->OnConsentUpdated(std::move(error));
    };
    if (_isRelease)
        _consentManager->RequestAdConsent(onConsentUpdated);
    else
        _consentManager->DebugAdConsent(onConsentUpdated);
}

void AdNetworkManager::OnConsentUpdated(std::optional<std::string> error) {
    if (error)
        engine::LogWarning("Failed to gather consent with error: " + *error);
    else
        engine::Log(
            engine::Str("ADS. Consent status: ", engine::sdk::ToString(Sdk::Consent().Status())));
    if (!Sdk::Consent().CanRequestAds()) {
        engine::Log("ADS. No consent to request ads: the ad network stays off for this run");
        return;
    }
    SetAllConsent(ConsentState::Granted);
    InitializeAds();
}

void AdNetworkManager::InitializeAds() {
    if (_isInitialized.has_value()) {
        engine::LogWarning("ADS. The ad network is already starting or started; not again");
        return;
    }
    _isInitialized = false;
    Sdk::Mediation().SetConsent(true);
    Sdk::First().SetAnalyticsCollectionEnabled(true);
    Sdk::Network().SetRequestConfiguration(
        {.testDeviceIds = TestDeviceIds,
         .childDirected = engine::sdk::ChildDirectedTreatment::Unspecified});
    engine::Ref<AdNetworkManager> self(this);
    Sdk::Network().Initialize([self] {
        _isInitialized = true;
        if (AdNetworkManager* manager = self.Get()) manager->OnNetworkStarted();
    });
}

void AdNetworkManager::OnNetworkStarted() {
    engine::Log("ADS. The ad network has started");
    _appOpenAdPresenter->Load();
    engine::Ref<AdNetworkManager> self(this);
    appStateListener =
        Sdk::Network().onAppStateChanged.AddListener([self](engine::sdk::AppState state) {
            // The notice may come on any thread: act on it on the main thread.
            MainThreadExecutor::ExecuteInUpdate([self, state] {
                if (AdNetworkManager* manager = self.Get()) manager->OnAppStateChanged(state);
            });
        });
}

void AdNetworkManager::OnAppStateChanged(engine::sdk::AppState state) {
    engine::Log(engine::Str("ADS. App state: ", state == engine::sdk::AppState::Foreground
                                                    ? "Foreground"
                                                    : "Background"));
    if (state != engine::sdk::AppState::Foreground) return;
    // Consent withdrawn since the ad was loaded (Settings, Privacy options): it is not shown.
    if (!Sdk::Consent().CanRequestAds()) {
        engine::Log("ADS. No consent to show ads: the app-open ad is not shown");
        return;
    }
    _appOpenAdPresenter->Show();
}

void AdNetworkManager::OpenPrivacyOptions(ConsentComplete onComplete) {
    engine::Ref<AdNetworkManager> self(this);
    _consentManager->ShowPrivacyOptionsForm([self, onComplete](std::optional<std::string> error) {
        if (!error) {
            bool allowed = Sdk::Consent().CanRequestAds();
            SetAllConsent(allowed ? ConsentState::Granted : ConsentState::Denied);
            Sdk::Mediation().SetConsent(allowed);
            AdNetworkManager* manager = self.Get();
            if (allowed && manager && !_isInitialized.has_value()) manager->InitializeAds();
            // A withdrawal: the app-open ad loaded under the earlier answer goes, so nothing
            // that needed the consent is shown (it is loaded once a run, so none comes back).
            if (!allowed && manager && manager->_appOpenAdPresenter &&
                manager->_appOpenAdPresenter->_appOpenAd) {
                engine::Log("ADS. Consent withdrawn: the loaded app-open ad is dropped");
                manager->_appOpenAdPresenter->DestroyAd();
            }
        }
        if (onComplete) onComplete(error);
    });
}

void AdNetworkManager::OnDestroy() {
    if (appStateListener && Sdk::IsInstalled())
        Sdk::Network().onAppStateChanged.RemoveListener(appStateListener);
    appStateListener = 0;
    if (instance.Is(this)) instance.Reset();
}

}  // namespace game
