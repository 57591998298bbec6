#include "Check.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/TiledMap.h"
#include "engine/core/Log.h"

namespace leveltool {

using engine::Str;

std::vector<std::string> CheckLevelFile(const std::string& filePath,
                                        const game::LevelLimits& limits) {
    // The reader's own log lines would repeat what the checker prints.
    engine::LogCapture quiet;
    std::string error;
    std::optional<engine::TiledMap> map = engine::LoadTiledMapFile(filePath, &error);
    if (!map) return {error};
    std::optional<game::LevelData> level = game::ReadLevel(*map, filePath, &error);
    if (!level) return {error};

    int number = game::LevelNumberFromPath(filePath);
    std::vector<std::string> problems = game::ValidateLevel(*level, number, limits);
    if (map->tileWidth != map->tileHeight)
        problems.push_back(Str("tiles are ", map->tileWidth, "x", map->tileHeight,
                               " pixels; cells are square, so offsets would mean different "
                               "distances across and down"));
    for (const engine::TiledTileset& set : map->tilesets)
        if (set.source.empty() && set.tileWidth > 0 &&
            (set.tileWidth != map->tileWidth || set.tileHeight != map->tileHeight))
            problems.push_back(Str("tileset \"", set.name, "\" has ", set.tileWidth, "x",
                                   set.tileHeight, " tiles but the map's grid is ", map->tileWidth,
                                   "x", map->tileHeight));
    for (const engine::TiledLayer* layer : map->TileLayers()) {
        // Half a cell is the finest step the board's layout is made of.
        double hx = layer->offsetX * 2 / map->tileWidth, hy = layer->offsetY * 2 / map->tileHeight;
        if (std::abs(hx - std::round(hx)) > 1e-6 || std::abs(hy - std::round(hy)) > 1e-6)
            problems.push_back(Str("layer \"", layer->name, "\" is offset by (", layer->offsetX,
                                   ", ", layer->offsetY,
                                   ") pixels, not a multiple of half a "
                                   "cell (",
                                   map->tileWidth / 2.0, " pixels)"));
    }
    return problems;
}

std::vector<std::string> ExpandLevelPaths(const std::vector<std::string>& arguments) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    for (const std::string& arg : arguments) {
        std::error_code ec;
        if (!fs::is_directory(arg, ec)) {
            out.push_back(arg);
            continue;
        }
        std::vector<std::string> found;
        for (const fs::directory_entry& e : fs::directory_iterator(arg, ec))
            if (e.path().extension() == ".tmj") found.push_back(e.path().string());
        std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
            int na = game::LevelNumberFromPath(a), nb = game::LevelNumberFromPath(b);
            return na != nb ? na < nb : a < b;
        });
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

}  // namespace leveltool
