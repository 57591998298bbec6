// Programmer mistakes at the engine's entry points fail ENGINE_ASSERT; a test's own handler
// (here one that throws) sees each one at the call, and the call leaves things as they were.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/AssertCatcher.h"

namespace {

using namespace engine;

struct OnlyOne : Component {
    static constexpr bool ONE_PER_OBJECT = true;
};
struct Many : Component {};

struct AssertTest : AssertCatcher {};

TEST_F(AssertTest, ParentingUnderItselfOrADescendantIsRefusedAndTheTreeStays) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", &root->transform());
    GameObject* grandchild = GameObject::Create("Grandchild", &child->transform());
    EXPECT_NE(FailureOf([&] {
                  root->transform().SetParent(&grandchild->transform());
              }).find("\"Root\" cannot become a child of itself or its own descendant"),
              std::string::npos);
    EXPECT_NE(FailureOf([&] { child->transform().SetParent(&child->transform()); }), "");
    EXPECT_EQ(root->transform().Parent(), nullptr);
    EXPECT_EQ(grandchild->Path(), "Root/Child/Grandchild");
    // A lawful move still passes.
    EXPECT_EQ(FailureOf([&] { grandchild->transform().SetParent(&root->transform()); }), "");
    EXPECT_EQ(grandchild->Path(), "Root/Grandchild");
}

TEST_F(AssertTest, ASecondComponentOfAOnePerObjectKindGivesTheFirstOne) {
    GameObject* object = GameObject::Create("Object");
    OnlyOne* first = object->AddComponent<OnlyOne>();
    OnlyOne* second = nullptr;
    EXPECT_NE(FailureOf([&] { second = object->AddComponent<OnlyOne>(); }).find("already has"),
              std::string::npos);
    EXPECT_EQ(second, nullptr) << "the throwing handler stopped the call";
    EXPECT_EQ(object->GetComponents().size(), 1u);
    EXPECT_EQ(object->GetComponent<OnlyOne>(), first);
    // Kinds that may be added many times pass.
    EXPECT_EQ(FailureOf([&] { object->AddComponent<Many>(), object->AddComponent<Many>(); }), "");
}

TEST_F(AssertTest, AnEmptyRefAndAnIndexOutOfRangeAssert) {
    Ref<GameObject> empty;
    EXPECT_NE(FailureOf([&] { (void)empty->Name(); }).find("Ref: dereferenced while empty"),
              std::string::npos);
    GameObject* object = GameObject::Create("Gone");
    Ref<GameObject> gone(object);
    Destroy(object);
    Engine::Frame(1.0 / 60);
    EXPECT_NE(FailureOf([&] { (void)(*gone).Name(); }), "");

    GameObject* parent = GameObject::Create("Parent");
    GameObject::Create("Only", &parent->transform());
    EXPECT_NE(FailureOf([&] { parent->transform().GetChild(1); }).find("out of range 0..0"),
              std::string::npos);
    EXPECT_EQ(FailureOf([&] { parent->transform().GetChild(0); }), "");
}

TEST_F(AssertTest, WithoutAHandlerADebugBuildStopsAtTheMistake) {
    SetAssertHandler(nullptr);
#ifndef NDEBUG
    EXPECT_DEATH(
        {
            GameObject* a = GameObject::Create("A");
            a->transform().SetParent(&a->transform());
        },
        "cannot become a child");
#else
    GTEST_SKIP() << "optimised builds log the mistake and go on";
#endif
}

}  // namespace
