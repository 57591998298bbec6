// A headless run with the service hub and its ad managers on the house services, quick
// settings, a memory store, and the game's time-stamp clock following the frames' real time
// (plus an offset a test can jump: Jump(150) makes 150 s pass for the gaps without running
// 9,000 frames). Every analytics line is kept in `events`.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/Headless.h"
#include "engine/sdk/HouseAds.h"
#include "engine/sdk/HouseAnalytics.h"
#include "engine/sdk/HouseConsent.h"
#include "engine/sdk/Sdk.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/Storage.h"
#include "game/ads/AdNetworkManager.h"
#include "game/ads/AdsServices.h"
#include "game/ads/GameAdsManager.h"
#include "game/data/Config.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/GameHub.h"
#include "tests/support/QuickAds.h"

namespace adstest {

using engine::sdk::HouseAdsMode;
using engine::sdk::Sdk;

// Keeps every analytics line as JSON.
struct EventSink : engine::sdk::AnalyticsSink {
    std::vector<nlohmann::json> lines;
    void Write(std::string_view line) override { lines.push_back(nlohmann::json::parse(line)); }
};

class AdsTest : public ::testing::Test {
  protected:
    std::shared_ptr<EventSink> sink = std::make_shared<EventSink>();
    double clockOffset = 0;

    void SetUp() override {
        engine::Headless::Start({.assetsRoot = TILE_ASSETS_DIR});
        engine::Storage::Use(std::make_unique<engine::MemoryStore>());
        game::Config::ResetRunState();
        game::Config::SetClock(
            [this] {
                using namespace std::chrono;
                // 2026-12-24 00:00 UTC, then the run's real time.
                return system_clock::time_point(seconds(1798070400)) +
                       duration_cast<system_clock::duration>(
                           duration<double>(engine::Time::RealtimeSinceStartup() + clockOffset));
            },
            {});
    }
    void TearDown() override {
        engine::Headless::Start();
        game::Config::SetClock({}, {});
        game::Config::ResetRunState();
        engine::Storage::Use(nullptr);
    }
    // Round, short numbers: starts and loads 0.1 s, countdown 0.5 s, video 1 s.
    static engine::sdk::SdkSettings Quick(HouseAdsMode mode = HouseAdsMode::Ready) {
        engine::sdk::SdkSettings s = testsupport::QuickAds(mode);
        s.consentRequired = true;
        s.testDeviceIds = testsupport::TEST_DEVICE_IDS;
        return s;
    }
    // Installs the services, builds the hub (with the ad managers unless `withAds` is false)
    // and runs `seconds` of frames so they start.
    void Boot(const engine::sdk::SdkSettings& settings, double seconds = 0.5, bool withAds = true) {
        Sdk::InstallHouse(settings);
        engine::sdk::AnalyticsLog::AddSink(sink);
        game::CreateGameHub();
        if (withAds) game::CreateAdsServices(*game::GameHub::One());
        engine::Headless::Advance(seconds);
    }
    game::GameAdsManager& Ads() { return *game::GameHub::One()->Ads(); }
    game::AnalyticsManager& Analytics() { return *game::GameHub::One()->Analytics(); }
    engine::sdk::HouseAds& House() { return *Sdk::House(); }
    void Jump(double seconds) { clockOffset += seconds; }
    // Runs frames until the full-screen ad can be closed, then closes it.
    void CloseShowingAd() {
        ASSERT_TRUE(engine::Headless::AdvanceUntil(
            [this] { return House().Showing() && House().Showing()->canClose; }, 10));
        ASSERT_TRUE(House().CloseShowing());
    }
    // The analytics lines of `service` named `name`.
    std::vector<nlohmann::json> Events(const std::string& service, const std::string& name) const {
        std::vector<nlohmann::json> found;
        for (auto& e : sink->lines)
            if (e["service"] == service && e["name"] == name) found.push_back(e);
        return found;
    }
    std::vector<std::string> Names(const std::string& service) const {
        std::vector<std::string> names;
        for (auto& e : sink->lines)
            if (e["service"] == service) names.push_back(e["name"]);
        return names;
    }
};

// Counts the results a callback gets and when (real seconds since start-up).
struct ResultLog {
    std::vector<game::AdResultState> results;
    std::vector<double> times;
    game::AdCallback Callback() {
        return [this](game::AdResultState state) {
            results.push_back(state);
            times.push_back(engine::Time::RealtimeSinceStartup());
        };
    }
};

}  // namespace adstest
