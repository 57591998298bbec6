// A headless run of the way in: the real assets, a fresh memory store, the recording audio
// backend, the house services with quick settings (no consent asked unless a test wants it),
// every analytics line kept, and the game's scenes registered (Boot first, build index 0).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/Headless.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/Sdk.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/storage/Storage.h"
#include "game/builders/start/GameStart.h"
#include "tests/support/GameRun.h"
#include "tests/support/QuickAds.h"

namespace menutest {

// Keeps every analytics line as JSON.
struct EventSink : engine::sdk::AnalyticsSink {
    std::vector<nlohmann::json> lines;
    void Write(std::string_view line) override { lines.push_back(nlohmann::json::parse(line)); }
};

struct WayInTest : testsupport::GameRunTest {
    std::shared_ptr<EventSink> sink = std::make_shared<EventSink>();

    testsupport::GameRunDesc RunDesc() const override { return {.sound = true, .music = true}; }

    // Short start-up times; consent asked (the form shows) only with `consentRequired`.
    static engine::sdk::SdkSettings Quick(bool consentRequired = false) {
        engine::sdk::SdkSettings s = testsupport::QuickAds();
        // Full-length ads: the menu's tests sit through them.
        s.interstitialSeconds = 3;
        s.rewardedSeconds = 5;
        s.noRewardCloseSeconds = 1.5;
        s.consentRequired = consentRequired;
        s.testDeviceIds = testsupport::TEST_DEVICE_IDS;
        return s;
    }
    // Installs the services and, unless `gameScenes` is false, the game's scenes (nothing is
    // loaded yet).
    void Install(const engine::sdk::SdkSettings& settings = Quick(), bool gameScenes = true) {
        engine::sdk::Sdk::InstallHouse(settings);
        engine::sdk::AnalyticsLog::AddSink(sink);
        if (gameScenes) game::RegisterGameScenes();
    }
    // Installs everything and loads the boot scene, as the programs do.
    void StartFromBoot(const engine::sdk::SdkSettings& settings = Quick()) {
        Install(settings);
        ASSERT_TRUE(game::StartFromBoot({.seed = 3}));
        engine::Headless::Step();
    }
    // Runs frames until the active scene is `name`; false after `seconds` without it.
    static bool RunUntilScene(const std::string& name, double seconds = 10) {
        return engine::Headless::AdvanceUntil(
            [&] { return engine::SceneManager::GetActiveScene().Name() == name; }, seconds);
    }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().Name(); }
    static engine::RecordingAudioBackend& Recorder() { return *engine::Audio::Recorder(); }

    // The names of the analytics lines `service` ("first", "second") received.
    std::vector<std::string> Names(const std::string& service) const {
        std::vector<std::string> names;
        for (auto& e : sink->lines)
            if (e["service"] == service) names.push_back(e["name"]);
        return names;
    }
};

}  // namespace menutest
