// What the collector gets: the row made of each analytics line (level, typed parameters, ids),
// only with analytics consent, the install id forgotten when consent is withdrawn; the outbox
// that keeps rows until the collector took them, across torn lines and damaged ones; and the
// analytics file and its reader across a run that ended mid-line.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SdkFixture.h"
#include "engine/sdk/Collector.h"
#include "engine/sdk/HouseAnalytics.h"

namespace engine::sdk::testing {
namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path dir;
    Scratch() {
        dir = fs::temp_directory_path() /
              ("sdk-collector-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() { fs::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
};

std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Keeps what a collector sink would be told.
struct SendingSink : AnalyticsSink {
    std::vector<std::string> rows;
    int withdrawn = 0;
    void Write(std::string_view line) override {
        if (Collector::MaySend()) rows.push_back(Collector::Row(line, {"9.9", "test"}));
    }
    void ConsentWithdrawn() override { ++withdrawn; }
};

using CollectorTest = SdkFixture;

TEST_F(CollectorTest, RowsCarryTheLevelTheTypedParametersAndTheIds) {
    struct Case {
        std::string line;
        int level;
    };
    const std::vector<Case> cases = {
        {R"({"time":1.5,"service":"first","name":"Lv_381_S","params":[{"name":"Plus","type":"int","value":1}]})",
         381},
        {R"({"time":1.5,"service":"second","name":"Lv_12_W","params":[]})", 12},
        {R"({"time":1.5,"service":"first","name":"PowerUp_Hint","params":[{"name":"CurentLevel","type":"int","value":9}]})",
         9},
        {R"({"time":1.5,"service":"first","name":"Lv_x_S","params":[]})", 0},
        {R"({"time":1.5,"service":"first","name":"Lv_12_Q","params":[]})", 0},
        {R"({"time":1.5,"service":"first","name":"Lv_99999999999_S","params":[]})", 0},
        {R"({"time":1.5,"service":"second","name":"game_loaded","params":[]})", 0},
    };
    for (const Case& c : cases) {
        nlohmann::json row = nlohmann::json::parse(Collector::Row(c.line, {"1.2.3", "desktop"}));
        EXPECT_EQ(row["level"], c.level) << c.line;
        EXPECT_EQ(row["time"], 1.5);
        EXPECT_EQ(row["version"], "1.2.3");
        EXPECT_EQ(row["platform"], "desktop");
        EXPECT_EQ(row["install_id"].get<std::string>().size(), 32U);
        EXPECT_EQ(row["event_id"].get<std::string>().size(), 32U);
    }

    nlohmann::json row = nlohmann::json::parse(
        Collector::Row(R"({"time":2,"service":"first","name":"ad_revenue","params":[)"
                       R"({"name":"ad_platform","type":"text","value":"house"},)"
                       R"({"name":"value","type":"double","value":0.25},)"
                       R"({"name":"n","type":"int","value":-4}]})",
                       {"1", "web"}));
    EXPECT_EQ(row["params.name"], nlohmann::json({"ad_platform", "value", "n"}));
    EXPECT_EQ(row["params.type"], nlohmann::json({"text", "double", "int"}));
    EXPECT_EQ(row["params.text"], nlohmann::json({"house", "", ""}));
    EXPECT_EQ(row["params.double"], nlohmann::json({0.0, 0.25, 0.0}));
    EXPECT_EQ(row["params.int"], nlohmann::json({0, 0, -4}));

    for (const char* notAnEvent : {"", "{", "[1]", R"({"time":1})", R"({"name":5})"})
        EXPECT_EQ(Collector::Row(notAnEvent, {}), "") << notAnEvent;
}

TEST_F(CollectorTest, OneInstallIdForEveryRowUntilConsentIsWithdrawn) {
    Install();
    auto sink = std::make_shared<SendingSink>();
    AnalyticsLog::AddSink(sink);
    HouseFirstAnalytics& first = *Sdk::HouseFirst();
    AnalyticsLog::Record("second", "before_consent");
    EXPECT_TRUE(sink->rows.empty()) << "no row without consent";
    EXPECT_FALSE(Storage::Current().HasKey(Collector::INSTALL_ID_KEY)) << "nor an install id";

    first.SetConsent({{ConsentType::AnalyticsStorage, ConsentState::Granted}});
    AnalyticsLog::Record("second", "a");
    AnalyticsLog::Record("second", "b");
    ASSERT_EQ(sink->rows.size(), 2U);
    auto id = [](const std::string& row) {
        return nlohmann::json::parse(row)["install_id"].get<std::string>();
    };
    std::string install = id(sink->rows[0]);
    EXPECT_EQ(id(sink->rows[1]), install);
    EXPECT_NE(nlohmann::json::parse(sink->rows[0])["event_id"],
              nlohmann::json::parse(sink->rows[1])["event_id"]);

    first.SetConsent({{ConsentType::AdStorage, ConsentState::Denied}});
    EXPECT_EQ(sink->withdrawn, 0) << "another kind denied is no withdrawal";
    first.SetConsent({{ConsentType::AnalyticsStorage, ConsentState::Denied}});
    EXPECT_EQ(sink->withdrawn, 1);
    EXPECT_FALSE(Storage::Current().HasKey(Collector::INSTALL_ID_KEY));
    AnalyticsLog::Record("second", "after_withdrawal");
    EXPECT_EQ(sink->rows.size(), 2U);

    first.SetConsent({{ConsentType::AnalyticsStorage, ConsentState::Granted}});
    AnalyticsLog::Record("second", "again");
    ASSERT_EQ(sink->rows.size(), 3U);
    EXPECT_NE(id(sink->rows[2]), install) << "a new install id after a withdrawal";
}

TEST_F(CollectorTest, ADamagedStoredInstallIdIsReplaced) {
    Storage::Current().SetString(Collector::INSTALL_ID_KEY, "not-an-id\"; DROP");
    std::string id = Collector::InstallId();
    EXPECT_EQ(id.size(), 32U);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Collector::InstallId(), id);
}

TEST_F(CollectorTest, OutboxKeepsRowsUntilAcknowledgedAndInBatchesOfItsBounds) {
    Scratch scratch;
    CollectorOutbox outbox(scratch.Path("outbox.jsonl"));
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(outbox.Append(nlohmann::json{{"n", i}}.dump()));
    CollectorOutbox::Batch batch = outbox.Peek(3, 1 << 20);
    EXPECT_EQ(batch.rows, 3U);
    EXPECT_EQ(batch.body, "{\"n\":0}\n{\"n\":1}\n{\"n\":2}\n");
    EXPECT_EQ(outbox.Peek(100, 10).rows, 1U) << "a byte bound still lets one row go";
    EXPECT_EQ(outbox.Peek(100, 16).rows, 2U);

    outbox.Append(R"({"n":5})");  // while the batch is out
    outbox.Acknowledge(batch);
    EXPECT_EQ(outbox.Pending(), 3U);
    EXPECT_EQ(outbox.Peek().body, "{\"n\":3}\n{\"n\":4}\n{\"n\":5}\n");

    // A second sender (the next run) sees what this one left.
    CollectorOutbox next(scratch.Path("outbox.jsonl"));
    EXPECT_EQ(next.Pending(), 3U);

    CollectorOutbox::Batch stale = outbox.Peek();
    outbox.Clear();
    outbox.Append(R"({"n":6})");
    outbox.Acknowledge(stale);
    EXPECT_EQ(outbox.Peek().body, "{\"n\":6}\n") << "a batch taken before Clear removes nothing";
}

TEST_F(CollectorTest, OutboxEndsATornLineAndSkipsDamagedOnes) {
    Scratch scratch;
    std::string path = scratch.Path("outbox.jsonl");
    Put(path, "{\"n\":1}\n{\"n\":2,\"cut");  // a run killed mid-append
    CollectorOutbox outbox(path);
    CollectorOutbox::Batch batch = outbox.Peek();
    EXPECT_EQ(batch.body, "{\"n\":1}\n") << "the unfinished line is not sent";
    outbox.Append(R"({"n":3})");
    EXPECT_EQ(Text(path), "{\"n\":1}\n{\"n\":2,\"cut\n{\"n\":3}\n");
    batch = outbox.Peek();
    EXPECT_EQ(batch.body, "{\"n\":1}\n{\"n\":3}\n");
    EXPECT_EQ(batch.rows, 2U);
    EXPECT_EQ(batch.consumed, 3U);
    outbox.Acknowledge(batch);
    EXPECT_EQ(outbox.Pending(), 0U) << "the damaged line goes with its batch";
}

TEST_F(CollectorTest, OutboxPastItsBoundDropsItsOldestHalf) {
    Scratch scratch;
    CollectorOutbox outbox(scratch.Path("outbox.jsonl"), 100);
    for (int i = 0; i < 20; ++i) outbox.Append(nlohmann::json{{"n", i}}.dump());
    size_t pending = outbox.Pending();
    EXPECT_LT(pending, 20U);
    EXPECT_GT(pending, 0U);
    auto rows = ReadJsonLinesFile(outbox.Path());
    EXPECT_EQ(rows.back()["n"], 19) << "the newest rows stay";
}

TEST_F(CollectorTest, ANewRunStartsOnAFreshLineAfterATornAnalyticsLine) {
    Scratch scratch;
    std::string path = scratch.Path("analytics.jsonl");
    Put(path, "{\"name\":\"a\"}\n{\"name\":\"b\",\"par");  // the last run ended mid-write
    {
        FileAnalyticsSink file(path);
        file.Write(R"({"name":"c"})");
    }
    EXPECT_EQ(Text(path), "{\"name\":\"a\"}\n{\"name\":\"b\",\"par\n{\"name\":\"c\"}\n");
    std::vector<nlohmann::json> lines = ReadJsonLinesFile(path);
    ASSERT_EQ(lines.size(), 2U) << "the partial line is skipped, the next event kept";
    EXPECT_EQ(lines[0]["name"], "a");
    EXPECT_EQ(lines[1]["name"], "c");

    EXPECT_EQ(ReadJsonLines("{\"n\":1}\n{\"n\":", "a text").size(), 1U)
        << "a last line without its end is cut short";
    EXPECT_EQ(ReadJsonLines("{\"n\":1}\n\n[2]\n{\"n\":3}\n", "a text").size(), 2U);
}

}  // namespace
}  // namespace engine::sdk::testing
