// A clean engine and tween manager for each test, with helpers to step time.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace tweentest {

struct TweenTest : ::testing::Test {
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
    // Steps the tween manager directly: scaled and unscaled time alike.
    static void Step(double dt, int times = 1) {
        for (int i = 0; i < times; ++i) engine::Tweens::Step(dt, dt);
    }
    std::vector<std::string> journal;
    auto Note(std::string what) {
        return [this, what] { journal.push_back(what); };
    }
};

inline void ExpectNear(engine::Vec3 a, engine::Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace tweentest
