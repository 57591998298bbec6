// Pictures of levels: a preview of one level's floors and a plot of the ramp over many.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "game/board/LevelFile.h"

namespace leveltool {

// A preview of the level's floors from above: floors drawn bottom first, each floor in its
// own colour, a tile covered by a tile of a higher floor drawn dark as the board shades it.
// On level 1 the tutorial triple is drawn on floor 2 with a gold rim. `pixelsPerCell` > 0.
engine::ImageData RenderLevel(const game::LevelData& level, int levelNumber, int pixelsPerCell);

// The figures of one level that the ramp plot draws.
struct LevelFigures {
    int number = 0;
    int tiles = 0;
    int pictures = 0;
    int floors = 0;
};

// A line plot of tiles, pictures and floors per level (floors and pictures on a scale of
// their own on the right).
engine::ImageData PlotRamp(const std::vector<LevelFigures>& levels);

}  // namespace leveltool
