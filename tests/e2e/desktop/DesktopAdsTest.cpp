// The desktop program with --ads noreward: the gallery's ad buttons tapped through `--script -`,
// the consent form accepted by a tap, the rewarded video closed before its reward ending in
// FAIL, and the analytics file in the data folder holding the events without a reward.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramDriver.h"
#include "engine/core/Function.h"

namespace {

namespace fs = std::filesystem;

struct DesktopAdsTest : ::testing::Test {
    fs::path dir;
    std::optional<Driver> game;
    fs::path logFile;

    void SetUp() override {
        dir = fs::path(TILE_BIN_DIR) / "e2e-desktop" / "ads";
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    nlohmann::json Inspect(double seconds) {
        game->Send("wait " + std::to_string(seconds));
        game->Send("inspect");
        std::string line = game->ReadLine();
        return line.empty() ? nlohmann::json() : nlohmann::json::parse(line);
    }
    // The shown object whose path ends with `suffix` (hidden ones are listed with "active":
    // false and never meant here).
    static const nlohmann::json* Find(const nlohmann::json& scene, std::string_view suffix) {
        for (const auto& o : scene["objects"])
            if (o["active"] == true && o["path"].get<std::string>().ends_with(suffix)) return &o;
        return nullptr;
    }
    // Waits (0.1 s at a time, up to 30 s) until `check` holds on the scene; returns it.
    nlohmann::json WaitFor(const engine::Function<bool(const nlohmann::json&)>& check,
                           const std::string& what) {
        for (int i = 0; i < 300; ++i) {
            nlohmann::json scene = Inspect(0.1);
            if (scene.is_null()) break;
            if (check(scene)) return scene;
        }
        ADD_FAILURE() << what << " never happened: " << ReadText(logFile);
        return {};
    }
    void Tap(const nlohmann::json& scene, std::string_view suffix) {
        const nlohmann::json* o = Find(scene, suffix);
        ASSERT_TRUE(o && o->contains("rect")) << suffix;
        const auto& r = (*o)["rect"];
        game->Send("tap " + std::to_string(r[0].get<double>() + r[2].get<double>() / 2) + " " +
                   std::to_string(r[1].get<double>() + r[3].get<double>() / 2));
    }
    static std::string Status(const nlohmann::json& scene) {
        const nlohmann::json* o = Find(scene, "AdsGallery");
        return o ? (*o)["fields"]["AdsGallery"].value("status", "") : "";
    }
};

TEST_F(DesktopAdsTest, NoRewardModeClosesTheVideoBeforeItsRewardAndTheResultIsFail) {
    logFile = dir / "log.txt";
    game.emplace(std::vector<std::string>{"--data-dir", (dir / "data").string(), "--offscreen",
                                          "--fixed-step", "--size", "540x960", "--scene", "Gallery",
                                          "--ads", "noreward", "--script", "-"},
                 logFile);
    ASSERT_TRUE(game->Started());
    nlohmann::json scene = Inspect(0.1);
    if (scene.is_null()) {
        int code = game->Wait();
        if (code == EXIT_NO_WINDOW) GTEST_SKIP() << "no window or GL here: " << ReadText(logFile);
        FAIL() << "the program ended (" << code << "): " << ReadText(logFile);
    }
    Tap(scene, "AdsGallery/Panel/BtnStart");
    scene = WaitFor(
        [](const nlohmann::json& s) {
            const nlohmann::json* form = Find(s, "AdOverlay/ConsentForm");
            return form && (*form)["fields"]["Popup"]["state"] == "open";
        },
        "the consent form");
    ASSERT_FALSE(HasFailure());
    Tap(scene, "ConsentForm/popup/Content/BtnAccept");
    scene = WaitFor(
        [](const nlohmann::json& s) {
            const nlohmann::json* overlay = Find(s, "GameHub/AdOverlay");
            // The form is gone (its closing popup no longer covers the screen) and a video is in.
            return overlay && !Find(s, "AdOverlay/ConsentForm") &&
                   (*overlay)["fields"]["AdOverlay"]["ads"]["rewarded"]["ready"] == true;
        },
        "the form closing and a rewarded video loading");
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ((*Find(scene, "GameHub/AdOverlay"))["fields"]["AdOverlay"]["ads"]["mode"],
              "noreward");
    Tap(scene, "AdsGallery/Panel/BtnRewarded");
    scene = WaitFor([](const nlohmann::json& s) { return Status(s) == "Rewarded: FAIL"; },
                    "the rewarded result");
    ASSERT_FALSE(HasFailure());
    game->Send("quit");
    EXPECT_EQ(game->Wait(), 0) << ReadText(logFile);

    std::ifstream file(dir / "data" / "analytics.jsonl");
    std::vector<std::string> names;
    for (std::string line; std::getline(file, line);) {
        nlohmann::json event = nlohmann::json::parse(line);
        names.push_back(event["service"].get<std::string>() + ":" +
                        event["name"].get<std::string>());
    }
    auto has = [&](const std::string& n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    EXPECT_TRUE(has("first:ad_impression")) << "the video's impression";
    EXPECT_TRUE(has("second:impression_revenue"));
    EXPECT_FALSE(has("second:Ads_Rewarded")) << "closed before its reward";
}

}  // namespace
