#include "Render.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "engine/core/Log.h"

namespace leveltool {

using engine::Str;
using engine::Vec2;
using game::CELL_SIZE;

namespace {

// One colour per floor, bottom first; chosen to stay apart when darkened.
constexpr Rgba FLOOR_COLORS[] = {{236, 214, 170}, {168, 214, 160}, {150, 196, 232},
                                 {240, 170, 160}, {206, 176, 232}, {246, 226, 120},
                                 {150, 222, 214}, {232, 170, 208}};
constexpr float COVERED_SHADE = 0.42f;  // the board's shade over a covered tile

Rgba Shade(Rgba c, float f) {
    return {uint8_t(c.r * f), uint8_t(c.g * f), uint8_t(c.b * f), c.a};
}

struct PlacedTile {
    int floor;
    game::LevelCell cell;
    Vec2 centre;
    bool tutorial;
};

}  // namespace

engine::ImageData RenderLevel(const game::LevelData& level, int levelNumber, int pixelsPerCell) {
    std::vector<PlacedTile> tiles;
    for (int f = 0; f < int(level.floors.size()); ++f)
        for (game::LevelCell c : level.floors[f].cells)
            tiles.push_back({f, c, level.floors[f].TilePosition(c), false});
    if (levelNumber == 1 && int(level.floors.size()) > game::TUTORIAL_FLOOR)
        for (game::LevelCell c : game::TUTORIAL_CELLS)
            tiles.push_back({game::TUTORIAL_FLOOR, c,
                             level.floors[game::TUTORIAL_FLOOR].TilePosition(c), true});
    // Floors bottom first; within a floor the board's order in the layer, x - 20 y.
    std::stable_sort(tiles.begin(), tiles.end(), [](const PlacedTile& a, const PlacedTile& b) {
        if (a.floor != b.floor) return a.floor < b.floor;
        return a.cell.x - 20 * a.cell.y < b.cell.x - 20 * b.cell.y;
    });

    const float scale = pixelsPerCell / CELL_SIZE;  // pixels per board unit
    const float margin = 0.6f * CELL_SIZE;
    const float header = 22;
    game::LevelExtent e = game::MeasureLevel(level, levelNumber);
    if (tiles.empty()) e = {-CELL_SIZE, -CELL_SIZE, CELL_SIZE, CELL_SIZE};
    int width = int(std::ceil((e.maxX - e.minX + 2 * margin) * scale));
    int height = int(std::ceil((e.maxY - e.minY + 2 * margin) * scale + header));
    std::string title = Str(
        "Level ", levelNumber, ": ",
        level.PlacementCount() + (levelNumber == 1 && level.floors.size() > 1 ? 3 : 0), " tiles, ",
        level.listItemDataOnMaps.size(), " pictures, ", level.floors.size(), " floors");
    width = std::max(width, int(Canvas::TextWidth(title, 1.5f)) + 16);
    float originX = (width - (e.maxX - e.minX) * scale) / 2 - e.minX * scale;
    float originY = header + margin * scale + e.maxY * scale;

    Canvas canvas(width, height, {52, 70, 58});
    canvas.Text(8, 5, title, {255, 255, 255}, 1.5f);

    const float half = CELL_SIZE / 2 * scale;
    const float inset = 0.05f * half;
    for (const PlacedTile& t : tiles) {
        bool covered = false;
        for (const PlacedTile& above : tiles)
            if (above.floor > t.floor && game::TilesOverlap(above.centre, t.centre)) {
                covered = true;
                break;
            }
        Rgba color = FLOOR_COLORS[t.floor % std::size(FLOOR_COLORS)];
        float cx = originX + t.centre.x * scale, cy = originY - t.centre.y * scale;
        float x0 = cx - half + inset, y0 = cy - half + inset, x1 = cx + half - inset,
              y1 = cy + half - inset;
        float radius = 0.18f * half;
        canvas.FillRect(x0 + 2, y0 + 3, x1 + 2, y1 + 3, {0, 0, 0, 90}, radius);  // drop shadow
        Rgba rim = t.tutorial ? Rgba{250, 200, 40} : Shade(color, 0.6f);
        if (covered) {
            color = Shade(color, COVERED_SHADE);
            rim = Shade(rim, COVERED_SHADE);
        }
        canvas.FillRect(x0, y0, x1, y1, rim, radius);
        float border = std::max(1.5f, 0.08f * half);
        canvas.FillRect(x0 + border, y0 + border, x1 - border, y1 - border, color, radius * 0.7f);
    }
    return canvas.Image();
}

engine::ImageData PlotRamp(const std::vector<LevelFigures>& levels) {
    const int plotW = 1000, plotH = 360, left = 60, right = 60, top = 40, bottom = 46;
    Canvas canvas(plotW + left + right, plotH + top + bottom, {255, 255, 255});
    int maxLevel = 1, maxTiles = 1;
    for (const LevelFigures& l : levels) {
        maxLevel = std::max(maxLevel, l.number);
        maxTiles = std::max(maxTiles, l.tiles);
    }
    int tileScale = (maxTiles + 49) / 50 * 50;
    const int smallScale = 20;  // pictures and floors
    auto px = [&](double n) { return left + float((n - 1) / std::max(1, maxLevel - 1) * plotW); };
    auto pyTiles = [&](double v) { return top + plotH - float(v / tileScale * plotH); };
    auto pySmall = [&](double v) { return top + plotH - float(v / smallScale * plotH); };

    const Rgba grid{225, 225, 225}, ink{40, 40, 40};
    const Rgba tileInk{200, 90, 40}, pictureInk{40, 110, 200}, floorInk{60, 160, 80};
    for (int i = 0; i <= 5; ++i) {
        float y = top + plotH - plotH * i / 5.0f;
        canvas.Line(left, y, left + plotW, y, grid);
        canvas.Text(left - 8 - Canvas::TextWidth(Str(tileScale * i / 5), 1.5f), y - 5,
                    Str(tileScale * i / 5), tileInk, 1.5f);
        canvas.Text(left + plotW + 8, y - 5, Str(smallScale * i / 5), pictureInk, 1.5f);
    }
    for (int n = 0; n <= maxLevel; n += std::max(1, maxLevel / 10))
        canvas.LevelTick(px(std::max(1, n)), top, plotH, Str(std::max(1, n)), grid, ink);
    canvas.Text(float(left) + float(plotW) / 2 - 20, top + plotH + 28, "level", ink, 1.5f);
    canvas.Text(left, 10, "tiles per level", tileInk, 2);
    canvas.Text(left + 260, 10, "pictures", pictureInk, 2);
    canvas.Text(left + 400, 10, "floors", floorInk, 2);
    canvas.Text(left + 510, 10, "(pictures and floors: right scale)", ink, 1.5f);

    for (size_t i = 1; i < levels.size(); ++i) {
        const LevelFigures &a = levels[i - 1], &b = levels[i];
        canvas.Line(px(a.number), pyTiles(a.tiles), px(b.number), pyTiles(b.tiles), tileInk, 1.2f);
        canvas.Line(px(a.number), pySmall(a.floors), px(b.number), pySmall(b.floors), floorInk,
                    1.5f);
        canvas.Line(px(a.number), pySmall(a.pictures), px(b.number), pySmall(b.pictures),
                    pictureInk, 1.5f);
    }
    canvas.Line(left, top + plotH, left + plotW, top + plotH, ink);
    canvas.Line(left, top, left, top + plotH, ink);
    canvas.Line(left + plotW, top, left + plotW, top + plotH, ink);
    return canvas.Image();
}

}  // namespace leveltool
