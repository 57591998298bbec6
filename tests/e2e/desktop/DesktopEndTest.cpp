// The end-of-level screens of the desktop program through `--script -`, on a fresh install:
// level 1 won and its reward claimed, level 2 won and its reward claimed by video, the next
// level started; level 6 lost on purpose and revived for coins; lost again in a new run,
// revived by video, lost again (no second offer) and restarted. After each step the program is
// killed with SIGKILL and the progress store is read back: the stars, the chest and the coins the
// screens showed as earned are all in it. Screenshots of the screens stay in the test's folder.
// Skipped, with the program's reason, where no window or GL context can start.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramDriver.h"
#include "engine/core/Function.h"
#include "engine/storage/SqliteStore.h"

namespace {

using nlohmann::json;

constexpr int BAR_PLACES = 7;
// The plain reward of a win by its stars.
constexpr int REWARD[] = {0, 4, 6, 10};
const std::string WIN = "Canvas/WinPopup2";
const std::string WIN_PARTS = "Canvas/WinPopup2/popup/Content/";
const std::string LOSE = "Canvas/LosePopup2";
const std::string LOSE_PARTS = "Canvas/LosePopup2/popup/Content/";

// The process id of the program this test started (its child named tile-orchard).
pid_t ProgramPid() {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        if (line.substr(open + 1, close - open - 1) != "tile-orchard") continue;
        std::istringstream rest(line.substr(close + 2));
        char state;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == getpid()) return pid_t(std::stoi(entry.path().filename().string()));
    }
    return 0;
}

// What the progress store holds after the program has gone.
struct Stored {
    int coin = 0, chest = 0, level = 0;
    std::string stars, owed;
};

struct DesktopEndTest : ::testing::Test {
    fs::path dir, logFile;
    std::optional<Driver> game;
    int runs = 0;

    void SetUp() override {
        dir = fs::path(TILE_BIN_DIR) / "e2e-desktop" / "End";
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    // Starts the program on the test's data folder; false when no window can start here.
    bool Start(std::vector<std::string> args) {
        std::vector<std::string> all = {"--data-dir",  (dir / "data").string(),
                                        "--offscreen", "--fixed-step",
                                        "--size",      "540x960",
                                        "--seed",      "11"};
        all.insert(all.end(), args.begin(), args.end());
        all.insert(all.end(), {"--script", "-"});
        logFile = dir / ("run" + std::to_string(++runs) + ".txt");
        game.emplace(all, logFile);
        if (!game->Started() || !Scene(0.02)) {
            int code = game->Wait();
            if (code == EXIT_NO_WINDOW) return false;
            ADD_FAILURE() << "the program ended (" << code << "): " << ReadText(logFile);
            return false;
        }
        return true;
    }
    // Ends the program as a crash or the system would: no chance to save anything more.
    void Kill() {
        pid_t pid = ProgramPid();
        ASSERT_GT(pid, 0) << "the program's process was not found";
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        EXPECT_EQ(game->Wait(), 128 + SIGKILL);
        game.reset();
    }
    Stored ReadStore() const {
        auto store = engine::SqliteStore::Open({.folder = dir / "data"});
        return {.coin = store->GetInt("coin", 100),
                .chest = store->GetInt("chest_countStar", 0),
                .level = store->GetInt("CURR_LEVEL", 1),
                .stars = store->GetString("levelStar", ""),
                .owed = store->GetString("owed_rewards", "[]")};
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
            if (o["path"] == path) return &o;
        return nullptr;
    }
    static json Fields(const json& scene, const std::string& path, const char* component) {
        const json* o = Find(scene, path);
        return o && o->contains("fields") && (*o)["fields"].contains(component)
                   ? (*o)["fields"][component]
                   : json();
    }
    static std::string State(const json& scene) {
        json play = Fields(scene, "GamePlayManager", "GamePlayManager");
        return play.is_null() ? "" : play.value("gameState", "");
    }
    void TapAt(const json& o) {
        const json& r = o["rect"];
        game->Send("tap " + std::to_string(r[0].get<double>() + r[2].get<double>() / 2) + " " +
                   std::to_string(r[1].get<double>() + r[3].get<double>() / 2));
    }
    // Taps the object at `path` once it is on screen and its popup (the object at `popup`, of
    // that component name) takes taps.
    void Tap(const std::string& path, const std::string& popup) {
        const std::string component = popup.substr(popup.rfind('/') + 1);
        json scene = WaitFor(
            [&](const json& s) {
                const json* o = Find(s, path);
                json p = Fields(s, popup, component.c_str());
                return o && o->contains("rect") && !p.is_null() && p.value("locked", true) == false;
            },
            path + " taking taps");
        // Its pop-in settles first.
        std::optional<json> settled = Scene(0.5);
        if (!settled) return;
        if (const json* o = Find(*settled, path); o && o->contains("rect")) TapAt(*o);
    }
    // Waits (a few frames at a time) for `check`; fails the test after a few minutes.
    json WaitFor(const engine::Function<bool(const json&)>& check, const std::string& what) {
        for (int i = 0; i < 4000; ++i) {
            std::optional<json> scene = Scene(0.05);
            if (!scene) {
                ADD_FAILURE() << "the program ended waiting for " << what << ": "
                              << ReadText(logFile);
                return json::object();
            }
            if (check(*scene)) return *scene;
        }
        ADD_FAILURE() << what << " never happened";
        return json::object();
    }
    static bool Active(const json& scene, const std::string& path) {
        const json* o = Find(scene, path);
        return o && o->value("active", true);
    }
    // The first start asks for consent (on the loading screen, or over the level screen when a
    // level is chosen); later starts do not. Returns once the menu or play is reached without
    // the form, or once the form was accepted.
    void AnswerConsentIfAsked() {
        const std::string form = "GameHub/AdOverlay/ConsentForm";
        int settled = 0;
        for (int i = 0; i < 1200 && settled < 30; ++i) {
            std::optional<json> scene = Scene(0.05);
            ASSERT_TRUE(scene) << ReadText(logFile);
            json popup = Fields(*scene, form, "Popup");
            const json* accept = Find(*scene, form + "/popup/Content/BtnAccept");
            if (!popup.is_null() && popup.value("state", "") == "open" && accept &&
                accept->contains("rect")) {
                TapAt(*accept);
                WaitFor([&](const json& s) { return !Active(s, form); },
                        "the consent form closing");
                return;
            }
            if ((*scene)["scene"] == "Menu" || State(*scene) == "PLAYING") ++settled;
        }
    }
    // From the menu, the play button opens the level screen with the stored level.
    void PlayFromMenu() {
        WaitFor([](const json& s) { return s["scene"] == "Menu" && Active(s, "Canvas/BtnPlay"); },
                "the menu");
        std::optional<json> scene = Scene(1.5);  // the menu's entrance is over
        ASSERT_TRUE(scene);
        const json* play = Find(*scene, "Canvas/BtnPlay");
        ASSERT_TRUE(play && play->contains("rect"));
        TapAt(*play);
        WaitFor([](const json& s) { return State(s) == "PLAYING"; }, "play");
    }
    // Taps free tiles (the tutorial's first) until the level leaves PLAYING: matching pictures
    // when `win`, else never a third of a picture.
    void PlayOut(bool win) {
        for (int taps = 0; taps < 300; ++taps) {
            std::optional<json> scene = Scene(0.02);
            ASSERT_TRUE(scene) << ReadText(logFile);
            if (State(*scene) != "PLAYING") return;
            // A booster's introduction (levels 2 to 4) holds the tiles until its button's tap.
            const json* play = Find(*scene, "GamePlayManager");
            const json& intro = (*play)["fields"]["GamePlayManager"]["tutorial"];
            if (intro["showing"].is_string()) {
                const json* button =
                    Find(*scene, "Canvas/Footer/" + intro["hand"].get<std::string>());
                ASSERT_TRUE(button && button->contains("rect"));
                TapAt(*button);
                game->Send("wait 1");
                continue;
            }
            json board;
            std::vector<std::pair<const json*, json>> free, tutorial;
            for (const json& o : (*scene)["objects"]) {
                if (!o.contains("fields")) continue;
                if (o["fields"].contains("GameLevelManager"))
                    board = o["fields"]["GameLevelManager"];
                if (!o["fields"].contains("ItemTile") || !o.contains("rect")) continue;
                const json& t = o["fields"]["ItemTile"];
                if (!t.value("free", false)) continue;
                free.push_back({&o, t});
                if (t.value("tutorial", false)) tutorial.push_back({&o, t});
            }
            std::map<int, int> counts;
            int filled = 0;
            for (int picture : board["bar"])
                if (picture) ++counts[picture], ++filled;
            if (!tutorial.empty()) free = tutorial;
            const json* pick = nullptr;
            if (filled < BAR_PLACES)
                for (int wanted : win ? std::vector<int>{2, 1, 0} : std::vector<int>{0, 1}) {
                    for (auto& [o, t] : free)
                        if (counts[t["picture"].get<int>()] == wanted) {
                            pick = o;
                            break;
                        }
                    if (pick) break;
                }
            if (!pick) {
                game->Send("wait 0.1");
                continue;
            }
            TapAt(*pick);
            game->Send("wait 0.35");
        }
        ADD_FAILURE() << "the level did not end";
    }
    void Screenshot(const std::string& name) { game->Send("screenshot " + (dir / name).string()); }
};

TEST_F(DesktopEndTest, WinsClaimsReviveAndRestartKeepEverythingShownAcrossKills) {
    // ---- Level 1, a fresh install: won, the plain claim, killed on the action panel.
    if (!Start({})) {
        if (!HasFailure()) GTEST_SKIP() << "no window or GL here: " << ReadText(logFile);
        return;
    }
    AnswerConsentIfAsked();
    PlayFromMenu();
    PlayOut(true);
    json scene = WaitFor(
        [](const json& s) { return Fields(s, WIN, "WinPopup2").value("stage", "") == "reward"; },
        "the win screen's claims");
    ASSERT_FALSE(HasFailure());
    json win = Fields(scene, WIN, "WinPopup2");
    ASSERT_EQ(win["level"], 1);
    const int stars1 = win["stars"];
    EXPECT_EQ(win["starsShown"], stars1);
    EXPECT_EQ(win["reward"], REWARD[stars1]);
    EXPECT_GE(stars1, 1);
    Screenshot("win-level1.png");
    // Killed on the win screen before any claim: the stars, the chest and the unlocked level
    // are stored, and the offered coins are owed (the next start pays them).
    Kill();
    Stored after = ReadStore();
    EXPECT_EQ(after.coin, 100);
    const int owed1 = REWARD[stars1];
    EXPECT_NE(after.owed.find("\"count\":" + std::to_string(owed1)), std::string::npos)
        << after.owed;
    EXPECT_EQ(after.chest, stars1);
    EXPECT_EQ(after.level, 2);
    EXPECT_EQ(after.stars, "[\"1_" + std::to_string(stars1) + "\"]");

    // ---- Level 1 again (chosen), the plain claim, killed right after.
    ASSERT_TRUE(Start({"--level", "1"}));
    AnswerConsentIfAsked();
    PlayOut(true);
    WaitFor(
        [](const json& s) { return Fields(s, WIN, "WinPopup2").value("stage", "") == "reward"; },
        "the win screen's claims");
    Tap(WIN_PARTS + "PopupReward/BtnClaim", WIN);
    scene = WaitFor([](const json& s) { return Fields(s, WIN, "WinPopup2").value("paid", false); },
                    "the claim");
    ASSERT_FALSE(HasFailure());
    win = Fields(scene, WIN, "WinPopup2");
    const int replayStars = win["stars"], paid1 = win["reward"];
    EXPECT_EQ(paid1, REWARD[replayStars]);
    Kill();
    after = ReadStore();
    EXPECT_EQ(after.coin, 100 + owed1 + paid1)
        << "the first win's owed coins paid at this start, and the claim stored at once";
    EXPECT_EQ(after.owed, "[]") << "nothing is owed any more";
    EXPECT_EQ(after.chest, std::max(stars1, replayStars)) << "a replay adds only stars it bettered";

    // ---- Level 2 (the stored one): won, the video claim, next level.
    ASSERT_TRUE(Start({}));
    AnswerConsentIfAsked();
    PlayFromMenu();
    scene = *Scene(0.02);
    EXPECT_NE(scene.dump().find("\"Level: 2\""), std::string::npos);
    PlayOut(true);
    WaitFor(
        [](const json& s) { return Fields(s, WIN, "WinPopup2").value("stage", "") == "reward"; },
        "the win screen's claims");
    Tap(WIN_PARTS + "PopupReward/BtnClaimxReward", WIN);
    scene = WaitFor(
        [](const json& s) { return Fields(s, WIN, "WinPopup2").value("stage", "") == "action"; },
        "the video claim");
    ASSERT_FALSE(HasFailure());
    win = Fields(scene, WIN, "WinPopup2");
    const int stars2 = win["stars"], paid2 = win["multipliedReward"];
    EXPECT_EQ(win["paid"], true);
    EXPECT_GE(win["multiplier"].get<int>(), 2);
    Screenshot("win-level2-claimed.png");
    Tap(WIN_PARTS + "PopupAction/BtnNextLevel", WIN);
    scene = WaitFor(
        [](const json& s) {
            return s.dump().find("\"Level: 3\"") != std::string::npos && State(s) == "PLAYING";
        },
        "level 3");
    Kill();
    after = ReadStore();
    EXPECT_EQ(after.coin, 100 + owed1 + paid1 + paid2);
    EXPECT_EQ(after.chest, std::max(stars1, replayStars) + stars2);
    EXPECT_EQ(after.level, 3);

    // ---- Level 6 lost on purpose, revived for coins, lost again, restarted.
    ASSERT_TRUE(Start({"--level", "6"}));
    AnswerConsentIfAsked();
    PlayOut(false);
    scene = WaitFor(
        [](const json& s) { return Fields(s, LOSE, "LosePopup2").value("stage", "") == "offer"; },
        "the revive offer");
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(Fields(scene, LOSE, "LosePopup2")["reviveOffered"], true);
    Screenshot("lose-offer.png");
    Tap(LOSE_PARTS + "PopupReward/BtnContinue_Coin", LOSE);
    scene = WaitFor([](const json& s) { return State(s) == "PLAYING" && !Active(s, LOSE); },
                    "play after the revive");
    Kill();
    after = ReadStore();
    EXPECT_EQ(after.coin, 100 + owed1 + paid1 + paid2 - 100) << "the revive's price, once";
    EXPECT_EQ(after.owed, "[]") << "a revive that played out owes nothing back";
    EXPECT_EQ(after.level, 3) << "a loss unlocks nothing";

    ASSERT_TRUE(Start({"--level", "6"}));
    AnswerConsentIfAsked();
    PlayOut(false);
    WaitFor(
        [](const json& s) { return Fields(s, LOSE, "LosePopup2").value("stage", "") == "offer"; },
        "the revive offer");
    // This time by video: the coins left may not pay for another.
    Tap(LOSE_PARTS + "PopupReward/BtnContinue_Video", LOSE);
    WaitFor([](const json& s) { return State(s) == "PLAYING" && !Active(s, LOSE); },
            "play after the revive");
    PlayOut(false);
    scene = WaitFor(
        [](const json& s) { return Fields(s, LOSE, "LosePopup2").value("stage", "") == "action"; },
        "the second loss");
    ASSERT_FALSE(HasFailure());
    json lose = Fields(scene, LOSE, "LosePopup2");
    EXPECT_EQ(lose["reviveOffered"], false);
    EXPECT_EQ(lose["buttons"]["continueCoin"]["active"], false);
    Screenshot("lose-no-revive.png");
    Tap(LOSE_PARTS + "PopupAction/BtnRestart", LOSE);
    // The first interstitial of the run may show; its close button ends it.
    scene = WaitFor(
        [&](const json& s) {
            if (const json* close = Find(s, "GameHub/AdOverlay/AdCard/popup/BtnClose"))
                if (close->contains("rect")) TapAt(*close);
            return State(s) == "PLAYING" && !Active(s, LOSE) &&
                   s.dump().find("\"Level: 6\"") != std::string::npos;
        },
        "level 6 restarted");
    game->Send("quit");
    EXPECT_EQ(game->Wait(), 0) << ReadText(logFile);
    after = ReadStore();
    EXPECT_EQ(after.coin, 100 + owed1 + paid1 + paid2 - 100) << "a video revive costs no coins";
}

}  // namespace
