#include "game/builders/board/LevelBoard.h"

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BoardGridMap.h"
#include "game/board/BoardLayers.h"
#include "game/board/GameLevelManager.h"
#include "game/board/ItemData.h"
#include "game/builders/board/BoardTemplates.h"

namespace game {

using engine::GameObject;
using engine::Str;

engine::GameObject* BuildLevelBoard(const LevelData& level, engine::Transform* parent) {
    RegisterBoardTemplates();
    GameObject* board = nullptr;
    {
        // The manager wakes once everything it refers to exists.
        engine::BuildScope scope;
        board = GameObject::Create("Board", parent);
        auto* manager = board->AddComponent<GameLevelManager>();
        manager->configLevelGame = level.configLevelGame;
        for (int number : level.listItemDataOnMaps) {
            const ItemData* picture = ItemData::Get(number);
            if (!picture) {
                engine::LogWarning(
                    Str("level ", level.source, ": picture ", number, " does not exist; left out"));
                continue;
            }
            manager->listItemDataOnMaps.push_back(picture);
        }

        GameObject* maps = GameObject::Create("GridMaps", &board->transform());
        GameObject* floors = GameObject::Create("Floors", &board->transform());
        manager->gridMapGroup = maps;
        for (size_t f = 0; f < level.floors.size(); ++f) {
            const LevelFloor& floor = level.floors[f];
            std::string name = FloorLayerName(int(f));
            GameObject* mapObject = GameObject::Create(name, &maps->transform());
            auto* map = mapObject->AddComponent<BoardGridMap>();
            map->SetCells(floor.bounds, floor.cells);
            manager->listGridMaps.push_back(map);

            GameObject* holder = GameObject::Create(name, &floors->transform());
            holder->transform().SetLocalPosition(
                {floor.holderPosition.x, floor.holderPosition.y, 0});
            manager->listFloors.push_back(holder);
        }

        GameObject* bar = GameObject::Create("Bar", &board->transform());
        GameObject* background = GameObject::Create("SlotBG", &bar->transform());
        auto* sprite = background->AddComponent<engine::SpriteRenderer>(LoadBoardSprite(BAR_SPRITE),
                                                                        LAYER_DEFAULT, 0);
        FitSpriteWidth(*sprite, 1176.0f / BOARD_PIXELS_PER_UNIT);
        manager->slotBG = background;
        GameObject* slots = GameObject::Create("Slots", &bar->transform());
        slots->transform().SetLocalPosition(SLOT_HOLDER_OFFSET);
        manager->slotParentTranform = slots;
    }
    return board;
}

}  // namespace game
