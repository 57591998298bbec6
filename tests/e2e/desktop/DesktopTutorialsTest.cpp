// The desktop program from a fresh install through `--script -`: levels 1 to 5 played to a win
// one program run each, as a player meets them: level 1's three marked tiles, then on levels
// 2, 3 and 4 the undo, hint and shuffle introductions, each ended by a tap on the button its
// pointer names, and level 5's wheel, offered once (when the build has the wheel). Every run
// reads back from `inspect` which introduction shows and which flags are stored. The program
// is then started again on levels 1 to 5 and shows none of them.
// Screenshots of each introduction stay in the test's folder. Skipped, with the program's
// reason, where no window or GL context can start.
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

using nlohmann::json;

constexpr int BAR_PLACES = 7;
// Inspections allowed while waiting for one change (each 0.05 s of play).
constexpr int WAIT_LIMIT = 600;
constexpr int TAP_LIMIT = 300;
// The spin wheel and its close button.
const std::string WHEEL = "Canvas/SpinPopup";
const std::string WHEEL_CLOSE = "Canvas/SpinPopup/popup/BtnClose";

struct Tile {
    // The object's id: a tile taken into the bar moves there and changes path, not id.
    int64_t id = 0;
    std::string path;
    int picture = 0;
    bool free = false, tutorial = false, onFloor = false;
    double x = 0, y = 0;
};

// One `inspect` answer, read for what this test needs.
struct Scene {
    json scene;
    json play;   // the controller's fields
    json board;  // the board's fields
    std::vector<Tile> tiles;

    const json* Find(const std::string& path) const {
        for (const json& o : scene["objects"])
            if (o.value("path", "") == path) return &o;
        return nullptr;
    }
    std::string State() const { return play.is_null() ? "" : play.value("gameState", ""); }
    std::string Showing() const {
        const json& t = play.is_null() ? json() : play["tutorial"]["showing"];
        return t.is_string() ? t.get<std::string>() : "";
    }
    std::string Hand() const {
        const json& t = play.is_null() ? json() : play["tutorial"]["hand"];
        return t.is_string() ? t.get<std::string>() : "";
    }
    bool Flag(const std::string& name) const {
        return !play.is_null() && play["tutorial"]["flags"].value(name, false);
    }
    bool Active(const std::string& path) const {
        const json* o = Find(path);
        return o && o->value("active", true);
    }
};

Scene ReadScene(const json& scene) {
    Scene s{.scene = scene};
    for (const json& o : scene["objects"]) {
        if (!o.contains("fields")) continue;
        const json& f = o["fields"];
        if (f.contains("GamePlayManager")) s.play = f["GamePlayManager"];
        if (f.contains("GameLevelManager")) s.board = f["GameLevelManager"];
        if (!f.contains("ItemTile") || !o.contains("rect")) continue;
        const json& t = f["ItemTile"];
        const json& r = o["rect"];
        s.tiles.push_back({.id = o["id"],
                           .path = o["path"],
                           .picture = t["picture"],
                           .free = t["free"],
                           .tutorial = t.value("tutorial", false),
                           .onFloor = t["state"] == "FLOOR",
                           .x = double(r[0]) + double(r[2]) / 2,
                           .y = double(r[1]) + double(r[3]) / 2});
    }
    return s;
}

struct DesktopTutorialsTest : ::testing::Test {
    fs::path dir;
    fs::path logFile;
    std::optional<Driver> game;

    void SetUp() override {
        dir = fs::path(TILE_BIN_DIR) / "e2e-desktop" / "Tutorials";
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    // Starts the program on `level` with the test's data folder; false when it cannot open a
    // window here.
    bool Start(int level, const std::string& log) {
        logFile = dir / log;
        game.emplace(
            std::vector<std::string>{"--data-dir", (dir / "data").string(), "--offscreen",
                                     "--fixed-step", "--size", "540x960", "--level",
                                     std::to_string(level), "--seed", "11", "--script", "-"},
            logFile);
        if (!game->Started()) return false;
        game->Send("inspect");
        if (!game->ReadLine().empty()) return true;
        int code = game->Wait();
        if (code != EXIT_NO_WINDOW) ADD_FAILURE() << "the program ended (" << code << ")";
        return false;
    }
    void Quit() {
        game->Send("quit");
        EXPECT_EQ(game->Wait(), 0) << ReadText(logFile);
    }

    std::optional<Scene> Inspect(double seconds) {
        if (seconds > 0) game->Send("wait " + std::to_string(seconds));
        game->Send("inspect");
        std::string line = game->ReadLine();
        if (line.empty()) return std::nullopt;
        return ReadScene(json::parse(line));
    }
    Scene WaitFor(const engine::Function<bool(const Scene&)>& check, const std::string& what) {
        for (int i = 0; i < WAIT_LIMIT; ++i) {
            std::optional<Scene> s = Inspect(0.05);
            if (!s) {
                ADD_FAILURE() << "the program ended waiting for " << what << ": "
                              << ReadText(logFile);
                return {};
            }
            if (check(*s)) return *s;
        }
        ADD_FAILURE() << what << " never happened";
        return {};
    }
    void TapAt(double x, double y) {
        game->Send("tap " + std::to_string(x) + " " + std::to_string(y));
    }
    void TapObject(const Scene& s, const std::string& path) {
        const json* o = s.Find(path);
        ASSERT_TRUE(o && o->contains("rect")) << path << " is not on screen";
        const json& r = (*o)["rect"];
        TapAt(double(r[0]) + double(r[2]) / 2, double(r[1]) + double(r[3]) / 2);
    }
    // Accepts the consent form when it is open (the first start asks over the level screen).
    bool AnswerConsent(const Scene& s) {
        const std::string form = "GameHub/AdOverlay/ConsentForm";
        const json* o = s.Find(form);
        if (!o || !s.Active(form) || !o->contains("fields") ||
            (*o)["fields"]["Popup"].value("state", "") != "open")
            return false;
        TapObject(s, form + "/popup/Content/BtnAccept");
        WaitFor([&](const Scene& now) { return !now.Active(form); }, "the consent form closing");
        return true;
    }

    // The tile to take: while level 1's marked tiles remain, one of them; else a free tile
    // whose picture the bar holds twice, then once, then one with most free of its picture.
    static std::optional<Tile> Choose(const Scene& s) {
        std::map<int, int> inBar, freeOf;
        int filled = 0;
        for (int p : s.board["bar"])
            if (p) ++inBar[p], ++filled;
        if (filled >= BAR_PLACES) return std::nullopt;
        std::vector<Tile> free;
        for (const Tile& t : s.tiles)
            if (t.free && t.onFloor) free.push_back(t), ++freeOf[t.picture];
        if (free.empty()) return std::nullopt;
        if (s.board.value("tutorialTiles", 0) > 0) {
            for (const Tile& t : free)
                if (t.tutorial) return t;
            return std::nullopt;
        }
        for (int wanted : {2, 1})
            for (const Tile& t : free)
                if (inBar[t.picture] == wanted) return t;
        const Tile* best = &free.front();
        for (const Tile& t : free)
            if (freeOf[t.picture] > freeOf[best->picture]) best = &t;
        return *best;
    }

    // Plays the level on screen to its end, ending each introduction by its button's tap and
    // saving a screenshot of it; returns the introductions met, in order.
    std::vector<std::string> PlayOut() {
        std::vector<std::string> met;
        for (int taps = 0; taps < TAP_LIMIT;) {
            std::optional<Scene> s = Inspect(0);
            if (!s) {
                ADD_FAILURE() << "the program ended: " << ReadText(logFile);
                return met;
            }
            if (AnswerConsent(*s)) continue;
            if (s->Active(WHEEL)) {
                // Level 5's first start opens the wheel; its close button comes in after a moment.
                met.push_back("wheel");
                game->Send("screenshot " + (dir / "wheel.png").string());
                Scene open = WaitFor([](const Scene& n) { return n.Active(WHEEL_CLOSE); },
                                     "the wheel's close button");
                if (HasFailure()) return met;
                // The close button takes taps once its entrance is over: tapped until it closes.
                for (int i = 0; i < 20 && open.Active(WHEEL); ++i) {
                    TapObject(open, WHEEL_CLOSE);
                    std::optional<Scene> n = Inspect(1);
                    if (!n) break;
                    open = *n;
                }
                WaitFor([](const Scene& n) { return !n.Active(WHEEL) && n.State() == "PLAYING"; },
                        "the wheel closing");
                continue;
            }
            if (s->State() != "PLAYING") return met;
            if (!s->Showing().empty()) {
                const std::string showing = s->Showing();
                met.push_back(showing);
                // What it holds: a tile's tap takes nothing while it shows.
                if (std::optional<Tile> held = Choose(*s)) {
                    TapAt(held->x, held->y);
                    std::optional<Scene> after = Inspect(0.6);
                    EXPECT_TRUE(after && after->Showing() == showing);
                    bool seen = false;
                    for (const Tile& t : after ? after->tiles : std::vector<Tile>{})
                        if (t.id == held->id) {
                            seen = true;
                            EXPECT_TRUE(t.onFloor) << "taken: " << t.path;
                        }
                    EXPECT_TRUE(seen) << "the held tile is still listed";
                }
                game->Send("screenshot " + (dir / (showing + ".png")).string());
                std::optional<Scene> now = Inspect(0);
                if (!now) continue;
                TapObject(*now, "Canvas/Footer/" + now->Hand());
                if (HasFailure()) return met;
                Scene after = WaitFor([](const Scene& n) { return n.Showing().empty(); },
                                      "the introduction " + showing + " ending");
                EXPECT_TRUE(after.Flag(showing)) << showing << " is stored when it ends";
                continue;
            }
            std::optional<Tile> tile = Choose(*s);
            if (!tile) {
                game->Send("wait 0.05");
                continue;
            }
            TapAt(tile->x, tile->y);
            ++taps;
            std::string path = tile->path;
            WaitFor(
                [&](const Scene& now) {
                    if (!now.Showing().empty() || now.State() != "PLAYING") return true;
                    for (const Tile& t : now.tiles)
                        if (t.path == path && t.onFloor) return false;
                    return true;
                },
                "tile " + path + " leaving the board");
            // The undo introduction comes with the tile in the bar: shown once it has landed.
            Inspect(0.6);
            if (HasFailure()) return met;
        }
        ADD_FAILURE() << "the level did not end after " << TAP_LIMIT << " taps";
        return met;
    }
};

TEST_F(DesktopTutorialsTest, LevelsOneToFiveTeachEachBoosterOnceAndNeverAgain) {
    struct Step {
        int level;
        std::vector<std::string> introductions;
        const char* flag;  // unset at the start, stored by the end (nullptr: none)
    };
    const Step steps[] = {{1, {}, "tut_1"},
                          {2, {"tut_2"}, "tut_2"},
                          {3, {"tut_3"}, "tut_3"},
                          {4, {"tut_4"}, "tut_4"},
                          {5, {}, nullptr}};
    for (const Step& step : steps) {
        SCOPED_TRACE("level " + std::to_string(step.level));
        if (!Start(step.level, "level" + std::to_string(step.level) + ".txt")) {
            if (HasFailure()) return;
            GTEST_SKIP() << "no window or GL here: " << ReadText(logFile);
        }
        // Play starts (on level 5 the wheel may open at once, SHOP).
        Scene start = WaitFor(
            [](const Scene& s) { return s.State() == "PLAYING" || s.State() == "SHOP"; }, "play");
        ASSERT_FALSE(HasFailure());
        if (step.level == 1) {
            // The first start asks for consent over the level screen.
            WaitFor([&](const Scene& s) { return AnswerConsent(s); }, "the consent form open");
        }
        EXPECT_TRUE(!step.flag || !start.Flag(step.flag)) << step.flag << " is not stored yet";
        EXPECT_EQ(start.Active("Tut1Overlay"), step.level == 1);
        // The wheel is offered at level 5 once it is in the build (the level screen has it).
        const bool wheel = step.level == 5 && start.Find(WHEEL);
        std::vector<std::string> met = PlayOut();
        Scene end = WaitFor(
            [](const Scene& s) { return s.State() == "WIN" || s.State() == "LOSE"; }, "the end");
        EXPECT_EQ(end.State(), "WIN");
        std::vector<std::string> expected = step.introductions;
        if (wheel) expected.push_back("wheel");
        EXPECT_EQ(met, expected);
        EXPECT_EQ(end.Flag("TUT_TOUCHSPIN_LEVEL5"), wheel);
        EXPECT_TRUE(!step.flag || end.Flag(step.flag)) << step.flag << " is stored";
        Quit();
        ASSERT_FALSE(HasFailure());
    }

    // Started again on each level, the program shows none of them, also once a tile is taken.
    for (int level : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE("again level " + std::to_string(level));
        ASSERT_TRUE(Start(level, "again" + std::to_string(level) + ".txt"));
        Scene s = WaitFor([](const Scene& n) { return n.State() == "PLAYING"; }, "play");
        EXPECT_EQ(s.Showing(), "");
        EXPECT_FALSE(s.Active("Tut1Overlay"));
        EXPECT_FALSE(s.Active(WHEEL)) << "the wheel is offered at level 5 once";
        EXPECT_EQ(s.board.value("tutorialTiles", -1), 0);
        std::optional<Tile> tile = Choose(s);
        ASSERT_TRUE(tile);
        TapAt(tile->x, tile->y);
        Scene after = WaitFor(
            [&](const Scene& n) {
                for (const Tile& t : n.tiles)
                    if (t.path == tile->path) return !t.onFloor;
                return true;
            },
            "a tile leaving the board");
        EXPECT_EQ(Inspect(0.6)->Showing(), "");
        for (const char* overlay : {"Tut2Overlay", "Tut3Overlay", "Tut4Overlay"})
            EXPECT_FALSE(after.Active(std::string("Canvas/Footer/") + overlay));
        Quit();
    }
}

}  // namespace
