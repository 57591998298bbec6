// The ad network service used directly for the app-open format, and its user-consent module.
// A real network SDK plugs in by implementing these interfaces; HouseAds (app-open ads) and
// HouseConsent (HouseConsent.h) are ours. Events are raised on the main thread from the
// frame's SDK step (Sdk.h), except onAppStateChanged, which a real SDK may raise on any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Function.h"
#include "engine/sdk/AdMediation.h"

namespace engine::sdk {

// The app's state as the network reports it.
enum class AppState { Background = 0, Foreground = 1 };

// Whether ad requests are to be treated as directed at children.
enum class ChildDirectedTreatment { Unspecified, True, False };

struct RequestConfiguration {
    std::vector<std::string> testDeviceIds{};
    ChildDirectedTreatment childDirected = ChildDirectedTreatment::Unspecified;
};

// Targeting of one ad request (empty: nothing beyond the defaults).
struct AdRequest {
    std::vector<std::string> keywords{};
};

// A loaded app-open ad: shown once, over the whole screen.
class AppOpenAd {
  public:
    virtual ~AppOpenAd() = default;
    // Whether this ad can still be shown (not shown yet, not destroyed).
    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    // Revenue of the impression: value in micros of the currency, ISO currency code.
    Event<int64_t, const std::string&> onPaid;
    Event<> onImpressionRecorded;
    Event<> onClicked;
    Event<> onFullScreenContentOpened;
    Event<> onFullScreenContentClosed;
    Event<const AdError&> onFullScreenContentFailed;
};

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;

    // Asks that ad events be raised on the main thread.
    virtual void SetRaiseAdEventsOnMainThread(bool value) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    // Starts the network; `onStarted` follows once.
    virtual void Initialize(engine::Function<void()> onStarted) = 0;
    // Requests an app-open ad; `done` gets the ad, or none and the error.
    using AppOpenLoaded =
        engine::Function<void(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error)>;
    virtual void LoadAppOpenAd(const std::string& adUnitId, const AdRequest& request,
                               AppOpenLoaded done) = 0;

    // The app went to the background or came back; may be raised on any thread.
    Event<AppState> onAppStateChanged;
};

// ---- Consent --------------------------------------------------------------------------------

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
// "UNKNOWN", "REQUIRED", "NOT_REQUIRED", "OBTAINED".
const char* ToString(ConsentStatus status);

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds{};
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    std::optional<ConsentDebugSettings> debugSettings{};
};

struct FormError {
    int code = 0;
    std::string message{};
};

// The user-consent module: finds out whether consent is needed, shows the form, keeps the
// answer. `done` callbacks get an error, or none on success.
class ConsentModule {
  public:
    using Done = engine::Function<void(std::optional<FormError> error)>;
    virtual ~ConsentModule() = default;

    // Whether ads may be requested now (consent given, or not needed).
    virtual bool CanRequestAds() const = 0;
    virtual ConsentStatus Status() const = 0;
    // Forgets the stored answer (debugging).
    virtual void Reset() = 0;
    // Refreshes what the module knows about the consent needed.
    virtual void Update(const ConsentRequestParameters& parameters, Done done) = 0;
    // Shows the consent form when the status says it is required; `done` when answered.
    virtual void LoadAndShowConsentFormIfRequired(Done done) = 0;
    // Whether the app must offer a way back to the form (the answer was asked for).
    virtual bool PrivacyOptionsRequired() const = 0;
    // Shows the form again so the user can change the answer; `done` when answered.
    virtual void ShowPrivacyOptionsForm(Done done) = 0;
};

}  // namespace engine::sdk
