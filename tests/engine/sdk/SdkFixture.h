// A fixture for the house services on a clock the test moves: Advance(s) moves it and polls.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/sdk/HouseAds.h"
#include "engine/sdk/Sdk.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/Storage.h"

namespace engine::sdk::testing {

class SdkFixture : public ::testing::Test {
  protected:
    double now = 100;

    void SetUp() override {
        Storage::Use(std::make_unique<MemoryStore>());
        AnalyticsLog::SetClock([] { return 1766592000.0; });
    }
    void TearDown() override {
        Sdk::Reset();
        AnalyticsLog::SetClock({});
        Storage::Use(nullptr);
    }
    // Installs the house services with `settings` on this fixture's clock.
    void Install() { Install(Quick()); }
    void Install(const SdkSettings& settings) {
        Sdk::InstallHouse(settings, [this] { return now; });
    }
    // Settings with round numbers: start 1 s, loads 1 s, countdown 3 s, video 5 s.
    static SdkSettings Quick(HouseAdsMode mode = HouseAdsMode::Ready) {
        SdkSettings s;
        s.mode = mode;
        s.initSeconds = 1;
        s.loadSeconds = 1;
        s.interstitialSeconds = 3;
        s.rewardedSeconds = 5;
        s.noRewardCloseSeconds = 2;
        s.analyticsCheckSeconds = 1;
        s.houseFeatures = {"Spin", "Chest"};
        s.consentRequired = true;
        return s;
    }
    void Advance(double seconds) {
        now += seconds;
        Sdk::Poll();
    }
    HouseAds& House() { return *Sdk::House(); }
};

}  // namespace engine::sdk::testing
