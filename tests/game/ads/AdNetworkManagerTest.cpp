// Consent, the ad network's start and the app-open ad: accepted, declined, a stored answer,
// the second manager that only warns, the app-open ad shown once per run on the return to the
// foreground and never after its expiry or before the network started, the privacy options.
#include <nlohmann/json.hpp>
#include "AdsFixture.h"

#include "engine/core/Application.h"

namespace adstest {
namespace {

using engine::sdk::HouseConsent;

class AdNetworkManagerTest : public AdsTest {
  protected:
    HouseConsent& Consent() { return *Sdk::HouseConsentModule(); }
    // Runs frames until the consent form shows, then answers it.
    void Answer(bool accept) {
        ASSERT_TRUE(engine::Headless::AdvanceUntil(
            [this] { return Consent().FormShowing().has_value(); }, 5));
        ASSERT_TRUE(Consent().AnswerForm(accept));
        engine::Headless::Advance(0.5);
    }
    // The app goes to the background and comes back; one frame for each notice's hand-over.
    void BackgroundAndBack() {
        engine::Application::NotifyPause(true);
        engine::Headless::Step();
        engine::Application::NotifyPause(false);
        engine::Headless::Step(2);
    }
    bool AppOpenShowing() {
        return House().Showing() && House().Showing()->format == engine::sdk::AdFormat::AppOpen;
    }
    void TearDown() override {
        engine::Application::ResetState();
        AdsTest::TearDown();
    }
};

TEST_F(AdNetworkManagerTest, AcceptedConsentStartsTheNetworkAndTheAppOpenAdShowsOncePerRun) {
    Boot(Quick());
    EXPECT_FALSE(House().NetworkStarted()) << "the form comes first";
    Answer(true);
    EXPECT_TRUE(House().NetworkStarted());
    EXPECT_EQ(game::AdNetworkManager::_isInitialized, true);
    EXPECT_TRUE(House().Consent()) << "the mediation is told";
    EXPECT_EQ(House().Configuration().testDeviceIds.size(), 2u);
    EXPECT_EQ(Sdk::HouseFirst()->Consent(engine::sdk::ConsentType::AdPersonalization),
              engine::sdk::ConsentState::Granted);
    EXPECT_TRUE(Sdk::HouseFirst()->CollectionEnabled());

    BackgroundAndBack();
    ASSERT_TRUE(AppOpenShowing());
    EXPECT_EQ(Events("second", "ShowAppOpenAd").size(), 1u);
    ASSERT_TRUE(House().CloseShowing());
    engine::Headless::Step(2);
    auto names = Names("second");
    std::vector<std::string> appOpen;
    for (auto& n : names)
        if (n.rfind("appopenad_", 0) == 0) appOpen.push_back(n);
    EXPECT_LT(std::find(names.begin(), names.end(), "ShowAppOpenAd"),
              std::find(names.begin(), names.end(), "appopenad_opened"));
    EXPECT_EQ(appOpen, (std::vector<std::string>{"appopenad_opened", "appopenad_impression",
                                                 "appopenad_closed"}));
    // The paid event's revenue reaches the first service with the network's names.
    auto revenue = Events("first", "ad_revenue");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0]["params"][0]["value"], game::AppOpenAdPresenter::AD_NETWORK_NAME);
    EXPECT_EQ(revenue[0]["params"][2]["value"], "ho-app-pub-0000000000000000/0000000001");
    EXPECT_EQ(revenue[0]["params"][3]["value"], "AppOpenAd");
    EXPECT_NEAR(revenue[0]["params"][5]["value"].get<double>(), 0.003, 1e-7);

    engine::LogCapture log;
    BackgroundAndBack();
    EXPECT_FALSE(AppOpenShowing()) << "at most one app-open ad per run";
    EXPECT_TRUE(log.Contains("ADS. AppOpenAd is not ready yet."));
}

TEST_F(AdNetworkManagerTest, DeclinedConsentNeverStartsTheNetworkAndLeavesMediationAlone) {
    Boot(Quick());
    Answer(false);
    EXPECT_FALSE(House().NetworkStarted());
    EXPECT_FALSE(game::AdNetworkManager::_isInitialized.has_value());
    BackgroundAndBack();
    EXPECT_FALSE(AppOpenShowing());
    // The mediation's formats still work.
    EXPECT_TRUE(Ads().IsRewardedAdAvailable());
    EXPECT_TRUE(Ads().ShowInterstitialAd({}));
    // No first-service analytics without consent.
    game::GameHub::One()->Analytics()->LogLevelStart(3);
    EXPECT_TRUE(Events("first", "Lv_3_S").empty());
    EXPECT_EQ(Events("second", "Lv_3_S").size(), 1u);
}

TEST_F(AdNetworkManagerTest, AStoredAcceptanceStartsTheNetworkWithoutTheForm) {
    engine::Storage::Current().SetInt(HouseConsent::STORE_KEY, HouseConsent::ACCEPTED);
    Boot(Quick());
    EXPECT_FALSE(Consent().FormShowing());
    EXPECT_TRUE(House().NetworkStarted());
}

TEST_F(AdNetworkManagerTest, ADebugBuildAsksAgainAfterADecline) {
    engine::Storage::Current().SetInt(HouseConsent::STORE_KEY, HouseConsent::DECLINED);
    Boot(Quick());
    Answer(true);
    EXPECT_TRUE(House().NetworkStarted());
}

TEST_F(AdNetworkManagerTest, AFailedConsentUpdateIsLoggedAndTheNetworkStaysOff) {
    auto settings = Quick();
    settings.consentUpdateFails = true;
    engine::LogCapture log;
    Boot(settings);
    EXPECT_TRUE(log.Contains("Failed to gather consent with error: "));
    EXPECT_FALSE(House().NetworkStarted());
}

TEST_F(AdNetworkManagerTest, ASecondManagerOnlyWarns) {
    engine::Storage::Current().SetInt(HouseConsent::STORE_KEY, HouseConsent::ACCEPTED);
    Boot(Quick());
    ASSERT_TRUE(House().NetworkStarted());
    engine::LogCapture log;
    auto* later = engine::GameObject::Create("LaterScene")->AddComponent<game::AdNetworkManager>();
    engine::Headless::Advance(0.5);
    EXPECT_TRUE(log.Contains("ADS. The ad network is already starting or started"));
    EXPECT_EQ(game::AdNetworkManager::instance.Get(),
              game::GameHub::One()->gameObject().GetComponentInChildren<game::AdNetworkManager>())
        << "the first manager stays the one the settings reach";
    (void)later;
}

TEST_F(AdNetworkManagerTest, NoAppOpenAdBeforeTheNetworkStartsOrAfterItsExpiry) {
    Boot(Quick(), 0.05);  // the form is not even up: nothing started
    BackgroundAndBack();
    EXPECT_FALSE(AppOpenShowing());
    Answer(true);
    ASSERT_TRUE(House().NetworkStarted());
    Jump(4 * 3600 + 1);
    engine::LogCapture log;
    BackgroundAndBack();
    EXPECT_FALSE(AppOpenShowing());
    EXPECT_TRUE(log.Contains("ADS. AppOpenAd is not ready yet."));
}

TEST_F(AdNetworkManagerTest, AppOpenThatFailsToShowIsReported) {
    engine::Storage::Current().SetInt(HouseConsent::STORE_KEY, HouseConsent::ACCEPTED);
    Boot(Quick(HouseAdsMode::Fail));
    BackgroundAndBack();
    engine::Headless::Step(2);
    EXPECT_FALSE(AppOpenShowing());
    EXPECT_EQ(Events("second", "appopenad_failed").size(), 1u);
}

TEST_F(AdNetworkManagerTest, PrivacyOptionsChangeTheAnswerBothWays) {
    Boot(Quick());
    Answer(false);
    ASSERT_NE(game::AdNetworkManager::instance.Get(), nullptr);
    bool done = false;
    game::AdNetworkManager::instance->OpenPrivacyOptions(
        [&](std::optional<std::string> error) { done = !error; });
    Answer(true);
    EXPECT_TRUE(done);
    EXPECT_TRUE(House().NetworkStarted()) << "allowed now: the network starts";

    game::AdNetworkManager::instance->OpenPrivacyOptions();
    Answer(false);
    EXPECT_FALSE(House().Consent());
    EXPECT_EQ(Sdk::HouseFirst()->Consent(engine::sdk::ConsentType::AnalyticsStorage),
              engine::sdk::ConsentState::Denied);
}

// A withdrawal after the app-open ad was loaded: the ad is dropped, and the next return to
// the game shows nothing (nothing that needs consent is shown after a decline).
TEST_F(AdNetworkManagerTest, AWithdrawalDropsTheLoadedAppOpenAdAndNoneShowsAfterIt) {
    Boot(Quick());
    Answer(true);
    ASSERT_TRUE(engine::Headless::AdvanceUntil(
        [this] { return House().Describe()["appOpen"]["loaded"].get<bool>(); }, 5));
    game::AdNetworkManager::instance->OpenPrivacyOptions();
    Answer(false);
    EXPECT_FALSE(House().Describe()["appOpen"]["loaded"].get<bool>());
    engine::LogCapture log;
    BackgroundAndBack();
    EXPECT_FALSE(AppOpenShowing());
    EXPECT_TRUE(Events("second", "ShowAppOpenAd").empty());
    EXPECT_TRUE(log.Contains("ADS. No consent to show ads"));
}

}  // namespace
}  // namespace adstest
