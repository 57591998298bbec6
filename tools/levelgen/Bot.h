// A simple player for estimating how winnable a level is: it deals the pictures as the game
// does (a random order of the level's pictures, used cyclically, one triple each, dealt
// uniformly over the placements), then plays greedily with the seven-place bar and no
// boosters. Its win rate over many deals is a lower bound of what a careful player reaches.
#pragma once

#include <cstdint>

#include "game/board/LevelFile.h"

namespace levelgen {

// Small, fast, seedable generator (SplitMix64) so that generation is repeatable everywhere.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state(seed) {}
    uint64_t Next();
    // An integer from a to b - 1 (a when b <= a).
    int Range(int a, int b);
    // A real number from 0 to 1.
    double Unit();

  private:
    uint64_t state;
};

// What the bot saw over its plays.
struct BotResult {
    int plays = 0;
    int wins = 0;
    double WinRate() const { return plays ? double(wins) / plays : 0.0; }
};

// Plays `level` (with level 1's tutorial triple when `levelNumber` is 1) `plays` times.
BotResult PlayLevel(const game::LevelData& level, int levelNumber, int plays, uint64_t seed);

}  // namespace levelgen
