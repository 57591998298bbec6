#include "EngineFixture.h"

using namespace engine;
using namespace enginetest;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

struct TransformTest : EngineTest {
    std::vector<std::string> j;
};

TEST_F(TransformTest, WorldPositionComposesScaleRotationAndOffset) {
    auto* parent = GameObject::Create("P");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 1});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    auto* child = GameObject::Create("C", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    ExpectNear(child->transform().Position(), {10, 2, 0});
    child->transform().SetPosition({10, 0, 0});
    ExpectNear(child->transform().LocalPosition(), {0, 0, 0});
    ExpectNear(
        parent->transform().InverseTransformPoint(parent->transform().TransformPoint({3, 4, 5})),
        {3, 4, 5});
}

TEST_F(TransformTest, SetParentKeepsOrResetsWorldPlace) {
    auto* a = GameObject::Create("A");
    a->transform().SetLocalPosition({5, 5, 0});
    a->transform().SetLocalScale({0.5f, 0.5f, 1});
    auto* b = GameObject::Create("B");
    b->transform().SetLocalPosition({1, 2, 3});
    b->transform().SetLocalEulerAngles({0, 0, 30});

    b->transform().SetParent(&a->transform(), true);
    ExpectNear(b->transform().Position(), {1, 2, 3});
    ExpectNear(b->transform().LocalPosition(), {-8, -6, 3});
    ExpectNear(b->transform().LossyScale(), {1, 1, 1});
    EXPECT_NEAR(b->transform().EulerAngles().z, 30, 1e-3);
    EXPECT_EQ(b->transform().GetSiblingIndex(), 0);

    auto* c = GameObject::Create("C");
    c->transform().SetLocalPosition({1, 1, 0});
    c->transform().SetParent(&a->transform(), false);
    ExpectNear(c->transform().LocalPosition(), {1, 1, 0});
    ExpectNear(c->transform().Position(), {5.5f, 5.5f, 0});
    EXPECT_EQ(c->transform().GetSiblingIndex(), 1);

    c->transform().SetParent(nullptr, true);
    ExpectNear(c->transform().Position(), {5.5f, 5.5f, 0});
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().back(), c);
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDisablesComponents) {
    auto* off = GameObject::Create("Off");
    off->SetActive(false);
    auto* g = GameObject::Create("G");
    g->AddComponent<Recorder>(j, "g");
    g->transform().SetParent(&off->transform());
    EXPECT_EQ(j.back(), "g.OnDisable");
    g->transform().SetParent(nullptr);
    EXPECT_EQ(j.back(), "g.OnEnable");
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    struct Case {
        Vec3 in;
    };
    for (Vec3 in :
         {Vec3{0, 0, 45}, Vec3{30, 0, 0}, Vec3{0, 60, 0}, Vec3{10, 20, 30}, Vec3{0, 0, 350}}) {
        Vec3 out = Quat::Euler(in).EulerAngles();
        ExpectNear(out, in, 1e-2f);
    }
}
