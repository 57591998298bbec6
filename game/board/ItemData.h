// ItemData: the picture asset of a tile, one per ITEM_TYPE for the whole run. Levels list
// pictures by number; they all point at these shared assets, so "the same asset" and "the same
// picture" agree everywhere (the bar's counts compare the assets themselves).
#pragma once

#include <string>

#include "game/data/GameTypes.h"

namespace game {

struct ItemData {
    // The picture this asset stands for.
    ITEM_TYPE itemType = ITEM_TYPE::ITEM_1;

    // The shared asset of picture `number` (1...20), or nullptr for a number outside that range.
    static const ItemData* Get(int number);
    static const ItemData* Get(ITEM_TYPE type) { return Get(static_cast<int>(type)); }
    // The picture's number (ITEM_7 is 7), also its sprite's file name.
    int Number() const { return static_cast<int>(itemType); }
};

// The sprite path of a picture in the current theme: "Sprite/" + theme + "/" + number
// ("Sprite/fruits/7" for ITEM_7 in the fruits theme).
std::string ItemSpritePath(const ItemData& itemData);

}  // namespace game
