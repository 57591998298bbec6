#include "game/services/GameHub.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/Headless.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/Storage.h"
#include "game/data/Config.h"
#include "game/services/MainThreadExecutor.h"
#include "game/services/TovSingleton.h"
#include "tests/support/GameRun.h"
#include "tests/support/Scenes.h"

using game::Config;
using game::CreateGameHub;
using game::GameHub;

namespace {

using testsupport::SceneOf;

class GameHubTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::StartGameRun();
        // A boot scene that builds the hub, and two scenes that do not.
        engine::SceneManager::Register(SceneOf("Boot", [] { CreateGameHub(); }));
        engine::SceneManager::Register(
            SceneOf("Menu", [] { engine::GameObject::Create("MenuRoot"); }));
        engine::SceneManager::Register(SceneOf("Play", [] {
            engine::GameObject::Create("PlayRoot");
            CreateGameHub();  // a stray copy in a later scene
        }));
    }
    void TearDown() override { testsupport::EndGameRun(); }
    static engine::RecordingAudioBackend& Recorder() { return *engine::Audio::Recorder(); }
};

TEST_F(GameHubTest, TheBuiltHubIsPublishedInitialisedAndHoldsItsPlayers) {
    EXPECT_EQ(GameHub::One(), nullptr);
    EXPECT_EQ(GameHub::SoundIfAny(), nullptr);
    engine::GameObject* root = CreateGameHub();
    GameHub* hub = GameHub::One();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(&hub->gameObject(), root);
    EXPECT_TRUE(hub->IsInitialized());
    EXPECT_EQ(root->GetScene(), &engine::SceneManager::PersistentScene());
    EXPECT_NE(root->GetComponent<game::MainThreadExecutor>(), nullptr);

    ASSERT_NE(hub->Sound(), nullptr);
    ASSERT_NE(hub->Music(), nullptr);
    EXPECT_EQ(GameHub::SoundIfAny(), hub->Sound());
    EXPECT_EQ(GameHub::MusicIfAny(), hub->Music());
    EXPECT_NE(hub->Sound()->_audioSource.Get(), hub->Music()->_audioSource.Get())
        << "effects and music have players of their own";
    EXPECT_EQ(hub->Ads(), nullptr) << "the ad managers join through CreateAdsServices";
    ASSERT_NE(hub->Analytics(), nullptr);
    EXPECT_EQ(GameHub::AnalyticsIfAny(), hub->Analytics());
    EXPECT_NE(hub->AnalyticsInit(), nullptr);
}

TEST_F(GameHubTest, ASecondHubInTheSameSceneRemovesItselfWithoutInit) {
    engine::GameObject* first = CreateGameHub();
    engine::LogCapture log;
    engine::GameObject* second = CreateGameHub();

    EXPECT_EQ(&GameHub::One()->gameObject(), first);
    EXPECT_TRUE(second->IsDestroying());
    EXPECT_TRUE(log.Contains("another instance is already live"));

    engine::Headless::Step();
    auto roots = engine::SceneManager::PersistentScene().GetRootGameObjects();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0], first);
    EXPECT_TRUE(GameHub::One()->IsInitialized());
}

// A hub whose Init the test can count, built by hand like the builder does.
struct CountingHub : game::TovSingleton<CountingHub> {
    static inline int inits = 0;
    void Init() override { ++inits; }
};

TEST_F(GameHubTest, TheLaterInstanceNeverInitsAndItsObjectsComponentsNeverWake) {
    CountingHub::inits = 0;
    engine::GameObject::Create("A")->AddComponent<CountingHub>();
    auto* b = engine::GameObject::Create("B");
    b->AddComponent<CountingHub>();
    auto* player = b->AddComponent<game::SoundManager>();
    EXPECT_EQ(CountingHub::inits, 1);
    EXPECT_TRUE(b->IsDestroying());
    EXPECT_FALSE(player->_audioSource) << "never woke, so never looked for its player";
}

TEST_F(GameHubTest, AfterTheLiveInstanceIsDestroyedTheNextOneTakesOver) {
    CountingHub::inits = 0;
    auto* a = engine::GameObject::Create("A");
    a->AddComponent<CountingHub>();
    engine::Destroy(a);
    // Still swept only at frame end, but already marked: it no longer counts as live.
    auto* b = engine::GameObject::Create("B");
    b->AddComponent<CountingHub>();
    EXPECT_FALSE(b->IsDestroying());
    engine::Headless::Step();
    ASSERT_NE(CountingHub::One(), nullptr);
    EXPECT_EQ(&CountingHub::One()->gameObject(), b);
    EXPECT_EQ(CountingHub::inits, 2);
}

TEST_F(GameHubTest, ANestedInstanceIsMovedToTheRootToOutliveScenes) {
    engine::SceneManager::LoadScene("Menu");
    auto* parent = engine::GameObject::Create("Services");
    auto* child = engine::GameObject::Create("Hub", &parent->transform());
    engine::LogCapture log;
    child->AddComponent<CountingHub>();
    EXPECT_TRUE(log.Contains("moved to the root"));
    EXPECT_EQ(child->transform().Parent(), nullptr);
    engine::SceneManager::LoadScene("Play");
    engine::Headless::Step();
    ASSERT_NE(CountingHub::One(), nullptr);
    EXPECT_EQ(&CountingHub::One()->gameObject(), child);
}

TEST_F(GameHubTest, TheBootHubSurvivesSceneLoadsAndALaterScenesHubRemovesItself) {
    engine::SceneManager::LoadScene("Boot");
    engine::Headless::Step();
    GameHub* hub = GameHub::One();
    ASSERT_NE(hub, nullptr);

    engine::SceneManager::LoadScene("Menu");
    engine::Headless::Step();
    engine::SceneManager::LoadScene("Play");
    engine::Headless::Step(2);
    engine::SceneManager::LoadScene("Menu");
    engine::Headless::Step();

    EXPECT_EQ(GameHub::One(), hub);
    EXPECT_TRUE(hub->IsInitialized());
    EXPECT_EQ(engine::SceneManager::PersistentScene().GetRootGameObjects().size(), 1u);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Find("GameHub"), nullptr)
        << "the copy in Play removed itself";

    // The surviving players still work.
    Recorder().Clear();
    hub->Sound()->PlaySound_Click();
    hub->Music()->PlayMusicBG();
    EXPECT_EQ(Recorder().Plays().size(), 2u);
}

TEST_F(GameHubTest, MusicKeepsPlayingAcrossSceneLoads) {
    engine::SceneManager::LoadScene("Boot");
    engine::Headless::Step();
    GameHub::One()->Music()->PlayMusicBG();
    engine::SceneManager::LoadScene("Menu");
    engine::Headless::Step();
    engine::SceneManager::LoadScene("Play");
    engine::Headless::Step();
    EXPECT_TRUE(GameHub::One()->Music()->_audioSource->IsPlaying());
    EXPECT_EQ(Recorder().Plays().size(), 1u) << "not restarted by a scene change";
}

TEST_F(GameHubTest, SwitchingTheHubOffClearsIsInitialized) {
    CreateGameHub();
    GameHub* hub = GameHub::One();
    hub->gameObject().SetActive(false);
    EXPECT_FALSE(hub->IsInitialized());
    hub->gameObject().SetActive(true);
    EXPECT_FALSE(hub->IsInitialized()) << "Init runs once, when the hub is created";
    EXPECT_EQ(GameHub::One(), hub);
}

TEST_F(GameHubTest, TheHubsExecutorDeliversWorkInEveryScene) {
    engine::SceneManager::LoadScene("Boot");
    engine::Headless::Step();
    int runs = 0;
    for (const char* scene : {"Menu", "Play"}) {
        engine::SceneManager::LoadScene(scene);
        engine::Headless::Step();
        game::MainThreadExecutor::ExecuteInUpdate([&runs] { ++runs; });
        engine::Headless::Step();
    }
    EXPECT_EQ(runs, 2);
}

}  // namespace
