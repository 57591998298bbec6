// ItemTileData: one tile placement read from a floor's grid map, and the picture dealt to it.
#pragma once

#include "game/board/ItemData.h"
#include "game/board/LevelFile.h"

namespace game {

struct ItemTileData {
    // Index of the floor (0 = bottom floor).
    int floorIndex = 0;
    // The grid cell on that floor (x right, y up).
    LevelCell posTile{};
    // The picture dealt to the placement; empty until the deal.
    const ItemData* itemData = nullptr;
    // Running number of the placement over the whole level, from 1.
    int indexOnMap = 0;

    ItemTileData() = default;
    ItemTileData(int floorIndex, int indexOnMap, LevelCell posTile)
        : floorIndex(floorIndex), posTile(posTile), indexOnMap(indexOnMap) {}
};

}  // namespace game
