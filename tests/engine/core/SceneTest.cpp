#include "EngineFixture.h"
#include "engine/core/Function.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using namespace engine;
using namespace enginetest;

struct SceneTest : EngineTest {
    std::vector<std::string> j;
    int preloads = 0;
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::Register({.name = "Boot", .build = [this] {
                                    GameObject::Create("Hub")->AddComponent<Recorder>(j, "hub");
                                }});
        SceneManager::Register(
            {.name = "Menu",
             .build = [this] { GameObject::Create("Menu")->AddComponent<Recorder>(j, "menu"); },
             .preloadSteps =
                 [this] {
                     return std::vector<engine::Function<void()>>{[this] { ++preloads; },
                                                                  [this] { ++preloads; }};
                 }});
    }
};

TEST_F(SceneTest, LoadByNameOrIndexReplacesObjectsAtFrameEnd) {
    SceneManager::LoadScene(0);  // outside a frame: at once
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Boot");
    auto* hub = SceneManager::GetActiveScene().Find("Hub");
    ASSERT_NE(hub, nullptr);
    hub->GetComponent<Recorder>()->onUpdate = [] { SceneManager::LoadScene("Menu"); };
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 1);
    EXPECT_EQ(j, (std::vector<std::string>{"hub.Awake", "hub.OnEnable", "hub.Start", "hub.Update",
                                           "hub.LateUpdate", "hub.OnDisable", "hub.OnDestroy",
                                           "menu.Awake", "menu.OnEnable"}));
}

TEST_F(SceneTest, PersistentObjectsSurviveAndReloadRebuilds) {
    SceneManager::LoadScene("Boot");
    GameObject* hub = SceneManager::GetActiveScene().Find("Hub");
    SceneManager::DontDestroyOnLoad(hub);
    Ref<GameObject> hubRef = hub;
    SceneManager::LoadScene("Menu");
    Ref<GameObject> menuRef = SceneManager::GetActiveScene().Find("Menu");
    SceneManager::ReloadActiveScene();
    EXPECT_TRUE(hubRef);
    EXPECT_FALSE(menuRef);
    EXPECT_NE(SceneManager::GetActiveScene().Find("Menu"), nullptr);
    EXPECT_EQ(std::count(j.begin(), j.end(), "hub.OnDestroy"), 0);
}

TEST_F(SceneTest, BackgroundLoadReportsProgressAndHoldsActivation) {
    SceneManager::LoadScene("Boot");
    auto op = SceneManager::LoadSceneAsync("Menu");
    ASSERT_TRUE(op);
    op->SetAllowSceneActivation(false);
    bool completed = false;
    op->AddCompletedListener([&] { completed = true; });
    Step();
    EXPECT_FLOAT_EQ(op->Progress(), 0.45f);
    Step(5);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_EQ(preloads, 2);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Boot");
    EXPECT_FALSE(op->IsDone());
    op->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(op->IsDone() && completed);
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Menu");
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithALogLine) {
    LogCapture log;
    SceneManager::LoadScene("Nowhere");
    SceneManager::LoadScene(9);
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(log.Count("no scene"), 3);
}

TEST_F(SceneTest, TreeMovedUnderPersistentObjectSurvivesLoads) {
    SceneManager::LoadScene("Boot");
    GameObject* hub = SceneManager::GetActiveScene().Find("Hub");
    SceneManager::DontDestroyOnLoad(hub);
    auto* panel = GameObject::Create("Panel");
    auto* label = GameObject::Create("Label", &panel->transform());
    panel->transform().SetParent(&hub->transform());
    Ref<GameObject> labelRef = label;
    SceneManager::LoadScene("Menu");
    ASSERT_TRUE(labelRef);
    EXPECT_EQ(labelRef->GetScene(), &SceneManager::PersistentScene());
    label->transform().SetParent(nullptr);  // a root again, of the scene it belongs to
    SceneManager::LoadScene("Boot");
    EXPECT_TRUE(labelRef);
}
