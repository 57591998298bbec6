#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace engine;

TEST(Random, SeededDrawsRepeat) {
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(float(Random::Range(0, 100)));
            out.push_back(Random::Range(-1.0f, 1.0f));
            out.push_back(Random::Value());
        }
        return out;
    };
    Random::Seed(42);
    auto first = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), first);
    Random::Seed(43);
    EXPECT_NE(draw(), first);
}

TEST(Random, RangesRespectTheirEnds) {
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        float f = Random::Range(10.0f, 15.0f);
        ASSERT_GE(f, 10.0f);
        ASSERT_LE(f, 15.0f);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(Random, ANamedStreamDependsOnlyOnTheSeedAndItsOwnDraws) {
    auto draws = [](RandomStream& stream) {
        std::vector<int> out;
        for (int i = 0; i < 20; ++i) out.push_back(stream.Range(0, 1000));
        return out;
    };
    Random::Seed(11);
    std::vector<int> quiet = draws(Random::Stream("deal"));
    // The same seed with other draws from the shared generator in between: the same stream.
    Random::Seed(11);
    for (int i = 0; i < 37; ++i) Random::Range(0, 10);
    EXPECT_EQ(draws(Random::Stream("deal")), quiet);
    // And the shared draws are as they always were for the seed.
    Random::Seed(11);
    int shared = Random::Range(0, 1'000'000);
    draws(Random::Stream("deal"));
    Random::Seed(11);
    EXPECT_EQ(Random::Range(0, 1'000'000), shared);
    // Another name, another stream; another seed, another sequence.
    Random::Seed(11);
    EXPECT_NE(draws(Random::Stream("other")), quiet);
    Random::Seed(12);
    EXPECT_NE(draws(Random::Stream("deal")), quiet);
}
