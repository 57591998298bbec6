// The edge in front of the store: what it refuses, what it forwards, and that the store skips a
// batch's malformed lines while keeping its valid ones.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "Services.h"
#include "engine/sdk/Collector.h"

namespace {

using namespace analyticstest;

// A valid collector row of a test event with its own ids.
std::string TestRow(const std::string& installId, const std::string& name,
                    double time = 1766592000.5, const std::string& service = "first",
                    int level = 0) {
    return nlohmann::json{{"time", time},
                          {"install_id", installId},
                          {"event_id", engine::sdk::Collector::RandomHex(16)},
                          {"service", service},
                          {"name", name},
                          {"level", level},
                          {"version", "test"},
                          {"platform", "test"}}
        .dump();
}

// A request as the game's senders make it: refused for a burst (another test's running beside
// this one), it is tried again.
Answer Patient(const std::string& method, const std::string& url, const std::string& body) {
    Answer answer;
    for (int attempt = 0; attempt < 100; ++attempt) {
        answer = Request(method, url, body);
        if (answer.status != 429) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return answer;
}
long Send(const std::string& body) {
    return Patient("POST", CollectorAddress(), body).status;
}

size_t RowsOf(const std::string& installId) {
    auto rows =
        Query("SELECT count() AS n FROM tile.events FINAL WHERE install_id = " + Quoted(installId));
    return rows.empty() ? 0 : std::stoul(rows[0].value("n", "0"));
}

struct Refusal {
    const char* what;
    std::string method;
    std::string path;
    std::string body;
    long status;
};

TEST(EdgeTest, RefusesEverythingButAPostOfJsonLinesToItsOnePath) {
    std::string install = engine::sdk::Collector::RandomHex(16);
    std::string row = TestRow(install, "edge_probe") + "\n";
    const std::vector<Refusal> cases = {
        {"another path", "POST", "/", row, 404},
        {"another path", "POST", "/collect/more", row, 404},
        {"the store's own query address", "POST", "/?query=SELECT%201", row, 404},
        {"the path spelled otherwise", "POST", "/%63ollect", row, 404},
        {"the path doubled", "POST", "//collect", row, 404},
        {"a query string", "POST", "/collect?query=DROP%20TABLE%20tile.events", row, 404},
        {"an empty query string", "POST", "/collect?", row, 404},
        {"another method", "GET", "/collect", "", 404},
        {"another method", "PUT", "/collect", row, 404},
        {"another method", "DELETE", "/collect", "", 404},
        {"a body above the limit", "POST", "/collect", std::string(300 * 1024, 'x'), 413},
    };
    for (const Refusal& c : cases) {
        Answer answer = Patient(c.method, EdgeAddress() + c.path, c.body);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << c.method << " " << c.path;
        EXPECT_EQ(answer.body.find("DB::Exception"), std::string::npos) << c.what;
    }
    EXPECT_EQ(RowsOf(install), 0U) << "nothing refused reached the store";
    EXPECT_EQ(Send(row), 200);
    EXPECT_EQ(RowsOf(install), 1U);
}

TEST(EdgeTest, TheStoreKeepsABatchsValidLinesAndSkipsItsMalformedOnes) {
    std::string install = engine::sdk::Collector::RandomHex(16);
    std::string body = TestRow(install, "valid_1") + "\n" + "{\"install_id\":\"" + install +
                       "\",\"name\":\"cut short" + "\n" + "not json at all\n" +
                       "{\"install_id\":\"" + install +
                       "\",\"level\":\"not a number\",\"name\":\"bad_level\"}\n" +
                       TestRow(install, "valid_2") + "\n";
    EXPECT_EQ(Send(body), 200);
    auto rows = Query("SELECT name FROM tile.events FINAL WHERE install_id = " + Quoted(install) +
                      " ORDER BY name");
    ASSERT_EQ(rows.size(), 2U) << nlohmann::json(rows).dump();
    EXPECT_EQ(rows[0]["name"], "valid_1");
    EXPECT_EQ(rows[1]["name"], "valid_2");
}

TEST(EdgeTest, TheSameRowsPostedTwiceAreKeptOnce) {
    std::string install = engine::sdk::Collector::RandomHex(16);
    std::string body = TestRow(install, "once_1") + "\n" + TestRow(install, "once_2") + "\n";
    EXPECT_EQ(Send(body), 200);
    EXPECT_EQ(Send(body), 200);
    EXPECT_EQ(RowsOf(install), 2U);
}

// The burst comes from a loopback address of its own, so the other tests' posts (from
// 127.0.0.1) are not limited by it, which also shows the limit is per address.
TEST(EdgeTest, ABurstAboveTheRateLimitOfOneAddressIsRefusedWith429) {
    std::string install = engine::sdk::Collector::RandomHex(16);
    std::string row = TestRow(install, "burst") + "\n";
    std::vector<std::future<long>> answers;
    for (int i = 0; i < 80; ++i)
        answers.push_back(std::async(std::launch::async, [&row] {
            return Request("POST", CollectorAddress(), row, "", "127.0.0.2").status;
        }));
    int accepted = 0, refused = 0;
    for (auto& a : answers) {
        long status = a.get();
        accepted += status == 200;
        refused += status == 429;
    }
    EXPECT_GT(refused, 0) << "80 posts at once from one address";
    EXPECT_GT(accepted, 0);
    EXPECT_EQ(accepted + refused, 80);
    EXPECT_EQ(Request("POST", CollectorAddress(), row).status, 200) << "another address meanwhile";
}

// The designers' report on one install's events: a loss followed by more of its attempt was
// revived, a loss followed by the next start or by nothing ended the attempt; boosters count
// from the first service, levels from the second.
TEST(EdgeTest, TheDesignersReportCountsAttemptsWinsLossesRevivesAndBoosters) {
    std::string install = engine::sdk::Collector::RandomHex(16);
    struct Event {
        const char* name;
        const char* service;
        int level;
    };
    const std::vector<Event> events = {
        // Level 3: lost, revived, a hint, won.
        {"Lv_3_S", "second", 3},
        {"Lv_3_F", "second", 3},
        {"PowerUp_Hint", "first", 3},
        {"Lv_3_W", "second", 3},
        // Level 4: lost; started again, lost, revived, lost for good.
        {"Lv_4_S", "second", 4},
        {"Lv_4_F", "second", 4},
        {"Lv_4_S", "second", 4},
        {"Lv_4_F", "second", 4},
        {"Lv_4_F", "second", 4},
        // The first service's copies of level events are not counted twice.
        {"Lv_4_S", "first", 4},
    };
    std::string body;
    double time = 1766592000;
    for (const Event& e : events)
        body += TestRow(install, e.name, time += 1, e.service, e.level) + "\n";
    ASSERT_EQ(Send(body), 200);
    std::map<int, nlohmann::json> report = ReportFor(install);
    ASSERT_EQ(report.size(), 2U) << "the report's query still has the line tests restrict";
    struct Expected {
        int level;
        const char *attempts, *wins, *losses, *revives, *boosters;
    };
    for (const Expected& e :
         std::vector<Expected>{{3, "1", "1", "0", "1", "1"}, {4, "2", "0", "2", "1", "0"}}) {
        const nlohmann::json& row = report[e.level];
        EXPECT_EQ(row.value("attempts", ""), e.attempts) << "level " << e.level;
        EXPECT_EQ(row.value("wins", ""), e.wins) << "level " << e.level;
        EXPECT_EQ(row.value("losses", ""), e.losses) << "level " << e.level;
        EXPECT_EQ(row.value("revives", ""), e.revives) << "level " << e.level;
        EXPECT_EQ(row.value("boosters", ""), e.boosters) << "level " << e.level;
    }
}

}  // namespace
