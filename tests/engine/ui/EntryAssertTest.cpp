// The asserts at the entry points of scenes, tweens, resources and rect transforms: each
// mistake reaches the handler at the call (here one that throws), and the call leaves things
// as they were.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/AssertCatcher.h"

namespace {

using namespace engine;

// FailureOf turns the failure a call raises into text, so each test makes one bad call, looks for
// words from the message, and then checks that nothing was stored. Where a valid call follows, it
// shows that the assert reacts to the mistake and not to every call.
struct EntryAssertTest : AssertCatcher {};

TEST_F(EntryAssertTest, ASceneWithoutANameOrBuildIsNotRegistered) {
    // Other scenes may already be registered, so the check compares with this count instead of a
    // fixed number.
    const int before = SceneManager::SceneCountInBuildSettings();
    EXPECT_NE(FailureOf([] {
                  SceneManager::Register({.name = "", .build = [] {}});
              }).find("needs a name and a build"),
              std::string::npos);
    EXPECT_NE(FailureOf([] { SceneManager::Register({.name = "NoBuild"}); }), "");
    // Counted before the valid registration below, which is meant to add a scene.
    EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), before);
    EXPECT_EQ(SceneManager::BuildIndexOf("NoBuild"), -1);
    EXPECT_EQ(FailureOf([] { SceneManager::Register({.name = "Fine", .build = [] {}}); }), "");
}

TEST_F(EntryAssertTest, ATweenNeedsItsGetterSetterAndANumberOfSeconds) {
    float value = 0;
    EXPECT_NE(FailureOf([&] {
                  Tweens::To<float>(
                      nullptr, [&](float v) { value = v; }, 1.0f, 1.0f);
              }).find("getter and setter"),
              std::string::npos);
    // NaN compares false with everything, so a plain test for a negative duration would let it
    // through.
    EXPECT_NE(FailureOf([&] {
                  Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f,
                                    std::numeric_limits<float>::quiet_NaN());
              }).find("duration"),
              std::string::npos);
    EXPECT_EQ(FailureOf([&] {
                  Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f);
              }),
              "");
}

TEST_F(EntryAssertTest, AnAssetPathOutsideTheAssetsFolderIsMissing) {
    // The third path goes one folder down and two up, ending one level above the start; the fourth
    // does the same with backslashes.
    for (const char* path : {"/etc/passwd", "../secret", "Board/../../x", "Board\\..\\..\\x"})
        EXPECT_NE(FailureOf([&] { (void)Resources::LoadBytes(path); }).find("below the assets"),
                  std::string::npos)
            << path;
    // Names with dots that do not climb stay plain missing assets.
    LogCapture capture(false);
    EXPECT_EQ(FailureOf([] { (void)Resources::LoadBytes("Board/..x/file.bin"); }), "");
}

TEST_F(EntryAssertTest, SwappedAnchorsAreRefusedAndTheOldOnesStay) {
    GameObject* object = GameObject::Create("Panel");
    auto* rect = object->AddComponent<ui::RectTransform>();
    rect->SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
    // Only x is swapped (0.9 against 0.1) while y stays in order, so one bad axis is enough to
    // refuse the call.
    EXPECT_NE(FailureOf([&] {
                  rect->SetAnchors({0.9f, 0}, {0.1f, 1});
              }).find("SetAnchors"),
              std::string::npos);
    EXPECT_FLOAT_EQ(rect->anchorMin.x, 0.2f);
    EXPECT_FLOAT_EQ(rect->anchorMax.x, 0.8f);
}

}  // namespace
