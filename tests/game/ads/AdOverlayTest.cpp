// The overlays through the real input path: the consent form answered by a tap, the banner
// strip following the banner, the interstitial's close button refusing taps during the
// countdown, a rewarded video closed early by a tap earning one FAIL, and the inspection.
#include <nlohmann/json.hpp>
#include "AdsFixture.h"

#include "engine/automation/Inspector.h"
#include "engine/render/Screen.h"
#include "game/builders/ads/AdOverlays.h"

namespace adstest {
namespace {

using game::AdResultState;

class AdOverlayTest : public AdsTest {
  protected:
    void BootWithOverlay(const engine::sdk::SdkSettings& settings) {
        Boot(settings, 0.05);
        game::CreateAdOverlay(&game::GameHub::One()->gameObject().transform());
        engine::Headless::Advance(0.5);
    }
    // The shown object whose path ends with `suffix`, from the scene description (null when
    // none is listed with "active": true).
    static nlohmann::json Find(const std::string& suffix) {
        const nlohmann::json scene = engine::Inspector::DescribeScene();
        for (const auto& object : scene["objects"])
            if (object["active"].get<bool>() && object["path"].get<std::string>().ends_with(suffix))
                return object;
        return nullptr;
    }
    // Runs frames until the popup at `suffix` is open, then taps the object at `button`.
    void TapWhenOpen(const std::string& popup, const std::string& button) {
        ASSERT_TRUE(engine::Headless::AdvanceUntil(
            [&] {
                nlohmann::json p = Find(popup);
                return !p.is_null() && p["fields"]["Popup"]["state"] == "open";
            },
            5))
            << popup;
        Tap(button);
    }
    static void Tap(const std::string& suffix) {
        nlohmann::json object = Find(suffix);
        ASSERT_FALSE(object.is_null()) << suffix << " is not shown";
        auto r = object["rect"];
        engine::Headless::Tap(
            {r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2});
    }
    static nlohmann::json Overlay() { return Find("GameHub/AdOverlay")["fields"]["AdOverlay"]; }
};

// On a notched phone the banner strip stands above the home indicator, and goes back down
// when the inset goes.
TEST_F(AdOverlayTest, TheBannerStripKeepsAboveTheHomeIndicator) {
    BootWithOverlay(Quick());
    TapWhenOpen("AdOverlay/ConsentForm", "ConsentForm/popup/Content/BtnAccept");
    engine::Headless::Advance(1);
    ASSERT_TRUE(Overlay()["bannerShown"]);
    auto bottom = [&] {
        const nlohmann::json strip = Find("AdOverlay/Banner");
        return strip["rect"][1].get<float>() + strip["rect"][3].get<float>();
    };
    const float height = float(engine::Screen::Height());
    EXPECT_NEAR(bottom(), height, 0.5f);
    engine::Screen::SetSafeArea({0, 0, 34, 0});
    engine::Headless::Advance(0.2);
    EXPECT_NEAR(bottom(), height - 34, 0.5f);
    engine::Screen::SetSafeArea({});
    engine::Headless::Advance(0.2);
    EXPECT_NEAR(bottom(), height, 0.5f);
}

TEST_F(AdOverlayTest, TheFormIsAnsweredByATapAndTheBannerStripFollowsTheBanner) {
    BootWithOverlay(Quick());
    EXPECT_TRUE(Overlay()["consentFormOpen"]);
    TapWhenOpen("AdOverlay/ConsentForm", "ConsentForm/popup/Content/BtnAccept");
    engine::Headless::Advance(1);
    EXPECT_EQ(Sdk::HouseConsentModule()->StoredAnswer(), engine::sdk::HouseConsent::ACCEPTED);
    EXPECT_FALSE(Overlay()["consentFormOpen"]);
    EXPECT_TRUE(House().NetworkStarted());
    EXPECT_TRUE(Overlay()["bannerShown"]);
    EXPECT_FALSE(Find("AdOverlay/Banner").is_null());
    // The published state names what is loaded and the last analytics events.
    EXPECT_EQ(Overlay()["ads"]["banner"]["visible"], true);
    EXPECT_EQ(Overlay()["consent"]["answer"], "accepted");
    EXPECT_TRUE(Overlay()["analytics"]["recent"].is_array());

    Ads().gameObject().SetActive(false);  // the banner is destroyed with its manager
    engine::Headless::Step();
    EXPECT_FALSE(Overlay()["bannerShown"]);
}

// Accept tapped while the form still comes in: the drawn button takes the tap, at every
// moment of the entrance.
TEST_F(AdOverlayTest, AcceptTappedWhileTheFormComesInIsTaken) {
    for (int frame : {0, 1, 2}) {
        SCOPED_TRACE(frame);
        BootWithOverlay(Quick());
        ASSERT_TRUE(engine::Headless::AdvanceUntil(
            [] {
                nlohmann::json p = Find("AdOverlay/ConsentForm");
                return !p.is_null() && p["fields"]["Popup"]["state"] == "opening";
            },
            5));
        if (frame > 0) engine::Headless::Step(frame);
        ASSERT_EQ(Find("AdOverlay/ConsentForm")["fields"]["Popup"]["state"], "opening");
        Tap("ConsentForm/popup/Content/BtnAccept");
        engine::Headless::Advance(1);
        EXPECT_EQ(Sdk::HouseConsentModule()->StoredAnswer(), engine::sdk::HouseConsent::ACCEPTED);
        EXPECT_FALSE(Overlay()["consentFormOpen"]);
        TearDown();
        SetUp();
    }
}

TEST_F(AdOverlayTest, TheInterstitialClosesOnlyAfterItsCountdownByItsCloseButton) {
    auto settings = Quick();
    settings.consentRequired = false;
    settings.interstitialSeconds = 2;
    BootWithOverlay(settings);
    ResultLog result;
    ASSERT_TRUE(Ads().ShowInterstitialAd(result.Callback()));
    TapWhenOpen("AdOverlay/AdCard", "AdCard/popup/BtnClose");
    engine::Headless::Advance(0.5);
    EXPECT_TRUE(House().Showing()) << "the close button refuses taps during the countdown";
    ASSERT_TRUE(engine::Headless::AdvanceUntil([&] { return House().Showing()->canClose; }, 3));
    engine::Headless::Advance(0.1);
    Tap("AdCard/popup/BtnClose");
    engine::Headless::Advance(1);
    EXPECT_FALSE(House().Showing());
    EXPECT_EQ(result.results, std::vector<AdResultState>{AdResultState::SUCCESS});
    EXPECT_FALSE(Overlay()["cardOpen"]);
}

TEST_F(AdOverlayTest, ARewardedVideoClosedEarlyByATapEndsInOneFail) {
    auto settings = Quick();
    settings.consentRequired = false;
    settings.rewardedSeconds = 5;
    BootWithOverlay(settings);
    ResultLog result;
    ASSERT_TRUE(Ads().ShowRewardedAd(result.Callback()));
    TapWhenOpen("AdOverlay/AdCard", "AdCard/popup/BtnClose");
    engine::Headless::Advance(6);
    EXPECT_EQ(result.results, std::vector<AdResultState>{AdResultState::FAIL});
    EXPECT_TRUE(Events("second", "Ads_Rewarded").empty());
    EXPECT_FALSE(Overlay()["cardOpen"]);
}

}  // namespace
}  // namespace adstest
