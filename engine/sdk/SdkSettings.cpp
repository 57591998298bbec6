#include "engine/sdk/SdkSettings.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine::sdk {

const char* ToString(HouseAdsMode mode) {
    switch (mode) {
        case HouseAdsMode::Ready:
            return "ready";
        case HouseAdsMode::None:
            return "none";
        case HouseAdsMode::Fail:
            return "fail";
        case HouseAdsMode::NoReward:
            return "noreward";
    }
    return "?";
}

std::optional<HouseAdsMode> ParseHouseAdsMode(std::string_view name) {
    for (HouseAdsMode m :
         {HouseAdsMode::Ready, HouseAdsMode::None, HouseAdsMode::Fail, HouseAdsMode::NoReward})
        if (name == ToString(m)) return m;
    return std::nullopt;
}

namespace {

// Copies `json[key]` into `out` when it has the right type; warns otherwise.
template <class T>
void Read(const nlohmann::json& json, const char* key, T& out) {
    auto it = json.find(key);
    if (it == json.end()) return;
    try {
        out = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        LogWarning(Str("SdkSettings: \"", key, "\" has the wrong type; the default stays"));
    }
}

void ReadSeconds(const nlohmann::json& json, const char* key, double& out) {
    double value = out;
    Read(json, key, value);
    if (value >= 0 && value < 3600)
        out = value;
    else
        LogWarning(Str("SdkSettings: \"", key, "\" must be 0 to 3600 seconds; the default stays"));
}

AdKeys ReadKeys(const nlohmann::json& json, AdKeys keys) {
    if (!json.is_object()) return keys;
    Read(json, "appKey", keys.appKey);
    Read(json, "bannerId", keys.bannerId);
    Read(json, "interstitialId", keys.interstitialId);
    Read(json, "appOpenId", keys.appOpenId);
    return keys;
}

// "consentRequired" switches the consent form off only when it says so, as JSON's false: absent,
// of another type (the text "false" included) or under an "ads" that is not an object, consent
// stays required, with one line.
bool ReadConsentRequired(const nlohmann::json& ads) {
    if (ads.is_object()) {
        auto it = ads.find("consentRequired");
        if (it != ads.end() && it->is_boolean()) return it->get<bool>();
        if (it != ads.end()) {
            LogWarning(
                "SdkSettings: \"consentRequired\" is not true or false; consent is required");
            return true;
        }
    }
    LogWarning("SdkSettings: no \"consentRequired\" among the ads settings; consent is required");
    return true;
}

bool LowerAlnum(std::string_view text, size_t length) {
    if (text.size() != length) return false;
    for (char c : text)
        if (!(std::isdigit((unsigned char)c) || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

}  // namespace

SdkSettings SdkSettings::FromJson(const nlohmann::json& root) {
    SdkSettings s;
    if (!root.is_object()) {
        LogWarning("SdkSettings: not a JSON object; using the defaults, consent required");
        s.consentRequired = true;
        return s;
    }
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& ads = root.contains("ads") ? root["ads"] : empty;
    const nlohmann::json& analytics = root.contains("analytics") ? root["analytics"] : empty;
    if (ads.is_object()) {
        if (ads.contains("release")) s.release = ReadKeys(ads["release"], s.release);
        if (ads.contains("debug")) s.debug = ReadKeys(ads["debug"], s.debug);
        Read(ads, "testDeviceIds", s.testDeviceIds);
        std::string mode = ToString(s.mode);
        Read(ads, "mode", mode);
        if (auto m = ParseHouseAdsMode(mode))
            s.mode = *m;
        else
            LogWarning(Str("SdkSettings: unknown ads mode \"", mode, "\"; using ready"));
        ReadSeconds(ads, "initSeconds", s.initSeconds);
        ReadSeconds(ads, "loadSeconds", s.loadSeconds);
        ReadSeconds(ads, "interstitialSeconds", s.interstitialSeconds);
        ReadSeconds(ads, "rewardedSeconds", s.rewardedSeconds);
        ReadSeconds(ads, "noRewardCloseSeconds", s.noRewardCloseSeconds);
        Read(ads, "bannerRevenue", s.bannerRevenue);
        Read(ads, "interstitialRevenue", s.interstitialRevenue);
        Read(ads, "rewardedRevenue", s.rewardedRevenue);
        Read(ads, "appOpenRevenue", s.appOpenRevenue);
        Read(ads, "houseFeatures", s.houseFeatures);
        Read(ads, "consentUpdateFails", s.consentUpdateFails);
    }
    s.consentRequired = ReadConsentRequired(ads);
    if (analytics.is_object()) {
        ReadSeconds(analytics, "checkSeconds", s.analyticsCheckSeconds);
        Read(analytics, "checkStatus", s.analyticsCheckStatus);
        Read(analytics, "collector", s.analyticsCollector);
        Read(analytics, "ringSize", s.analyticsRingSize);
        Read(analytics, "file", s.analyticsFile);
        if (s.analyticsRingSize < 1 || s.analyticsRingSize > 10000) {
            LogWarning("SdkSettings: analytics ringSize must be 1 to 10000; using 200");
            s.analyticsRingSize = 200;
        }
        // The file name stays inside the data folder.
        if (s.analyticsFile.empty() || s.analyticsFile.find('/') != std::string::npos ||
            s.analyticsFile.find('\\') != std::string::npos || s.analyticsFile[0] == '.') {
            LogWarning("SdkSettings: analytics file must be a plain file name; using the default");
            s.analyticsFile = "analytics.jsonl";
        }
    }
    return s;
}

SdkSettings SdkSettings::Load(std::string_view assetPath) {
    nlohmann::json json = Resources::LoadJson(assetPath);
    if (!json.is_object()) {
        // Missing, unreadable or not an object (the reader has said which): no keys and no
        // unit ids, so no ad can be shown. The run goes on with the ads off and consent
        // required, the safe side for what asks for it.
        LogWarning(Str("SdkSettings: no usable settings file (", assetPath,
                       "); ads are off for this run and consent is required"));
        SdkSettings s;
        s.mode = HouseAdsMode::None;
        s.consentRequired = true;
        return s;
    }
    SdkSettings s = FromJson(json);
    CheckKeys(s.release, "release");
    CheckKeys(s.debug, "debug");
    return s;
}

bool SdkSettings::CheckKeys(const AdKeys& keys, std::string_view which) {
    bool ok = true;
    auto complain = [&](const char* what, const char* form) {
        LogWarning(Str("SdkSettings: the ", which, " ", what, " is not ", form));
        ok = false;
    };
    if (!LowerAlnum(keys.appKey, 8)) complain("app key", "8 lower-case letters and digits");
    if (!LowerAlnum(keys.bannerId, 16)) complain("banner id", "16 lower-case letters and digits");
    if (!LowerAlnum(keys.interstitialId, 16))
        complain("interstitial id", "16 lower-case letters and digits");
    size_t slash = keys.appOpenId.rfind('/');
    bool appOpenOk = keys.appOpenId.size() == 38 && slash == 38 - 11;
    for (size_t i = slash + 1; appOpenOk && i < keys.appOpenId.size(); ++i)
        appOpenOk = std::isdigit((unsigned char)keys.appOpenId[i]);
    if (!appOpenOk) complain("app-open id", "38 characters ending in \"/\" and ten digits");
    return ok;
}

}  // namespace engine::sdk
