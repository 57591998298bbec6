// Every ease against values of the standard easing equations, and their exact ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

struct EaseSamples {
    Ease ease;
    float values[5];  // at t = 0.1, 0.25, 0.5, 0.75, 0.9
};

// Computed from the textbook formulas (overshoot 1.70158, elastic periods 0.3 and 0.45).
const EaseSamples TABLE[] = {
    {Ease::Linear, {0.1000000, 0.2500000, 0.5000000, 0.7500000, 0.9000000}},
    {Ease::InSine, {0.0123117, 0.0761205, 0.2928932, 0.6173166, 0.8435655}},
    {Ease::OutSine, {0.1564345, 0.3826834, 0.7071068, 0.9238795, 0.9876883}},
    {Ease::InOutSine, {0.0244717, 0.1464466, 0.5000000, 0.8535534, 0.9755283}},
    {Ease::InQuad, {0.0100000, 0.0625000, 0.2500000, 0.5625000, 0.8100000}},
    {Ease::OutQuad, {0.1900000, 0.4375000, 0.7500000, 0.9375000, 0.9900000}},
    {Ease::InOutQuad, {0.0200000, 0.1250000, 0.5000000, 0.8750000, 0.9800000}},
    {Ease::InCubic, {0.0010000, 0.0156250, 0.1250000, 0.4218750, 0.7290000}},
    {Ease::OutCubic, {0.2710000, 0.5781250, 0.8750000, 0.9843750, 0.9990000}},
    {Ease::InOutCubic, {0.0040000, 0.0625000, 0.5000000, 0.9375000, 0.9960000}},
    {Ease::InQuart, {0.0001000, 0.0039062, 0.0625000, 0.3164062, 0.6561000}},
    {Ease::OutQuart, {0.3439000, 0.6835938, 0.9375000, 0.9960938, 0.9999000}},
    {Ease::InOutQuart, {0.0008000, 0.0312500, 0.5000000, 0.9687500, 0.9992000}},
    {Ease::InQuint, {0.0000100, 0.0009766, 0.0312500, 0.2373047, 0.5904900}},
    {Ease::OutQuint, {0.4095100, 0.7626953, 0.9687500, 0.9990234, 0.9999900}},
    {Ease::InOutQuint, {0.0001600, 0.0156250, 0.5000000, 0.9843750, 0.9998400}},
    {Ease::InExpo, {0.0019531, 0.0055243, 0.0312500, 0.1767767, 0.5000000}},
    {Ease::OutExpo, {0.5000000, 0.8232233, 0.9687500, 0.9944757, 0.9980469}},
    {Ease::InOutExpo, {0.0019531, 0.0156250, 0.5000000, 0.9843750, 0.9980469}},
    {Ease::InCirc, {0.0050126, 0.0317542, 0.1339746, 0.3385622, 0.5641101}},
    {Ease::OutCirc, {0.4358899, 0.6614378, 0.8660254, 0.9682458, 0.9949874}},
    {Ease::InOutCirc, {0.0101021, 0.0669873, 0.5000000, 0.9330127, 0.9898979}},
    {Ease::InElastic, {0.0019531, -0.0055243, -0.0156250, 0.0883883, -0.2500000}},
    {Ease::OutElastic, {1.2500000, 0.9116117, 1.0156250, 1.0055243, 0.9980469}},
    {Ease::InOutElastic, {0.0003392, 0.0119694, 0.5000000, 0.9880306, 0.9996608}},
    {Ease::InBack, {-0.0143142, -0.0641366, -0.0876975, 0.1825903, 0.5911720}},
    {Ease::OutBack, {0.4088280, 0.8174097, 1.0876975, 1.0641366, 1.0143142}},
    {Ease::InOutBack, {-0.0375186, -0.0996818, 0.5000000, 1.0996818, 1.0375186}},
    {Ease::InBounce, {0.0118750, 0.0273438, 0.2343750, 0.5273438, 0.9243750}},
    {Ease::OutBounce, {0.0756250, 0.4726562, 0.7656250, 0.9726562, 0.9881250}},
    {Ease::InOutBounce, {0.0300000, 0.1171875, 0.5000000, 0.8828125, 0.9700000}},
};

TEST(EaseTest, EveryEaseMatchesTheStandardFormulasAtSamplePoints) {
    const float ts[5] = {0.1f, 0.25f, 0.5f, 0.75f, 0.9f};
    bool covered[EASE_COUNT] = {};
    for (const auto& row : TABLE) {
        covered[static_cast<int>(row.ease)] = true;
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(EaseValue(row.ease, ts[i]), row.values[i], 2e-5f)
                << EaseName(row.ease) << " at t=" << ts[i];
    }
    for (int e = 0; e < EASE_COUNT; ++e)
        EXPECT_TRUE(covered[e]) << EaseName(static_cast<Ease>(e)) << " has no reference row";
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (int e = 0; e < EASE_COUNT; ++e) {
        Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(EaseValue(ease, 0), 0.0f) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 1), 1.0f) << EaseName(ease);
        // Out-of-range progress is clamped rather than extrapolated.
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, NAN), 0.0f) << EaseName(ease);
    }
}

TEST(EaseTest, ParametersShapeBackAndElastic) {
    // Back without overshoot is a plain cubic.
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.4f, {.overshoot = 0}), 0.064f, 1e-6f);
    // The standard in-back first pulls below zero: the tile backs away before it arrives.
    EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);
    // A stronger overshoot pulls further.
    EXPECT_LT(EaseValue(Ease::InBack, 0.3f, {.overshoot = 3}), EaseValue(Ease::InBack, 0.3f));
    // An amplitude of 2 swings further from the end than the standard elastic.
    float standard = 0, doubled = 0;
    for (float t = 0.01f; t < 1; t += 0.01f) {
        standard = std::max(standard, std::fabs(EaseValue(Ease::OutElastic, t) - 1));
        doubled =
            std::max(doubled, std::fabs(EaseValue(Ease::OutElastic, t, {.amplitude = 2}) - 1));
    }
    EXPECT_GT(doubled, standard * 1.5f);
    EXPECT_STREQ(EaseName(Ease::InOutBounce), "InOutBounce");
}

}  // namespace
