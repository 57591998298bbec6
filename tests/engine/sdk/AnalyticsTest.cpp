// The analytics log's lines, the two house services' rules (the first service's dependency
// check, collection and consent; the second's events held until it starts and its revenue
// records), and the file sink with its size bound.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SdkFixture.h"
#include "engine/sdk/HouseAnalytics.h"

namespace engine::sdk::testing {
namespace {

// Keeps the lines it is given.
struct LinesSink : AnalyticsSink {
    std::vector<std::string> lines;
    void Write(std::string_view line) override { lines.emplace_back(line); }
};

class AnalyticsTest : public SdkFixture {
  protected:
    std::shared_ptr<LinesSink> sink = std::make_shared<LinesSink>();
    void Install() { Install(Quick()); }
    void Install(const SdkSettings& s) {
        SdkFixture::Install(s);
        AnalyticsLog::AddSink(sink);
    }
};

TEST_F(AnalyticsTest, LinesKeepParameterOrderAndTypes) {
    Install();
    AnalyticsLog::Record("first", "ad_impression",
                         {{"ad_platform", "house"}, {"CurentLevel", 12}, {"value", 0.5}});
    ASSERT_EQ(sink->lines.size(), 1u);
    EXPECT_EQ(sink->lines[0],
              R"({"time":1766592000.0,"service":"first","name":"ad_impression","params":[)"
              R"({"name":"ad_platform","type":"text","value":"house"},)"
              R"({"name":"CurentLevel","type":"int","value":12},)"
              R"({"name":"value","type":"double","value":0.5}]})");
    EXPECT_EQ(AnalyticsLog::Recent().back()["name"], "ad_impression");
}

TEST_F(AnalyticsTest, RecentEventsAreBounded) {
    Install();
    for (size_t i = 0; i < AnalyticsLog::RECENT_EVENTS + 5; ++i)
        AnalyticsLog::Record("second", "e" + std::to_string(i));
    EXPECT_EQ(AnalyticsLog::Recent().size(), AnalyticsLog::RECENT_EVENTS);
    EXPECT_EQ(AnalyticsLog::Recent().front()["name"], "e5");
    EXPECT_EQ(AnalyticsLog::Count(), AnalyticsLog::RECENT_EVENTS + 5);
}

TEST_F(AnalyticsTest, FirstServiceRecordsOnlyWithCollectionAndConsent) {
    Install();
    FirstAnalytics& first = Sdk::First();
    first.LogEvent("a", {});
    first.SetAnalyticsCollectionEnabled(true);
    first.LogEvent("b", {});  // consent is required and not given yet
    first.SetConsent({{ConsentType::AnalyticsStorage, ConsentState::Granted},
                      {ConsentType::AdStorage, ConsentState::Granted}});
    first.LogEvent("c", {{"Plus", 1}});
    EXPECT_EQ(sink->lines.size(), 1u);
    EXPECT_EQ(AnalyticsLog::Recent().back()["name"], "c");
    EXPECT_EQ(Sdk::HouseFirst()->Dropped(), 2u);

    // The consent given holds in the next run; collection starts off again.
    Install();
    EXPECT_EQ(Sdk::HouseFirst()->Consent(ConsentType::AnalyticsStorage), ConsentState::Granted);
    EXPECT_EQ(Sdk::HouseFirst()->Consent(ConsentType::AdUserData), ConsentState::Denied);
    EXPECT_FALSE(Sdk::HouseFirst()->CollectionEnabled());
}

TEST_F(AnalyticsTest, WithoutRequiredConsentEveryKindStartsGranted) {
    SdkSettings s = Quick();
    s.consentRequired = false;
    Install(s);
    Sdk::First().SetAnalyticsCollectionEnabled(true);
    Sdk::First().LogEvent("a", {});
    EXPECT_EQ(sink->lines.size(), 1u);
}

TEST_F(AnalyticsTest, DependencyCheckAnswersLaterWithTheSettingsStatus) {
    for (const char* status : {"Available", "UnavailableMissing", "nonsense"}) {
        SdkSettings s = Quick();
        s.analyticsCheckStatus = status;
        Install(s);
        std::optional<DependencyStatus> got;
        Sdk::First().CheckAndFixDependencies([&](DependencyStatus d) { got = d; });
        EXPECT_FALSE(got);
        Advance(1);
        ASSERT_TRUE(got) << status;
        EXPECT_EQ(std::string(ToString(*got)),
                  std::string(status) == "nonsense" ? "UnavailableOther" : status);
    }
}

TEST_F(AnalyticsTest, SecondServiceHoldsEventsUntilItStarts) {
    Install();
    SecondAnalytics& second = Sdk::Second();
    second.TrackCustomEvent("Lv_1_S");
    second.TrackCustomEvent("Ads_Inter");
    EXPECT_TRUE(sink->lines.empty());
    second.Initialize();
    second.TrackCustomEvent("Lv_1_W");
    ASSERT_EQ(AnalyticsLog::Recent().size(), 3u);
    EXPECT_EQ(AnalyticsLog::Recent()[0]["name"], "Lv_1_S");
    EXPECT_EQ(AnalyticsLog::Recent()[1]["name"], "Ads_Inter");
    EXPECT_EQ(AnalyticsLog::Recent()[2]["service"], "second");
}

TEST_F(AnalyticsTest, SecondServiceRecordsImpressionsThatCarryRevenue) {
    Install();
    Sdk::Second().Initialize();
    Sdk::Second().SubscribeToImpressionData(Sdk::Mediation());
    Sdk::Mediation().onImpressionData.Invoke({.adUnit = "u", .adNetwork = "house", .revenue = 0.5});
    Sdk::Mediation().onImpressionData.Invoke({.adUnit = "u", .adNetwork = "house"});
    ASSERT_EQ(sink->lines.size(), 1u);
    nlohmann::ordered_json e = AnalyticsLog::Recent().back();
    EXPECT_EQ(e["name"], "impression_revenue");
    EXPECT_EQ(e["params"][3]["value"], 0.5);
}

TEST_F(AnalyticsTest, FileSinkAppendsLinesAndRotatesAtItsBound) {
    auto dir =
        std::filesystem::temp_directory_path() / ("sdk-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string path = (dir / "analytics.jsonl").string();
    {
        FileAnalyticsSink file(path, 40);
        file.Write(R"({"n":1,"pad":"0123456789"})");  // 27 bytes with its line end
        file.Write(R"({"n":2})");                     // fits: 36
        file.Write(R"({"n":3,"pad":"0123456789"})");  // would pass 40: rotates first
    }
    auto read = [](const std::string& p) {
        std::ifstream in(p);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    };
    EXPECT_EQ(read(path + ".1").size(), 2u);
    EXPECT_EQ(read(path), std::vector<std::string>{R"({"n":3,"pad":"0123456789"})"});
    {
        FileAnalyticsSink file(path, 1000);  // a new run appends
        file.Write(R"({"n":4})");
    }
    EXPECT_EQ(read(path).size(), 2u);
    std::filesystem::remove_all(dir);
}

TEST_F(AnalyticsTest, FileSinkThatCannotWriteDropsLinesQuietly) {
    FileAnalyticsSink file("/nonexistent-folder/analytics.jsonl");
    file.Write("{}");
    file.Write("{}");
    SUCCEED();
}

}  // namespace
}  // namespace engine::sdk::testing
