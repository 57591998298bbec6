#include "EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"

using namespace engine;
using namespace enginetest;
using Journal = std::vector<std::string>;

struct Lifecycle : EngineTest {
    Journal j;
};

TEST_F(Lifecycle, OrderOverFirstFramesAndDestroy) {
    auto* g = GameObject::Create("A");
    g->AddComponent<Recorder>(j, "a");
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
    Step();
    Step();
    Destroy(g);
    EXPECT_EQ(j.back(), "a.LateUpdate");  // destruction waits for the frame's end
    Step();
    // A marked object takes no more updates; it is removed at the frame's end.
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                          "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, ObjectsCreatedDuringAFrameStartUpdatingNextFrame) {
    auto* g = GameObject::Create("A");
    auto* a = g->AddComponent<Recorder>(j, "a");
    a->onUpdate = [&] {
        if (Time::FrameCount() == 1) GameObject::Create("B")->AddComponent<Recorder>(j, "b");
    };
    Step();
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "b.Awake", "b.OnEnable",
                          "a.LateUpdate"}));
    j.clear();
    Step();
    EXPECT_EQ(j, (Journal{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyedDuringUpdateIsSkippedThenRemovedAtFrameEnd) {
    auto* a = GameObject::Create("A")->AddComponent<Recorder>(j, "a");
    auto* bObj = GameObject::Create("B");
    bObj->AddComponent<Recorder>(j, "b");
    Step();
    j.clear();
    a->onUpdate = [&] { Destroy(bObj); };
    Step();
    EXPECT_EQ(j, (Journal{"a.Update", "a.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().size(), 1u);
}

TEST_F(Lifecycle, InactiveObjectDefersAwakeAndDeactivationNotifiesTree) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", &parent->transform());
    parent->SetActive(false);
    child->AddComponent<Recorder>(j, "c");
    EXPECT_TRUE(j.empty());
    Step();
    EXPECT_TRUE(j.empty());
    parent->SetActive(true);
    EXPECT_EQ(j, (Journal{"c.Awake", "c.OnEnable"}));
    child->SetActive(false);
    parent->SetActive(false);  // already off below: no second OnDisable
    parent->SetActive(true);
    EXPECT_EQ(j, (Journal{"c.Awake", "c.OnEnable", "c.OnDisable"}));
    EXPECT_FALSE(child->ActiveInHierarchy());
}

TEST_F(Lifecycle, DisabledComponentSkipsUpdateButObjectStaysActive) {
    auto* r = GameObject::Create("A")->AddComponent<Recorder>(j, "a");
    r->SetEnabled(false);
    Step();
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(j.back(), "a.LateUpdate");
    EXPECT_EQ(std::count(j.begin(), j.end(), "a.Start"), 1);
}

TEST_F(Lifecycle, TemplateWiresFieldsBeforeAwake) {
    struct Holder : Component {
        Component* partner = nullptr;
        bool sawPartner = false;
        void Awake() override { sawPartner = partner != nullptr; }
    };
    Prefabs::Register("Pair", [](Transform* parent) {
        auto* root = GameObject::Create("Pair", parent);
        auto* h = root->AddComponent<Holder>();
        auto* other = GameObject::Create("Other", &root->transform());
        h->partner = other->AddComponent<Holder>();
        return root;
    });
    GameObject* made = Instantiate("Pair");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->GetComponent<Holder>()->sawPartner);
    LogCapture log;
    EXPECT_EQ(Instantiate("Missing"), nullptr);
    EXPECT_TRUE(log.Contains("no template named \"Missing\""));
}

TEST_F(Lifecycle, RefReadsEmptyOnlyAfterDestruction) {
    auto* g = GameObject::Create("A");
    auto* c = g->AddComponent<Recorder>(j, "a");
    auto* child = GameObject::Create("Child", &g->transform());
    Ref<GameObject> refG = g, refChild = child;
    Ref<Recorder> refC = c;
    Destroy(g);
    EXPECT_TRUE(refG && refC && refChild);
    EXPECT_TRUE(refChild->IsDestroying());
    Step();
    EXPECT_FALSE(refG);
    EXPECT_FALSE(refC);
    EXPECT_EQ(refChild.Get(), nullptr);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    auto* g = GameObject::Create("A");
    auto* c = g->AddComponent<Recorder>(j, "a");
    Destroy(c);
    Step();
    EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(j.back(), "a.OnDestroy");
}

TEST_F(Lifecycle, OnDestroyMayDestroyMore) {
    struct Chain : Component {
        Ref<GameObject> next;
        void OnDestroy() override {
            if (next) Destroy(next.Get());
        }
    };
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    a->AddComponent<Chain>()->next = b;
    Ref<GameObject> rb = b;
    Destroy(a);
    Step();
    EXPECT_FALSE(rb);
}

TEST_F(Lifecycle, SiblingOrderAndFind) {
    auto* root = GameObject::Create("Root");
    for (const char* n : {"a", "b", "c"}) GameObject::Create(n, &root->transform());
    auto names = [&] {
        std::string s;
        for (int i = 0; i < root->transform().ChildCount(); ++i)
            s += root->transform().GetChild(i)->gameObject().Name();
        return s;
    };
    root->transform().GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(names(), "bca");
    root->transform().GetChild(2)->SetSiblingIndex(0);
    EXPECT_EQ(names(), "abc");
    EXPECT_EQ(root->transform().Find("b")->GetSiblingIndex(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().Find("Root/c")->Path(), "Root/c");
    EXPECT_EQ(SceneManager::GetActiveScene().Find("Root/x"), nullptr);
}

TEST_F(Lifecycle, PauseNoticeReachesActiveComponentsOnce) {
    struct Pausable : Component {
        std::vector<bool> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p); }
    };
    auto* on = GameObject::Create("On")->AddComponent<Pausable>();
    auto* off = GameObject::Create("Off")->AddComponent<Pausable>();
    off->gameObject().SetActive(false);
    Application::NotifyPause(true);
    Application::NotifyPause(true);  // no change, no notice
    Application::NotifyPause(false);
    EXPECT_EQ(on->seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(off->seen.empty());
}
