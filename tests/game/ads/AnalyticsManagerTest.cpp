// The analytics vocabulary on the house services: every row's name, parameters and services,
// the "Plus" parameter above level 380, the revenue pair, events before the first service's
// check reaching only the second, a failed check dropping the first service for the run, and
// the second service started by its initializer.
#include "AdsFixture.h"
#include "engine/core/Function.h"

#include <nlohmann/json.hpp>

namespace adstest {
namespace {

class AnalyticsManagerTest : public AdsTest {
  protected:
    // The services without the ad managers, consent not required, the check answered.
    void Ready(const char* checkStatus = "Available") {
        auto settings = Quick();
        settings.consentRequired = false;
        settings.analyticsCheckStatus = checkStatus;
        Boot(settings, 0.5, false);
        sink->lines.clear();
    }
};

struct Row {
    const char* label;
    engine::Function<void(game::AnalyticsManager&)> send;
    std::string name;
    nlohmann::json params;  // the first service's, in order
};

nlohmann::json P(const char* name, const char* type, nlohmann::json value) {
    return {{"name", name}, {"type", type}, {"value", value}};
}

class AnalyticsRowsTest : public AnalyticsManagerTest, public ::testing::WithParamInterface<Row> {};

TEST_P(AnalyticsRowsTest, BothServicesGetTheEventWithItsName) {
    const Row& row = GetParam();
    Ready();
    row.send(Analytics());
    auto second = Events("second", row.name);
    auto first = Events("first", row.name);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(second[0]["params"].empty());
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["params"], row.params);
    EXPECT_EQ(sink->lines.size(), 2u);
}

using M = game::AnalyticsManager;
INSTANTIATE_TEST_SUITE_P(
    Rows, AnalyticsRowsTest,
    ::testing::Values(
        Row{"start380", [](M& m) { m.LogLevelStart(380); }, "Lv_380_S", nlohmann::json::array()},
        Row{"start381", [](M& m) { m.LogLevelStart(381); }, "Lv_381_S", {P("Plus", "int", 1)}},
        Row{"lose1000", [](M& m) { m.LogLevelLose(1000); }, "Lv_1000_F", {P("Plus", "int", 620)}},
        Row{"win12", [](M& m) { m.LogLevelWin(12); }, "Lv_12_W", nlohmann::json::array()},
        Row{"inter", [](M& m) { m.LogShowInter(7); }, "Ads_Inter", {P("CurentLevel", "int", 7)}},
        Row{"reward",
            [](M& m) { m.LogShowReward("ChestCollect"); },
            "Ads_Reward",
            {P("Type", "text", "ChestCollect")}},
        Row{"rewarded", [](M& m) { m.LogRewarded(); }, "Ads_Rewarded", nlohmann::json::array()},
        Row{"powerup",
            [](M& m) { m.LogUsePowerUp("Shuffle", 9); },
            "PowerUp_Shuffle",
            {P("CurentLevel", "int", 9)}},
        Row{"log", [](M& m) { m.Log("appopenad_clicked"); }, "appopenad_clicked",
            nlohmann::json::array()}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AnalyticsManagerTest, RevenueGoesToTheFirstServiceOnlyAsImpressionThenRevenue) {
    Ready();
    Analytics().LogAdRevenue("platform", "source", "format", "unit", "EUR", 0.25);
    ASSERT_EQ(sink->lines.size(), 2u);
    EXPECT_EQ(sink->lines[0]["name"], "ad_impression");
    EXPECT_EQ(sink->lines[1]["name"], "ad_revenue");
    nlohmann::json expected = {
        P("ad_platform", "text", "platform"), P("ad_source", "text", "source"),
        P("ad_unit_name", "text", "unit"),    P("ad_format", "text", "format"),
        P("currency", "text", "EUR"),         P("value", "double", 0.25)};
    for (auto& line : sink->lines) {
        EXPECT_EQ(line["service"], "first");
        EXPECT_EQ(line["params"], expected);
    }
}

TEST_F(AnalyticsManagerTest, EventsBeforeTheCheckReachOnlyTheSecondServiceAndAreNotQueued) {
    auto settings = Quick();
    settings.consentRequired = false;
    Sdk::InstallHouse(settings);
    engine::sdk::AnalyticsLog::AddSink(sink);
    game::CreateGameHub();
    game::GameHub::One()->Analytics()->LogLevelStart(5);  // before the first frame
    engine::Headless::Step();
    Analytics().LogLevelWin(5);  // the check is still out
    engine::Headless::Advance(0.5);
    EXPECT_TRUE(Analytics()._isInitialized);
    Analytics().LogLevelLose(6);
    EXPECT_EQ(Names("second"), (std::vector<std::string>{"Lv_5_S", "Lv_5_W", "Lv_6_F"}))
        << "held until the second service started, then in order";
    EXPECT_EQ(Names("first"), std::vector<std::string>{"Lv_6_F"});
}

TEST_F(AnalyticsManagerTest, AFailedCheckDropsTheFirstServiceForTheRun) {
    engine::LogCapture log;
    Ready("UnavailableMissing");
    EXPECT_FALSE(Analytics()._isInitialized);
    EXPECT_TRUE(log.Contains("UnavailableMissing"));
    Analytics().LogLevelStart(2);
    engine::Headless::Advance(1);
    EXPECT_TRUE(Names("first").empty());
    EXPECT_EQ(Names("second"), std::vector<std::string>{"Lv_2_S"});
}

TEST_F(AnalyticsManagerTest, TheInitializerStartsTheSecondServiceOnItsFirstFrame) {
    Ready();
    EXPECT_TRUE(Sdk::Second().IsInitialized());
    EXPECT_NE(game::GameHub::One()->AnalyticsInit(), nullptr);
}

}  // namespace
}  // namespace adstest
