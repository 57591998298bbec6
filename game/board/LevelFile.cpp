#include "game/board/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "engine/core/Log.h"
#include "game/ui/BoardView.h"

namespace game {

using engine::Str;
using engine::Vec2;

bool LevelFloor::HasCell(LevelCell cell) const {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

Vec2 LevelFloor::TilePosition(LevelCell cell) const {
    return {holderPosition.x + CELL_SIZE * cell.x, holderPosition.y + CELL_SIZE * cell.y};
}

LevelCell LevelGrid::ToBoard(int column, int row) const {
    return {column - originColumn, originRow - row};
}

LevelCell LevelGrid::ToTiled(LevelCell board) const {
    return {board.x + originColumn, originRow - board.y};
}

Vec2 LevelGrid::HolderPosition(double offsetX, double offsetY) const {
    return {float(CELL_SIZE * (centreShiftX + offsetX / tileWidth)),
            float(-CELL_SIZE * (centreShiftY + offsetY / tileHeight))};
}

Vec2 LevelGrid::LayerOffset(Vec2 holder) const {
    return {float((holder.x / CELL_SIZE - centreShiftX) * tileWidth),
            float((-holder.y / CELL_SIZE - centreShiftY) * tileHeight)};
}

bool TilesOverlap(Vec2 a, Vec2 b) {
    constexpr float REACH = CELL_SIZE - 0.01f;  // edges that only touch do not cover
    return std::fabs(a.x - b.x) < REACH && std::fabs(a.y - b.y) < REACH;
}

int LevelData::PlacementCount() const {
    int n = 0;
    for (const LevelFloor& f : floors) n += int(f.cells.size());
    return n;
}

namespace {

// Parses "0, 25,50 75" into numbers; false on anything that is not a number.
template <class T>
bool ParseList(const std::string& text, std::vector<T>& out) {
    out.clear();
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ',' || text[at] == ' ' || text[at] == '\t' ||
                                    text[at] == ';' || text[at] == '[' || text[at] == ']'))
            ++at;
        if (at >= text.size()) break;
        size_t end = at;
        while (end < text.size() && text[end] != ',' && text[end] != ' ' && text[end] != '\t' &&
               text[end] != ';' && text[end] != ']')
            ++end;
        std::string token = text.substr(at, end - at);
        char* stop = nullptr;
        double v = std::strtod(token.c_str(), &stop);
        // Bounded, so that the value converts to an int or a float as it stands.
        if (stop != token.c_str() + token.size() || !(std::fabs(v) <= 1e9)) return false;
        if constexpr (std::is_integral_v<T>) {
            if (v != std::floor(v)) return false;
        }
        out.push_back(T(v));
        at = end;
    }
    return true;
}

// Reads a list property; a missing one keeps `out` as it is.
template <class T>
bool ReadListProperty(const engine::TiledProperties& props, const char* key, std::vector<T>& out,
                      std::string& fault) {
    const engine::TiledProperty* p = props.Find(key);
    if (!p) return true;
    if (p->type != engine::TiledPropertyType::String) {
        fault = Str("property ", key, " must be text such as \"1,2,3\"");
        return false;
    }
    if (!ParseList(p->text, out)) {
        fault = Str("property ", key, " is not a list of ",
                    std::is_integral_v<T> ? "whole numbers" : "numbers", ": \"", p->text, "\"");
        return false;
    }
    return true;
}

std::optional<LevelData> Refuse(std::string_view name, const std::string& fault,
                                std::string* error) {
    engine::LogError(Str("level ", name, ": ", fault));
    if (error) *error = fault;
    return std::nullopt;
}

// The area whose centre is the board's origin (see LevelFile.h).
engine::TiledRect MapArea(const engine::TiledMap& map) {
    if (!map.infinite) return {0, 0, map.width, map.height};
    bool any = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const engine::TiledLayer* layer : map.TileLayers())
        for (const engine::TiledCell& c : layer->Cells()) {
            if (!any) {
                x0 = x1 = c.x;
                y0 = y1 = c.y;
                any = true;
            }
            x0 = std::min(x0, c.x);
            y0 = std::min(y0, c.y);
            x1 = std::max(x1, c.x);
            y1 = std::max(y1, c.y);
        }
    if (!any) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

LevelGrid GridOf(const engine::TiledMap& map) {
    engine::TiledRect area = MapArea(map);
    LevelGrid grid;
    grid.originColumn = area.x + area.width / 2;
    grid.originRow = area.y + area.height / 2;
    grid.centreShiftX = grid.originColumn + 0.5 - (area.x + area.width / 2.0);
    grid.centreShiftY = grid.originRow + 0.5 - (area.y + area.height / 2.0);
    grid.tileWidth = map.tileWidth;
    grid.tileHeight = map.tileHeight;
    return grid;
}

// The first way `map` goes beyond the hard limits of LevelFile.h, or empty. A map parsed with
// LEVEL_MAP_LIMITS was refused for the same before its cells were stored; this catches maps
// parsed with wider limits, and adds the limits that span layers (painted cells, their area).
std::string LimitFault(const engine::TiledMap& map) {
    if (map.width < 0 || map.height < 0 || map.width > LEVEL_MAX_SIDE ||
        map.height > LEVEL_MAX_SIDE)
        return Str("the map is ", map.width, " x ", map.height, " cells; at most ", LEVEL_MAX_SIDE,
                   " on a side");
    if (map.tileWidth < 1 || map.tileHeight < 1 || map.tileWidth > LEVEL_MAX_TILE_SIZE ||
        map.tileHeight > LEVEL_MAX_TILE_SIZE)
        return Str("tiles are ", map.tileWidth, " x ", map.tileHeight, " pixels; 1 to ",
                   LEVEL_MAX_TILE_SIZE, " on a side");
    if (map.layers.size() > size_t(LEVEL_MAX_LAYERS))
        return Str(map.layers.size(), " layers; at most ", LEVEL_MAX_LAYERS);
    int64_t painted = 0;
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // around the painted cells, far edges excluded
    for (const engine::TiledLayer* layer : map.TileLayers()) {
        const std::string where = Str("layer \"", layer->name, "\" ");
        if (!(std::fabs(layer->offsetX) <= double(LEVEL_MAX_OFFSET_CELLS) * map.tileWidth) ||
            !(std::fabs(layer->offsetY) <= double(LEVEL_MAX_OFFSET_CELLS) * map.tileHeight))
            return Str(where, "is offset by more than ", LEVEL_MAX_OFFSET_CELLS, " cells");
        for (const engine::TiledChunk& c : layer->chunks) {
            const engine::TiledRect& r = c.rect;
            if (std::abs(int64_t(r.x)) > LEVEL_MAX_COORDINATE ||
                std::abs(int64_t(r.y)) > LEVEL_MAX_COORDINATE || r.width < 0 || r.height < 0 ||
                r.width > LEVEL_MAX_SIDE || r.height > LEVEL_MAX_SIDE ||
                c.gids.size() != size_t(r.width) * size_t(r.height))
                return Str(where, "has a block of ", r.width, " x ", r.height, " cells at (", r.x,
                           ", ", r.y, "); at most ", LEVEL_MAX_SIDE, " on a side within +-",
                           LEVEL_MAX_COORDINATE);
        }
        engine::TiledRect span = layer->Bounds();
        if (span.width > LEVEL_MAX_SIDE || span.height > LEVEL_MAX_SIDE)
            return Str(where, "spans ", span.width, " x ", span.height, " cells; at most ",
                       LEVEL_MAX_SIDE, " on a side");
        for (const engine::TiledChunk& c : layer->chunks)
            for (size_t i = 0; i < c.gids.size(); ++i) {
                if ((c.gids[i] & ~engine::TILED_FLIP_MASK) == 0) continue;
                const int64_t x = c.rect.x + int64_t(i % size_t(c.rect.width));
                const int64_t y = c.rect.y + int64_t(i / size_t(c.rect.width));
                x0 = painted == 0 ? x : std::min(x0, x);
                y0 = painted == 0 ? y : std::min(y0, y);
                x1 = painted == 0 ? x : std::max(x1, x);
                y1 = painted == 0 ? y : std::max(y1, y);
                if (++painted > LEVEL_MAX_TILES)
                    return Str("more than ", LEVEL_MAX_TILES, " tiles");
            }
    }
    if (painted > 0 && (x1 - x0 >= LEVEL_MAX_SIDE || y1 - y0 >= LEVEL_MAX_SIDE))
        return Str("the floors' tiles span ", x1 - x0 + 1, " x ", y1 - y0 + 1, " cells; at most ",
                   LEVEL_MAX_SIDE, " on a side");
    return {};
}

LevelFloor ReadFloor(const engine::TiledLayer& layer, const LevelGrid& grid) {
    LevelFloor floor;
    floor.name = layer.name;
    floor.offsetX = layer.offsetX;
    floor.offsetY = layer.offsetY;
    floor.holderPosition = grid.HolderPosition(layer.offsetX, layer.offsetY);
    for (const engine::TiledCell& c : layer.Cells()) floor.cells.push_back(grid.ToBoard(c.x, c.y));
    // The board reads rows from the lowest up, each row left to right.
    std::sort(floor.cells.begin(), floor.cells.end(),
              [](LevelCell a, LevelCell b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    if (!floor.cells.empty()) {
        int x0 = floor.cells[0].x, x1 = x0, y0 = floor.cells.front().y, y1 = floor.cells.back().y;
        for (LevelCell c : floor.cells) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
        }
        floor.bounds = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    return floor;
}

std::string FloorName(const LevelData& level, size_t f) {
    return Str("floor ", f + 1, " (\"", level.floors[f].name, "\")");
}

template <class T>
std::string Join(const std::vector<T>& values) {
    std::string out;
    for (const T& v : values) out += (out.empty() ? "" : ",") + Str(v);
    return out;
}

}  // namespace

std::optional<LevelData> ReadLevel(const engine::TiledMap& map, std::string_view name,
                                   std::string* error) {
    if (map.orientation != "orthogonal")
        return Refuse(name, Str("the map is ", map.orientation, "; levels are orthogonal maps"),
                      error);
    if (map.TileLayers().empty())
        return Refuse(name, "the map has no tile layer (no floor)", error);
    if (std::string fault = LimitFault(map); !fault.empty()) return Refuse(name, fault, error);

    LevelData level;
    level.source = std::string(name);
    level.grid = GridOf(map);

    const engine::TiledProperties& props = map.properties;
    std::string fault;
    if (const engine::TiledProperty* p = props.Find("timeA")) {
        if (p->type != engine::TiledPropertyType::Float &&
            p->type != engine::TiledPropertyType::Int)
            return Refuse(name, "property timeA must be a number (seconds)", error);
        level.configLevelGame.timeA = float(p->number);
    }
    ConfigLevelGame& config = level.configLevelGame;
    if (!ReadListProperty(props, "listScrore_Stars", config.listScrore_Stars, fault) ||
        !ReadListProperty(props, "listRewards_CoinValue", config.listRewards_CoinValue, fault) ||
        !ReadListProperty(props, "listXReward_Value", config.listXReward_Value, fault) ||
        !ReadListProperty(props, "listXReward_Percent", config.listXReward_Percent, fault) ||
        !ReadListProperty(props, "listItemDataOnMaps", level.listItemDataOnMaps, fault))
        return Refuse(name, fault, error);

    for (const engine::TiledLayer* layer : map.TileLayers())
        level.floors.push_back(ReadFloor(*layer, level.grid));
    level.tilesets = map.tilesets;
    return level;
}

std::optional<LevelData> ReadLevelFile(const std::string& filePath, std::string* error) {
    std::optional<engine::TiledMap> map =
        engine::LoadTiledMapFile(filePath, error, LEVEL_MAP_LIMITS);
    if (!map) return std::nullopt;
    return ReadLevel(*map, filePath, error);
}

namespace {

// A level as the game plays it: read, and sound by every design rule.
std::optional<LevelData> Judged(std::optional<LevelData> level, int levelNumber,
                                std::string* error) {
    if (!level) return std::nullopt;
    std::vector<std::string> problems = ValidateLevel(*level, levelNumber);
    if (problems.empty()) return level;
    if (error) {
        error->clear();
        for (const std::string& p : problems) *error += (error->empty() ? "" : "; ") + p;
    }
    return std::nullopt;
}

}  // namespace

std::optional<LevelData> LoadLevel(int levelNumber, std::string* error) {
    // The caller logs what it does instead; the reader's own refusal line would repeat it.
    engine::LogCapture quiet;
    std::string path = Str(LEVEL_ASSET_PREFIX, levelNumber);
    std::optional<engine::TiledMap> map = engine::LoadTiledMap(path, error, LEVEL_MAP_LIMITS);
    if (!map) return std::nullopt;
    return Judged(ReadLevel(*map, path, error), levelNumber, error);
}

std::optional<LevelData> LoadLevelFile(const std::string& filePath, int levelNumber,
                                       std::string* error) {
    engine::LogCapture quiet;
    return Judged(ReadLevelFile(filePath, error), levelNumber, error);
}

LevelExtent MeasureLevel(const LevelData& level, int levelNumber) {
    LevelExtent e;
    bool any = false;
    auto include = [&](Vec2 centre) {
        float h = CELL_SIZE / 2;
        if (!any) {
            e = {centre.x - h, centre.y - h, centre.x + h, centre.y + h};
            any = true;
        }
        e.minX = std::min(e.minX, centre.x - h);
        e.minY = std::min(e.minY, centre.y - h);
        e.maxX = std::max(e.maxX, centre.x + h);
        e.maxY = std::max(e.maxY, centre.y + h);
    };
    for (const LevelFloor& f : level.floors)
        for (LevelCell c : f.cells) include(f.TilePosition(c));
    if (levelNumber == 1 && int(level.floors.size()) > TUTORIAL_FLOOR)
        for (LevelCell c : TUTORIAL_CELLS) include(level.floors[TUTORIAL_FLOOR].TilePosition(c));
    return e;
}

std::vector<std::string> VisibleBoardProblems(const LevelData& level, int levelNumber) {
    std::vector<std::string> problems;
    if (level.PlacementCount() == 0 && levelNumber != 1) return problems;
    const LevelExtent e = MeasureLevel(level, levelNumber);
    constexpr float SLACK = 0.005f;  // board units: rounding of the float layout
    for (const ScreenShape& screen : VISIBLE_SCREENS) {
        BoardView view = FitBoardView(screen.width, screen.height);
        float w = view.visibleHalfWidth + SLACK, h = view.visibleHalfHeight + SLACK;
        if (e.minX >= -w && e.maxX <= w && e.minY >= -h && e.maxY <= h) continue;
        problems.push_back(Str("tiles off the screen at ", screen.name, ": they reach x ", e.minX,
                               " to ", e.maxX, ", y ", e.minY, " to ", e.maxY,
                               " board units from the board's centre, but the board shows x ",
                               -view.visibleHalfWidth, " to ", view.visibleHalfWidth, ", y ",
                               -view.visibleHalfHeight, " to ", view.visibleHalfHeight,
                               " (the map's middle is the board's centre: move the tiles "
                               "towards it or shrink the map around them)"));
    }
    return problems;
}

std::vector<std::string> ValidateLevel(const LevelData& level, int levelNumber,
                                       const LevelLimits& limits) {
    std::vector<std::string> problems;
    auto report = [&](std::string text) { problems.push_back(std::move(text)); };
    const int floors = int(level.floors.size());
    const int tiles = level.PlacementCount();

    // Floors and tiles.
    if (tiles % 3 != 0)
        report(Str(tiles, " tiles, not a multiple of 3: the game refuses to start the level"));
    if (tiles == 0) report("no tiles at all: the game refuses to start the level");
    if (floors > MAX_FLOORS)
        report(Str(floors, " floors; the board draws at most ", MAX_FLOORS,
                   " (one drawing layer each)"));
    for (int f = 0; f < floors; ++f) {
        bool tutorialFloor = levelNumber == 1 && f == TUTORIAL_FLOOR;  // filled at run time
        if (level.floors[f].cells.empty() && tiles > 0 && !tutorialFloor)
            report(Str(FloorName(level, f), " has no tiles"));
    }
    if (levelNumber == 1) {
        if (floors < 2)
            report(Str(floors,
                       " floor(s); level 1 needs at least two: its tutorial triple is "
                       "added on floor 2 at cells (0,0), (-1,0), (-2,0)"));
        else
            for (LevelCell c : TUTORIAL_CELLS) {
                const LevelFloor& tutorial = level.floors[TUTORIAL_FLOOR];
                if (tutorial.HasCell(c))
                    report(Str(FloorName(level, TUTORIAL_FLOOR), " has a tile at (", c.x, ",", c.y,
                               ") where level 1 adds its tutorial triple"));
                // The tutorial asks the player to tap these three, so nothing may cover them.
                for (int f = TUTORIAL_FLOOR + 1; f < floors; ++f)
                    for (LevelCell above : level.floors[f].cells)
                        if (TilesOverlap(level.floors[f].TilePosition(above),
                                         tutorial.TilePosition(c))) {
                            report(Str(FloorName(level, f), " covers the tutorial tile at (", c.x,
                                       ",", c.y, ") of level 1"));
                            break;
                        }
            }
    }

    // Pictures.
    const std::vector<int>& pictures = level.listItemDataOnMaps;
    if (pictures.empty()) report("empty picture list (listItemDataOnMaps)");
    std::set<int> seen;
    for (int p : pictures) {
        if (p < MIN_PICTURE || p > MAX_PICTURE)
            report(Str("picture ", p, " is outside ", MIN_PICTURE, "-", MAX_PICTURE));
        else if (!seen.insert(p).second)
            report(Str("picture ", p, " is listed twice; a level uses each picture once"));
    }

    // Settings.
    const ConfigLevelGame& config = level.configLevelGame;
    if (!(config.timeA > 0) || !std::isfinite(config.timeA))
        report(Str("timeA is ", config.timeA,
                   "; the grace time must be a positive number of "
                   "seconds"));
    const std::vector<float>& stars = config.listScrore_Stars;
    if (stars.size() != 4) {
        report(
            Str("listScrore_Stars has ", stars.size(), " thresholds; it needs 4 (\"0,t1,t2,t3\")"));
    } else {
        bool inRange =
            std::all_of(stars.begin(), stars.end(), [](float s) { return s >= 0 && s < 100; });
        if (!inRange) report(Str("listScrore_Stars \"", Join(stars), "\" leaves 0..100"));
        if (!(stars[0] <= stars[1] && stars[1] < stars[2] && stars[2] < stars[3]))
            report(Str("listScrore_Stars \"", Join(stars), "\" is out of order; it must rise"));
    }
    if (config.listRewards_CoinValue.size() != 4)
        report(Str("listRewards_CoinValue has ", config.listRewards_CoinValue.size(),
                   " values; it needs one for 0, 1, 2 and 3 stars"));
    if (config.listXReward_Value.size() != config.listXReward_Percent.size())
        report(Str("listXReward_Value has ", config.listXReward_Value.size(),
                   " multipliers but listXReward_Percent ", config.listXReward_Percent.size(),
                   " weights"));
    int64_t percent = 0;  // each weight is within +-1e9, so the sum of many cannot overflow
    for (int p : config.listXReward_Percent) percent += p;
    if (!config.listXReward_Percent.empty() && percent != 100)
        report(Str("listXReward_Percent adds up to ", percent, ", not 100"));

    // Screen fit.
    if (tiles > 0) {
        LevelExtent e = MeasureLevel(level, levelNumber);
        constexpr float SLACK = 0.01f;
        if (e.Columns() > limits.maxColumns + SLACK)
            report(
                Str("does not fit: ", e.Columns(), " cells across, at most ", limits.maxColumns));
        if (e.Rows() > limits.maxRows + SLACK)
            report(Str("does not fit: ", e.Rows(), " cells tall, at most ", limits.maxRows));
    }

    // The grid.
    const LevelGrid& grid = level.grid;
    if (grid.tileWidth != grid.tileHeight)
        report(Str("tiles are ", grid.tileWidth, "x", grid.tileHeight,
                   " pixels; cells are square, so offsets would mean different distances "
                   "across and down"));
    for (const engine::TiledTileset& set : level.tilesets)
        if (set.source.empty() && set.tileWidth > 0 &&
            (set.tileWidth != grid.tileWidth || set.tileHeight != grid.tileHeight))
            report(Str("tileset \"", set.name, "\" has ", set.tileWidth, "x", set.tileHeight,
                       " tiles but the map's grid is ", grid.tileWidth, "x", grid.tileHeight));
    for (const LevelFloor& floor : level.floors) {
        // Half a cell is the finest step the board's layout is made of.
        double hx = floor.offsetX * 2 / grid.tileWidth, hy = floor.offsetY * 2 / grid.tileHeight;
        if (std::abs(hx - std::round(hx)) > 1e-6 || std::abs(hy - std::round(hy)) > 1e-6)
            report(Str("layer \"", floor.name, "\" is offset by (", floor.offsetX, ", ",
                       floor.offsetY, ") pixels, not a multiple of half a cell (",
                       grid.tileWidth / 2.0, " pixels)"));
    }

    for (std::string& problem : VisibleBoardProblems(level, levelNumber))
        report(std::move(problem));
    return problems;
}

int LevelNumberFromPath(std::string_view path) {
    size_t slash = path.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!file.starts_with("Level")) return 0;
    int n = 0;
    size_t i = 5;
    for (; i < file.size() && file[i] >= '0' && file[i] <= '9' && n < 100000000; ++i)
        n = n * 10 + (file[i] - '0');
    if (i == 5 || (i < file.size() && file[i] != '.')) return 0;
    return n;
}

}  // namespace game
