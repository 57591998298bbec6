// The ad manager on the house ads: the interstitial's gaps (30 s after a rewarded request,
// 150 s after a close, none after a failed display), its bounded load retry on game time, the
// rewarded result 0.2 s of real time after the reward (never within it, also while the game
// is paused), exactly one result for every show that returned true, and the revenue reports.
#include "AdsFixture.h"
#include "engine/core/Function.h"

#include <nlohmann/json.hpp>

namespace adstest {
namespace {

using game::AdResultState;

class GameAdsManagerTest : public AdsTest {};

TEST_F(GameAdsManagerTest, FirstInterstitialShowsAtOnceAndTheNextWaitsForTheGapFromItsClose) {
    auto settings = Quick();
    settings.consentRequired = false;  // the first service records without a consent answer
    Boot(settings);
    game::Config::currLevel = 12;
    ResultLog first;
    ASSERT_TRUE(Ads().ShowInterstitialAd(first.Callback())) << "both stamps start at 0";
    auto inter = Events("first", "Ads_Inter");
    ASSERT_EQ(inter.size(), 1u);
    EXPECT_EQ(inter[0]["params"][0]["name"], "CurentLevel");
    EXPECT_EQ(inter[0]["params"][0]["value"], 12);

    Jump(100);  // a long look at the card: the gap counts from the close
    CloseShowingAd();
    engine::Headless::Advance(0.2);
    EXPECT_EQ(first.results, std::vector<AdResultState>{AdResultState::SUCCESS});

    engine::LogCapture log;
    Jump(149);
    EXPECT_FALSE(Ads().ShowInterstitialAd(first.Callback()));
    EXPECT_TRUE(log.Contains("ADS. InterstitialAd: do not show, cause show interval not elapsed"));
    EXPECT_TRUE(log.Contains("ADS. InterstitialAd show failed!"));
    Jump(2);
    ResultLog second;
    EXPECT_TRUE(Ads().ShowInterstitialAd(second.Callback())) << "a new one loaded after the close";
    CloseShowingAd();
    engine::Headless::Advance(0.2);
    EXPECT_EQ(second.results.size(), 1u);
    EXPECT_EQ(first.results.size(), 1u) << "the replaced callback is not called again";
}

TEST_F(GameAdsManagerTest, ARewardedRequestBlocksInterstitialsFor30sEvenWhenItFails) {
    Boot(Quick(HouseAdsMode::Fail));
    ResultLog rewarded;
    ASSERT_TRUE(Ads().ShowRewardedAd(rewarded.Callback()));
    engine::Headless::Advance(0.5);
    EXPECT_EQ(rewarded.results, std::vector<AdResultState>{AdResultState::FAIL});

    engine::LogCapture log;
    Jump(29);
    EXPECT_FALSE(Ads().IsInterstitialAdAvaiable());
    EXPECT_TRUE(log.Contains("cause RewardedAd was shown recently"));
    EXPECT_FALSE(Ads().IsRewardedAdShowIntervalElapsed());
    Jump(2);
    EXPECT_TRUE(Ads().IsRewardedAdShowIntervalElapsed());
    EXPECT_TRUE(Ads().IsInterstitialAdAvaiable());
}

TEST_F(GameAdsManagerTest, AFailedDisplayDoesNotStartTheGap) {
    Boot(Quick(HouseAdsMode::Fail));
    ResultLog failed;
    ASSERT_TRUE(Ads().ShowInterstitialAd(failed.Callback()));
    engine::Headless::Advance(0.3);  // the failure, then the next load
    EXPECT_EQ(failed.results, std::vector<AdResultState>{AdResultState::FAIL});
    EXPECT_EQ(Ads()._interLastShownTime, 0);
    House().SetMode(HouseAdsMode::Ready);
    ResultLog next;
    EXPECT_TRUE(Ads().ShowInterstitialAd(next.Callback())) << "no 150 s wait after a failure";
}

TEST_F(GameAdsManagerTest, AskingWithNothingLoadedAnswersFalseAndStartsALoad) {
    Boot(Quick());
    ResultLog shown;
    ASSERT_TRUE(Ads().ShowInterstitialAd(shown.Callback()));
    CloseShowingAd();
    engine::Headless::Step();  // the close: the next load starts
    House().SetMode(HouseAdsMode::None);
    engine::Headless::Advance(0.2);  // that load fails: the first retry waits
    Jump(200);
    engine::LogCapture log;
    EXPECT_FALSE(Ads().IsInterstitialAdAvaiable());
    EXPECT_TRUE(log.Contains("ADS. InterstitialAd: CAN NOT SHOW"));
    House().SetMode(HouseAdsMode::Ready);
    engine::Headless::Advance(0.2);
    EXPECT_EQ(Ads()._interLoadRetryCount, 0) << "the load it asked for succeeded";
    EXPECT_TRUE(Ads().IsInterstitialAdAvaiable());
}

TEST_F(GameAdsManagerTest, FailedLoadsAreRetriedAtMostThreeTimesOnGameTime) {
    engine::LogCapture log;
    Boot(Quick(HouseAdsMode::None), 0.3);
    auto failures = [&] {
        int n = 0;
        for (auto& line : log.Lines())
            if (line.find("ADS. InterstitialAd load failed") != std::string::npos) ++n;
        return n;
    };
    EXPECT_EQ(failures(), 1);
    EXPECT_EQ(Ads()._interLoadRetryCount, 1) << "the first retry is waiting";

    // Paused, game time stands still: no retry however long.
    engine::Time::SetTimeScale(0);
    engine::Headless::Advance(15);
    EXPECT_EQ(failures(), 1);
    engine::Time::SetTimeScale(1);
    engine::Headless::Advance(10.3);
    EXPECT_EQ(failures(), 2);
    engine::Headless::Advance(20.3);
    EXPECT_EQ(failures(), 4);
    EXPECT_EQ(Ads()._interLoadRetryCount, 3);
    engine::Headless::Advance(30);
    EXPECT_EQ(failures(), 4) << "no fourth retry";

    // A load that succeeds puts the count back, so later failures are retried again.
    House().SetMode(HouseAdsMode::Ready);
    Jump(200);
    Ads().IsInterstitialAdAvaiable();
    engine::Headless::Advance(0.2);
    EXPECT_EQ(Ads()._interLoadRetryCount, 0);
}

TEST_F(GameAdsManagerTest, RewardedResultComesAFifthOfASecondAfterTheRewardAlsoWhilePaused) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        sink->lines.clear();
        Boot(Quick());
        ASSERT_TRUE(Ads().IsRewardedAdAvailable());
        ResultLog result;
        ASSERT_TRUE(Ads().ShowRewardedAd(result.Callback()));
        if (paused) engine::Time::SetTimeScale(0);
        double rewardedAt = -1;
        ASSERT_TRUE(engine::Headless::AdvanceUntil(
            [&] {
                if (rewardedAt < 0 && !Events("second", "Ads_Rewarded").empty())
                    rewardedAt = engine::Time::RealtimeSinceStartup();
                if (rewardedAt >= 0) {
                    EXPECT_TRUE(result.results.empty() ||
                                result.times[0] >= rewardedAt + 0.2 - 1e-6);
                }
                return !result.results.empty();
            },
            5));
        EXPECT_EQ(result.results, std::vector<AdResultState>{AdResultState::SUCCESS});
        EXPECT_GE(result.times[0], rewardedAt + 0.2 - 1e-6) << "never within the reward's frame";
        EXPECT_LE(result.times[0], rewardedAt + 0.2 + 1.5 / 60);
        engine::Headless::Advance(2);
        EXPECT_EQ(result.results.size(), 1u) << "exactly one result";
        engine::Time::SetTimeScale(1);
        TearDown();
        SetUp();
    }
}

struct RewardedCase {
    const char* name;
    HouseAdsMode mode;
    bool shows;                          // ShowRewardedAd answers true
    std::vector<AdResultState> results;  // what the callback gets, in all
    bool rewardedEvent;                  // "Ads_Rewarded" sent
};

class RewardedModesTest : public AdsTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedModesTest, EveryShowThatReturnedTrueEndsInExactlyOneResult) {
    const RewardedCase& c = GetParam();
    Boot(Quick(c.mode));
    engine::LogCapture log;
    ResultLog result;
    EXPECT_EQ(Ads().ShowRewardedAd(result.Callback()), c.shows);
    if (!c.shows) {
        EXPECT_TRUE(log.Contains("ADS. RewardedAd show failed!"));
    }
    engine::Headless::Advance(3);
    EXPECT_EQ(result.results, c.results);
    EXPECT_EQ(Events("second", "Ads_Rewarded").size(), c.rewardedEvent ? 1u : 0u);
    EXPECT_FALSE(Ads().RewardedResultPending());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RewardedModesTest,
    ::testing::Values(
        RewardedCase{"ready", HouseAdsMode::Ready, true, {AdResultState::SUCCESS}, true},
        RewardedCase{"noreward", HouseAdsMode::NoReward, true, {AdResultState::FAIL}, false},
        RewardedCase{"fail", HouseAdsMode::Fail, true, {AdResultState::FAIL}, false},
        RewardedCase{"none", HouseAdsMode::None, false, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameAdsManagerTest, ThePlayerClosingTheVideoEarlyGetsOneFail) {
    Boot(Quick());
    ResultLog result;
    ASSERT_TRUE(Ads().ShowRewardedAd(result.Callback()));
    engine::Headless::Advance(0.3);
    ASSERT_TRUE(House().CloseShowing());
    engine::Headless::Advance(0.1);
    EXPECT_TRUE(result.results.empty()) << "the result waits its fifth of a second";
    engine::Headless::Advance(2);
    EXPECT_EQ(result.results, std::vector<AdResultState>{AdResultState::FAIL});
}

TEST_F(GameAdsManagerTest, ANewShowReplacesTheHeldCallback) {
    Boot(Quick());
    ResultLog first, second;
    ASSERT_TRUE(Ads().ShowRewardedAd(first.Callback()));
    engine::Headless::Advance(1.5);
    ASSERT_EQ(first.results.size(), 1u);
    ASSERT_TRUE(engine::Headless::AdvanceUntil([&] { return Ads().IsRewardedAdAvailable(); }, 2));
    ASSERT_TRUE(Ads().ShowRewardedAd(second.Callback()));
    engine::Headless::Advance(1.5);
    EXPECT_EQ(first.results.size(), 1u);
    EXPECT_EQ(second.results, std::vector<AdResultState>{AdResultState::SUCCESS});
}

TEST_F(GameAdsManagerTest, ACallbackMayStartTheNextShow) {
    Boot(Quick());
    int calls = 0;
    engine::Function<void(AdResultState)> again = [&](AdResultState) {
        if (++calls == 1) {
            EXPECT_FALSE(Ads().ShowInterstitialAd(again)) << "within the gap";
        }
    };
    ASSERT_TRUE(Ads().ShowInterstitialAd(again));
    CloseShowingAd();
    engine::Headless::Advance(0.2);
    EXPECT_EQ(calls, 1);
}

TEST_F(GameAdsManagerTest, ImpressionsWithRevenueAreReportedAndOthersIgnored) {
    auto settings = Quick();
    settings.consentRequired = false;  // the first service records without a consent answer
    settings.bannerRevenue = 0.5;
    settings.interstitialRevenue = -1;  // the network reports no value
    Boot(settings);
    Ads().ShowBanner();
    ASSERT_TRUE(Ads().ShowInterstitialAd({}));
    engine::Headless::Advance(0.2);
    auto impressions = Events("first", "ad_impression");
    auto revenues = Events("first", "ad_revenue");
    ASSERT_EQ(impressions.size(), 1u) << "the banner's only";
    ASSERT_EQ(revenues.size(), 1u);
    const nlohmann::json& params = impressions[0]["params"];
    std::vector<std::string> names;
    for (auto& p : params) names.push_back(p["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                               "ad_format", "currency", "value"}));
    EXPECT_EQ(params[0]["value"], game::GameAdsManager::AD_PLATFORM);
    EXPECT_EQ(params[1]["value"], "house");
    EXPECT_EQ(params[2]["value"], "d3bugb4nn3r00001") << "the debug banner id in a debug build";
    EXPECT_EQ(params[3]["value"], "house_banner");
    EXPECT_EQ(params[4]["value"], "USD");
    EXPECT_EQ(params[5]["type"], "double");
    EXPECT_EQ(params[5]["value"], 0.5);
    EXPECT_EQ(revenues[0]["params"], params);
    EXPECT_EQ(Events("second", "impression_revenue").size(), 1u);
}

TEST_F(GameAdsManagerTest, AFailedStartLeavesEveryFormatOff) {
    auto settings = Quick();
    game::GameAdsManager::APP_KEY_DEBUG = "";
    engine::LogCapture log;
    Sdk::InstallHouse(settings);
    game::CreateGameHub();
    game::CreateAdsServices(*game::GameHub::One());  // sets the debug key from the settings
    game::GameAdsManager::APP_KEY_DEBUG = "";        // before the manager's first frame
    engine::Headless::Advance(0.5);
    EXPECT_TRUE(log.Contains("ADS. Init failed"));
    EXPECT_FALSE(Ads().IsRewardedAdAvailable());
    EXPECT_FALSE(Ads().ShowInterstitialAd({}));
    Ads().ShowBanner();
    EXPECT_FALSE(House().BannerVisible());
}

TEST_F(GameAdsManagerTest, SwitchingTheManagerOffRemovesTheBanner) {
    Boot(Quick());
    EXPECT_TRUE(House().BannerVisible()) << "the banner shows once loaded";
    Ads().gameObject().SetActive(false);
    EXPECT_FALSE(House().BannerVisible());
    EXPECT_FALSE(Ads().ShowInterstitialAd({}));
}

}  // namespace
}  // namespace adstest
