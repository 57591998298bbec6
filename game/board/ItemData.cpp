#include "game/board/ItemData.h"

#include <array>

#include "engine/core/Log.h"
#include "game/board/LevelFile.h"
#include "game/data/Config.h"

namespace game {

const ItemData* ItemData::Get(int number) {
    static const std::array<ItemData, MAX_PICTURE> assets = [] {
        std::array<ItemData, MAX_PICTURE> all{};
        for (int i = 0; i < MAX_PICTURE; ++i) all[i].itemType = static_cast<ITEM_TYPE>(i + 1);
        return all;
    }();
    if (number < MIN_PICTURE || number > MAX_PICTURE) return nullptr;
    return &assets[number - MIN_PICTURE];
}

std::string ItemSpritePath(const ItemData& itemData) {
    return engine::Str("Sprite/", ToString(Config::currTheme), "/", itemData.Number());
}

}  // namespace game
