// Players for measuring how hard a level is. They play the game's own rules on numbers
// (game/board/BoardRules.h: the deal, who covers whom, the bar) with every tile landing at
// once and no boosters, so a deal they win the player can win the same way.
//
// The two players:
// - casual: takes a free tile whose picture is already twice in the bar; else one whose
//   picture is once in the bar (the picture with the most free tiles among those); else a
//   tile of the picture with the most free tiles. No lookahead, no boosters; ties at random.
// - strong: the generator's heuristic. It scores every free tile: completing a triple first,
//   then a pair whose third is free, then a whole free triple, then pictures already in the
//   bar, and it prefers tiles that uncover others and high floors.
// And a full-knowledge search: it sees every picture, also under cover, and tries the moves in
// the strong player's order, remembering positions it has already lost from; after `budget`
// positions it gives up with "unknown".
#pragma once

#include <cstdint>
#include <vector>

#include "game/board/BoardRules.h"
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

enum class Player { Casual, Strong };
const char* PlayerName(Player player);

// A level's board without pictures: its tiles in the board's order and who covers whom.
struct BotBoard {
    BotBoard(const game::LevelData& level, int levelNumber);

    int pictureCount = 0;
    bool tutorialTriple = false;           // level 1: the deal adds a triple
    std::vector<game::BoardTile> tiles;    // the board's creation order
    std::vector<std::vector<int>> covers;  // tiles each one covers
    std::vector<int> coveredBy;            // how many cover each one at the start

    // Whether the game would start this level (tiles in triples, some picture).
    bool Playable() const;
    // Tiles no other tile covers when the level starts: the player's first choices.
    int FreeAtStart() const;
    // A deal as the game deals it: each tile's picture index.
    std::vector<int> Deal(Rng& rng) const;
};

// One game of a player.
struct BotGame {
    bool won = false;
    int vanished = 0;        // tiles cleared in triples
    std::vector<int> moves;  // the tiles taken, in order (indexes into BotBoard::tiles)
};
BotGame PlayDeal(const BotBoard& board, const std::vector<int>& deal, Player player, Rng& rng);

enum class Solvable { Yes, No, Unknown };
// Whether the deal can be cleared at all, searching at most `budget` positions.
Solvable SolveDeal(const BotBoard& board, const std::vector<int>& deal, int budget);

// What a player saw over its plays.
struct BotResult {
    int plays = 0;
    int wins = 0;
    double cleared = 0;  // sum over games of the share of tiles cleared
    double WinRate() const { return plays ? double(wins) / plays : 0.0; }
    double ClearedShare() const { return plays ? cleared / plays : 0.0; }
};

// Plays `level` (with level 1's tutorial triple when `levelNumber` is 1) `plays` times.
BotResult PlayLevel(const game::LevelData& level, int levelNumber, int plays, uint64_t seed,
                    Player player = Player::Strong);

// A 95% confidence interval of a win rate (Wilson's score interval).
struct Interval {
    double low = 0, high = 0;
};
Interval WinRateInterval(int wins, int plays);

// A level's difficulty over `deals` random deals, each played by both players; the deals both
// lost are searched with full knowledge (`budget` positions each, 0: no search).
struct Difficulty {
    int tiles = 0;
    int freeAtStart = 0;  // tiles free when the level starts
    int deals = 0;
    BotResult casual, strong;
    int winnable = 0;    // deals some player or the search cleared
    int unwinnable = 0;  // deals the search proved lost
    int unknown = 0;     // deals the search gave up on
};
Difficulty MeasureDifficulty(const game::LevelData& level, int levelNumber, int deals,
                             uint64_t seed, int budget);

}  // namespace levelgen
