#include "game/board/BoardGridMap.h"

#include <algorithm>

namespace game {

void BoardGridMap::SetCells(const CellBounds& cellBounds, const std::vector<LevelCell>& cells) {
    // Negative sizes count from the far edge, as a grid map's bounds may; the bounds are then
    // grown to hold every cell, so a file whose bounds and cells disagree still yields them all.
    int x0 = std::min(cellBounds.x0, cellBounds.x0 + cellBounds.w);
    int y0 = std::min(cellBounds.y0, cellBounds.y0 + cellBounds.h);
    int x1 = std::max(cellBounds.x0, cellBounds.x0 + cellBounds.w);
    int y1 = std::max(cellBounds.y0, cellBounds.y0 + cellBounds.h);
    bool empty = x1 == x0 || y1 == y0;
    for (const LevelCell& c : cells) {
        if (empty) {
            x0 = c.x, y0 = c.y, x1 = c.x + 1, y1 = c.y + 1;
            empty = false;
        }
        x0 = std::min(x0, c.x), y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x + 1), y1 = std::max(y1, c.y + 1);
    }
    bounds = {x0, y0, x1 - x0, y1 - y0};
    occupied.assign(size_t(bounds.w) * size_t(bounds.h), false);
    for (const LevelCell& c : cells)
        occupied[size_t(c.y - bounds.y0) * size_t(bounds.w) + size_t(c.x - bounds.x0)] = true;
}

bool BoardGridMap::HasTile(int x, int y) const {
    if (x < bounds.x0 || y < bounds.y0 || x >= bounds.x0 + bounds.w || y >= bounds.y0 + bounds.h)
        return false;
    return occupied[size_t(y - bounds.y0) * size_t(bounds.w) + size_t(x - bounds.x0)];
}

}  // namespace game
