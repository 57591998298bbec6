// The desktop program's level screen played to its end under SDL's offscreen driver, through
// `--script -`: free tiles are found in each `inspect` answer and tapped at their rectangle's
// centre, one seeded level won by matching pictures in the bar, another lost by filling the
// bar with pictures that never make a triple. Screenshots of each end stay in the test's
// folder. Skipped, with the program's reason, where no window or GL context can start.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramDriver.h"
#include "engine/assets/Resources.h"
#include "engine/core/Function.h"

namespace {

constexpr int BAR_PLACES = 7;
// Seconds of play allowed for one change (the entrance, a flight, the end of the level).
constexpr int STEP_LIMIT = 300;

struct Tile {
    std::string path;
    int picture = 0;
    std::string state;
    bool free = false;
    double x = 0, y = 0;  // the centre of its screen rectangle, in pixels
};

struct Board {
    nlohmann::json scene;
    nlohmann::json fields;  // the board's published fields: bar, gameState, tilesOnBoard...
    std::vector<Tile> tiles;

    std::string GameState() const { return fields.value("gameState", ""); }
    std::map<int, int> BarCounts() const {
        std::map<int, int> counts;
        for (int picture : fields["bar"])
            if (picture) ++counts[picture];
        return counts;
    }
    int BarFilled() const {
        int n = 0;
        for (const auto& [picture, count] : BarCounts()) n += count;
        return n;
    }
};

Board ReadBoard(const nlohmann::json& scene) {
    Board board{.scene = scene};
    for (const auto& object : scene["objects"]) {
        if (!object.contains("fields")) continue;
        const auto& fields = object["fields"];
        if (fields.contains("GameLevelManager")) board.fields = fields["GameLevelManager"];
        if (!fields.contains("ItemTile") || !object.contains("rect")) continue;
        const auto& t = fields["ItemTile"];
        const auto& r = object["rect"];
        board.tiles.push_back({.path = object["path"],
                               .picture = t["picture"],
                               .state = t["state"],
                               .free = t["free"],
                               .x = double(r[0]) + double(r[2]) / 2,
                               .y = double(r[1]) + double(r[3]) / 2});
    }
    return board;
}

// Chooses the next free tile to tap, or nothing to wait a moment.
using Strategy = engine::Function<std::optional<Tile>(const std::vector<Tile>&, const Board&)>;

// Good play: a free tile whose picture is in the bar twice, then once, then any.
std::optional<Tile> Matching(const std::vector<Tile>& free, const Board& board) {
    auto counts = board.BarCounts();
    for (int wanted : {2, 1})
        for (const Tile& t : free)
            if (counts[t.picture] == wanted) return t;
    return free.front();
}

// Bad play: a picture not in the bar, else one there once; never a third.
std::optional<Tile> NeverMatching(const std::vector<Tile>& free, const Board& board) {
    auto counts = board.BarCounts();
    for (int wanted : {0, 1})
        for (const Tile& t : free)
            if (counts[t.picture] == wanted) return t;
    return std::nullopt;
}

struct DesktopPlayTest : ::testing::Test {
    fs::path dir;
    std::optional<Driver> game;

    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = fs::path(TILE_BIN_DIR) / "e2e-desktop" / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    // Starts the program on the level screen with the test's own data folder; false when it
    // cannot open a window here (the reason is in `skipReason`).
    bool Start(std::vector<std::string> args, const std::string& logName, bool ownDataDir = true) {
        std::vector<std::string> all = {"--offscreen", "--fixed-step", "--size",
                                        "540x960",     "--scene",      "Play"};
        if (ownDataDir) all.insert(all.begin(), {"--data-dir", (dir / "data").string()});
        all.insert(all.end(), args.begin(), args.end());
        all.insert(all.end(), {"--script", "-"});
        logFile = dir / logName;
        game.emplace(all, logFile);
        return game->Started();
    }

    // The scene after `seconds` of play; nothing when the program has ended.
    std::optional<Board> Inspect(double seconds) {
        if (seconds > 0) game->Send("wait " + std::to_string(seconds));
        game->Send("inspect");
        std::string line = game->ReadLine();
        if (line.empty()) return std::nullopt;
        return ReadBoard(nlohmann::json::parse(line));
    }

    // Waits (a frame at a time) for `check`; fails the test after STEP_LIMIT seconds.
    Board WaitFor(const engine::Function<bool(const Board&)>& check, const std::string& what) {
        for (int i = 0; i < STEP_LIMIT * 60; i += 3) {
            std::optional<Board> board = Inspect(0.05);
            if (!board) {
                ADD_FAILURE() << "the program ended waiting for " << what << ": "
                              << ReadText(logFile);
                return {};
            }
            if (!board->fields.is_null() && check(*board)) return *board;
        }
        ADD_FAILURE() << what << " never happened";
        return {};
    }

    // The first start asks for consent over the level screen: waits for the form to be open
    // and taps Accept (or Decline), then waits for it to close.
    void AnswerConsentForm(bool accept) {
        const std::string button =
            accept ? "ConsentForm/popup/Content/BtnAccept" : "ConsentForm/popup/Content/BtnDecline";
        std::vector<double> rect;
        WaitFor(
            [&](const Board& b) {
                bool open = false;
                for (const auto& object : b.scene["objects"]) {
                    std::string path = object.value("path", "");
                    if (path.ends_with("AdOverlay/ConsentForm") && object.contains("fields"))
                        open = object["fields"]["Popup"].value("state", "") == "open";
                    if (path.ends_with(button) && object.contains("rect"))
                        rect = object["rect"].get<std::vector<double>>();
                }
                return open && rect.size() == 4;
            },
            "the consent form");
        if (HasFailure()) return;
        game->Send("tap " + std::to_string(rect[0] + rect[2] / 2) + " " +
                   std::to_string(rect[1] + rect[3] / 2));
        WaitFor(
            [](const Board& b) {
                for (const auto& object : b.scene["objects"])
                    if (object.value("path", "").ends_with("AdOverlay/ConsentForm") &&
                        object.value("active", false))
                        return false;
                return true;
            },
            "the consent form closing");
    }

    // The booster introduction on screen ("tut_3", ...) and the button its pointer names.
    static std::pair<std::string, std::string> Introduction(const Board& board) {
        for (const auto& object : board.scene["objects"])
            if (object.value("path", "") == "GamePlayManager" && object.contains("fields")) {
                const auto& t = object["fields"]["GamePlayManager"]["tutorial"];
                if (t["showing"].is_string() && t["hand"].is_string())
                    return {t["showing"], t["hand"]};
            }
        return {};
    }
    // Ends the introduction on screen by tapping the button it points at, as a player does.
    void EndIntroduction(const Board& board) {
        auto [showing, button] = Introduction(board);
        for (const auto& object : board.scene["objects"])
            if (object.value("path", "") == "Canvas/Footer/" + button && object.contains("rect")) {
                const auto& r = object["rect"];
                game->Send("tap " + std::to_string(double(r[0]) + double(r[2]) / 2) + " " +
                           std::to_string(double(r[1]) + double(r[3]) / 2));
            }
        WaitFor([](const Board& b) { return Introduction(b).first.empty(); },
                "the introduction " + showing + " ending");
    }

    // Taps tiles chosen by `choose` until the game leaves PLAYING; the number of taps.
    int PlayOut(const Strategy& choose) {
        int taps = 0;
        for (;;) {
            std::optional<Board> board = Inspect(0);
            if (!board || board->GameState() != "PLAYING") return taps;
            if (!Introduction(*board).first.empty()) {
                EndIntroduction(*board);
                if (HasFailure()) return taps;
                continue;
            }
            std::vector<Tile> free;
            for (const Tile& t : board->tiles)
                if (t.free) free.push_back(t);
            std::optional<Tile> tile;
            if (!free.empty() && board->BarFilled() < BAR_PLACES) tile = choose(free, *board);
            if (!tile) {
                game->Send("wait 0.05");  // the last flights land; the end is on its way
                continue;
            }
            game->Send("tap " + std::to_string(tile->x) + " " + std::to_string(tile->y));
            if (++taps > 200) {
                ADD_FAILURE() << "the level did not end after 200 taps";
                return taps;
            }
            std::string path = tile->path;
            WaitFor(
                [&](const Board& now) {
                    for (const Tile& t : now.tiles)
                        if (t.path == path && t.state == "FLOOR") return false;
                    return true;
                },
                "tile " + path + " leaving the board");
            if (HasFailure()) return taps;
        }
    }

    fs::path logFile;
};

TEST_F(DesktopPlayTest, SeededLevelWonByMatchingAndTheNextStartShowsTheUnlockedLevel) {
    ASSERT_TRUE(Start({"--level", "3", "--seed", "11"}, "win.txt"));
    std::optional<Board> first = Inspect(0.02);
    if (!first) {
        int code = game->Wait();
        if (code == EXIT_NO_WINDOW) GTEST_SKIP() << "no window or GL here: " << ReadText(logFile);
        FAIL() << "the program ended (" << code << "): " << ReadText(logFile);
    }
    EXPECT_EQ(first->scene["scene"], "Play");
    Board start = WaitFor([](const Board& b) { return b.GameState() == "PLAYING"; }, "play");
    ASSERT_FALSE(HasFailure());
    int tiles = start.fields["tilesOnBoard"];
    EXPECT_GT(tiles, 0);
    AnswerConsentForm(true);
    game->Send("screenshot " + (dir / "win-start.png").string());

    int taps = PlayOut(Matching);
    Board end = WaitFor([](const Board& b) { return b.GameState() != "PLAYING"; }, "the end");
    game->Send("screenshot " + (dir / "win-end.png").string());
    EXPECT_EQ(end.GameState(), "WIN");
    // Level 3 first shows the hint's introduction, ended by a hint that takes a triple.
    EXPECT_EQ(taps, tiles - 3) << "every tile tapped once, but the hint's three";
    EXPECT_EQ(end.fields["tilesOnBoard"], 0);
    game->Send("quit");
    EXPECT_EQ(game->Wait(), 0) << ReadText(logFile);
    EXPECT_EQ(
        engine::DecodeImage(engine::ReadFileBytes((dir / "win-end.png").string()), "shot").width,
        540);

    // Started again with the stored level, the level screen plays level 4.
    ASSERT_TRUE(Start({"--seed", "11"}, "next.txt"));
    ASSERT_TRUE(Inspect(0.02)) << ReadText(logFile);
    Board next = WaitFor([](const Board& b) { return b.GameState() == "PLAYING"; }, "play");
    EXPECT_NE(next.scene.dump().find("\"Level: 4\""), std::string::npos)
        << "the caption names the unlocked level";
    game->Send("quit");
    EXPECT_EQ(game->Wait(), 0);
}

TEST_F(DesktopPlayTest, SeededLevelLostByFillingTheBarWithoutATriple) {
    ASSERT_TRUE(Start({"--level", "6", "--seed", "5"}, "lose.txt"));
    std::optional<Board> first = Inspect(0.02);
    if (!first) {
        int code = game->Wait();
        if (code == EXIT_NO_WINDOW) GTEST_SKIP() << "no window or GL here: " << ReadText(logFile);
        FAIL() << "the program ended (" << code << "): " << ReadText(logFile);
    }
    WaitFor([](const Board& b) { return b.GameState() == "PLAYING"; }, "play");
    ASSERT_FALSE(HasFailure());
    AnswerConsentForm(false);
    int taps = PlayOut(NeverMatching);
    Board end = WaitFor([](const Board& b) { return b.GameState() != "PLAYING"; }, "the end");
    game->Send("screenshot " + (dir / "lose-end.png").string());
    EXPECT_EQ(end.GameState(), "LOSE");
    EXPECT_EQ(taps, BAR_PLACES);
    EXPECT_EQ(end.BarFilled(), BAR_PLACES);
    for (const auto& [picture, count] : end.BarCounts()) EXPECT_LT(count, 3) << picture;
    game->Send("quit");
    EXPECT_EQ(game->Wait(), 0) << ReadText(logFile);

    // A loss unlocks nothing: the next start plays level 1 again.
    ASSERT_TRUE(Start({"--seed", "5"}, "next.txt"));
    ASSERT_TRUE(Inspect(0.02)) << ReadText(logFile);
    Board next = WaitFor([](const Board& b) { return b.GameState() == "PLAYING"; }, "play");
    EXPECT_NE(next.scene.dump().find("\"Level: 1\""), std::string::npos);
    game->Send("quit");
    EXPECT_EQ(game->Wait(), 0);
}

// A designer's level file: played to a win on a throw-away store, the player's progress in
// the default data folder stays as it was; with --data-dir the win goes to that folder.
TEST_F(DesktopPlayTest, ALevelFileLeavesTheProgressStoreUntouchedUnlessADataDirIsGiven) {
    const std::string level = std::string(TILE_SOURCE_DIR) + "/tests/game/play/fixtures/small.tmj";
    // The default data folder of the runs below is the test's own.
    const fs::path xdg = dir / "xdg";
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    struct Unset {
        ~Unset() { unsetenv("XDG_DATA_HOME"); }
    } unset;

    // Plays the level file as level 3 to a win; false when no window can start here.
    auto winLevelFile = [&](bool ownDataDir, const std::string& log) {
        if (!Start({"--level-file", level, "--as-level", "3", "--seed", "11"}, log, ownDataDir))
            return false;
        if (!Inspect(0.02)) {
            int code = game->Wait();
            if (code == EXIT_NO_WINDOW) return false;
            ADD_FAILURE() << "the program ended (" << code << "): " << ReadText(logFile);
            return true;
        }
        WaitFor([](const Board& b) { return b.GameState() == "PLAYING"; }, "play");
        // A designer's run on the throw-away store is not a player: no form and no ads. With
        // --data-dir it is the player's own store, and a fresh one asks.
        if (ownDataDir) AnswerConsentForm(true);
        PlayOut(Matching);
        Board end = WaitFor([](const Board& b) { return b.GameState() != "PLAYING"; }, "the end");
        EXPECT_EQ(end.GameState(), "WIN");
        EXPECT_NE(end.scene.dump().find("\"Level: 3\""), std::string::npos);
        if (!ownDataDir)
            for (const auto& object : end.scene["objects"]) {
                const std::string path = object.value("path", "");
                EXPECT_FALSE(path.ends_with("AdOverlay/ConsentForm") &&
                             object.value("active", false))
                    << "no consent form";
                if (path.ends_with("GameHub/AdOverlay") && object.contains("fields")) {
                    const nlohmann::json& ads = object["fields"]["AdOverlay"];
                    EXPECT_EQ(ads["ads"]["mode"], "none") << ads.dump();
                    EXPECT_EQ(ads["bannerShown"], false);
                    EXPECT_EQ(ads["consent"]["answer"], "none") << "never asked";
                }
            }
        game->Send("quit");
        EXPECT_EQ(game->Wait(), 0) << ReadText(logFile);
        return true;
    };
    // The level the level screen starts with from a data folder.
    auto storedCaption = [&](bool ownDataDir, const std::string& log) {
        EXPECT_TRUE(Start({"--seed", "11"}, log, ownDataDir));
        EXPECT_TRUE(Inspect(0.02)) << ReadText(logFile);
        Board b = WaitFor([](const Board& b) { return b.GameState() == "PLAYING"; }, "play");
        game->Send("quit");
        EXPECT_EQ(game->Wait(), 0);
        for (int n : {1, 4})
            if (b.scene.dump().find("\"Level: " + std::to_string(n) + "\"") != std::string::npos)
                return n;
        return 0;
    };

    if (!winLevelFile(false, "file-default.txt")) GTEST_SKIP() << "no window or GL here";
    EXPECT_NE(ReadText(logFile).find("kept in memory only"), std::string::npos)
        << ReadText(logFile);
    EXPECT_FALSE(fs::exists(xdg / "tile-orchard")) << "the run used no data folder at all";
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(storedCaption(false, "default-after.txt"), 1) << "the win was not stored";

    ASSERT_TRUE(winLevelFile(true, "file-data-dir.txt"));
    EXPECT_EQ(storedCaption(true, "data-dir-after.txt"), 4) << "the win went to --data-dir";
}

}  // namespace
