#include "game/board/BoardLayers.h"

#include "engine/core/Log.h"
#include "engine/render/SortingLayers.h"
#include "game/board/LevelFile.h"

namespace game {

std::string FloorLayerName(int floorIndex) {
    return engine::Str("Floor", floorIndex + 1);
}

std::vector<std::string> BoardSortingLayers() {
    std::vector<std::string> names{LAYER_DEFAULT};
    for (int f = 0; f < MAX_FLOORS; ++f) names.push_back(FloorLayerName(f));
    for (const char* name : {LAYER_HOVER, LAYER_MOVE, LAYER_TUT_OVERLAY, LAYER_TUT_UI, LAYER_TUT,
                             LAYER_TUT_HOVER, LAYER_TUT_MOVE})
        names.push_back(name);
    return names;
}

void InstallBoardSortingLayers() {
    engine::SortingLayers::Set(BoardSortingLayers());
}

}  // namespace game
