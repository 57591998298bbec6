#include "game/boosters/HintSearch.h"

#include <algorithm>
#include <utility>

namespace game {

namespace {
// Picture -> tiles, remembering the order in which pictures were first added.
class OrderedTileMap {
  public:
    void Add(int picture, int tile) {
        for (auto& [p, list] : entries)
            if (p == picture) {
                list.push_back(tile);
                return;
            }
        entries.push_back({picture, {tile}});
    }
    const std::vector<int>& Of(int picture) const {
        static const std::vector<int> none;
        for (auto& [p, list] : entries)
            if (p == picture) return list;
        return none;
    }
    const std::vector<std::pair<int, std::vector<int>>>& Entries() const { return entries; }

  private:
    std::vector<std::pair<int, std::vector<int>>> entries;
};

int CountInBar(const std::vector<int>& bar, int picture) {
    return static_cast<int>(std::count(bar.begin(), bar.end(), picture));
}

// The first three tiles of the first picture with at least three in `map`.
std::vector<int> FirstTriple(const OrderedTileMap& map) {
    for (auto& [picture, tiles] : map.Entries())
        if (tiles.size() >= 3) return {tiles[0], tiles[1], tiles[2]};
    return {};
}
}  // namespace

HintResult SearchHint(const std::vector<HintTile>& scan, const std::vector<int>& bar) {
    OrderedTileMap freeMap, fullMap;
    for (int i = static_cast<int>(scan.size()) - 1; i >= 0; --i) {
        if (scan[i].free) freeMap.Add(scan[i].picture, i);
        fullMap.Add(scan[i].picture, i);
    }
    const int n = static_cast<int>(bar.size());
    HintResult result;

    // Step 1: complete a picture of the bar with free tiles.
    std::vector<int> met;
    for (int picture : bar) {
        if (std::find(met.begin(), met.end(), picture) != met.end()) break;
        met.push_back(picture);
        const int inBar = CountInBar(bar, picture);
        const auto& freeTiles = freeMap.Of(picture);
        if (inBar == 2 && n <= 6 && !freeTiles.empty()) {
            result.tiles = {freeTiles[0]};
            return result;
        }
        if (inBar == 1 && n <= 5 && freeTiles.size() >= 2) {
            result.tiles = {freeTiles[0], freeTiles[1]};
            return result;
        }
    }

    // Step 2: by the bar's fill.
    if (n <= 4) {
        result.tiles = FirstTriple(freeMap);
        if (result.tiles.empty()) result.tiles = FirstTriple(fullMap);
    } else if (n == 5) {
        for (int picture : bar) {
            // Three in the bar are a triple whose last tile is still flying: they vanish when
            // it lands, so two more of that picture would stay behind as a pair.
            if (CountInBar(bar, picture) >= 3) continue;
            const auto& tiles = fullMap.Of(picture);
            if (tiles.size() >= 2) {
                result.tiles = {tiles[tiles.size() - 1], tiles[tiles.size() - 2]};
                break;
            }
        }
    } else if (n == 6) {
        result.searchedOneForSix = true;
        met.clear();
        for (int picture : bar) {
            if (std::find(met.begin(), met.end(), picture) != met.end()) break;
            met.push_back(picture);
            if (CountInBar(bar, picture) == 2) {
                const auto& tiles = fullMap.Of(picture);
                if (!tiles.empty()) result.tiles = {tiles.back()};
                break;
            }
        }
    }
    return result;
}

}  // namespace game
