// The desktop program sending its analytics to the edge (--collector): with consent every event
// it logged arrives in the store exactly once, also when the program is killed while it sends;
// with consent declined nothing arrives and no install id is made.
#include <gtest/gtest.h>
#include <signal.h>

#include <map>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "ProgramDriver.h"
#include "Services.h"
#include "engine/sdk/Collector.h"

namespace {

using namespace analyticstest;

constexpr int BAR_PLACES = 7;

struct DesktopAnalyticsTest : ::testing::Test {
    fs::path dir;
    fs::path logFile;
    std::optional<Driver> game;

    void SetUp() override {
        ASSERT_FALSE(Ports()["EDGE_PORT"].empty()) << "the services are not started";
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = fs::path(TILE_BIN_DIR) / "e2e-analytics" / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    // Starts level `level` on the test's data folder, sending to the edge; false when it did
    // not start (a failure, or `noWindow` when no window can open here).
    bool noWindow = false;
    bool Start(int level, const std::string& logName) {
        logFile = dir / logName;
        game.emplace(
            std::vector<std::string>{"--data-dir", (dir / "data").string(), "--offscreen",
                                     "--fixed-step", "--size", "540x960", "--scene", "Play",
                                     "--level", std::to_string(level), "--seed", "7", "--collector",
                                     CollectorAddress(), "--script", "-"},
            logFile);
        if (!game->Started()) return false;
        if (Inspect(0.02).is_null()) {
            int code = game->Wait();
            noWindow = code == EXIT_NO_WINDOW;
            if (!noWindow)
                ADD_FAILURE() << "the program ended (" << code << "): " << ReadText(logFile);
            return false;
        }
        return true;
    }
    nlohmann::json Inspect(double seconds) {
        if (seconds > 0) game->Send("wait " + std::to_string(seconds));
        game->Send("inspect");
        std::string line = game->ReadLine();
        return line.empty() ? nlohmann::json() : nlohmann::json::parse(line);
    }
    nlohmann::json WaitFor(const std::function<bool(const nlohmann::json&)>& check,
                           const std::string& what) {
        for (int i = 0; i < 600; ++i) {
            nlohmann::json scene = Inspect(0.05);
            if (scene.is_null()) break;
            if (check(scene)) return scene;
        }
        ADD_FAILURE() << what << " never happened: " << ReadText(logFile);
        return {};
    }
    static const nlohmann::json* Shown(const nlohmann::json& scene, std::string_view suffix) {
        for (const auto& o : scene["objects"])
            if (o["active"] == true && o["path"].get<std::string>().ends_with(suffix)) return &o;
        return nullptr;
    }
    static nlohmann::json Fields(const nlohmann::json& scene, const std::string& component) {
        for (const auto& o : scene["objects"])
            if (o.contains("fields") && o["fields"].contains(component))
                return o["fields"][component];
        return {};
    }
    static std::string GameState(const nlohmann::json& scene) {
        return Fields(scene, "GameLevelManager").value("gameState", "");
    }
    void TapCentre(const nlohmann::json& object) {
        const auto& r = object["rect"];
        game->Send("tap " + std::to_string(double(r[0]) + double(r[2]) / 2) + " " +
                   std::to_string(double(r[1]) + double(r[3]) / 2));
    }
    void AnswerConsent(bool accept) {
        std::string button =
            accept ? "ConsentForm/popup/Content/BtnAccept" : "ConsentForm/popup/Content/BtnDecline";
        nlohmann::json scene = WaitFor(
            [&](const nlohmann::json& s) {
                const nlohmann::json* form = Shown(s, "AdOverlay/ConsentForm");
                return form && (*form)["fields"]["Popup"]["state"] == "open" && Shown(s, button);
            },
            "the consent form");
        if (HasFailure()) return;
        TapCentre(*Shown(scene, button));
        WaitFor([](const nlohmann::json& s) { return !Shown(s, "AdOverlay/ConsentForm"); },
                "the consent form closing");
    }
    // Loses the level: free tiles whose picture is not in the bar twice, until the bar fills.
    void Lose() {
        WaitFor([](const nlohmann::json& s) { return GameState(s) == "PLAYING"; }, "play");
        for (int taps = 0; taps < 40 && !HasFailure(); ++taps) {
            nlohmann::json scene = Inspect(0.05);
            if (scene.is_null() || GameState(scene) != "PLAYING") return;
            std::map<int, int> bar;
            for (int picture : Fields(scene, "GameLevelManager")["bar"])
                if (picture) ++bar[picture];
            int filled = 0;
            for (auto [picture, count] : bar) filled += count;
            const nlohmann::json* pick = nullptr;
            for (const auto& o : scene["objects"]) {
                if (!o.contains("fields") || !o["fields"].contains("ItemTile")) continue;
                const auto& t = o["fields"]["ItemTile"];
                if (t["free"] == true && t["state"] == "FLOOR" && bar[int(t["picture"])] < 2) {
                    pick = &o;
                    break;
                }
            }
            if (pick && filled < BAR_PLACES) TapCentre(*pick);
        }
        WaitFor([](const nlohmann::json& s) { return GameState(s) == "LOSE"; }, "the loss");
    }
    std::string InstallId() {
        nlohmann::json scene = Inspect(0);
        return Fields(scene, "AdOverlay")["analytics"].value("installId", "");
    }
    void Quit() {
        game->Send("quit");
        EXPECT_EQ(game->Wait(), 0) << ReadText(logFile);
    }
};

using Event = std::tuple<std::string, std::string, double>;  // service, name, time

std::multiset<Event> StoredSince(const std::string& install, double after, bool final) {
    std::multiset<Event> events;
    for (const auto& row : Query(std::string("SELECT service, name, time FROM tile.events ") +
                                 (final ? "FINAL " : "") + "WHERE install_id = " + Quoted(install) +
                                 " AND time > " + std::to_string(after)))
        events.insert(
            Event(row.value("service", "?"), row.value("name", "?"), row.value("time", 0.0)));
    return events;
}

TEST_F(DesktopAnalyticsTest, EveryConsentedEventArrivesExactlyOnceAcrossKillsWhileSending) {
    // The first run: consent given, a level lost, a clean quit that sends what is left.
    if (!Start(8, "consent.txt")) {
        if (noWindow) GTEST_SKIP() << "no window or GL here";
        return;
    }
    AnswerConsent(true);
    Lose();
    std::string install = InstallId();
    ASSERT_EQ(install.size(), 32U);
    Quit();
    auto before =
        Query("SELECT max(time) AS t FROM tile.events WHERE install_id = " + Quoted(install));
    ASSERT_EQ(before.size(), 1U);
    double consentRunEnd = before[0].value("t", 0.0);
    EXPECT_GT(consentRunEnd, 0) << "the first run's events arrived";
    // From here on every line the program logs is consented.
    fs::remove(dir / "data" / "analytics.jsonl");

    // Runs killed at seeded moments after the loss, while the sender gathers or posts.
    std::mt19937 random(30);
    for (int run = 0; run < 3; ++run) {
        if (!Start(8, "killed-" + std::to_string(run) + ".txt")) return;
        Lose();
        ASSERT_FALSE(HasFailure());
        double delay = std::uniform_real_distribution<double>(0.0, 2.6)(random);
        std::this_thread::sleep_for(std::chrono::duration<double>(delay));
        kill(game->Pid(), SIGKILL);
        game->Wait();
    }
    // A last run sends what the killed ones left.
    if (!Start(8, "last.txt")) return;
    EXPECT_EQ(InstallId(), install) << "the install id is kept";
    Inspect(1.0);
    Quit();

    std::multiset<Event> logged;
    for (const auto& line :
         engine::sdk::ReadJsonLinesFile((dir / "data" / "analytics.jsonl").string()))
        logged.insert(Event(line["service"], line["name"], line["time"]));
    ASSERT_GT(logged.size(), 12U) << "three losses and their starts at least";
    std::multiset<Event> stored = StoredSince(install, consentRunEnd, true);
    EXPECT_EQ(stored, logged) << "each logged event once in the store";
    std::multiset<Event> raw = StoredSince(install, consentRunEnd, false);
    std::cout << "[ analytics ] logged " << logged.size() << ", stored " << stored.size()
              << ", rows received " << raw.size()
              << " (duplicates folded: " << raw.size() - stored.size() << ")\n";
    EXPECT_FALSE(
        fs::exists(dir / "data" / "analytics-outbox.jsonl") &&
        engine::sdk::ReadJsonLinesFile((dir / "data" / "analytics-outbox.jsonl").string()).size() >
            0)
        << "the outbox is empty once the collector took everything";
}

TEST_F(DesktopAnalyticsTest, DeclinedConsentSendsNothingAndMakesNoInstallId) {
    if (!Start(7, "declined.txt")) {
        if (noWindow) GTEST_SKIP() << "no window or GL here";
        return;
    }
    AnswerConsent(false);
    Lose();
    EXPECT_EQ(InstallId(), "");
    Inspect(2.5);  // longer than the sender gathers before it posts
    Quit();
    // The events stay on the device; none of them (the same name at the same millisecond) is
    // in the store.
    std::string names, times;
    bool lossLogged = false;
    for (const auto& line :
         engine::sdk::ReadJsonLinesFile((dir / "data" / "analytics.jsonl").string())) {
        std::string name = line["name"];
        if (name.find_first_not_of(
                "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") !=
            std::string::npos)
            continue;
        lossLogged |= name.starts_with("Lv_") && name.ends_with("_F");
        names += (names.empty() ? "'" : ", '") + name + "'";
        times += (times.empty() ? "" : ", ") + std::to_string(double(line["time"]));
    }
    EXPECT_TRUE(lossLogged) << "the loss is still logged on the device";
    EXPECT_FALSE(fs::exists(dir / "data" / "analytics-outbox.jsonl"));
    auto rows = Query(
        "SELECT count() AS n FROM tile.events WHERE platform = 'desktop' AND "
        "name IN (" +
        names + ") AND time IN (" + times + ")");
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].value("n", "?"), "0") << rows[0].dump();
}

}  // namespace
