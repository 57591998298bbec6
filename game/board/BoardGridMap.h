// BoardGridMap: one floor's authored grid map on the board object: its cell bounds and which
// cells hold a tile. The board reads the placements from it once and never draws it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/board/LevelFile.h"

namespace game {

class BoardGridMap : public engine::Component {
  public:
    // Fills the map from a floor as read from the level file.
    void SetCells(const CellBounds& bounds, const std::vector<LevelCell>& cells);
    // The cell bounds: origin (x0, y0) and size (w, h) in cells.
    const CellBounds& GetCellBounds() const { return bounds; }
    // Whether cell (x, y) holds a tile (false outside the bounds).
    bool HasTile(int x, int y) const;

  private:
    CellBounds bounds;
    std::vector<bool> occupied;  // row-major over the bounds, rows from y0 up
};

}  // namespace game
