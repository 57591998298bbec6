// The desktop program's way in under SDL's offscreen driver, through `--script -`, from a
// fresh install: the boot screen's bar, the consent form answered by a tap, the menu, Play,
// level 1 won through its tutorial by taps (the window's close button waits for the win
// screen), its reward claimed and home to the menu with the new numbers, the close button
// quitting the program from the menu; then a restart on the same data folder finds
// everything where the player left it: music switched off in the settings, level 1 replayed
// from the level list and won after a long wait that drains the score (fewer stars this time:
// the list and the stored best stay at the first win's stars; the progress stays at level 2),
// level 2 played; a third start finds the music still off and the best stars kept. Screenshots of
// the boot screen and the menu stay in the test's folder. Skipped, with the program's reason, where
// no window or GL context can start.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramDriver.h"
#include "engine/core/Function.h"
#include "engine/storage/SqliteStore.h"

namespace {

// Seconds of play allowed for one change.
constexpr double STEP_LIMIT = 60;

class DesktopWayInTest : public ::testing::Test {
  protected:
    fs::path dir;
    fs::path logFile;
    std::optional<Driver> game;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("tile-orchard-wayin-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        game.reset();
        if (!HasFailure()) fs::remove_all(dir);
    }

    bool Start(const std::string& logName) {
        logFile = dir / logName;
        game.emplace(std::vector<std::string>{"--data-dir", (dir / "data").string(), "--offscreen",
                                              "--fixed-step", "--size", "540x960", "--seed", "11",
                                              "--script", "-"},
                     logFile);
        return game->Started();
    }
    // The scene description after `seconds`; null when the program has ended.
    nlohmann::json Inspect(double seconds = 0) {
        if (seconds > 0) game->Send("wait " + std::to_string(seconds));
        game->Send("inspect");
        std::string line = game->ReadLine();
        if (line.empty()) return nullptr;
        return nlohmann::json::parse(line);
    }
    // The object at `path` (or ending in "/path") while it is shown; hidden ones are listed
    // with "active": false and count as absent here.
    static const nlohmann::json* Object(const nlohmann::json& scene, const std::string& path) {
        for (const auto& object : scene["objects"]) {
            const std::string at = object.value("path", "");
            if ((at == path || at.ends_with("/" + path)) && object.value("active", true))
                return &object;
        }
        return nullptr;
    }
    // The published fields of the component `name` on the first object that has it.
    static nlohmann::json Fields(const nlohmann::json& scene, const std::string& name) {
        for (const auto& object : scene["objects"])
            if (object.contains("fields") && object["fields"].contains(name))
                return object["fields"][name];
        return nullptr;
    }
    // Waits a few frames at a time for `check`; fails the test after STEP_LIMIT seconds.
    nlohmann::json WaitFor(const engine::Function<bool(const nlohmann::json&)>& check,
                           const std::string& what) {
        for (double t = 0; t < STEP_LIMIT; t += 0.05) {
            nlohmann::json scene = Inspect(0.05);
            if (scene.is_null()) {
                ADD_FAILURE() << "the program ended waiting for " << what << ": "
                              << ReadText(logFile);
                return nullptr;
            }
            if (check(scene)) return scene;
        }
        std::ofstream(dir / "last-scene.json") << Inspect().dump();  // kept for a look
        ADD_FAILURE() << what << " never happened";
        return nullptr;
    }
    void TapObject(const nlohmann::json& scene, const std::string& path) {
        const nlohmann::json* object = Object(scene, path);
        ASSERT_TRUE(object && object->contains("rect")) << path;
        const auto& r = (*object)["rect"];
        game->Send("tap " + std::to_string(double(r[0]) + double(r[2]) / 2) + " " +
                   std::to_string(double(r[1]) + double(r[3]) / 2));
    }
    nlohmann::json MenuReady() {
        return WaitFor(
            [](const nlohmann::json& s) {
                auto menu = Fields(s, "MenuManager");
                return s["scene"] == "Menu" && !menu.is_null() && menu["entranceFinished"] == true;
            },
            "the menu with its controls in");
    }
    void AnswerConsent() {
        nlohmann::json scene = WaitFor(
            [](const nlohmann::json& s) {
                const nlohmann::json* form = Object(s, "AdOverlay/ConsentForm");
                return form && form->contains("fields") &&
                       (*form)["fields"]["Popup"].value("state", "") == "open" &&
                       Object(s, "ConsentForm/popup/Content/BtnAccept");
            },
            "the consent form");
        if (scene.is_null()) return;
        EXPECT_EQ(scene["scene"], "Boot") << "asked before the menu";
        TapObject(scene, "ConsentForm/popup/Content/BtnAccept");
    }
    // The stars the level list shows on level `level`'s cell; -1 when the cell is not built.
    static int ListedStars(const nlohmann::json& scene, int level) {
        nlohmann::json list = Fields(scene, "LevelPopup");
        if (list.is_null()) return -1;
        for (const auto& cell : list["cells"])
            if (cell["level"] == level) return cell["stars"];
        return -1;
    }
    // The level list opened from the menu, filled, with level 1's cell on screen.
    nlohmann::json OpenLevelList(const nlohmann::json& menu) {
        TapObject(menu, "Canvas/BtnLevel");
        return WaitFor(
            [](const nlohmann::json& s) {
                const nlohmann::json* cell = Object(s, "Level1/itemLevelView");
                nlohmann::json list = Fields(s, "LevelPopup");
                return cell && cell->contains("rect") && !list.is_null() && list["filled"] == true;
            },
            "level 1 in the level list");
    }
    // The stored best stars ("level_stars" texts), read once the program has ended.
    std::string StoredStars() const {
        auto store = engine::SqliteStore::Open({.folder = dir / "data"});
        return store ? store->GetString("levelStar", "") : std::string("(no store)");
    }
    // Whether the object at `path` is shown and its button takes taps.
    static bool TakesTaps(const nlohmann::json& scene, const std::string& path) {
        const nlohmann::json* object = Object(scene, path);
        return object && object->contains("rect") && object->contains("fields") &&
               (*object)["fields"]["Button"].value("interactable", false);
    }
    // Closes a full-screen ad on `scene` once it can be closed.
    void CloseAdIfClosable(const nlohmann::json& scene) {
        if (!TakesTaps(scene, "AdOverlay/AdCard/popup/BtnClose")) return;
        TapObject(scene, "AdOverlay/AdCard/popup/BtnClose");
        game->Send("wait 0.5");
    }
    // The win screen: the plain claim, then home, past the interstitial before the menu.
    nlohmann::json ClaimAndGoHome() {
        const std::string claim = "WinPopup2/popup/Content/PopupReward/BtnClaim";
        const std::string home = "WinPopup2/popup/Content/PopupAction/BtnHome";
        if (WaitFor([&](const nlohmann::json& s) { return TakesTaps(s, claim); }, "the claim")
                .is_null())
            return nullptr;
        TapObject(Inspect(0.4), claim);
        if (WaitFor([&](const nlohmann::json& s) { return TakesTaps(s, home); }, "home").is_null())
            return nullptr;
        TapObject(Inspect(0.4), home);
        return WaitFor(
            [this](const nlohmann::json& s) {
                CloseAdIfClosable(s);
                auto menu = Fields(s, "MenuManager");
                return s["scene"] == "Menu" && !menu.is_null() && menu["entranceFinished"] == true;
            },
            "the menu after the win");
    }
    // Wins the level on screen: the tutorial's tiles first, then pictures the bar holds most.
    void WinTheLevel() {
        WaitFor(
            [](const nlohmann::json& s) {
                return Fields(s, "GameLevelManager").value("gameState", "") == "PLAYING";
            },
            "play starting");
        for (int taps = 0; taps < 200; ++taps) {
            nlohmann::json scene = Inspect();
            ASSERT_FALSE(scene.is_null());
            nlohmann::json board = Fields(scene, "GameLevelManager");
            std::string state = board.value("gameState", "");
            if (state == "WIN") return;
            ASSERT_EQ(state, "PLAYING");
            std::map<int, int> inBar;
            for (int picture : board["bar"])
                if (picture) ++inBar[picture];
            const nlohmann::json* best = nullptr;
            int bestScore = -1;
            for (const auto& object : scene["objects"]) {
                if (!object.contains("fields") || !object["fields"].contains("ItemTile") ||
                    !object.contains("rect"))
                    continue;
                const auto& t = object["fields"]["ItemTile"];
                if (!t["free"]) continue;
                int score = (t.value("tutorial", false) ? 100 : 0) + inBar[t["picture"].get<int>()];
                if (score > bestScore) best = &object, bestScore = score;
            }
            if (!best) {
                game->Send("wait 0.1");
                continue;
            }
            TapObject(scene, (*best)["path"]);
            game->Send("wait 0.4");
        }
        FAIL() << "the level was not won after 200 taps";
    }
};

TEST_F(DesktopWayInTest, AFreshInstallBootsAsksConsentShowsTheMenuAndKeepsWhereThePlayerLeft) {
    ASSERT_TRUE(Start("first.txt"));
    nlohmann::json boot = Inspect(0.5);
    if (boot.is_null()) {
        int code = game->Wait();
        if (code == EXIT_NO_WINDOW) GTEST_SKIP() << ReadText(logFile);
        FAIL() << "exit " << code << ": " << ReadText(logFile);
    }
    EXPECT_EQ(boot["scene"], "Boot");
    auto loader = Fields(boot, "LoadSceneManager");
    EXPECT_GT(loader["progress"].get<double>(), 0.2);
    EXPECT_LT(loader["progress"].get<double>(), 1.0);
    game->Send("screenshot " + (dir / "boot.png").string());

    AnswerConsent();
    nlohmann::json menu = MenuReady();
    ASSERT_FALSE(menu.is_null());
    auto fields = Fields(menu, "MenuManager");
    EXPECT_EQ(fields["txtLevel"], "Level:1");
    EXPECT_EQ(fields["coins"], 100);
    EXPECT_EQ(fields["chest"]["stars"], 0);
    for (const char* button : {"btnSetting", "btnShop", "btnPlay", "btnLevel", "btnAddCoin"})
        EXPECT_EQ(fields["buttons"][button]["interactable"], true) << button;
    EXPECT_EQ(fields["buttons"]["btnChest"]["interactable"], false) << "an empty chest";
    game->Send("screenshot " + (dir / "menu.png").string());

    TapObject(menu, "Canvas/BtnPlay");
    WaitFor([](const nlohmann::json& s) { return s["scene"] == "Play"; }, "the level screen");
    WinTheLevel();
    ASSERT_FALSE(HasFailure());
    game->Send("back");  // Escape waits for the win screen's choice
    EXPECT_EQ(Inspect(0.3)["scene"], "Play");
    menu = ClaimAndGoHome();
    ASSERT_FALSE(menu.is_null());
    fields = Fields(menu, "MenuManager");
    EXPECT_EQ(fields["txtLevel"], "Level:2");
    const int coinsAfterWin = fields["coins"];
    const int chestAfterWin = fields["chest"]["stars"];
    EXPECT_GT(coinsAfterWin, 100) << "the win's reward";
    EXPECT_GT(chestAfterWin, 0) << "the win's stars";
    game->Send("back");  // from the menu: the program quits
    EXPECT_EQ(game->Wait(), 0) << ReadText(logFile);

    ASSERT_TRUE(Start("second.txt"));
    menu = MenuReady();
    ASSERT_FALSE(menu.is_null());
    EXPECT_FALSE(Object(menu, "AdOverlay/ConsentForm")) << "the answer was kept";
    fields = Fields(menu, "MenuManager");
    EXPECT_EQ(fields["txtLevel"], "Level:2");
    EXPECT_EQ(fields["coins"], coinsAfterWin);
    EXPECT_EQ(fields["chest"]["stars"], chestAfterWin);

    // The settings: music off, kept for the next start.
    TapObject(menu, "Canvas/BtnSetting");
    nlohmann::json settings = WaitFor(
        [](const nlohmann::json& s) {
            const nlohmann::json* music = Object(s, "SettingPopup/popup/Content/BtnMusic");
            return music && music->contains("rect");
        },
        "the settings popup");
    ASSERT_FALSE(settings.is_null());
    TapObject(Inspect(0.6), "SettingPopup/popup/Content/BtnMusic");  // once it has popped in
    settings = WaitFor([](const nlohmann::json& s) { return s["config"]["isMusic"] == false; },
                       "the music switched off");
    ASSERT_FALSE(settings.is_null());
    TapObject(settings, "SettingPopup/popup/BtnClose");
    WaitFor([](const nlohmann::json& s) { return !Object(s, "Canvas/SettingPopup"); },
            "the settings popup closing");

    // The level list: level 1 played again, won again after a long wait, with fewer stars;
    // the best stars stay and the progress stays at level 2.
    nlohmann::json list = OpenLevelList(Inspect());
    ASSERT_FALSE(list.is_null());
    list = Inspect(0.6);
    const int bestStars = ListedStars(list, 1);
    EXPECT_EQ(bestStars, 3) << "level 1 won through its tutorial with the score untouched";
    TapObject(list, "Level1/itemLevelView");
    // A chosen level may come after an interstitial: it is closed once it can be.
    nlohmann::json replay = WaitFor(
        [this](const nlohmann::json& s) {
            CloseAdIfClosable(s);
            return !Fields(s, "GameLevelManager").is_null();
        },
        "level 1's board");
    ASSERT_FALSE(replay.is_null());
    EXPECT_EQ(Fields(replay, "GamePlayManager")["level"], 1);
    ASSERT_FALSE(WaitFor(
                     [](const nlohmann::json& s) {
                         return Fields(s, "GameLevelManager").value("gameState", "") == "PLAYING";
                     },
                     "the replay starting")
                     .is_null());
    // No triple for 40 seconds: after the grace time the score sinks below the first star's
    // threshold, and the triples that win the level never buy it back.
    game->Send("wait 40");
    WinTheLevel();
    ASSERT_FALSE(HasFailure());
    nlohmann::json won =
        WaitFor([](const nlohmann::json& s) { return !Fields(s, "WinPopup2").is_null(); },
                "the win screen of the replay");
    ASSERT_FALSE(won.is_null());
    const int replayStars = Fields(won, "WinPopup2")["stars"];
    EXPECT_GT(replayStars, 0);
    EXPECT_LT(replayStars, bestStars) << "the wait cost stars";
    menu = ClaimAndGoHome();
    ASSERT_FALSE(menu.is_null());
    EXPECT_EQ(Fields(menu, "MenuManager")["txtLevel"], "Level:2");
    list = OpenLevelList(menu);
    ASSERT_FALSE(list.is_null());
    EXPECT_EQ(ListedStars(Inspect(0.6), 1), bestStars) << "the list shows the best stars";
    TapObject(Inspect(), "LevelPopup/popup/BtnClose");
    menu = WaitFor([](const nlohmann::json& s) { return !Object(s, "Canvas/LevelPopup"); },
                   "the level list closing");
    ASSERT_FALSE(menu.is_null());

    TapObject(menu, "Canvas/BtnPlay");
    nlohmann::json play =
        WaitFor([](const nlohmann::json& s) { return !Fields(s, "GamePlayManager").is_null(); },
                "the level screen");
    ASSERT_FALSE(play.is_null());
    EXPECT_EQ(Fields(play, "GamePlayManager")["level"], 2);
    WaitFor(
        [](const nlohmann::json& s) {
            return Fields(s, "GamePlayManager")["gameState"] == "PLAYING";
        },
        "level 2 taking taps");
    // Escape pauses the level (the attempt is kept); a second one is the pause's Continue.
    game->Send("back");
    ASSERT_FALSE(WaitFor(
                     [](const nlohmann::json& s) {
                         return Fields(s, "GamePlayManager")["popup"] == "PausePopup2";
                     },
                     "the pause popup")
                     .is_null());
    Inspect(1.0);
    game->Send("back");
    ASSERT_FALSE(WaitFor(
                     [](const nlohmann::json& s) {
                         return Fields(s, "GamePlayManager")["gameState"] == "PLAYING";
                     },
                     "play going on")
                     .is_null());
    EXPECT_EQ(Inspect(0.5)["scene"], "Play");
    // The window's close button quits from anywhere.
    game->Send("close");
    EXPECT_EQ(game->Wait(), 0) << ReadText(logFile);

    EXPECT_EQ(StoredStars(), "[\"1_" + std::to_string(bestStars) + "\"]") << "the stored best";

    ASSERT_TRUE(Start("third.txt"));
    menu = MenuReady();
    ASSERT_FALSE(menu.is_null());
    EXPECT_EQ(menu["config"]["isMusic"], false) << "the music switch was kept";
    EXPECT_EQ(Fields(menu, "MenuManager")["txtLevel"], "Level:2");
    list = OpenLevelList(menu);
    ASSERT_FALSE(list.is_null());
    EXPECT_EQ(ListedStars(Inspect(0.6), 1), bestStars) << "the best stars after a restart";
    // Escape closes the level list as its close button would; the menu stays.
    game->Send("back");
    ASSERT_FALSE(WaitFor([](const nlohmann::json& s) { return !Object(s, "Canvas/LevelPopup"); },
                         "the level list closing")
                     .is_null());
    EXPECT_EQ(Inspect(0.5)["scene"], "Menu");
    game->Send("back");
    EXPECT_EQ(game->Wait(), 0) << ReadText(logFile);
}

}  // namespace
