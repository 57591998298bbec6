// Writes a level design as a Tiled JSON map in the form Tiled 1.8 itself saves, compactly:
// one line per map row of each floor, so a diff shows which cells changed.
#pragma once

#include <string>
#include <vector>

#include "Shapes.h"
#include "game/board/LevelFile.h"

namespace levelgen {

// Tiled pixels per cell of the generated maps (the tileset's tile size).
inline constexpr int TILE_PIXELS = 64;
// The tileset every level refers to, relative to assets/NewLevel/.
inline constexpr const char* TILESET_SOURCE = "../../assets-src/tiled/tile.tsx";

// One floor: its cells on the map grid and its offset in half cells (right, down).
struct FloorDesign {
    Mask cells;
    int halfX = 0, halfY = 0;  // pixels = half * TILE_PIXELS / 2
};

// A whole level before it is written.
struct LevelDesign {
    int width = 9, height = 8;  // map size in cells
    std::vector<FloorDesign> floors;
    std::vector<int> pictures;
    game::ConfigLevelGame config;
    std::string figure;  // the name of the bottom floor's figure (written as a property)

    int TileCount() const;
};

// The map text of a design.
std::string WriteLevelText(const LevelDesign& design);

}  // namespace levelgen
