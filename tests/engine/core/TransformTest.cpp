#include "EngineFixture.h"
#include "engine/core/Function.h"

#include <cmath>
#include <functional>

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

namespace {
// The world place of `local` under `t`, walked up the hierarchy from the local values alone
// (no cached world place), as the reference for the cache.
Vec3 WalkedPoint(const Transform& t, Vec3 local) {
    Vec3 p = t.LocalRotation().Rotate(Vec3::Scale(local, t.LocalScale())) + t.LocalPosition();
    return t.Parent() ? WalkedPoint(*t.Parent(), p) : p;
}
Quat WalkedRotation(const Transform& t) {
    return t.Parent() ? WalkedRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}
}  // namespace

// The world place is cached below every transform that was read: each kind of change above
// (or on) the child must reach it, however deep, and only once it has been read before.
TEST_F(TransformTest, ACachedWorldPlaceFollowsEveryChangeAboveIt) {
    struct Change {
        const char* name;
        engine::Function<void(Transform& top, Transform& middle, Transform& leaf, Transform& other)>
            apply;
    };
    const std::vector<Change> changes = {
        {"top moved",
         [](auto& top, auto&, auto&, auto&) {
             top.SetLocalPosition({-3, 4, 1});
         }},
        {"top turned",
         [](auto& top, auto&, auto&, auto&) {
             top.SetLocalEulerAngles({0, 0, 75});
         }},
        {"top scaled",
         [](auto& top, auto&, auto&, auto&) {
             top.SetLocalScale({0.5f, 3, 1});
         }},
        {"middle placed in the world",
         [](auto&, auto& middle, auto&, auto&) {
             middle.SetPosition({7, -2, 0});
         }},
        {"middle turned in the world",
         [](auto&, auto& middle, auto&, auto&) { middle.SetRotation(Quat::AboutZ(-40)); }},
        {"middle moved under another keeping its local place",
         [](auto&, auto& middle, auto&, auto& other) { middle.SetParent(&other, false); }},
        {"leaf moved under another keeping its world place",
         [](auto&, auto&, auto& leaf, auto& other) { leaf.SetParent(&other, true); }},
        {"leaf made a root keeping its local place",
         [](auto&, auto&, auto& leaf, auto&) { leaf.SetParent(nullptr, false); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        auto* top = GameObject::Create("Top");
        top->transform().SetLocalPosition({1, 2, 0});
        top->transform().SetLocalEulerAngles({0, 0, 30});
        top->transform().SetLocalScale({2, 2, 1});
        auto* middle = GameObject::Create("Middle", &top->transform());
        middle->transform().SetLocalPosition({0.5f, -1, 0});
        middle->transform().SetLocalScale({1, 0.5f, 1});
        auto* leaf = GameObject::Create("Leaf", &middle->transform());
        leaf->transform().SetLocalPosition({3, 0, 2});
        leaf->transform().SetLocalEulerAngles({0, 0, -10});
        auto* other = GameObject::Create("Other");
        other->transform().SetLocalPosition({-5, 0, 0});
        other->transform().SetLocalEulerAngles({0, 0, 180});
        Transform& t = leaf->transform();
        // Read first, so the stale place is what a missed change would leave.
        ExpectNear(t.Position(), WalkedPoint(*t.Parent(), t.LocalPosition()));

        change.apply(top->transform(), middle->transform(), t, other->transform());
        const Vec3 expected =
            t.Parent() ? WalkedPoint(*t.Parent(), t.LocalPosition()) : t.LocalPosition();
        ExpectNear(t.Position(), expected);
        ExpectNear(t.TransformPoint({1, 1, 0}), WalkedPoint(t, {1, 1, 0}));
        Quat q = t.Rotation(), r = WalkedRotation(t);
        EXPECT_NEAR(std::fabs(q.x * r.x + q.y * r.y + q.z * r.z + q.w * r.w), 1.0f, 1e-5f);
        ExpectNear(t.InverseTransformPoint(t.TransformPoint({2, -3, 1})), {2, -3, 1});
        for (auto* g : {top, other, leaf}) Destroy(g);
        Engine::Frame(1.0 / 60);
    }
}
