// The sound and music switches of the pause and settings popups (stored at once, obeyed at
// once: the next clip is silent, the track stops, and comes back the same from its start),
// the rate popup (the address opened once, the rate stored, never offered after a rated win,
// closing without rating stores nothing) and the settings popup's way to the rate popup and
// to the privacy options.
#include "engine/sdk/HouseConsent.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Image.h"
#include "tests/game/popups/PopupsFixture.h"

namespace popupstest {
namespace {

using game::RatePopup;
using game::SettingPopup;

struct AudioAndRateTest : PopupsTest {
    std::vector<std::string> opened;
    void RecordOpenedAddresses() {
        engine::Application::SetOpenUrlHandler(
            [this](std::string_view url) { opened.emplace_back(url); });
    }
    static engine::RecordingAudioBackend& Recorder() { return *engine::Audio::Recorder(); }
    static bool MusicPlaying() {
        auto* music = game::GameHub::MusicIfAny();
        return music && music->_audioSource && music->_audioSource->IsPlaying();
    }
    static const engine::AudioClip* MusicClip() {
        auto* music = game::GameHub::MusicIfAny();
        return music && music->_audioSource ? music->_audioSource->clip.get() : nullptr;
    }
};

TEST_F(AudioAndRateTest, PauseSwitchesSilenceClipsAndStopTheTrackAtOnce) {
    StartPlay(2);
    ASSERT_TRUE(MusicPlaying());
    const engine::AudioClip* track = MusicClip();
    OpenPause();
    Tap(std::string(PAUSE_CONTENT) + "BtnSound");
    EXPECT_FALSE(Config::isSound);
    EXPECT_EQ(engine::Storage::Current().GetInt(Config::SOUND, 1), 0);
    EXPECT_EQ(Fields(PAUSE, "PausePopup2")["sound"], false);
    // The next clip is silent: a tap on a button plays no click any more.
    Recorder().Clear();
    Tap(std::string(PAUSE_CONTENT) + "BtnMusic");
    EXPECT_EQ(Recorder().PlayCount("Audio/click2"), 0);
    EXPECT_FALSE(Config::isMusic);
    EXPECT_EQ(engine::Storage::Current().GetInt(Config::MUSIC, 1), 0);
    EXPECT_FALSE(MusicPlaying());
    // On again: the same track from its beginning, and clicks again.
    Tap(std::string(PAUSE_CONTENT) + "BtnMusic");
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(MusicClip(), track);
    Tap(std::string(PAUSE_CONTENT) + "BtnSound");
    Recorder().Clear();
    Tap(std::string(PAUSE_CONTENT) + "BtnMusic");
    EXPECT_EQ(Recorder().PlayCount("Audio/click2"), 1);
}

TEST_F(AudioAndRateTest, SettingsSwitchesAreStoredAndDrawnFromTheStore) {
    testsupport::StartGameRun({.sound = false, .music = true});
    StartMenu();
    SettingPopup::instance->OpenSettingPopup();
    Headless::Advance(1.0);
    json f = Fields(SETTINGS, "SettingPopup");
    EXPECT_EQ(f["sound"], false);
    auto* icon = SettingPopup::instance->icon_Sound.Get();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->sprite, SettingPopup::instance->sprite_SoundOff);
    Tap(std::string(SETTINGS) + "/popup/Content/BtnSound");
    EXPECT_TRUE(Config::isSound);
    EXPECT_EQ(icon->sprite, SettingPopup::instance->sprite_SoundOn);
    Tap(std::string(SETTINGS) + "/popup/Content/BtnMusic");
    EXPECT_FALSE(MusicPlaying());
    EXPECT_EQ(engine::Storage::Current().GetInt(Config::MUSIC, 1), 0);
    // What survives the app: the next start reads the switches as they were left.
    Config::ResetRunState();
    Config::GetSound();
    Config::GetMusic();
    EXPECT_TRUE(Config::isSound);
    EXPECT_FALSE(Config::isMusic);
}

TEST_F(AudioAndRateTest, SettingsRateOpensTheRatePopupOnceTheHideIsOver) {
    StartMenu();
    Headless::Advance(1.2);  // the menu's entrance
    Tap("Canvas/BtnSetting", 1.0);
    ASSERT_TRUE(testsupport::TapPath(std::string(SETTINGS) + "/popup/Content/BtnRate"));
    Headless::Advance(0.4);
    EXPECT_EQ(State(SETTINGS, "SettingPopup"), "closing");
    EXPECT_EQ(State(RATE, "RatePopup"), "closed");
    Headless::Advance(1.0);
    EXPECT_EQ(State(SETTINGS, "SettingPopup"), "closed");
    EXPECT_EQ(State(RATE, "RatePopup"), "open");
}

TEST_F(AudioAndRateTest, LikeOpensTheAddressOnceAndRatingStopsTheOfferAfterWins) {
    RecordOpenedAddresses();
    StartPlay(20, 20);
    OpenPause();
    Tap(std::string(PAUSE_CONTENT) + "BtnRate", 1.6);  // the controller waits 0.5 s
    ASSERT_EQ(State(RATE, "RatePopup"), "open");
    EXPECT_EQ(State(PAUSE, "PausePopup2"), "open");
    // A double tap on the like button.
    auto like = std::string(RATE) + "/popup/Content/BtnLike";
    ASSERT_TRUE(testsupport::TapPath(like));
    Headless::Step();
    RatePopup::instance->TouchLike();
    Headless::Advance(0.8);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0],
              std::string(RatePopup::GOOGLE_PLAY_RATE_LINK) + engine::Application::Identifier());
    EXPECT_TRUE(Config::GetRate());
    EXPECT_FALSE(RatePopup::instance->gameObject().ActiveSelf());
    EXPECT_EQ(State(RATE, "RatePopup"), "closed");
    EXPECT_EQ(State(PAUSE, "PausePopup2"), "open");  // still there beneath
    // Rated: winning level 20 no longer offers the rate popup (unrated, it does: below).
    Tap(std::string(PAUSE_CONTENT) + "BtnContinue", 1.0);
    Play()->SetGameWin();
    Headless::Advance(1.5);
    EXPECT_EQ(State(RATE, "RatePopup"), "closed");
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(AudioAndRateTest, WinningEveryFifthLevelFromFifteenOffersTheRatePopupUntilRated) {
    for (int level : {14, 15, 20, 21}) {
        SCOPED_TRACE(level);
        testsupport::StartGameRun({.sound = false, .music = false});
        StartPlay(level);
        Play()->SetGameWin();
        Headless::Advance(1.5);
        EXPECT_EQ(State(RATE, "RatePopup"), level >= 15 && level % 5 == 0 ? "open" : "closed");
        testsupport::EndGameRun();
    }
}

TEST_F(AudioAndRateTest, ClosingTheRatePopupStoresNothing) {
    RecordOpenedAddresses();
    StartMenu();
    RatePopup::instance->OpenRatePopup();
    Headless::Advance(1.0);
    Tap(std::string(RATE) + "/popup/BtnClose", 1.0);
    EXPECT_EQ(State(RATE, "RatePopup"), "closed");
    EXPECT_FALSE(Config::GetRate());
    EXPECT_TRUE(opened.empty());
}

// The privacy options open the consent form once however often the button is tapped while it
// is up; its answer is kept and the button works again.
TEST_F(AudioAndRateTest, PrivacyOptionsOpenTheConsentFormOnceAndKeepItsAnswer) {
    StartMenu();
    Headless::Advance(1.2);
    Tap("Canvas/BtnSetting", 1.0);
    const std::string privacy = std::string(SETTINGS) + "/popup/Content/BtnPrivacy";
    Tap(privacy, 0.8);
    const std::string form = "GameHub/AdOverlay/ConsentForm";
    ASSERT_TRUE(Headless::AdvanceUntil([&] { return State(form, "Popup") == "open"; }, 2));
    EXPECT_EQ(Fields(SETTINGS, "SettingPopup")["privacyFormOpen"], true);
    SettingPopup::instance->TouchPrivacy();  // a second finger under the form
    Tap(form + "/popup/Content/BtnDecline", 1.0);
    EXPECT_EQ(State(form, "Popup"), "closed");
    EXPECT_EQ(Fields(SETTINGS, "SettingPopup")["privacyFormOpen"], false);
    using engine::sdk::HouseConsent;
    EXPECT_EQ(engine::Storage::Current().GetInt(HouseConsent::STORE_KEY, 0),
              HouseConsent::DECLINED);
    // Opened again, the form takes a new answer.
    Tap(privacy, 0.8);
    ASSERT_TRUE(Headless::AdvanceUntil([&] { return State(form, "Popup") == "open"; }, 2));
    Tap(form + "/popup/Content/BtnAccept", 1.0);
    EXPECT_EQ(engine::Storage::Current().GetInt(HouseConsent::STORE_KEY, 0),
              HouseConsent::ACCEPTED);
    EXPECT_EQ(State(SETTINGS, "SettingPopup"), "open");
}

TEST(RateLinkTest, TheStorePageOrOnTheWebTheGamesOwnPage) {
    struct Case {
        const char* platform;
        const char* webPage;
        const char* link;
    };
    const Case cases[] = {
        {"desktop", "https://tile-orchard.example/",
         "https://play.google.com/store/apps/details?id=com.t.g"},
        {"web", "https://tile-orchard.example/", "https://tile-orchard.example/"},
        {"web", "", "https://play.google.com/store/apps/details?id=com.t.g"},
        {"web", "javascript:alert(1)", "https://play.google.com/store/apps/details?id=com.t.g"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + c.webPage);
        EXPECT_EQ(RatePopup::RateLink(c.platform, "com.t.g", c.webPage), c.link);
    }
}

}  // namespace
}  // namespace popupstest
