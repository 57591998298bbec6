// The ramp report of `leveltool plot`: which levels stand out from their neighbours, and which
// blocks of five lose their peak or breather, on made-up win rates.
#include <gtest/gtest.h>

#include <functional>

#include "apps/leveltool/Difficulty.h"

namespace {

using leveltool::LevelDifficulty;

// Levels 11 to 60 with the casual win rate `rate(n)` measured over 1000 deals.
std::vector<LevelDifficulty> Levels(const std::function<double(int)>& rate) {
    std::vector<LevelDifficulty> levels;
    for (int n = 11; n <= 60; ++n) {
        LevelDifficulty l;
        l.number = n;
        l.measured.deals = 1000;
        l.measured.casual.plays = 1000;
        l.measured.casual.wins = int(rate(n) * 1000 + 0.5);
        levels.push_back(l);
    }
    return levels;
}

// The designed pattern: peaks (n % 5 == 0) 0.15 below the normal levels, breathers above.
double Designed(int n) {
    double normal = 0.8 - 0.004 * n;
    return n % 5 == 0 ? normal - 0.15 : n % 5 == 1 ? normal + 0.12 : normal;
}

TEST(RampReport, TheDesignedPatternHasNoOutlierAndHoldsInEveryBlock) {
    std::vector<LevelDifficulty> levels = Levels(Designed);
    EXPECT_TRUE(leveltool::FindOutliers(levels).empty());
    EXPECT_TRUE(leveltool::BrokenBlocks(levels).empty());
}

TEST(RampReport, ALevelFarFromItsKindIsAnOutlierAndBreaksItsBlock) {
    struct Case {
        const char* what;
        int level;
        double shift;
        int brokenBlock;  // first level of the block that breaks, 0 for none
    };
    for (Case c :
         {Case{"a normal level much harder", 33, -0.3, 0}, Case{"a peak much easier", 40, +0.3, 36},
          Case{"a breather much harder", 46, -0.3, 46}}) {
        SCOPED_TRACE(c.what);
        std::vector<LevelDifficulty> levels =
            Levels([&](int n) { return Designed(n) + (n == c.level ? c.shift : 0); });
        std::vector<leveltool::Outlier> outliers = leveltool::FindOutliers(levels);
        ASSERT_EQ(outliers.size(), 1u);
        EXPECT_EQ(outliers[0].number, c.level);
        EXPECT_NEAR(outliers[0].expected, Designed(c.level), 0.05);
        std::vector<int> broken = leveltool::BrokenBlocks(levels);
        if (c.brokenBlock)
            EXPECT_EQ(broken, std::vector<int>{c.brokenBlock});
        else
            EXPECT_TRUE(broken.empty());
    }
    // A small wobble is no outlier.
    std::vector<LevelDifficulty> wobble =
        Levels([](int n) { return Designed(n) + (n == 33 ? 0.08 : 0); });
    EXPECT_TRUE(leveltool::FindOutliers(wobble).empty());
}

}  // namespace
