// The settings of the ad and analytics services: keys and unit ids (release and debug), how
// the house back ends behave, and where analytics go. Read at start from the settings file
// assets/Settings/services.json; every field has a default, so a missing or partial file
// still gives working services (with a log line for what was wrong).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine::sdk {

// How the house ads behave: every format loads and shows (Ready), nothing ever becomes ready
// (None), loads work but every show fails to display (Fail), or the rewarded video is closed
// before it earns its reward (NoReward).
enum class HouseAdsMode { Ready, None, Fail, NoReward };
// "ready", "none", "fail", "noreward".
const char* ToString(HouseAdsMode mode);
// The mode of that name, or none.
std::optional<HouseAdsMode> ParseHouseAdsMode(std::string_view name);

// The app key and unit ids of one build kind.
struct AdKeys {
    std::string appKey{};          // the mediation's app key: 8 lower-case letters and digits
    std::string bannerId{};        // 16 lower-case letters and digits
    std::string interstitialId{};  // 16 lower-case letters and digits
    std::string appOpenId{};       // the network's publisher part, "/" and a ten-digit unit
};

struct SdkSettings {
    AdKeys release;
    AdKeys debug;
    // The network's marker for its emulator and hashed test device ids.
    std::vector<std::string> testDeviceIds{};

    HouseAdsMode mode = HouseAdsMode::Ready;
    double initSeconds = 0.3;           // real seconds until the mediation reports its start
    double loadSeconds = 0.5;           // real seconds a load takes
    double interstitialSeconds = 3;     // countdown before an interstitial can be closed
    double rewardedSeconds = 5;         // length of the rewarded video
    double noRewardCloseSeconds = 1.5;  // when the NoReward mode closes the video
    // Revenue per impression in US dollars; a negative value means "no revenue reported".
    double bannerRevenue = 0.0004;
    double interstitialRevenue = 0.004;
    double rewardedRevenue = 0.012;
    double appOpenRevenue = 0.003;
    // What the house interstitial and app-open cards promote, one text each, taken in turn.
    std::vector<std::string> houseFeatures{};

    // The consent form is shown until answered. Off by default (tests and tools that install
    // no settings); settings read from JSON (FromJson, Load) keep it on unless they say false
    // as JSON's false: absent, ill-typed or unreadable, consent stays required (one log line).
    bool consentRequired = false;
    bool consentUpdateFails = false;  // the consent information cannot be fetched

    double analyticsCheckSeconds = 0.2;              // the first service's dependency check
    std::string analyticsCheckStatus = "Available";  // its answer
    std::string analyticsCollector{};                // web: where batches are sent; empty: nowhere
    int analyticsRingSize = 200;                     // web: events kept in the page's storage
    std::string analyticsFile = "analytics.jsonl";   // desktop: the file in the data folder

    // The settings in `json` over the defaults; unknown or ill-typed fields log a warning.
    static SdkSettings FromJson(const nlohmann::json& json);
    // The settings file under the assets root ("Settings/services"). A file that is missing or
    // does not parse gives the defaults with the ads off (mode None: there are no keys) and
    // consent required, and logs that the ads are off for the run.
    static SdkSettings Load(std::string_view assetPath = "Settings/services");
    // Whether the keys have the forms the services expect (logs what is wrong).
    static bool CheckKeys(const AdKeys& keys, std::string_view which);
};

}  // namespace engine::sdk
