// The prototype board in the desktop program (--scene Prototype) under SDL's offscreen driver,
// through `--script -`: level 1 is played to its win by tapping the free tiles each `inspect`
// answer names, Next is tapped on the win popup, and the next start of the program plays
// level 2. The ad-recording board (--scene PrototypeAd) shows its grid and frames a tapped
// tile. Skipped, with the program's reason, where no window or GL context can start.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramDriver.h"
#include "engine/core/Function.h"

namespace {

struct Seen {
    nlohmann::json manager, level, popup;
    nlohmann::json next;                // the Next button's object
    std::vector<nlohmann::json> tiles;  // floor tiles: path, rect, Tile fields
};

struct DesktopPrototypeTest : ::testing::Test {
    fs::path dir;
    fs::path logFile;
    std::optional<Driver> game;

    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = fs::path(TILE_BIN_DIR) / "e2e-desktop" / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    // Starts the program on `scene`; the first answer, or nothing (skip) without a window.
    std::optional<nlohmann::json> Start(const std::string& scene, const std::string& logName) {
        logFile = dir / logName;
        game.emplace(std::vector<std::string>{"--data-dir", (dir / "data").string(), "--offscreen",
                                              "--fixed-step", "--size", "540x960", "--seed", "4",
                                              "--scene", scene, "--script", "-"},
                     logFile);
        if (!game->Started()) return std::nullopt;
        return Inspect(0.02);
    }

    std::optional<nlohmann::json> Inspect(double seconds) {
        if (seconds > 0) game->Send("wait " + std::to_string(seconds));
        game->Send("inspect");
        std::string line = game->ReadLine();
        if (line.empty()) return std::nullopt;
        return nlohmann::json::parse(line);
    }

    static Seen Read(const nlohmann::json& scene) {
        Seen seen;
        for (const auto& object : scene["objects"]) {
            if (!object.contains("fields")) continue;
            const auto& f = object["fields"];
            if (f.contains("GameManager")) seen.manager = f["GameManager"];
            if (f.contains("LevelController")) seen.level = f["LevelController"];
            if (f.contains("WinPopUp")) seen.popup = f["WinPopUp"];
            std::string path = object["path"];
            if (path.ends_with("WinPopUp/Panel/NextBtn")) seen.next = object;
            if (f.contains("Tile") && path.find("/Floor") != std::string::npos)
                seen.tiles.push_back(object);
        }
        return seen;
    }

    Seen WaitFor(const engine::Function<bool(const Seen&)>& check, const std::string& what) {
        for (int i = 0; i < 600; ++i) {
            std::optional<nlohmann::json> scene = Inspect(0.05);
            if (!scene) {
                ADD_FAILURE() << "the program ended waiting for " << what << ": "
                              << ReadText(logFile);
                return {};
            }
            Seen seen = Read(*scene);
            if (check(seen)) return seen;
        }
        ADD_FAILURE() << what << " never happened";
        return {};
    }

    void Tap(const nlohmann::json& object) {
        const auto& r = object["rect"];
        game->Send("tap " + std::to_string(double(r[0]) + double(r[2]) / 2) + " " +
                   std::to_string(double(r[1]) + double(r[3]) / 2));
    }
};

TEST_F(DesktopPrototypeTest, Level1IsWonByTapsAndTheNextStartPlaysLevel2) {
    std::optional<nlohmann::json> first = Start("Prototype", "play.txt");
    if (!first) {
        int code = game->Wait();
        if (code == EXIT_NO_WINDOW) GTEST_SKIP() << "no window or GL here: " << ReadText(logFile);
        FAIL() << "the program ended (" << code << "): " << ReadText(logFile);
    }
    EXPECT_EQ((*first)["scene"], "Prototype");
    Seen start = WaitFor(
        [](const Seen& s) {
            if (s.tiles.size() != 9) return false;
            for (const auto& t : s.tiles)
                if (!t["fields"]["Tile"]["free"]) return false;
            return true;
        },
        "level 1 ready");
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(start.manager["currentLevel"], 1);

    int taps = 0;
    for (;;) {
        Seen now = WaitFor([](const Seen&) { return true; }, "a look");
        if (now.level.is_null() || now.level["won"]) break;
        std::map<int, int> inBar;
        for (int type : now.level["tilesInBar"])
            if (type) ++inBar[type];
        const nlohmann::json* choice = nullptr;
        for (int wanted : {2, 1, 0}) {
            for (const auto& t : now.tiles)
                if (t["fields"]["Tile"]["free"] &&
                    inBar[t["fields"]["Tile"]["tileType"]] == wanted) {
                    choice = &t;
                    break;
                }
            if (choice) break;
        }
        ASSERT_NE(choice, nullptr) << "no free tile to tap";
        std::string path = (*choice)["path"];
        Tap(*choice);
        ASSERT_LE(++taps, 9);
        WaitFor(
            [&](const Seen& s) {
                for (const auto& t : s.tiles)
                    if (t["path"] == path) return false;
                return true;
            },
            path + " leaving its floor");
        ASSERT_FALSE(HasFailure());
    }
    EXPECT_EQ(taps, 9);
    Seen won = WaitFor([](const Seen& s) { return !s.popup.is_null() && !s.next.is_null(); },
                       "the win popup");
    ASSERT_FALSE(HasFailure());
    game->Send("wait 0.3");
    game->Send("screenshot " + (dir / "win.png").string());
    Tap(won.next);
    Seen next = WaitFor(
        [](const Seen& s) {
            return s.popup.is_null() && s.manager["currentLevel"] == 2 && !s.tiles.empty();
        },
        "level 2 after Next");
    ASSERT_FALSE(HasFailure());
    game->Send("quit");
    EXPECT_EQ(game->Wait(), 0) << ReadText(logFile);

    // A new start of the program plays the level after the last win.
    std::optional<nlohmann::json> again = Start("Prototype", "again.txt");
    ASSERT_TRUE(again.has_value()) << ReadText(logFile);
    Seen second = WaitFor([](const Seen& s) { return !s.manager.is_null() && !s.tiles.empty(); },
                          "the second start");
    EXPECT_EQ(second.manager["currentLevel"], 2);
    game->Send("quit");
    EXPECT_EQ(game->Wait(), 0) << ReadText(logFile);
}

TEST_F(DesktopPrototypeTest, TheAdRecordingBoardFramesATappedTile) {
    std::optional<nlohmann::json> first = Start("PrototypeAd", "ad.txt");
    if (!first) {
        int code = game->Wait();
        if (code == EXIT_NO_WINDOW) GTEST_SKIP() << "no window or GL here: " << ReadText(logFile);
        FAIL() << "the program ended (" << code << "): " << ReadText(logFile);
    }
    std::optional<nlohmann::json> scene = Inspect(0.2);
    ASSERT_TRUE(scene.has_value());
    std::vector<nlohmann::json> tiles;
    for (const auto& object : (*scene)["objects"])
        if (object.contains("fields") && object["fields"].contains("AdTile"))
            tiles.push_back(object);
    ASSERT_EQ(tiles.size(), 36u);
    Tap(tiles[7]);
    std::optional<nlohmann::json> after = Inspect(0.05);
    ASSERT_TRUE(after.has_value());
    int framed = 0;
    for (const auto& object : (*after)["objects"])
        if (object.contains("fields") && object["fields"].contains("AdTile") &&
            object["fields"]["AdTile"]["selected"])
            ++framed;
    EXPECT_EQ(framed, 1);
    game->Send("quit");
    EXPECT_EQ(game->Wait(), 0) << ReadText(logFile);
}

}  // namespace
