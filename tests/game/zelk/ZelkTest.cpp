// The zelk helpers: the random ranges at their ends, the weighted pick, the shuffle's order,
// rounding, and the segment, rectangle and ellipse tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Function.h"
#include "engine/core/Random.h"
#include "game/screens/meta/zelk/MathUtils.h"
#include "game/screens/meta/zelk/RandomExtension.h"

namespace {

using zelk::MathUtils;
using zelk::RandomExtension;
using zelk::RectF;
using zelk::Vec2;

constexpr int DRAWS = 20000;

struct ZelkRandom : ::testing::Test {
    void SetUp() override { engine::Random::Seed(11); }
};

TEST_F(ZelkRandom, IntegerAndListPicksReachBothEndsAndNothingBeyond) {
    std::map<int, int> ints;
    std::map<char, int> picks;
    const std::vector<char> list = {'a', 'b', 'c', 'd'};
    for (int i = 0; i < DRAWS; ++i) {
        ++ints[MathUtils::random(1, 3)];
        ++picks[MathUtils::random(list)];
    }
    EXPECT_EQ(ints.size(), 3u);
    EXPECT_EQ(ints.begin()->first, 1);
    EXPECT_EQ(ints.rbegin()->first, 3) << "the upper bound is included";
    EXPECT_EQ(picks.size(), 4u) << "the last element can be picked";
    EXPECT_EQ(MathUtils::random(std::vector<int>{7}), 7);
    EXPECT_EQ(MathUtils::random(5, 5), 5);
}

TEST_F(ZelkRandom, RealPicksStayWithinTheirClosedRange) {
    float low = 10, high = -10;
    for (int i = 0; i < DRAWS; ++i) {
        float v = MathUtils::random(-2.0f, 3.0f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_GE(low, -2.0f);
    EXPECT_LE(high, 3.0f);
    EXPECT_LT(low, -1.99f);
    EXPECT_GT(high, 2.99f);
    EXPECT_EQ(MathUtils::random(1.5f, 1.5f), 1.5f);
}

TEST_F(ZelkRandom, ChancesMatchTheirRatios) {
    struct Case {
        const char* name;
        engine::Function<bool()> draw;
        double expected;
    };
    const Case cases[] = {
        {"one in two", [] { return MathUtils::randomChance(1, 2); }, 0.5},
        {"none", [] { return MathUtils::randomChance(0, 5); }, 0.0},
        {"all", [] { return MathUtils::randomChance(5, 5); }, 1.0},
        {"one in four, real", [] { return MathUtils::randomChance(1.0f, 4.0f); }, 0.25},
        {"a coin", [] { return MathUtils::randomBoolean(); }, 0.5},
        {"5 percent", [] { return RandomExtension::RandomPercentage(5.0f); }, 0.05},
        {"0 percent", [] { return RandomExtension::RandomPercentage(0.0f); }, 0.0},
        {"100 percent", [] { return RandomExtension::RandomPercentage(100.0f); }, 1.0},
    };
    for (const Case& c : cases) {
        int hits = 0;
        for (int i = 0; i < DRAWS; ++i) hits += c.draw() ? 1 : 0;
        EXPECT_NEAR(double(hits) / DRAWS, c.expected, 0.015) << c.name;
    }
}

TEST_F(ZelkRandom, WeightedPickIsOneBasedAndASingleWeightIsAHitOrMiss) {
    std::map<int, int> counts;
    for (int i = 0; i < DRAWS; ++i)
        ++counts[RandomExtension::RandomPercentage(std::vector<float>{5.0f})];
    EXPECT_NEAR(double(counts[0]) / DRAWS, 0.05, 0.01);
    EXPECT_EQ(counts[0] + counts[1], DRAWS);

    counts.clear();
    for (int i = 0; i < DRAWS; ++i) ++counts[RandomExtension::RandomPercentage({1.0f, 3.0f})];
    EXPECT_NEAR(double(counts[1]) / DRAWS, 0.25, 0.015);
    EXPECT_NEAR(double(counts[2]) / DRAWS, 0.75, 0.015);
    EXPECT_EQ(counts[0], 0);

    counts.clear();
    for (int i = 0; i < DRAWS; ++i) ++counts[RandomExtension::RandomPercentage({0, 0, 10.0f})];
    EXPECT_GE(counts[3], DRAWS - 2) << "zero weights are picked only on an exact boundary";
    EXPECT_EQ(RandomExtension::RandomPercentage(std::vector<float>{}), 0);
}

TEST_F(ZelkRandom, SeededDrawsRepeat) {
    auto run = [] {
        engine::Random::Seed(99);
        std::vector<float> v;
        for (int i = 0; i < 50; ++i)
            v.push_back(MathUtils::random(0.0f, 1.0f) + MathUtils::random(0, 9));
        return v;
    };
    EXPECT_EQ(run(), run());
}

// Answers the listed values in turn, to check the shuffle's exact order of swaps.
struct ScriptedRng {
    std::vector<int> answers;
    size_t next = 0;
    int Range(int, int) { return answers[next++]; }
};

TEST(ZelkShuffle, SwapsFromTheEndWithTheDrawnIndex) {
    ScriptedRng rng{{0, 0, 0}};
    std::vector<char> v = {'a', 'b', 'c', 'd'};
    RandomExtension::Shuffle(rng, v);
    EXPECT_EQ(std::string(v.begin(), v.end()), "bcda");
    EXPECT_EQ(rng.next, 3u);

    engine::Random::Seed(3);
    engine::Random random;
    int array[6] = {1, 2, 3, 4, 5, 6};
    RandomExtension::Shuffle(random, array);
    std::multiset<int> kept(std::begin(array), std::end(array));
    EXPECT_EQ(kept, (std::multiset<int>{1, 2, 3, 4, 5, 6}));
    std::vector<int> one = {9};
    RandomExtension::Shuffle(rng, one);  // nothing to draw
    EXPECT_EQ(one, std::vector<int>{9});
}

TEST(ZelkMath, RoundingSendsHalvesToEven) {
    EXPECT_EQ(MathUtils::round(2.5f, 0), 2.0f);
    EXPECT_EQ(MathUtils::round(3.5f, 0), 4.0f);
    EXPECT_EQ(MathUtils::round(-2.5f, 0), -2.0f);
    EXPECT_FLOAT_EQ(MathUtils::round(1.25f, 1), 1.2f);
    EXPECT_FLOAT_EQ(MathUtils::round(3.14159f, 2), 3.14f);
    engine::Vec3 v{1.26f, 2.5f, -0.04f};
    engine::Vec3 r = MathUtils::round(v, 1);
    EXPECT_FLOAT_EQ(v.x, 1.3f) << "rounded in place";
    EXPECT_FLOAT_EQ(r.y, 2.5f);
    EXPECT_EQ(MathUtils::floorToInt(-1.5f), -2);
    EXPECT_EQ(MathUtils::ceilToInt(1.2f), 2);
    EXPECT_TRUE(MathUtils::approximately(1.0f, 1.0000005f));
    EXPECT_FALSE(MathUtils::approximately(1.0f, 1.00001f));
    EXPECT_TRUE(MathUtils::approximately(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(MathUtils::Sum({0.1f, 0.2f, 0.3f}), 0.1f + 0.2f + 0.3f);
    EXPECT_NEAR(MathUtils::angleDeg({0, 0, 5}, {-1, 1, 0}), 135, 1e-4);
}

TEST(ZelkMath, AnglesWrapOnceAroundTheTurn) {
    // Straight left and a little down is -170 degrees; 190 lies in 150..210.
    EXPECT_TRUE(MathUtils::inAngle({0, 0}, {-1, -0.176f}, 150, 210));
    EXPECT_TRUE(MathUtils::inAngle({0, 0}, {1, 1}, 0, 90));
    EXPECT_FALSE(MathUtils::inAngle({0, 0}, {1, -1}, 0, 90));
}

TEST(ZelkGeometry, SegmentsAndRectangles) {
    EXPECT_TRUE(MathUtils::lineLine(0, 0, 2, 2, 0, 2, 2, 0));
    EXPECT_FALSE(MathUtils::lineLine(0, 0, 1, 1, 2, 0, 3, 1)) << "apart";
    EXPECT_FALSE(MathUtils::lineLine(0, 0, 1, 0, 0, 1, 1, 1)) << "parallel";
    const RectF box{0, 0, 2, 1};
    EXPECT_TRUE(MathUtils::checkLineIntersect({-1, 0.5f}, {1, 0.5f}, box));
    EXPECT_FALSE(MathUtils::checkLineIntersect({0.5f, 0.2f}, {1.5f, 0.8f}, box)) << "inside";
    EXPECT_TRUE(MathUtils::isPointInsideEllipse({1, 0}, {0, 0}, {2, 1}));
    EXPECT_FALSE(MathUtils::isPointInsideEllipse({0, 1}, {0, 0}, 2, 1)) << "on the outline";
    EXPECT_FALSE(MathUtils::isPointInsideEllipse({0, 0}, {0, 0}, 0, 1)) << "no size";
}

TEST(ZelkGeometry, EllipseAgainstSegmentsAndRectangles) {
    struct Case {
        const char* name;
        Vec2 a, b;
        int expected;
    };
    const Case cases[] = {
        {"wholly inside", {-0.5f, 0}, {0.5f, 0}, MathUtils::Intersection_IN_SIDE},
        {"inside to outside", {0, 0}, {3, 0}, MathUtils::Intersection_CUT},
        {"through", {-3, 0}, {3, 0}, MathUtils::Intersection_CUT},
        {"far away", {5, 5}, {6, 6}, MathUtils::Intersection_OUT_SIDE},
        {"short of it", {3, 0}, {4, 0}, MathUtils::Intersection_OUT_SIDE},
        {"tangent", {-1, 1}, {1, 1}, MathUtils::Intersection_CUT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MathUtils::intersectEllipseLine({0, 0}, 2, 1, c.a, c.b), c.expected) << c.name;

    const RectF small{-0.5f, -0.25f, 1, 0.5f}, crossing{1, -0.5f, 2, 1}, far{5, 5, 1, 1};
    EXPECT_TRUE(MathUtils::rectInsideEllipse({0, 0}, 2, 1, small));
    EXPECT_FALSE(MathUtils::intersectEllipseRectangle({0, 0}, 2, 1, small));
    EXPECT_TRUE(MathUtils::intersectEllipseRectangle({0, 0}, 2, 1, crossing));
    EXPECT_FALSE(MathUtils::rectInsideEllipse({0, 0}, 2, 1, crossing));
    // Halves: the crossing box lies right of the centre.
    EXPECT_TRUE(
        MathUtils::intersectOrOverlapEllipseRectangle({0, 0}, 2, 1, crossing, -90, 90, true));
    EXPECT_FALSE(
        MathUtils::intersectOrOverlapEllipseRectangle({0, 0}, 2, 1, crossing, -90, 90, false));
    EXPECT_TRUE(MathUtils::intersectOrOverlapEllipseRectangle({0, 0}, 2, 1, small, 0, 360, false))
        << "a full turn skips the side test";
    EXPECT_FALSE(MathUtils::intersectOrOverlapEllipseRectangle({0, 0}, 2, 1, far, 0, 360, true));
}

}  // namespace
