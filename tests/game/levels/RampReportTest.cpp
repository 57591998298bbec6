// The ramp report of `leveltool plot`: which levels stand out from their neighbours, and which
// blocks of five lose their peak or breather, on made-up win rates.
#include <gtest/gtest.h>

#include <functional>

#include "apps/leveltool/Difficulty.h"
#include "engine/core/Function.h"

namespace {

using leveltool::LevelDifficulty;

// Levels 11 to 60 with the casual win rate `rate(n)` measured over 1000 deals.
std::vector<LevelDifficulty> Levels(const engine::Function<double(int)>& rate) {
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

TEST(RampReport, BreathersShortOfOnePointSixTimesTheirPeak) {
    struct Case {
        const char* what;
        double peak, breather;
        bool isShort, reachable;
    };
    const Case cases[] = {
        {"1.6 x the peak and more", 0.30, 0.50, false, false},
        {"short, where 1.6 x the peak fits", 0.40, 0.60, true, true},
        {"short, where 1.6 x the peak is past 0.97", 0.70, 0.95, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Level 40 a peak, 41 its breather; the others at the designed rates.
        std::vector<LevelDifficulty> levels = Levels([&](int n) {
            return n == 40 ? c.peak : n == 41 ? c.breather : n % 5 == 1 ? 0.95 : Designed(n) / 2;
        });
        std::vector<leveltool::ShortBreather> found = leveltool::ShortBreathers(levels);
        ASSERT_EQ(found.size(), c.isShort ? 1u : 0u);
        if (!c.isShort) continue;
        EXPECT_EQ(found[0].number, 41);
        EXPECT_DOUBLE_EQ(found[0].peak, c.peak);
        EXPECT_EQ(found[0].reachable, c.reachable);
    }
}

TEST(RampReport, HundredsPoolTheirDealsByKind) {
    // Levels 96 to 105: 1000 deals each, level n's casual player winning n - 90 of every 100
    // deals and the strong player all but one; 30 tiles of which n % 10 + 3 free.
    std::vector<LevelDifficulty> levels;
    for (int n = 96; n <= 105; ++n) {
        LevelDifficulty l;
        l.number = n;
        l.pictures = n <= 100 ? 8 : 10;
        l.floors = 3;
        l.measured.tiles = 30;
        l.measured.freeAtStart = n % 10 + 3;
        l.measured.deals = l.measured.casual.plays = l.measured.strong.plays = 1000;
        l.measured.casual.wins = (n - 90) * 10;
        l.measured.strong.wins = 990;
        l.measured.unwinnable = n == 100 ? 2 : 0;
        levels.push_back(l);
    }
    std::vector<leveltool::RangeSummary> hundreds = leveltool::SummariseByHundred(levels);
    ASSERT_EQ(hundreds.size(), 2u);
    const leveltool::RangeSummary &first = hundreds[0], &second = hundreds[1];
    EXPECT_EQ(first.first, 1);
    EXPECT_EQ(first.last, 100);
    EXPECT_EQ(second.first, 101);
    EXPECT_EQ(first.levels, 5);
    EXPECT_DOUBLE_EQ(first.pictures, 8);
    EXPECT_DOUBLE_EQ(second.pictures, 10);
    // Free: 9, 10, 11, 12 and 3 of 30 in levels 96-100.
    EXPECT_NEAR(first.freeShare, (9 + 10 + 11 + 12 + 3) / 150.0, 1e-9);
    // 100 is the first hundred's only peak, 101 the second's only breather; 96 is a breather.
    EXPECT_EQ(first.peak.levels, 1);
    EXPECT_EQ(first.peak.casualWins, 100);
    EXPECT_EQ(first.breather.levels, 1);
    EXPECT_EQ(first.breather.casualWins, 60);
    EXPECT_EQ(first.normal.deals, 3000);
    EXPECT_EQ(first.normal.casualWins, 70 + 80 + 90);
    EXPECT_EQ(first.normal.strongWins, 3 * 990);
    EXPECT_EQ(second.breather.casualWins, 110);
    EXPECT_EQ(second.peak.levels, 1);  // 105
    EXPECT_EQ(first.unwinnable, 2);
    EXPECT_EQ(second.unwinnable, 0);
}

}  // namespace
