// Kills in the reward flows: the desktop program (offscreen, fixed step, `--script -`) is taken
// to the tap that starts a flow that pays or grants (a claim, a spin, the chest, a purchase, a
// gift, a revive), the tap and the rest of the flow are sent at once, and the program is killed
// with SIGKILL at a seeded random moment between the tap and the flow's end. The progress store
// is then read back: it holds the charge and what it bought together, or neither; a prize
// stored as owed counts once the next start (Config::GrantOwedRewards) has paid it.
//
// Each flow is first played once to its end without a kill: that run records the taps and
// waits as a script (the program is deterministic under a fixed step and a seed), checks the
// finished flow, and measures how long its part after the tap takes, which is the window the
// kills land in. Skipped, with the program's reason, where no window or GL context can start.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramDriver.h"
#include "engine/storage/SqliteStore.h"
#include "engine/storage/Storage.h"
#include "game/data/Config.h"

namespace {

using game::Config;
using nlohmann::json;

constexpr int KILLS_PER_FLOW = 50;
constexpr int START_COINS = 1000;
const std::string FIXTURES = std::string(TILE_SOURCE_DIR) + "/tests/fixtures/kills/";
const std::string WIN = "Canvas/WinPopup2/popup/Content/PopupReward/";
const std::string LOSE = "Canvas/LosePopup2/popup/Content/PopupReward/";
const std::string SPIN = "Canvas/SpinPopup/popup/Content/";
const std::string REWARD = "Canvas/RewardPopup";
const std::string SHOP_LIST = "Canvas/ShopPopup2/popup/Content/List/Viewport/Content/";

// What the store holds of the player's progress.
struct Progress {
    int coin = 0, undo = 0, suggest = 0, shuffle = 0, chest = 0;
    int freeCoinDay = 0, videosLeft = 0;
    std::string spinTime, owed;

    static Progress Read() {
        engine::KeyValueStore& s = engine::Storage::Current();
        return {.coin = s.GetInt(Config::COIN, 100),
                .undo = s.GetInt("UNDO", 3),
                .suggest = s.GetInt("SUGGEST", 4),
                .shuffle = s.GetInt("SHUFFLE", 4),
                .chest = s.GetInt(Config::CHEST_COUNTSTAR, 0),
                .freeCoinDay = s.GetInt(Config::DAILY_FREECOIN, 0),
                .videosLeft = s.GetInt(Config::DAILY_VIDEOCOIN_COUNT, 10),
                .spinTime = s.GetString(Config::SPIN_LASTTIME, "0"),
                .owed = s.GetString(Config::OWED_REWARDS, "[]")};
    }
    int Boosters() const { return undo + suggest + shuffle; }
    bool Owes() const { return owed != "[]"; }
};

// One reward flow: where it starts, the steps before its tap, the tap, the steps after it
// (each a path tapped once shown), when it has ended, and what a store may hold after a kill.
struct Flow {
    const char* name;
    std::vector<std::string> args;
    std::function<void(engine::KeyValueStore&)> seed;
    // The taps before the flow's: fixed paths, or tiles picked from the first scene.
    std::vector<std::string> before;
    std::function<std::vector<std::string>(const json&)> tilesFrom;
    std::string tap;
    std::vector<std::string> after;
    std::function<bool(const json&)> ended;
    // `start`: the store as seeded; `killed`: read right after the kill; `next`: after the next
    // start paid what was owed; `log`: the killed run's developer log. Empty when sound.
    std::function<std::string(const Progress& start, const Progress& killed, const Progress& next,
                              const std::string& log)>
        check;
};

void PrintTo(const Flow& flow, std::ostream* out) {
    *out << flow.name;
}

const json* Find(const json& scene, const std::string& path) {
    for (const json& o : scene["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

bool Shown(const json& scene, const std::string& path) {
    const json* o = Find(scene, path);
    return o && o->value("active", true) && o->contains("rect");
}

json Fields(const json& scene, const std::string& path, const std::string& component) {
    const json* o = Find(scene, path);
    if (!o || !o->contains("fields") || !(*o)["fields"].contains(component)) return json();
    return (*o)["fields"][component];
}

std::string TapLine(const json& o) {
    const json& r = o["rect"];
    return "tap " + std::to_string(r[0].get<double>() + r[2].get<double>() / 2) + " " +
           std::to_string(r[1].get<double>() + r[3].get<double>() / 2);
}

// The scene has no popup closing or opening and the level plays (or the menu stands).
bool Settled(const json& scene) {
    for (const char* popup : {"Canvas/RewardPopup", "Canvas/ChestPopup", "Canvas/LosePopup2"}) {
        const json* o = Find(scene, popup);
        if (o && o->value("active", true)) return false;
    }
    return true;
}

void SeedCommon(engine::KeyValueStore& s) {
    s.SetInt("ads_consent", 1);
    for (const char* key : {"tut_1", "tut_2", "tut_3", "tut_4", "TUT_TOUCHSPIN_LEVEL5"})
        s.SetInt(key, 1);
    s.SetInt(Config::COIN, START_COINS);
    s.SetInt(Config::CURR_LEVEL, 6);
}

// The program on a data folder, with the taps of a flow recorded as a script while it runs.
class Program {
  public:
    Program(const fs::path& folder, const Flow& flow, const std::string& name) : folder(folder) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        {
            auto store = engine::SqliteStore::Open({.folder = folder / "data"});
            store->BeginBatch();
            SeedCommon(*store);
            if (flow.seed) flow.seed(*store);
            store->EndBatch();
        }
        logFile = folder / (name + "-log.txt");
        std::vector<std::string> args = {"--data-dir",  (folder / "data").string(),
                                         "--offscreen", "--fixed-step",
                                         "--size",      "540x960",
                                         "--seed",      "5",
                                         "--ads",       "ready"};
        args.insert(args.end(), flow.args.begin(), flow.args.end());
        args.insert(args.end(), {"--script", "-"});
        game.emplace(args, logFile);
    }

    std::optional<json> Scene(double wait) {
        if (wait > 0) game->Send("wait " + std::to_string(wait));
        game->Send("inspect");
        std::string line = game->ReadLine();
        if (line.empty()) return std::nullopt;
        waited += wait;
        return json::parse(line);
    }

    // Waits until `path` is shown and still for a moment, taps it, and records both.
    bool TapWhenShown(const std::string& path) {
        for (int polls = 0; polls < 400; ++polls) {
            std::optional<json> scene = Scene(polls == 0 ? 0.0 : 0.05);
            if (!scene) return false;
            if (!Shown(*scene, path)) continue;
            scene = Scene(1.2);  // its pop-in and its popup's entrance settle
            if (!scene || !Shown(*scene, path)) continue;
            script += "wait " + std::to_string(waited) + "\n" + TapLine(*Find(*scene, path)) + "\n";
            waited = 0;
            game->Send(TapLine(*Find(*scene, path)));
            return true;
        }
        return false;
    }

    bool WaitUntil(const std::function<bool(const json&)>& done) {
        for (int polls = 0; polls < 600; ++polls) {
            std::optional<json> scene = Scene(0.05);
            if (!scene) return false;
            if (done(*scene)) {
                script += "wait " + std::to_string(waited) + "\n";
                waited = 0;
                return true;
            }
        }
        return false;
    }

    std::string Log() const { return ReadText(logFile); }

    fs::path folder, logFile;
    std::optional<Driver> game;
    std::string script;  // the recorded taps and waits since the last Take()
    double waited = 0;

    std::string Take() {
        std::string s;
        s.swap(script);
        return s;
    }
};

// The store of `folder` as the killed run left it, then after a next start.
std::pair<Progress, Progress> ReadBack(const fs::path& folder) {
    engine::Storage::Use(engine::SqliteStore::Open({.folder = folder / "data"}));
    Config::ResetRunState();
    const Progress killed = Progress::Read();
    Config::GrantOwedRewards();
    const Progress next = Progress::Read();
    engine::Storage::Use(nullptr);
    Config::ResetRunState();
    return {killed, next};
}

std::string Same(const Progress& a, const Progress& b) {
    if (a.coin != b.coin || a.undo != b.undo || a.suggest != b.suggest || a.shuffle != b.shuffle)
        return "coins or boosters changed";
    return "";
}

class KillTest : public ::testing::TestWithParam<Flow> {};

TEST_P(KillTest, AKillAnywhereInTheFlowStoresTheChargeAndItsPrizeTogetherOrNeither) {
    const Flow& flow = GetParam();
    const fs::path dir = fs::path(TILE_BIN_DIR) / "e2e-desktop" / "Kills" / flow.name;

    // The flow played to its end: its script, its finished store, and its duration.
    std::string prefix, rest;
    Progress start;
    {
        Program run(dir / "whole", flow, "whole");
        std::optional<json> first = run.Scene(0);
        if (!first) GTEST_SKIP() << "no window or GL here: " << run.Log();
        std::vector<std::string> before = flow.before;
        // On the level screen, the board has come in and takes taps.
        if (flow.args.size() > 0)
            ASSERT_TRUE(run.WaitUntil([](const json& s) {
                return s["config"]["gameState"] == "PLAYING";
            })) << run.Log();
        if (flow.tilesFrom) {
            before = flow.tilesFrom(*run.Scene(0.5));
            ASSERT_FALSE(before.empty());
        }
        for (const std::string& path : before)
            ASSERT_TRUE(run.TapWhenShown(path)) << path << "\n" << run.Log();
        ASSERT_TRUE(run.TapWhenShown(flow.tap)) << flow.tap << "\n" << run.Log();
        prefix = run.Take();
        for (const std::string& path : flow.after)
            ASSERT_TRUE(run.TapWhenShown(path)) << path << "\n" << run.Log();
        ASSERT_TRUE(run.WaitUntil(flow.ended)) << "the flow's end\n" << run.Log();
        rest = run.Take();
        run.game->Send("quit");
        run.game->Wait();
        const std::string log = run.Log();
        engine::Storage::Use(engine::SqliteStore::Open({.folder = dir / "whole" / "data"}));
        start = Progress::Read();
        engine::Storage::Use(nullptr);
        {
            auto seeded = engine::SqliteStore::Open({.folder = dir / "seeded"});
            seeded->BeginBatch();
            SeedCommon(*seeded);
            if (flow.seed) flow.seed(*seeded);
            seeded->EndBatch();
        }
        engine::Storage::Use(engine::SqliteStore::Open({.folder = dir / "seeded"}));
        const Progress seededProgress = Progress::Read();
        engine::Storage::Use(nullptr);
        std::string finished = flow.check(seededProgress, start, start, log);
        ASSERT_EQ(finished, "") << "the flow played to its end";
        ASSERT_NE(start.coin + start.Boosters() + start.chest,
                  seededProgress.coin + seededProgress.Boosters() + seededProgress.chest)
            << "the flow changed nothing; the kills would test nothing";
        start = seededProgress;
    }
    // The tap is the last line of the prefix; the kill window opens when it is sent.
    const size_t tapAt = prefix.rfind("tap ");
    ASSERT_NE(tapAt, std::string::npos);
    const std::string reach = prefix.substr(0, tapAt);
    const std::string tapAndRest = prefix.substr(tapAt) + rest;
    // Kept beside the runs, so a failing kill can be replayed by hand.
    std::ofstream(dir / "reach.script") << reach;
    std::ofstream(dir / "flow.script") << tapAndRest;

    // The window's length in real time: the tap and the rest sent at once, until the answer.
    double window = 0;
    {
        Program run(dir / "timed", flow, "timed");
        run.game->Send(reach + "inspect");
        ASSERT_FALSE(run.game->ReadLine().empty()) << run.Log();
        const auto sent = std::chrono::steady_clock::now();
        run.game->Send(tapAndRest + "inspect");
        ASSERT_FALSE(run.game->ReadLine().empty()) << run.Log();
        window = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        run.game->Send("quit");
        run.game->Wait();
    }

    std::mt19937 random(std::hash<std::string>{}(flow.name));
    std::uniform_real_distribution<double> moment(0, window);
    // How the kills found the store: as seeded, holding an owed prize, or with the flow done.
    int untouched = 0, owedAtKill = 0, completed = 0;
    for (int kill = 0; kill < KILLS_PER_FLOW; ++kill) {
        SCOPED_TRACE(::testing::Message() << flow.name << " kill " << kill);
        Program run(dir / "kill", flow, "kill");
        run.game->Send(reach + "inspect");
        ASSERT_FALSE(run.game->ReadLine().empty()) << run.Log();
        const double at = moment(random);
        run.game->Send(tapAndRest + "wait 5\nquit");
        std::this_thread::sleep_for(std::chrono::duration<double>(at));
        ::kill(run.game->Pid(), SIGKILL);
        run.game->Wait();
        const auto [killed, next] = ReadBack(run.folder);
        const std::string problem = flow.check(start, killed, next, run.Log());
        ASSERT_EQ(problem, "") << "killed " << at << " s after the tap (window " << window
                               << " s); stored " << killed.coin << " coins, owed '" << killed.owed
                               << "'";
        EXPECT_FALSE(next.Owes()) << "the next start paid everything owed: " << next.owed;
        if (killed.Owes())
            ++owedAtKill;
        else if (Same(start, killed).empty() && killed.chest == start.chest &&
                 killed.spinTime == start.spinTime && killed.freeCoinDay == start.freeCoinDay &&
                 killed.videosLeft == start.videosLeft)
            ++untouched;
        else
            ++completed;
    }
    RecordProperty("kills", KILLS_PER_FLOW);
    RecordProperty("windowSeconds", std::to_string(window));
    std::printf(
        "%s: %d kills in a %.3f s window: %d before any write, %d with a prize owed, "
        "%d with the flow stored; 0 with a charge stored apart from its prize\n",
        flow.name, KILLS_PER_FLOW, window, untouched, owedAtKill, completed);
}

// ---- The flows ----

bool WinStage(const json& s, const char* stage) {
    return Fields(s, "Canvas/WinPopup2", "WinPopup2").value("stage", "") == stage;
}

// One free tile of each picture on the board, up to `count`: seven fill the bar without a
// triple; the win fixture's one picture is taken three times.
std::vector<std::string> TilesOfEachPicture(const json& scene, size_t count, bool samePicture) {
    std::vector<std::string> tiles;
    std::vector<int> pictures;
    for (const json& o : scene["objects"]) {
        if (tiles.size() == count) break;
        if (!o.contains("fields") || !o["fields"].contains("ItemTile") || !o.contains("rect"))
            continue;
        const int picture = o["fields"]["ItemTile"].value("picture", 0);
        if (!samePicture && std::find(pictures.begin(), pictures.end(), picture) != pictures.end())
            continue;
        pictures.push_back(picture);
        tiles.push_back(o["path"]);
    }
    return tiles;
}

// A win's claim: the coins it showed are paid, or owed and paid at the next start.
std::string CheckWin(const Progress& start, const Progress& killed, const Progress& next,
                     bool video) {
    const int gained = next.coin - start.coin;
    // One to three stars pay 4, 6 or 10; the video pays 2 to 5 times that.
    bool plain = false, multiplied = false;
    for (int reward : {4, 6, 10}) {
        plain = plain || gained == reward;
        for (int x = 2; x <= 5; ++x) multiplied = multiplied || (video && gained == reward * x);
    }
    if (!plain && !multiplied) return "the win paid " + std::to_string(gained) + " coins";
    if (!killed.Owes() && killed.coin == start.coin) return "the win's coins are lost";
    return "";
}

std::vector<Flow> Flows() {
    const std::vector<std::string> winLevel = {"--level-file", FIXTURES + "win.tmj"};
    auto won = [](const json& s) { return WinStage(s, "action"); };
    auto toClaim = [](const json& s) { return TilesOfEachPicture(s, 3, true); };
    std::vector<Flow> flows;
    flows.push_back({.name = "WinClaim",
                     .args = winLevel,
                     .tilesFrom = toClaim,
                     .tap = WIN + "BtnClaim",
                     .ended = won,
                     .check = [](const Progress& s, const Progress& k, const Progress& n,
                                 const std::string&) { return CheckWin(s, k, n, false); }});
    flows.push_back({.name = "ClaimByVideo",
                     .args = winLevel,
                     .tilesFrom = toClaim,
                     .tap = WIN + "BtnClaimxReward",
                     .ended = won,
                     .check = [](const Progress& s, const Progress& k, const Progress& n,
                                 const std::string&) { return CheckWin(s, k, n, true); }});

    // The wheel's prize is one entry: coins or one kind of booster. Paid by coins or by the
    // day's video; either way the spin's time is stored with it.
    auto spinCheck = [](int price) {
        return [price](const Progress& s, const Progress& k, const Progress& n,
                       const std::string&) -> std::string {
            const bool spun = n.spinTime != "0";
            if (!spun) return Same(s, n).empty() ? "" : "a prize or charge without a spin";
            if (k.spinTime == "0") return "paid at the next start without the spin's time";
            const int coins = n.coin - s.coin + price;
            const int boosters = n.Boosters() - s.Boosters();
            if ((coins > 0) == (boosters > 0) || coins < 0 || boosters < 0)
                return "the spin paid " + std::to_string(coins) + " coins and " +
                       std::to_string(boosters) + " boosters";
            return "";
        };
    };
    const std::string reward = REWARD + "/popup/Content/BtnCollect";
    auto collected = [](const json& s) { return Settled(s) && Shown(s, SPIN + "BtnCoin"); };
    flows.push_back({.name = "CoinSpin",
                     .args = winLevel,
                     .before = {"Canvas/Header/BtnWatchVideo"},
                     .tap = SPIN + "BtnCoin",
                     .after = {reward},
                     .ended = collected,
                     .check = spinCheck(Config::SPIN_PRICE)});
    flows.push_back({.name = "VideoSpin",
                     .args = winLevel,
                     .before = {"Canvas/Header/BtnWatchVideo"},
                     .tap = SPIN + "BtnWatchAds",
                     .after = {reward},
                     .ended = collected,
                     .check = spinCheck(0)});

    // The full chest: its stars buy 50 to 99 coins, one or two hints, maybe an undo and a
    // shuffle; shown by the chest, granted after its video.
    flows.push_back(
        {.name = "Chest",
         .seed = [](engine::KeyValueStore& s) { s.SetInt(Config::CHEST_COUNTSTAR, 15); },
         .before = {},
         .tap = "Canvas/BtnChest",
         .after = {"Canvas/ChestPopup/popup/Content/BtnWatchAds"},
         .ended = [](const json& s) { return Settled(s); },
         .check = [](const Progress& s, const Progress& k, const Progress& n,
                     const std::string&) -> std::string {
             if (n.chest == 15) return Same(s, n).empty() ? "" : "a grant without the stars";
             if (n.chest != 0) return "the chest holds " + std::to_string(n.chest);
             const int coins = n.coin - s.coin, hints = n.suggest - s.suggest;
             if (coins < 50 || coins > 99 || hints < 1 || hints > 2 || n.undo - s.undo > 1 ||
                 n.shuffle - s.shuffle > 1 || n.undo < s.undo || n.shuffle < s.shuffle)
                 return "the stars bought " + std::to_string(coins) + " coins and " +
                        std::to_string(hints) + " hints";
             if (k.chest == 0 && !k.Owes() && k.coin == s.coin) return "the chest is lost";
             return "";
         }});

    // The shop's third entry (shown by load more): a booster pack for coins.
    const std::vector<std::string> shop = {"Canvas/BtnShop", SHOP_LIST + "BtnLoadMore"};
    flows.push_back({.name = "ShopBuy",
                     .before = shop,
                     .tap = SHOP_LIST + "Item2/BtnBuy",
                     .ended = [](const json& s) { return s["config"]["currCoin"] < START_COINS; },
                     .check = [](const Progress& s, const Progress&, const Progress& n,
                                 const std::string&) -> std::string {
                         if (Same(s, n).empty()) return "";
                         const int price = s.coin - n.coin, boosters = n.Boosters() - s.Boosters();
                         if (price <= 0 || boosters <= 0)
                             return "paid " + std::to_string(price) + " coins for " +
                                    std::to_string(boosters) + " boosters";
                         return "";
                     }});
    flows.push_back({.name = "DailyGift",
                     .before = {"Canvas/BtnShop"},
                     .tap = SHOP_LIST + "Item0/BtnBuy",
                     .ended = [](const json& s) { return s["config"]["currCoin"] > START_COINS; },
                     .check = [](const Progress& s, const Progress&, const Progress& n,
                                 const std::string&) -> std::string {
                         const bool taken = n.freeCoinDay != 0;
                         if (taken != (n.coin > s.coin))
                             return "the day's gift and its coins apart";
                         return n.Boosters() == s.Boosters() ? "" : "boosters changed";
                     }});
    flows.push_back({.name = "VideoCoins",
                     .before = {"Canvas/BtnShop"},
                     .tap = SHOP_LIST + "Item1/BtnBuy",
                     .ended =
                         [](const json& s) {
                             return Fields(s, SHOP_LIST + "Item1", "ItemShop_VideoCoin")
                                        .value("videosLeft", 10) == 9;
                         },
                     .check = [](const Progress& s, const Progress&, const Progress& n,
                                 const std::string&) -> std::string {
                         const bool used = n.videosLeft == 9;
                         if (!used && n.videosLeft != 10)
                             return "videos left: " + std::to_string(n.videosLeft);
                         if (used != (n.coin > s.coin)) return "the used video and its coins apart";
                         if (used != (n.freeCoinDay != 0)) return "the video's gift stamp apart";
                         return "";
                     }});

    flows.push_back({.name = "ReviveByCoins",
                     .args = {"--level-file", FIXTURES + "lose.tmj"},
                     .tilesFrom = [](const json& s) { return TilesOfEachPicture(s, 7, false); },
                     .tap = LOSE + "BtnContinue_Coin",
                     .ended =
                         [](const json& s) {
                             const json* lose = Find(s, "Canvas/LosePopup2");
                             return !(lose && lose->value("active", true)) &&
                                    s["config"]["gameState"] == "PLAYING";
                         },
                     .check = [](const Progress& s, const Progress&, const Progress& n,
                                 const std::string& log) -> std::string {
                         if (n.coin == s.coin) return "";
                         if (n.coin != s.coin - Config::PRICE_COIN_REVIVE)
                             return "coins changed by " + std::to_string(n.coin - s.coin);
                         // Logged just before the price is no longer owed back.
                         if (log.find("the revive has played out") == std::string::npos)
                             return "the revive's price is spent, but the revive never played out";
                         return "";
                     }});

    // Level 6 with no undo left: the undo button offers one for 100 coins.
    flows.push_back({.name = "BoosterPurchase",
                     .args = winLevel,
                     .seed = [](engine::KeyValueStore& s) { s.SetInt("UNDO", 0); },
                     .before = {"Canvas/Footer/BtnUndo"},
                     .tap = "Canvas/BuyItemPopup/popup/Content/BtnBuy",
                     .ended = [](const json& s) { return s["config"]["boosters"]["UNDO"] == 1; },
                     .check = [](const Progress& s, const Progress&, const Progress& n,
                                 const std::string&) -> std::string {
                         const bool bought = n.undo == 1;
                         if (!bought && n.undo != 0) return "undo count " + std::to_string(n.undo);
                         if (bought != (n.coin == s.coin - Config::COIN_PRICE_ITEM))
                             return "the undo and its price apart";
                         return "";
                     }});
    return flows;
}

INSTANTIATE_TEST_SUITE_P(Flows, KillTest, ::testing::ValuesIn(Flows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
