// The desktop program's level list, pause, settings and rate popups through `--script -` on a
// fresh install, shown by the scene PopupGallery: the consent form answered, sound and music
// switched off in the pause popup and found off in the settings popup, the rate popup's like
// handing the store page to the system's opener once (a stand-in xdg-open earlier on PATH
// records it), the level list with level 1 current and level 2 locked, level 1 chosen and
// played; then the program started again on the same data folder: the switches and the rating
// are where the player left them. And on the level screen: pause, continue, and the level list
// opened from the pause playing the chosen level. And from the program's start: the menu's
// settings and levels buttons. Skipped, with the program's reason, where no
// window or GL context can start.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "ProgramDriver.h"

namespace {

using nlohmann::json;

struct DesktopPopupsTest : ::testing::Test {
    fs::path dir, logFile, opened;
    std::optional<Driver> game;
    std::string oldPath;

    void SetUp() override {
        // A folder per test: ctest runs the two side by side.
        dir = fs::path(TILE_BIN_DIR) / "e2e-desktop" /
              (std::string("Popups") +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "bin");
        logFile = dir / "log.txt";
        opened = dir / "opened.txt";
        {
            std::ofstream opener(dir / "bin" / "xdg-open");
            opener << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
        }
        fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", ((dir / "bin").string() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        game.reset();
        setenv("PATH", oldPath.c_str(), 1);
    }
    // Starts the program on the gallery, or with `first` as its first options.
    void Launch(std::vector<std::string> first = {"--scene", "PopupGallery"}) {
        std::vector<std::string> args{"--data-dir",  (dir / "data").string(),
                                      "--offscreen", "--fixed-step",
                                      "--size",      "540x960",
                                      "--ads",       "none",
                                      "--seed",      "5",
                                      "--script",    "-"};
        args.insert(args.begin(), first.begin(), first.end());
        game.emplace(args, logFile);
    }
    static std::string GameState(const json& scene) {
        const json* play = Find(scene, "GamePlayManager");
        return play ? (*play)["fields"]["GamePlayManager"]["gameState"].get<std::string>() : "";
    }

    std::optional<json> Scene(double wait) {
        if (wait > 0) game->Send("wait " + std::to_string(wait));
        game->Send("inspect");
        std::string line = game->ReadLine();
        if (line.empty()) return std::nullopt;
        return json::parse(line);
    }
    static const json* Find(const json& scene, const std::string& path) {
        for (const json& o : scene["objects"])
            if (o["path"] == path && o.value("active", true)) return &o;
        return nullptr;
    }
    static json Fields(const json& scene, const std::string& path, const std::string& name) {
        const json* o = Find(scene, path);
        return o && o->contains("fields") ? (*o)["fields"].value(name, json()) : json();
    }
    static std::string PopupState(const json& scene, const std::string& path,
                                  const std::string& name) {
        json f = Fields(scene, path, name);
        return f.is_object() ? f["state"].get<std::string>() : "closed";
    }
    // Taps the centre of the object at `path` and lets its animation and handler run.
    json Tap(const json& scene, const std::string& path, double wait = 1.0) {
        const json* o = Find(scene, path);
        EXPECT_TRUE(o && o->contains("rect")) << path << " is not on screen";
        if (o && o->contains("rect")) {
            const json& r = (*o)["rect"];
            int x = int(r[0].get<double>() + r[2].get<double>() / 2);
            int y = int(r[1].get<double>() + r[3].get<double>() / 2);
            game->Send("tap " + std::to_string(x) + " " + std::to_string(y));
        }
        return Scene(wait).value_or(json());
    }
    static json Cell(const json& scene, int level) {
        json list = Fields(scene, "Canvas/LevelPopup", "LevelPopup");
        if (!list.is_object()) return {};
        for (const json& c : list["cells"])
            if (c["level"] == level) return c;
        return {};
    }
};

TEST_F(DesktopPopupsTest, SwitchesRatingAndAChosenLevelOnAFreshInstallAndAfterARestart) {
    Launch();
    std::optional<json> scene = Scene(1.5);
    if (!scene) {
        int code = game->Wait();
        if (code == EXIT_NO_WINDOW) GTEST_SKIP() << "no window or GL here: " << ReadText(logFile);
        FAIL() << "the program ended (" << code << "): " << ReadText(logFile);
    }
    json s = Tap(*scene, "GameHub/AdOverlay/ConsentForm/popup/Content/BtnAccept", 1.5);

    const std::string pause = "Canvas/PausePopup2/popup/Content/";
    s = Tap(s, "Canvas/Buttons/BtnPause", 1.5);
    ASSERT_EQ(PopupState(s, "Canvas/PausePopup2", "PausePopup2"), "open");
    s = Tap(s, pause + "BtnSound");
    s = Tap(s, pause + "BtnMusic");
    EXPECT_EQ(Fields(s, "Canvas/PausePopup2", "PausePopup2")["sound"], false);
    EXPECT_EQ(Fields(s, "Canvas/PausePopup2", "PausePopup2")["music"], false);
    s = Tap(s, pause + "BtnContinue");
    EXPECT_EQ(PopupState(s, "Canvas/PausePopup2", "PausePopup2"), "closed");

    s = Tap(s, "Canvas/Buttons/BtnSettings", 1.5);
    json settings = Fields(s, "Canvas/SettingPopup", "SettingPopup");
    EXPECT_EQ(settings["sound"], false);
    EXPECT_EQ(settings["music"], false);
    s = Tap(s, "Canvas/SettingPopup/popup/Content/BtnRate", 2.0);
    ASSERT_EQ(PopupState(s, "Canvas/RatePopup", "RatePopup"), "open");
    s = Tap(s, "Canvas/RatePopup/popup/Content/BtnLike", 1.0);
    EXPECT_EQ(PopupState(s, "Canvas/RatePopup", "RatePopup"), "closed");
    for (int i = 0; i < 200 && !fs::exists(opened); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadText(opened),
              "https://play.google.com/store/apps/details?id=com.tileorchard.game\n");

    s = Tap(s, "Canvas/Buttons/BtnLevels", 2.0);
    ASSERT_EQ(PopupState(s, "Canvas/LevelPopup", "LevelPopup"), "open");
    EXPECT_EQ(Fields(s, "Canvas/LevelPopup", "LevelPopup")["stars"], "0/3000");
    EXPECT_EQ(Cell(s, 1)["current"], true);
    EXPECT_EQ(Cell(s, 2)["locked"], true);
    s = Tap(s, "Canvas/LevelPopup/popup/Content/List/Viewport/Content/Level1/itemLevelView", 3.0);
    EXPECT_EQ(s["scene"], "Play");
    const json* play = Find(s, "GamePlayManager");
    ASSERT_TRUE(play);
    EXPECT_EQ((*play)["fields"]["GamePlayManager"]["level"], 1);
    game->Send("quit");
    EXPECT_EQ(game->Wait(), 0);

    // Started again: everything where the player left it.
    Launch();
    scene = Scene(1.5);
    ASSERT_TRUE(scene);
    EXPECT_EQ(Find(*scene, "GameHub/AdOverlay/ConsentForm"), nullptr) << "answered once";
    s = Tap(*scene, "Canvas/Buttons/BtnSettings", 1.5);
    settings = Fields(s, "Canvas/SettingPopup", "SettingPopup");
    EXPECT_EQ(settings["sound"], false);
    EXPECT_EQ(settings["music"], false);
    s = Tap(s, "Canvas/SettingPopup/popup/BtnClose", 1.0);
    s = Tap(s, "Canvas/Buttons/BtnRate", 1.5);
    EXPECT_EQ(Fields(s, "Canvas/RatePopup", "RatePopup")["rated"], true);
    game->Send("quit");
    EXPECT_EQ(game->Wait(), 0);
}

// On the level screen: the pause button pauses, continue resumes, and the level list opened
// from the pause plays the chosen level (once: the stored level stays).
TEST_F(DesktopPopupsTest, TheLevelScreensPauseResumesAndItsLevelListPlaysTheChosenLevel) {
    Launch({"--level", "2"});
    std::optional<json> scene = Scene(3);
    if (!scene) {
        int code = game->Wait();
        if (code == EXIT_NO_WINDOW) GTEST_SKIP() << "no window or GL here: " << ReadText(logFile);
        FAIL() << "the program ended (" << code << "): " << ReadText(logFile);
    }
    json s = Tap(*scene, "GameHub/AdOverlay/ConsentForm/popup/Content/BtnAccept", 1.5);
    ASSERT_EQ(GameState(s), "PLAYING");
    s = Tap(s, "Canvas/Header/BtnPause", 1.5);
    EXPECT_EQ(GameState(s), "PAUSE");
    ASSERT_EQ(PopupState(s, "Canvas/PausePopup2", "PausePopup2"), "open");
    s = Tap(s, "Canvas/PausePopup2/popup/Content/BtnContinue", 1.0);
    EXPECT_EQ(GameState(s), "PLAYING");
    EXPECT_EQ(PopupState(s, "Canvas/PausePopup2", "PausePopup2"), "closed");

    s = Tap(s, "Canvas/Header/BtnPause", 1.5);
    s = Tap(s, "Canvas/PausePopup2/popup/Content/BtnLevels", 2.0);
    ASSERT_EQ(PopupState(s, "Canvas/LevelPopup", "LevelPopup"), "open");
    EXPECT_EQ(GameState(s), "PAUSE");
    EXPECT_EQ(Cell(s, 1)["current"], true);
    s = Tap(s, "Canvas/LevelPopup/popup/Content/List/Viewport/Content/Level1/itemLevelView", 3.0);
    const json* play = Find(s, "GamePlayManager");
    ASSERT_TRUE(play);
    EXPECT_EQ((*play)["fields"]["GamePlayManager"]["level"], 1);
    game->Send("quit");
    EXPECT_EQ(game->Wait(), 0);
}

// From the start of the program: the boot, the consent form, the menu; its settings button
// opens the settings popup, its levels button the level list, whose level 1 is then played.
TEST_F(DesktopPopupsTest, TheMenusSettingsAndLevelListOpenFromItsButtons) {
    Launch({});
    std::optional<json> scene = Scene(1.0);
    if (!scene) {
        int code = game->Wait();
        if (code == EXIT_NO_WINDOW) GTEST_SKIP() << "no window or GL here: " << ReadText(logFile);
        FAIL() << "the program ended (" << code << "): " << ReadText(logFile);
    }
    // The first start asks for consent over the boot screen; the menu comes after the answer.
    for (int i = 0;
         i < 20 && PopupState(*scene, "GameHub/AdOverlay/ConsentForm", "Popup") != "open"; ++i)
        scene = Scene(0.5);
    json s = Tap(*scene, "GameHub/AdOverlay/ConsentForm/popup/Content/BtnAccept", 1.0);
    for (int i = 0; i < 20 && s["scene"] != "Menu"; ++i) s = Scene(0.5).value_or(json());
    ASSERT_EQ(s["scene"], "Menu");
    s = Scene(1.5).value_or(json());  // the menu's entrance
    s = Tap(s, "Canvas/BtnSetting", 1.5);
    EXPECT_EQ(PopupState(s, "Canvas/SettingPopup", "SettingPopup"), "open");
    s = Tap(s, "Canvas/SettingPopup/popup/BtnClose", 1.0);
    EXPECT_EQ(PopupState(s, "Canvas/SettingPopup", "SettingPopup"), "closed");
    s = Tap(s, "Canvas/BtnLevel", 2.0);
    ASSERT_EQ(PopupState(s, "Canvas/LevelPopup", "LevelPopup"), "open");
    EXPECT_EQ(Cell(s, 1)["current"], true);
    s = Tap(s, "Canvas/LevelPopup/popup/Content/List/Viewport/Content/Level1/itemLevelView", 3.0);
    EXPECT_EQ(s["scene"], "Play");
    game->Send("quit");
    EXPECT_EQ(game->Wait(), 0);
}

}  // namespace
