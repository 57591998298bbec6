// The level generator: for each level number a designed target (the ramp) and a search over
// figures and floor stackings that meets it, checked by reading the written map back and by
// letting the bot play it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LevelWriter.h"
#include "game/board/LevelFile.h"

namespace levelgen {

// What a level should be like.
struct RampPoint {
    int tiles = 0;          // placements wanted (a multiple of 3 is made of it)
    int floors = 1;         // floors wanted
    int pictures = 3;       // pictures listed
    double winRate = 0.9;   // the casual player (Bot.h) should win about this share of deals
    bool hard = false;      // a peak every five levels
    bool breather = false;  // the level after a peak
};

// The designed ramp: few floors and tiles at first, growing with the level, a harder level
// every fifth and a lighter one after it; levels 1 to 10 easy. The casual player's win rate
// falls from 0.85 at level 11 to 0.35 at level 1000 on normal levels (0.15 less on a peak,
// 0.12 more on a breather); the number of pictures is what the search turns to meet it.
RampPoint RampFor(int levelNumber);

// A generated level, as written and as read back.
struct GeneratedLevel {
    LevelDesign design;
    std::string text;
    game::LevelData data;
    double winRate = 0;  // the casual player's, over the generator's plays
};

// Generates level `levelNumber`; the same seed always gives the same level. `plays` is the
// number of bot games per tried variant. `history` holds the figures of the levels just
// before, oldest first; they are avoided, the latest most.
GeneratedLevel GenerateLevel(int levelNumber, uint64_t seed, int plays,
                             const std::vector<std::string>& history);

// The grace time before the score falls for a level with these pictures and floors: more
// pictures and floors make triples slower to find, so the grace grows from 5 to 10 seconds.
float GraceTime(int pictures, int floors);

}  // namespace levelgen
