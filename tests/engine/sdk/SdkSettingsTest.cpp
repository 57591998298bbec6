// The services' settings: the file's values over the defaults, bad values refused with the
// default kept, the forms of the keys, and the shipped settings file.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/sdk/SdkSettings.h"

namespace engine::sdk {
namespace {

TEST(SdkSettingsTest, ValuesOverDefaultsAndBadValuesRefused) {
    SdkSettings s = SdkSettings::FromJson(nlohmann::json::parse(R"({
        "ads": {"mode": "noreward", "loadSeconds": 2, "rewardedSeconds": -4,
                "interstitialSeconds": "three", "release": {"appKey": "k1"}},
        "analytics": {"collector": "https://example.test/c", "ringSize": 0, "file": "../x"}})"));
    EXPECT_EQ(s.mode, HouseAdsMode::NoReward);
    EXPECT_EQ(s.loadSeconds, 2);
    EXPECT_EQ(s.rewardedSeconds, SdkSettings{}.rewardedSeconds);
    EXPECT_EQ(s.interstitialSeconds, SdkSettings{}.interstitialSeconds);
    EXPECT_EQ(s.release.appKey, "k1");
    EXPECT_EQ(s.analyticsCollector, "https://example.test/c");
    EXPECT_EQ(s.analyticsRingSize, 200);
    EXPECT_EQ(s.analyticsFile, "analytics.jsonl") << "the file stays in the data folder";

    EXPECT_EQ(SdkSettings::FromJson(nlohmann::json::parse(R"({"ads":{"mode":"x"}})")).mode,
              HouseAdsMode::Ready);
    EXPECT_EQ(SdkSettings::FromJson(nlohmann::json::array()).mode, HouseAdsMode::Ready);
}

// Only JSON's false switches the consent form off; anything else that cannot be read as a
// yes or no keeps consent required, with one line saying so.
TEST(SdkSettingsTest, ConsentStaysRequiredUnlessTheSettingSaysFalse) {
    const struct {
        const char* json;
        bool required;
        const char* line;  // nullptr: none
    } cases[] = {
        {R"({"ads":{"consentRequired":false}})", false, nullptr},
        {R"({"ads":{"consentRequired":true}})", true, nullptr},
        {R"({"ads":{"mode":"ready"}})", true, "no \"consentRequired\""},
        {R"({"ads":{"consentRequired":"false"}})", true, "is not true or false"},
        {R"({"ads":{"consentRequired":0}})", true, "is not true or false"},
        {R"({"ads":[]})", true, "no \"consentRequired\""},
        {R"({})", true, "no \"consentRequired\""},
        {R"([1, 2])", true, "not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        LogCapture log;
        SdkSettings s = SdkSettings::FromJson(nlohmann::json::parse(c.json));
        EXPECT_EQ(s.consentRequired, c.required);
        if (c.line) {
            EXPECT_EQ(log.Count(c.line), 1);
            EXPECT_EQ(log.Count("consent"), 1) << "one line";
        } else {
            EXPECT_EQ(log.Count("consent"), 0);
        }
    }
}

// A settings file that is missing or does not parse: the ads are off for the run (no keys,
// nothing ever ready) and consent is required, and the log says so.
TEST(SdkSettingsTest, AMissingOrBrokenSettingsFileTurnsTheAdsOffAndKeepsConsentRequired) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / "tile-orchard-sdk-settings-test";
    std::filesystem::create_directories(root / "Settings");
    std::ofstream(root / "Settings" / "broken.json") << R"({"ads": {"consentRequired": fal)";
    Resources::SetRoot(root.string());
    for (const char* path : {"Settings/broken", "Settings/missing"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        SdkSettings s = SdkSettings::Load(path);
        EXPECT_TRUE(s.consentRequired);
        EXPECT_EQ(s.mode, HouseAdsMode::None);
        EXPECT_EQ(log.Count("ads are off for this run"), 1);
    }
    std::filesystem::remove_all(root);
}

TEST(SdkSettingsTest, ModeNames) {
    for (auto m :
         {HouseAdsMode::Ready, HouseAdsMode::None, HouseAdsMode::Fail, HouseAdsMode::NoReward})
        EXPECT_EQ(ParseHouseAdsMode(ToString(m)), m);
    EXPECT_FALSE(ParseHouseAdsMode("READY"));
}

struct KeysCase {
    AdKeys keys;
    bool ok;
};

class SdkKeysTest : public ::testing::TestWithParam<KeysCase> {};

TEST_P(SdkKeysTest, KeyForms) {
    EXPECT_EQ(SdkSettings::CheckKeys(GetParam().keys, "test"), GetParam().ok);
}

constexpr const char* APP_OPEN = "ho-app-pub-0000000000000000/0000000001";

INSTANTIATE_TEST_SUITE_P(
    Forms, SdkKeysTest,
    ::testing::Values(
        KeysCase{{"abcd1234", "abcdefgh12345678", "12345678abcdefgh", APP_OPEN}, true},
        KeysCase{{"ABCD1234", "abcdefgh12345678", "12345678abcdefgh", APP_OPEN}, false},
        KeysCase{{"abcd123", "abcdefgh12345678", "12345678abcdefgh", APP_OPEN}, false},
        KeysCase{{"abcd1234", "abcdefgh1234567_", "12345678abcdefgh", APP_OPEN}, false},
        KeysCase{{"abcd1234", "abcdefgh12345678", "12345678abcdefgh",
                  "ho-app-pub-0000000000000000/000000000x"},
                 false},
        KeysCase{{"abcd1234", "abcdefgh12345678", "12345678abcdefgh", ""}, false}));

TEST(SdkSettingsTest, ShippedSettingsFileHasWellFormedKeys) {
    Resources::SetRoot(TILE_ASSETS_DIR);
    nlohmann::json json = Resources::LoadJson("Settings/services");
    ASSERT_TRUE(json.is_object());
    SdkSettings s = SdkSettings::FromJson(json);
    EXPECT_TRUE(SdkSettings::CheckKeys(s.release, "release"));
    EXPECT_TRUE(SdkSettings::CheckKeys(s.debug, "debug"));
    EXPECT_EQ(s.testDeviceIds.size(), 2u);
    EXPECT_FALSE(s.houseFeatures.empty());
    EXPECT_EQ(s.mode, HouseAdsMode::Ready);
    EXPECT_TRUE(s.consentRequired);
}

}  // namespace
}  // namespace engine::sdk
