// How hard levels are: the two documented players (tools/levelgen/Bot.h) over many random
// deals per level, the full-knowledge search on the deals both lose, the difficulty curve of a
// folder and the levels that stand out from their neighbours.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "tools/levelgen/Bot.h"

namespace leveltool {

// A level's measured difficulty.
struct LevelDifficulty {
    std::string file;
    int number = 0;  // from the file name, 0 when it has none
    int pictures = 0, floors = 0;
    levelgen::Difficulty measured;
};

// Measures every file (unreadable ones are left out with a line on standard error), spread
// over `jobs` threads; the results keep the files' order.
std::vector<LevelDifficulty> MeasureFiles(const std::vector<std::string>& files, int deals,
                                          uint64_t seed, int budget, int jobs);

// A level whose casual win rate stands far from the levels around it.
struct Outlier {
    int number = 0;
    double rate = 0;      // its casual win rate
    double expected = 0;  // the median of its neighbours of the same kind
};
// The ramp's kind of a level: every fifth a peak, the one after it a breather (from 11 on).
enum class RampKind { Early, Normal, Peak, Breather };
RampKind KindOf(int number);
// Levels whose casual win rate is further than max(0.15, three standard errors) from the median
// of the levels of the same kind within ten levels either side.
std::vector<Outlier> FindOutliers(const std::vector<LevelDifficulty>& levels);
// Blocks of five (11-15, 16-20, ...) where the peak is not the hardest on average or the
// breather not easier than the block's normal levels: the first level of each such block.
std::vector<int> BrokenBlocks(const std::vector<LevelDifficulty>& levels);

// A breather whose casual win rate is below 1.6 times that of the peak just before it.
struct ShortBreather {
    int number = 0;  // the breather's level (its peak is the level before)
    double peak = 0, breather = 0;
    // Whether 1.6 x the peak's rate was within the ramp's ceiling for breathers (0.97): early
    // peaks above 0.6 leave no room for it.
    bool reachable = false;
};
std::vector<ShortBreather> ShortBreathers(const std::vector<LevelDifficulty>& levels);

// A group of levels' figures and both players' results, the deals of each kind pooled (the
// early levels 1-10 count as normal ones).
struct RangeSummary {
    int first = 0, last = 0;  // the levels' range
    int levels = 0;
    double pictures = 0, floors = 0, tiles = 0, freeShare = 0;  // means over the levels
    struct Rates {
        int levels = 0, deals = 0, casualWins = 0, strongWins = 0;
    } normal, peak, breather;
    int deals = 0, unwinnable = 0, unknown = 0;
};
// The levels by hundred (1-100, 101-200, ...), the hundreds without a measured level left out.
std::vector<RangeSummary> SummariseByHundred(const std::vector<LevelDifficulty>& levels);

// The difficulty curve: casual and strong win rates per level, their running means over 25
// levels, the outliers circled.
engine::ImageData PlotDifficulty(const std::vector<LevelDifficulty>& levels);

}  // namespace leveltool
