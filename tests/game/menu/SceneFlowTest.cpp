// The way in: the boot scene's loading bar over game time, the saved state restored in order,
// the music, "game_loaded", the first start's consent answered before the menu, and the simpler
// loading controller that goes to build index 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MenuFixture.h"
#include "engine/core/Function.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/HouseConsent.h"
#include "engine/storage/MemoryStore.h"
#include "engine/ui/Image.h"
#include "game/builders/boot/BootScene.h"
#include "game/data/Config.h"
#include "game/data/GameTypes.h"
#include "game/screens/meta/MenuManager.h"
#include "game/services/GameHub.h"
#include "game/services/LoadSceneManager.h"
#include "game/services/PreLoadScenManager.h"
#include "tests/support/Scenes.h"
#include "tests/support/TapPath.h"

namespace {

using engine::Headless;
using game::Config;
using game::LoadPhase;
using game::LoadSceneManager;
using menutest::WayInTest;

// A boot scene of its own with a loading controller and its bar, and a "Menu" that takes
// `menuFrames` frames to prepare in the background.
struct LoadBarTest : WayInTest {
    engine::Ref<LoadSceneManager> loader;
    engine::Ref<engine::ui::Image> bar;

    void Register(int menuFrames, float loadTime) {
        engine::SceneManager::Register(testsupport::SceneOf("Boot", [this, loadTime] {
            game::CreateGameHub();
            auto* object = engine::GameObject::Create("LoadSceneManager");
            auto* manager = object->AddComponent<LoadSceneManager>();
            manager->_loadTime = loadTime;
            manager->_loadBarForeground = bar = object->AddComponent<engine::ui::Image>();
            loader = manager;
        }));
        engine::SceneDesc menu =
            testsupport::SceneOf("Menu", [] { engine::GameObject::Create("MenuContent"); });
        menu.preloadSteps = [menuFrames] {
            return std::vector<engine::Function<void()>>(static_cast<size_t>(menuFrames), [] {});
        };
        engine::SceneManager::Register(menu);
    }
    // Runs frames until the menu is active, recording the bar's fill at the end of each frame
    // the boot scene was still there.
    std::vector<float> FillsUntilMenu(int frameLimit = 1000) {
        std::vector<float> fills;
        for (int i = 0; i < frameLimit && ActiveScene() != "Menu"; ++i) {
            Headless::Step();
            if (ActiveScene() != "Menu" && bar) fills.push_back(bar->FillAmount());
        }
        return fills;
    }
};

struct BarCase {
    const char* name;
    int menuFrames;  // frames the background load takes
    float loadTime;  // seconds the bar takes
};

class LoadBarCases : public LoadBarTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(LoadBarCases, TheBarNeverReachesOneAndTheMenuComesOnceTimeAndLoadAreBothDone) {
    const BarCase& c = GetParam();
    Install(Quick(), false);
    Register(c.menuFrames, c.loadTime);
    engine::SceneManager::LoadScene("Boot");
    std::vector<float> fills = FillsUntilMenu();
    ASSERT_EQ(ActiveScene(), "Menu");
    ASSERT_FALSE(fills.empty());

    for (size_t i = 1; i < fills.size(); ++i) ASSERT_GE(fills[i], fills[i - 1]) << "frame " << i;
    EXPECT_LT(fills.back(), 1.0f) << "the last fill set stays below 1";
    const int barFrames = static_cast<int>(c.loadTime * 60 + 0.5f);
    EXPECT_GE(fills.back(), 1.0f - 1.5f / static_cast<float>(barFrames));
    // The switch waits for the slower of the two, and for no more than a frame or two after.
    const int slower = std::max(barFrames, c.menuFrames);
    EXPECT_GE(static_cast<int>(fills.size()), slower);
    EXPECT_LE(static_cast<int>(fills.size()), slower + 3);
    if (c.menuFrames > barFrames + 10) {
        // The bar holds its last value while the scene is still on its way.
        const float held = fills[static_cast<size_t>(barFrames) + 2];
        for (size_t i = static_cast<size_t>(barFrames) + 2; i < fills.size(); ++i)
            EXPECT_EQ(fills[i], held);
    }
}

INSTANTIATE_TEST_SUITE_P(Loads, LoadBarCases,
                         ::testing::Values(BarCase{"SceneFasterThanTheBar", 0, 1.5f},
                                           BarCase{"SceneSlowerThanTheBar", 240, 1.5f},
                                           BarCase{"ShortBarSlowScene", 60, 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadBarTest, AtTimeScaleZeroTheBarStandsStillAndTheMenuWaits) {
    Install(Quick(), false);
    Register(0, 1.5f);
    engine::SceneManager::LoadScene("Boot");
    Headless::Advance(0.5);
    const float before = bar->FillAmount();
    EXPECT_GT(before, 0.2f);
    engine::Time::SetTimeScale(0);
    Headless::Advance(5);
    EXPECT_EQ(bar->FillAmount(), before);
    EXPECT_EQ(ActiveScene(), "Boot");
    EXPECT_EQ(loader->loadBar.Phase(), LoadPhase::Filling);
    engine::Time::SetTimeScale(1);
    EXPECT_TRUE(RunUntilScene("Menu", 1.2)) << "the rest of the bar, on game time again";
}

TEST_F(LoadBarTest, GameLoadedReachesOnlyTheSecondServiceOnceTheSwitchIsAllowed) {
    Install(Quick(), false);
    Register(120, 0.5f);
    engine::SceneManager::LoadScene("Boot");
    Headless::Advance(1.0);
    EXPECT_EQ(loader->loadBar.Phase(), LoadPhase::WaitingForScene);
    auto count = [this] {
        auto names = Names("second");
        return std::count(names.begin(), names.end(), game::GAME_LOADED_EVENT);
    };
    EXPECT_EQ(count(), 0);
    ASSERT_TRUE(RunUntilScene("Menu"));
    EXPECT_EQ(count(), 1);
    auto first = Names("first");
    EXPECT_EQ(std::count(first.begin(), first.end(), game::GAME_LOADED_EVENT), 0);
}

TEST_F(LoadBarTest, AHoldKeepsTheLoadedMenuBackUntilItIsReleased) {
    Install(Quick(), false);
    Register(0, 0.5f);
    bool holding = true;
    engine::SceneManager::LoadScene("Boot");
    loader->loadBar.holdActivation = [&holding] { return holding; };
    Headless::Advance(3);
    EXPECT_EQ(ActiveScene(), "Boot");
    EXPECT_EQ(loader->loadBar.Phase(), LoadPhase::Held);
    EXPECT_LT(bar->FillAmount(), 1.0f);
    holding = false;
    EXPECT_TRUE(RunUntilScene("Menu", 0.1));
}

TEST_F(LoadBarTest, AMenuThatCannotBeLoadedLeavesTheBootScreenWithALogLine) {
    Install(Quick(), false);
    engine::SceneManager::Register(testsupport::SceneOf("Boot", [this] {
        auto* object = engine::GameObject::Create("LoadSceneManager");
        loader = object->AddComponent<LoadSceneManager>();
    }));
    engine::LogCapture log;
    engine::SceneManager::LoadScene("Boot");
    Headless::Advance(3);
    EXPECT_EQ(ActiveScene(), "Boot");
    EXPECT_EQ(loader->loadBar.Phase(), LoadPhase::Failed);
    EXPECT_TRUE(log.Contains("the menu cannot be loaded"));
}

// A store that remembers which keys were read, in order.
class ReadOrderStore : public engine::KeyValueStore {
  public:
    mutable std::vector<std::string> reads;
    engine::MemoryStore values;
    int GetInt(std::string_view key, int defaultValue) const override {
        reads.emplace_back(key);
        return values.GetInt(key, defaultValue);
    }
    void SetInt(std::string_view key, int value) override { values.SetInt(key, value); }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        reads.emplace_back(key);
        return values.GetString(key, defaultValue);
    }
    void SetString(std::string_view key, std::string_view value) override {
        values.SetString(key, value);
    }
    bool HasKey(std::string_view key) const override { return values.HasKey(key); }
    void DeleteKey(std::string_view key) override { values.DeleteKey(key); }
    bool Save() override { return true; }
};

using BootSceneTest = WayInTest;

TEST_F(BootSceneTest, TheSavedStateIsRestoredInItsOrderBeforeTheMenuComes) {
    auto store = std::make_unique<ReadOrderStore>();
    ReadOrderStore* reads = store.get();
    store->values.SetInt(Config::SOUND, 0);
    store->values.SetInt(Config::MUSIC, 0);
    store->values.SetInt(Config::COIN, 275);
    store->values.SetInt(Config::CURR_LEVEL, 12);
    store->values.SetString(Config::LEVELSTAR, R"(["3_2","7_3"])");
    engine::Storage::Use(std::move(store));
    Install();
    reads->reads.clear();
    ASSERT_TRUE(game::StartFromBoot({.seed = 3}));
    Headless::Step(2);

    std::vector<std::string> wanted = {Config::SOUND, Config::MUSIC, Config::COIN,
                                       Config::CURR_LEVEL, Config::LEVELSTAR};
    std::vector<std::string> seen;
    for (const std::string& key : reads->reads)
        if (std::find(wanted.begin(), wanted.end(), key) != wanted.end() &&
            std::find(seen.begin(), seen.end(), key) == seen.end())
            seen.push_back(key);
    EXPECT_EQ(seen, wanted);
    EXPECT_FALSE(Config::isSound);
    EXPECT_FALSE(Config::isMusic);
    EXPECT_EQ(Config::currCoin, 275);
    EXPECT_EQ(Config::currLevel, 12);
    EXPECT_EQ(Config::LevelStar(7), 3);
    EXPECT_EQ(ActiveScene(), game::BOOT_SCENE_NAME);
    EXPECT_TRUE(Recorder().Plays().empty()) << "music off: no track at all";
}

TEST_F(BootSceneTest, MusicThatIsOnStartsOnTheBootScreenAndPlaysOnIntoTheMenu) {
    StartFromBoot();
    auto* music = game::GameHub::MusicIfAny();
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->_audioSource->IsPlaying());
    ASSERT_TRUE(RunUntilScene(game::SCENE_MENU));
    EXPECT_TRUE(music->_audioSource->IsPlaying());
    int tracks = 0;
    for (const auto& play : Recorder().Plays()) tracks += play.loop ? 1 : 0;
    EXPECT_EQ(tracks, 1) << "one start, not a restart at the menu";
}

TEST_F(BootSceneTest, TheBootSceneIsBuildIndexZeroAndBringsTheMenuInAboutItsBarsTime) {
    StartFromBoot();
    EXPECT_EQ(engine::SceneManager::BuildIndexOf(game::BOOT_SCENE_NAME), 0);
    EXPECT_EQ(engine::Time::TargetFrameRate(), LoadSceneManager::TARGET_FRAME_RATE);
    EXPECT_TRUE(game::GameHub::One());
    const double start = engine::Time::GameTime();
    ASSERT_TRUE(RunUntilScene(game::SCENE_MENU));
    EXPECT_NEAR(engine::Time::GameTime() - start, 1.5, 0.1);
    EXPECT_TRUE(game::GameHub::One()) << "the hub lives on";
    EXPECT_TRUE(game::MenuManager::instance);
}

TEST_F(BootSceneTest, TheFirstStartsConsentFormIsAnsweredBeforeTheMenu) {
    StartFromBoot(Quick(/*consentRequired=*/true));
    auto* consent = engine::sdk::Sdk::HouseConsentModule();
    ASSERT_TRUE(consent);
    ASSERT_TRUE(Headless::AdvanceUntil([&] { return consent->FormShowing().has_value(); }, 2));
    Headless::Advance(5);
    EXPECT_EQ(ActiveScene(), game::BOOT_SCENE_NAME) << "the menu waits for the answer";
    ASSERT_TRUE(consent->AnswerForm(true));
    EXPECT_TRUE(RunUntilScene(game::SCENE_MENU, 0.5));
}

TEST_F(BootSceneTest, ADeclinedConsentStillLeadsToTheMenu) {
    StartFromBoot(Quick(/*consentRequired=*/true));
    auto* consent = engine::sdk::Sdk::HouseConsentModule();
    ASSERT_TRUE(Headless::AdvanceUntil([&] { return consent->FormShowing().has_value(); }, 2));
    ASSERT_TRUE(consent->AnswerForm(false));
    EXPECT_TRUE(RunUntilScene(game::SCENE_MENU, 2));
}

TEST_F(BootSceneTest, ConsentGivenOnAnEarlierRunIsNotAskedAndTheMenuComesOnTime) {
    engine::Storage::Current().SetInt(engine::sdk::HouseConsent::STORE_KEY,
                                      engine::sdk::HouseConsent::ACCEPTED);
    StartFromBoot(Quick(/*consentRequired=*/true));
    ASSERT_TRUE(RunUntilScene(game::SCENE_MENU, 1.7));
    EXPECT_FALSE(engine::sdk::Sdk::HouseConsentModule()->FormShowing().has_value());
}

TEST_F(BootSceneTest, TapsDuringTheBarChangeNothingAndAPressAcrossTheSwitchIsNoTap) {
    StartFromBoot();
    Headless::Advance(0.3);
    ASSERT_TRUE(testsupport::TapPath("Canvas/Logo"));
    ASSERT_TRUE(testsupport::TapPath("Canvas/LoadingBar"));
    // A finger goes down where Play will stand just before the menu comes, and up after.
    const engine::Vec2 playSpot{270, 960 * 0.5f + 420 * 0.5f};
    ASSERT_TRUE(Headless::AdvanceUntil([] { return engine::Time::GameTime() > 1.45; }, 2));
    Headless::Down(playSpot);
    ASSERT_TRUE(RunUntilScene(game::SCENE_MENU, 0.5));
    Headless::Advance(1.0);  // the menu's Play is in
    Headless::Up(playSpot);
    Headless::Step(2);
    EXPECT_FALSE(game::MenuManager::instance->IsLoadingPlay()) << "down and up on two screens";
    EXPECT_EQ(Recorder().PlayCount("Audio/hideView"), 0);
    EXPECT_TRUE(game::MenuManager::instance->EntranceFinished());
}

TEST_F(BootSceneTest, TheSimplerControllerLoadsBuildIndexOneWithoutTouchingTheSavedState) {
    engine::Storage::Current().SetInt(Config::COIN, 275);
    Install();
    engine::SceneManager::Register(testsupport::SceneOf("PreBoot", [] {
        game::CreateGameHub();
        auto* object = engine::GameObject::Create("PreLoadScenManager");
        object->AddComponent<game::PreLoadScenManager>()->LoadTime = 0.5f;
    }));
    engine::SceneManager::LoadScene("PreBoot");
    ASSERT_TRUE(RunUntilScene(game::SCENE_MENU, 1));
    EXPECT_EQ(engine::SceneManager::BuildIndexOf(game::SCENE_MENU), 1);
    EXPECT_EQ(Config::currCoin, 0) << "the saved state is not read";
    auto names = Names("second");
    EXPECT_EQ(std::count(names.begin(), names.end(), game::GAME_LOADED_EVENT), 1);
}

}  // namespace
