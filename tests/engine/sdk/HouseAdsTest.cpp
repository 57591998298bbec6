// The house ads on a clock the test moves: what loads and shows in each mode, the order of
// the events, that no event is raised inside the call that caused it, revenue per impression,
// the one full-screen ad at a time, and the app-open format of the network.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SdkFixture.h"
#include "engine/core/Application.h"

namespace engine::sdk::testing {
namespace {

// Writes every mediation event as a short word, in the order raised.
struct Recorder {
    std::vector<std::string> events;
    std::vector<ImpressionData> impressions;
    std::shared_ptr<BannerAd> banner;
    std::shared_ptr<InterstitialAd> inter;

    void Listen(AdMediation& m) {
        m.onInitSuccess.AddListener([this] { events.push_back("init"); });
        m.onInitFailed.AddListener([this](const AdError&) { events.push_back("init_failed"); });
        m.onImpressionData.AddListener([this](const ImpressionData& d) {
            impressions.push_back(d);
            events.push_back(std::string("impression:") + ToString(d.format));
        });
        m.onRewardedRewarded.AddListener([this](const AdInfo&) { events.push_back("rewarded"); });
        m.onRewardedClosed.AddListener([this](const AdInfo&) { events.push_back("r_closed"); });
        m.onRewardedUnavailable.AddListener([this] { events.push_back("r_unavailable"); });
        m.onRewardedShowFailed.AddListener(
            [this](const AdError&, const AdInfo&) { events.push_back("r_show_failed"); });
    }
    void Create(AdMediation& m) {
        banner = m.CreateBanner("bannerunit", {});
        banner->onLoaded.AddListener([this](const AdInfo&) { events.push_back("b_loaded"); });
        banner->onLoadFailed.AddListener([this](const AdError&) { events.push_back("b_failed"); });
        inter = m.CreateInterstitial("interunit");
        inter->onLoaded.AddListener([this](const AdInfo&) { events.push_back("i_loaded"); });
        inter->onLoadFailed.AddListener([this](const AdError&) { events.push_back("i_failed"); });
        inter->onDisplayed.AddListener([this](const AdInfo&) { events.push_back("i_displayed"); });
        inter->onDisplayFailed.AddListener(
            [this](const AdError&, const AdInfo&) { events.push_back("i_display_failed"); });
        inter->onClosed.AddListener([this](const AdInfo&) { events.push_back("i_closed"); });
    }
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

class HouseAdsTest : public SdkFixture {
  protected:
    Recorder rec;
    // Starts the mediation and loads the banner and the interstitial (2 s in all).
    void StartAndLoad(HouseAdsMode mode) {
        Install(Quick(mode));
        rec.Listen(Sdk::Mediation());
        Sdk::Mediation().Init({.appKey = "abcd1234", .rewarded = true});
        Advance(1);
        rec.Create(Sdk::Mediation());
        rec.banner->Load();
        rec.inter->Load();
        Advance(1);
    }
};

struct ModeCase {
    HouseAdsMode mode;
    std::vector<std::string> afterLoad;
    bool bannerVisible;
    bool interReady;
    bool rewardedReady;
    std::vector<std::string> interShow;     // events from the show to the close
    std::vector<std::string> rewardedShow;  // events from the show to the video's end
};

class HouseAdsModeTest : public HouseAdsTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(HouseAdsModeTest, LoadsAndShowsAsTheModeSays) {
    const ModeCase& c = GetParam();
    StartAndLoad(c.mode);
    EXPECT_EQ(rec.Take(), c.afterLoad);
    EXPECT_EQ(House().BannerVisible(), c.bannerVisible);
    EXPECT_EQ(rec.inter->IsReady(), c.interReady);
    EXPECT_EQ(Sdk::Mediation().IsRewardedVideoReady(), c.rewardedReady);

    // The interstitial: show, wait out the countdown, close.
    rec.inter->Show();
    EXPECT_TRUE(rec.events.empty()) << "no event inside the call that caused it";
    Advance(0.1);
    Advance(3);
    House().CloseShowing();
    Advance(0.1);
    EXPECT_EQ(rec.Take(), c.interShow);
    EXPECT_FALSE(rec.inter->IsReady()) << "one show per load";

    Sdk::Mediation().ShowRewardedVideo();
    EXPECT_TRUE(rec.events.empty());
    Advance(0.1);
    for (int i = 0; i < 6; ++i) Advance(1);
    EXPECT_EQ(rec.Take(), c.rewardedShow);
    EXPECT_FALSE(House().Showing());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HouseAdsModeTest,
    ::testing::Values(ModeCase{HouseAdsMode::Ready,
                               {"init", "b_loaded", "impression:banner", "i_loaded"},
                               true,
                               true,
                               true,
                               {"i_displayed", "impression:interstitial", "i_closed"},
                               {"impression:rewarded", "rewarded", "r_closed"}},
                      ModeCase{HouseAdsMode::None,
                               {"init", "r_unavailable", "b_failed", "i_failed"},
                               false,
                               false,
                               false,
                               {"i_display_failed"},
                               {"r_show_failed"}},
                      ModeCase{HouseAdsMode::Fail,
                               {"init", "b_loaded", "impression:banner", "i_loaded"},
                               true,
                               true,
                               true,
                               {"i_display_failed"},
                               {"r_show_failed"}},
                      ModeCase{HouseAdsMode::NoReward,
                               {"init", "b_loaded", "impression:banner", "i_loaded"},
                               true,
                               true,
                               true,
                               {"i_displayed", "impression:interstitial", "i_closed"},
                               {"impression:rewarded", "r_closed"}}));

TEST_F(HouseAdsTest, InterstitialClosesOnlyAfterItsCountdown) {
    StartAndLoad(HouseAdsMode::Ready);
    rec.Take();
    rec.inter->Show();
    Advance(1);
    auto showing = House().Showing();
    ASSERT_TRUE(showing);
    EXPECT_EQ(showing->format, AdFormat::Interstitial);
    EXPECT_FALSE(showing->canClose);
    EXPECT_NEAR(showing->Progress(), 1.0 / 3.0, 1e-9);
    EXPECT_EQ(showing->feature, "Spin");
    EXPECT_FALSE(House().CloseShowing());
    Advance(2);
    EXPECT_TRUE(House().CloseShowing());
    EXPECT_FALSE(House().Showing());
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"i_displayed", "impression:interstitial"}))
        << "the close reaches the listeners at the next poll";
    Advance(0);
    EXPECT_EQ(rec.Take(), std::vector<std::string>{"i_closed"});
    // Loaded again, the next card promotes the next feature.
    rec.inter->Load();
    Advance(1);
    rec.inter->Show();
    EXPECT_EQ(House().Showing()->feature, "Chest");
}

TEST_F(HouseAdsTest, RewardedClosedEarlyEarnsNothingAndLoadsAgain) {
    StartAndLoad(HouseAdsMode::Ready);
    rec.Take();
    Sdk::Mediation().ShowRewardedVideo();
    Advance(2);
    EXPECT_TRUE(House().Showing()->canClose);
    EXPECT_TRUE(House().CloseShowing());
    Advance(0);
    Advance(10);  // the video's end would have come by now
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"impression:rewarded", "r_closed"}));
    EXPECT_TRUE(Sdk::Mediation().IsRewardedVideoReady()) << "a new video loads by itself";
}

TEST_F(HouseAdsTest, OneFullScreenAdAtATime) {
    StartAndLoad(HouseAdsMode::Ready);
    rec.Take();
    Sdk::Mediation().ShowRewardedVideo();
    rec.inter->Show();
    Advance(0);
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"impression:rewarded", "i_display_failed"}));
    EXPECT_EQ(House().Showing()->format, AdFormat::Rewarded);
}

TEST_F(HouseAdsTest, ImpressionsCarryTheSettingsRevenueOrNone) {
    SdkSettings s = Quick();
    s.bannerRevenue = 0.25;
    s.interstitialRevenue = -1;
    Install(s);
    rec.Listen(Sdk::Mediation());
    Sdk::Mediation().Init({.appKey = "abcd1234"});
    Advance(1);
    rec.Create(Sdk::Mediation());
    rec.banner->Load();
    rec.inter->Load();
    Advance(1);
    rec.banner->Load();  // a second load of a shown banner adds no impression
    Advance(1);
    rec.inter->Show();
    Advance(0);
    ASSERT_EQ(rec.impressions.size(), 2u);
    EXPECT_EQ(rec.impressions[0].format, AdFormat::Banner);
    EXPECT_EQ(rec.impressions[0].revenue, 0.25);
    EXPECT_EQ(rec.impressions[0].adUnit, "bannerunit");
    EXPECT_EQ(rec.impressions[0].adNetwork, "house");
    EXPECT_FALSE(rec.impressions[1].revenue.has_value());
}

TEST_F(HouseAdsTest, LoadsBeforeTheStartFailAndADestroyedBannerLeavesTheScreen) {
    Install();
    rec.Listen(Sdk::Mediation());
    rec.Create(Sdk::Mediation());
    rec.banner->Load();
    Advance(1);
    EXPECT_EQ(rec.Take(), std::vector<std::string>{"b_failed"});
    Sdk::Mediation().Init({.appKey = "abcd1234"});
    Advance(1);
    rec.banner->Load();
    Advance(1);
    EXPECT_TRUE(House().BannerVisible());
    rec.banner->Destroy();
    EXPECT_FALSE(House().BannerVisible());
}

TEST_F(HouseAdsTest, AnEmptyAppKeyFailsTheStart) {
    Install();
    rec.Listen(Sdk::Mediation());
    Sdk::Mediation().Init({});
    Advance(1);
    EXPECT_EQ(rec.Take(), std::vector<std::string>{"init_failed"});
    EXPECT_FALSE(House().MediationStarted());
}

TEST_F(HouseAdsTest, AppOpenLoadsAfterTheNetworkStartsAndShowsOnce) {
    Install();
    AdNetwork& network = Sdk::Network();
    std::shared_ptr<AppOpenAd> ad;
    std::optional<AdError> error;
    auto load = [&] {
        network.LoadAppOpenAd("unit", {},
                              [&](std::shared_ptr<AppOpenAd> a, std::optional<AdError> e) {
                                  ad = std::move(a);
                                  error = std::move(e);
                              });
        Advance(1);
    };
    load();
    EXPECT_FALSE(ad);
    ASSERT_TRUE(error);

    bool started = false;
    network.Initialize([&] { started = true; });
    Advance(1);
    EXPECT_TRUE(started);
    load();
    ASSERT_TRUE(ad);
    std::vector<std::string> events;
    ad->onFullScreenContentOpened.AddListener([&] { events.push_back("opened"); });
    ad->onImpressionRecorded.AddListener([&] { events.push_back("impression"); });
    ad->onPaid.AddListener([&](int64_t micros, const std::string& currency) {
        events.push_back("paid:" + std::to_string(micros) + currency);
    });
    ad->onFullScreenContentClosed.AddListener([&] { events.push_back("closed"); });
    ad->onFullScreenContentFailed.AddListener([&](const AdError&) { events.push_back("failed"); });
    EXPECT_TRUE(ad->CanShowAd());
    ad->Show();
    EXPECT_FALSE(ad->CanShowAd());
    Advance(0);
    EXPECT_TRUE(House().CloseShowing());
    Advance(0);
    ad->Show();
    Advance(0);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid:3000USD", "closed",
                                                "failed"}));
}

TEST_F(HouseAdsTest, AppStateFollowsThePauseNotices) {
    Install();
    std::vector<AppState> states;
    Sdk::Network().onAppStateChanged.AddListener([&](AppState s) { states.push_back(s); });
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    Application::ResetState();
    EXPECT_EQ(states, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
}

TEST_F(HouseAdsTest, TimersStartedInAPollWaitForTheNext) {
    Install();
    std::vector<int> fired;
    Sdk::After(0, [&] {
        fired.push_back(1);
        Sdk::After(0, [&] { fired.push_back(2); });
    });
    Sdk::After(2, [&] { fired.push_back(4); });
    Sdk::After(1, [&] { fired.push_back(3); });
    Advance(0);
    EXPECT_EQ(fired, std::vector<int>{1});
    Advance(5);
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3, 4})) << "due order across a long gap";
}

TEST_F(HouseAdsTest, DescribeSaysWhatIsLoadedAndShowing) {
    StartAndLoad(HouseAdsMode::Ready);
    Sdk::Mediation().ShowRewardedVideo();
    Advance(1);
    nlohmann::json ads = Sdk::Describe()["ads"];
    EXPECT_EQ(ads["mode"], "ready");
    EXPECT_EQ(ads["banner"]["visible"], true);
    EXPECT_EQ(ads["interstitial"]["loaded"], true);
    EXPECT_EQ(ads["showing"]["format"], "rewarded");
    EXPECT_NEAR(ads["showing"]["progress"].get<double>(), 0.2, 1e-9);
}

}  // namespace
}  // namespace engine::sdk::testing
