// Sdk: where the game finds its ad and analytics services, and the frame step that runs
// them. The program installs them at start (InstallHouse with the settings file's values and
// the --ads / ?ads= mode); a service asked for before that gets the house services with the
// default settings and one log line.
//
// The house services are worker-free: their delays (a load, a video's length, a check) are
// timers on one real-time clock, fired by Sdk::Poll, which the engine runs once per frame in
// its physics step, before Update. Timers started during a poll fire at the earliest on the
// next one, so no service event is ever raised inside the call that caused it.
//
// engine/sdk knows nothing of the game: texts a house ad shows (the features it promotes)
// come from the settings.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Function.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/SdkSettings.h"

namespace engine::sdk {

class HouseAds;
class HouseConsent;
class HouseFirstAnalytics;
class HouseSecondAnalytics;

class Sdk {
  public:
    // The services (installed on first need).
    static AdMediation& Mediation();
    static AdNetwork& Network();
    static ConsentModule& Consent();
    static FirstAnalytics& First();
    static SecondAnalytics& Second();

    // Installs the house services for `settings`, replacing any installed before. `clock`
    // gives real seconds (default: Time::RealtimeSinceStartup); tests pass their own and call
    // Poll() themselves.
    static void InstallHouse(const SdkSettings& settings, engine::Function<double()> clock = {});
    // Whether services are installed (asking for one installs the house services).
    static bool IsInstalled();
    // The house back ends, or nullptr when other services are installed.
    static HouseAds* House();
    static HouseConsent* HouseConsentModule();
    static HouseFirstAnalytics* HouseFirst();
    static const SdkSettings& Settings();

    // Runs `action` once `seconds` of the services' clock have passed, at a poll after this
    // one. Returns an id for Cancel.
    static uint64_t After(double seconds, engine::Function<void()> action);
    static void Cancel(uint64_t id);
    // The services' clock now (real seconds).
    static double Now();
    // Fires the timers that are due, in due order (ties in the order started); then lets the
    // analytics sinks send what they batch.
    static void Poll();

    // The state of the services for inspection: what is loaded, what is showing, consent, and
    // the last analytics events.
    static nlohmann::json Describe();
    // Removes every service, timer and analytics sink (Engine::Reset does it too).
    static void Reset();
};

}  // namespace engine::sdk
