#include "game/board/BoardRules.h"

#include <algorithm>

namespace game {

std::vector<int> DealPictures(int placementCount, int pictureCount, bool tutorialTriple,
                              const DrawInteger& draw) {
    if (pictureCount <= 0 || placementCount < 0 || placementCount % TRIPLE != 0) return {};
    // A uniformly random order of the pictures.
    std::vector<int> left(static_cast<size_t>(pictureCount)), order;
    for (int p = 0; p < pictureCount; ++p) left[size_t(p)] = p;
    while (!left.empty()) {
        int at = draw(0, int(left.size()));
        order.push_back(left[size_t(at)]);
        left.erase(left.begin() + at);
    }
    // Three of a picture per triple, the order used from its start, cyclically.
    std::vector<int> pool;
    for (int i = 0; i < placementCount / TRIPLE; ++i)
        for (int k = 0; k < TRIPLE; ++k) pool.push_back(order[size_t(i % pictureCount)]);
    std::vector<int> dealt;
    dealt.reserve(size_t(placementCount) + TRIPLE);
    while (!pool.empty()) {
        int at = draw(0, int(pool.size()));
        dealt.push_back(pool[size_t(at)]);
        pool.erase(pool.begin() + at);
    }
    if (tutorialTriple) {
        int picture = draw(0, pictureCount);
        dealt.insert(dealt.end(), TRIPLE, picture);
    }
    return dealt;
}

std::vector<BoardTile> PlaceBoardTiles(const LevelData& level, int levelNumber) {
    std::vector<BoardTile> tiles;
    const int floors = int(level.floors.size());
    for (int f = 0; f < floors; ++f)
        for (LevelCell c : level.floors[size_t(f)].cells)
            tiles.push_back({f, c, level.floors[size_t(f)].TilePosition(c)});
    if (levelNumber == 1 && floors > 0) {
        int f = std::min(TUTORIAL_FLOOR, floors - 1);
        for (LevelCell c : TUTORIAL_CELLS)
            tiles.push_back({f, c, level.floors[size_t(f)].TilePosition(c)});
    }
    return tiles;
}

std::vector<std::vector<int>> CoverLists(const std::vector<BoardTile>& tiles) {
    std::vector<std::vector<int>> covers(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t j = 0; j < tiles.size(); ++j)
            if (tiles[j].floor < tiles[i].floor &&
                TilesOverlap(tiles[i].position, tiles[j].position))
                covers[i].push_back(int(j));
    return covers;
}

int BarInsertIndex(const std::vector<int>& bar, int picture) {
    for (int i = int(bar.size()) - 1; i >= 0; --i)
        if (bar[size_t(i)] == picture) return i + 1;
    return int(bar.size());
}

bool BarIsLost(const std::vector<int>& bar) {
    if (int(bar.size()) < BAR_PLACES) return false;
    // Three of a picture standing in a full bar are a triple whose last tile is still flying.
    for (int picture : bar)
        if (std::count(bar.begin(), bar.end(), picture) >= TRIPLE) return false;
    return true;
}

SlotBar::Landing SlotBar::Take(int picture) {
    pictures.insert(pictures.begin() + BarInsertIndex(pictures, picture), picture);
    if (std::count(pictures.begin(), pictures.end(), picture) >= TRIPLE) {
        std::erase(pictures, picture);
        return Landing::Triple;
    }
    return BarIsLost(pictures) ? Landing::Lost : Landing::Placed;
}

}  // namespace game
