#include "game/prototype/GridDiagnostic.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace game::prototype {

using engine::Str;

void GridDiagnostic::Start() {
    std::optional<engine::TiledMap> map = engine::LoadTiledMap(mapPath);
    if (!map) {
        engine::LogWarning(Str("GridDiagnostic: no grid map at ", mapPath));
        return;
    }
    std::vector<const engine::TiledLayer*> layers = map->TileLayers();
    if (layerIndex < 0 || layerIndex >= static_cast<int>(layers.size())) {
        engine::LogWarning(Str("GridDiagnostic: ", mapPath, " has no tile layer ", layerIndex));
        return;
    }
    const engine::TiledLayer& layer = *layers[layerIndex];
    std::vector<engine::TiledCell> cells = layer.Cells();
    usedCells = static_cast<int>(cells.size());
    bounds = layer.Bounds();
    engine::Log(Str("GridDiagnostic: ", mapPath, " layer \"", layer.name, "\": ", usedCells,
                    " used cells, cell bounds x ", bounds.x, " y ", bounds.y, " size ",
                    bounds.width, " x ", bounds.height));
    for (const engine::TiledCell& cell : cells)
        engine::Log(Str("GridDiagnostic: cell (", cell.x, ", ", cell.y, ") tile ", cell.gid));
}

void GridDiagnostic::Inspect(nlohmann::json& fields) const {
    fields["map"] = mapPath;
    fields["layer"] = layerIndex;
    fields["usedCells"] = usedCells;
    fields["cellBounds"] = {bounds.x, bounds.y, bounds.width, bounds.height};
}

}  // namespace game::prototype
