// GridDiagnostic: when its scene starts, writes one grid map (a tile layer of a Tiled map) to
// the developer log: the number of used cells, the cell bounds and every occupied cell with its
// tile id. Cells are Tiled's (column, row), rows counted downwards from the map's top. A map or
// layer that is missing gives one log line instead.
#pragma once

#include <string>

#include "engine/assets/TiledMap.h"
#include "engine/core/Component.h"
#include "engine/render/Inspectable.h"

namespace game::prototype {

class GridDiagnostic : public engine::Component, public engine::Inspectable {
  public:
    std::string mapPath;  // asset path of the map, "NewLevel/Level1"
    int layerIndex = 0;   // which tile layer, 0 = the first (lowest)

    // What the last report found.
    int UsedCells() const { return usedCells; }
    const engine::TiledRect& CellBounds() const { return bounds; }

    const char* InspectName() const override { return "GridDiagnostic"; }
    void Inspect(nlohmann::json& fields) const override;

  protected:
    void Start() override;

  private:
    int usedCells = -1;  // -1: nothing read
    engine::TiledRect bounds;
};

}  // namespace game::prototype
