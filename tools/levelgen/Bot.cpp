#include "Bot.h"

#include <algorithm>
#include <array>
#include <vector>

namespace levelgen {

uint64_t Rng::Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Rng::Range(int a, int b) {
    return b <= a ? a : a + int(Next() % uint64_t(b - a));
}

double Rng::Unit() {
    return double(Next() >> 11) / double(1ull << 53);
}

namespace {

constexpr int BAR_PLACES = 7;

struct BotTile {
    int floor;
    std::vector<int> covers;  // tiles below that this one overlaps
    int coveredBy = 0;        // tiles above still on the board
};

// The board without pictures: who covers whom.
std::vector<BotTile> Layout(const game::LevelData& level, int levelNumber) {
    std::vector<std::pair<int, engine::Vec2>> placed;
    for (int f = 0; f < int(level.floors.size()); ++f)
        for (game::LevelCell c : level.floors[f].cells)
            placed.push_back({f, level.floors[f].TilePosition(c)});
    if (levelNumber == 1 && int(level.floors.size()) > game::TUTORIAL_FLOOR)
        for (game::LevelCell c : game::TUTORIAL_CELLS)
            placed.push_back(
                {game::TUTORIAL_FLOOR, level.floors[game::TUTORIAL_FLOOR].TilePosition(c)});
    std::vector<BotTile> tiles(placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        tiles[i].floor = placed[i].first;
        for (size_t j = 0; j < placed.size(); ++j)
            if (placed[j].first < placed[i].first &&
                game::TilesOverlap(placed[i].second, placed[j].second)) {
                tiles[i].covers.push_back(int(j));
                tiles[j].coveredBy++;
            }
    }
    return tiles;
}

// The game's deal: pictures by index into the level's list.
std::vector<int> Deal(int ownTiles, int pictureCount, bool tutorialTriple, Rng& rng) {
    std::vector<int> order(pictureCount);
    for (int i = 0; i < pictureCount; ++i) order[i] = i;
    for (int i = 0; i < pictureCount; ++i) std::swap(order[i], order[rng.Range(i, pictureCount)]);
    std::vector<int> pool;
    for (int t = 0; t < ownTiles / 3; ++t)
        for (int k = 0; k < 3; ++k) pool.push_back(order[t % pictureCount]);
    std::vector<int> dealt(ownTiles);
    for (int i = 0; i < ownTiles; ++i) {
        int at = rng.Range(0, int(pool.size()));
        dealt[i] = pool[at];
        pool[at] = pool.back();
        pool.pop_back();
    }
    if (tutorialTriple) {
        int k = rng.Range(0, pictureCount);
        dealt.insert(dealt.end(), {k, k, k});
    }
    return dealt;
}

bool PlayOnce(std::vector<BotTile> tiles, const std::vector<int>& picture, int pictureCount,
              Rng& rng) {
    const int n = int(tiles.size());
    std::vector<bool> onBoard(n, true);
    std::vector<int> inBar(pictureCount, 0);
    int barSize = 0, left = n;
    std::vector<int> freeCount(pictureCount, 0);
    while (left > 0) {
        std::fill(freeCount.begin(), freeCount.end(), 0);
        for (int i = 0; i < n; ++i)
            if (onBoard[i] && tiles[i].coveredBy == 0) freeCount[picture[i]]++;
        // Score every free tile; the best one is taken (ties broken at random).
        int best = -1;
        double bestScore = -1e9;
        for (int i = 0; i < n; ++i) {
            if (!onBoard[i] || tiles[i].coveredBy != 0) continue;
            int p = picture[i];
            double score = 0;
            if (inBar[p] == 2)
                score = 1000;  // completes a triple
            else if (inBar[p] == 1 && freeCount[p] >= 2)
                score = 900;  // and the next does
            else if (inBar[p] == 0 && freeCount[p] >= 3)
                score = 800 - barSize;  // a whole triple
            else if (inBar[p] == 1)
                score = 300 - 40 * barSize;
            else
                score = 100 - 60 * barSize;
            // Uncovering tiles opens choices; a tile that blocks many is worth taking.
            int opens = 0;
            for (int below : tiles[i].covers)
                if (onBoard[below] && tiles[below].coveredBy == 1) ++opens;
            score += 12 * opens + 3 * tiles[i].floor + rng.Unit();
            if (score > bestScore) {
                bestScore = score;
                best = i;
            }
        }
        if (best < 0) return false;  // cannot happen: a top tile is always free
        onBoard[best] = false;
        --left;
        for (int below : tiles[best].covers) tiles[below].coveredBy--;
        int p = picture[best];
        if (++inBar[p] == 3) {
            inBar[p] = 0;
            barSize -= 2;
        } else if (++barSize >= BAR_PLACES) {
            return false;
        }
    }
    return true;
}

}  // namespace

BotResult PlayLevel(const game::LevelData& level, int levelNumber, int plays, uint64_t seed) {
    BotResult result;
    const int pictureCount = int(level.listItemDataOnMaps.size());
    if (pictureCount == 0 || level.PlacementCount() % 3 != 0) return result;
    std::vector<BotTile> layout = Layout(level, levelNumber);
    bool tutorial = levelNumber == 1 && int(level.floors.size()) > game::TUTORIAL_FLOOR;
    Rng rng(seed);
    for (int k = 0; k < plays; ++k) {
        std::vector<int> picture = Deal(level.PlacementCount(), pictureCount, tutorial, rng);
        result.plays++;
        if (PlayOnce(layout, picture, pictureCount, rng)) result.wins++;
    }
    return result;
}

}  // namespace levelgen
