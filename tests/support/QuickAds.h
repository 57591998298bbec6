// The house ad services on quick settings for the game's fixtures: the mediation starts and
// each ad loads in 0.1 s, an interstitial can be closed after 0.5 s, a rewarded video runs 1 s
// (the noreward mode closes it at 0.3 s), the first analytics check takes 0.1 s, no consent is
// asked, and the debug build's ad keys. A fixture changes what its tests need on the copy.
#pragma once

#include <string>
#include <vector>

#include "engine/sdk/SdkSettings.h"

namespace testsupport {

inline engine::sdk::SdkSettings QuickAds(
    engine::sdk::HouseAdsMode mode = engine::sdk::HouseAdsMode::Ready) {
    engine::sdk::SdkSettings s;
    s.mode = mode;
    s.initSeconds = 0.1;
    s.loadSeconds = 0.1;
    s.interstitialSeconds = 0.5;
    s.rewardedSeconds = 1;
    s.noRewardCloseSeconds = 0.3;
    s.analyticsCheckSeconds = 0.1;
    s.consentRequired = false;
    s.debug = {"d3bugk3y", "d3bugb4nn3r00001", "d3bug1nt3r000001",
               "ho-app-pub-0000000000000000/0000000001"};
    return s;
}

// The test devices the consent and ad modules are told of, as a device under test lists them.
inline const std::vector<std::string> TEST_DEVICE_IDS = {"EMULATOR",
                                                         "5A1C0E3F9B7D42E68C0F1A2B3C4D5E6F"};

}  // namespace testsupport
