// The level reader: turns the asset "NewLevel/Level<n>" (a Tiled JSON map) into the floors,
// the settings record and the picture list that the board manager builds a level from.
//
// The format, in short (docs/LEVELS.md has it by example):
// - Each tile layer is one floor, in Tiled's drawing order: the first (lowest) layer is
//   floor 0, the bottom floor. Group layers are flattened; object and image layers are
//   ignored. A layer's editor visibility does not matter: a hidden floor is still a floor.
// - Any non-empty cell of a floor is a placement; which tile of the tileset is painted does
//   not matter (the pictures are dealt at run time).
// - The map's custom properties carry the settings record and the picture list:
//     timeA (float, seconds), and the lists as comma-separated text:
//     listScrore_Stars "0,25,50,75", listRewards_CoinValue "2,1,2,3",
//     listXReward_Value "2,3,4,5", listXReward_Percent "50,20,20,10",
//     listItemDataOnMaps "1,2,3" (picture numbers, ITEM_1 = 1 ... ITEM_20 = 20).
//   A missing setting keeps the record's default; a missing picture list reads as empty.
//
// Axes and units. Tiled counts cells (column, row) from the map's top-left corner with rows
// running down; the board counts cells (x, y) with y running up, and a cell is CELL_SIZE =
// 1.2 board units. The board's origin is the centre of the map's area (the whole map for a
// finite map; for an infinite map the smallest rectangle holding every painted cell of every
// floor). With the area's top-left cell (ax, ay) and its size (aw, ah) in cells:
//     originColumn = ax + aw / 2,  originRow = ay + ah / 2   (integer division)
//     x = column - originColumn,   y = originRow - row
//     column = x + originColumn,   row = originRow - y
// so cell (0, 0) is the middle cell (for an even size, the one just right of or below the
// middle line). A layer's offset is in Tiled pixels, and a cell is the map's tile size in
// pixels (tilewidth x tileheight, the tileset's tile size): an offset of half a tile width
// moves a floor half a cell right. A floor holder stands, relative to the board object, at
//     holder.x = 1.2 * (cx + offsetX / tilewidth),  holder.y = -1.2 * (cy + offsetY / tileheight)
// with cx = originColumn + 0.5 - (ax + aw / 2.0) and cy = originRow + 0.5 - (ay + ah / 2.0)
// (0 for an odd size, 0.5 for an even one), which puts the map's centre at the board's origin.
// A tile at cell (x, y) then stands at holder + 1.2 * (x, y), as the board places it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/TiledMap.h"
#include "engine/core/Math.h"

namespace game {

// Edge of a grid cell in board units.
inline constexpr float CELL_SIZE = 1.2f;
// Floors the board can draw: one drawing layer each, "Floor1" ... "Floor8".
inline constexpr int MAX_FLOORS = 8;
// Picture numbers a level may list (ITEM_1 ... ITEM_20).
inline constexpr int MIN_PICTURE = 1;
inline constexpr int MAX_PICTURE = 20;
// What fits the screen by default, in cells over all floors, offsets included: the camera
// shows 12.42 board units across at 9:16, a little over 10 cells.
inline constexpr int FIT_MAX_COLUMNS = 9;
inline constexpr int FIT_MAX_ROWS = 8;
// The screens a level must show whole on: every tile inside the visible board (between the
// header and the bar, game/ui/BoardView.h) at 9:16 and at the tall 9:21.
struct ScreenShape {
    const char* name;
    float width, height;  // any unit: only the aspect counts
};
inline constexpr ScreenShape VISIBLE_SCREENS[] = {{"9:16", 9, 16}, {"9:21", 9, 21}};
// The asset path of level n is LEVEL_ASSET_PREFIX + n.
inline constexpr std::string_view LEVEL_ASSET_PREFIX = "NewLevel/Level";
// Cells of floor 1 (relative to its holder) where level 1 adds its tutorial triple.
inline constexpr int TUTORIAL_FLOOR = 1;

// ---- What a level file may hold ----
//
// This is the one place of the level format's limits; the reader, the checker (leveltool
// check) and the game all take them from here. There are two kinds:
//
// Hard limits (below). The reader refuses a file beyond any of them, with one fault, before
// it stores the cells of the offending layer: the checker prints the refusal, and the game
// treats the level as one it cannot read (one log line, level 1 is played instead). They lie
// far above what fits the screen, so a designer never meets them in earnest; they keep every
// size, coordinate and position the board computes small (no overflow, no float beyond a few
// hundred board units) and every walk over a floor's bounds short.
//
// Design rules (ValidateLevel): what a level needs to be played as the game's rules say - a
// multiple of 3 tiles, a picture list of pictures 1-20 each once, at most MAX_FLOORS floors,
// the level-1 tutorial cells, the settings' shapes, fitting the screen (FIT_MAX_COLUMNS x
// FIT_MAX_ROWS), square tiles and half-cell offsets. The checker reports every broken rule;
// the game refuses a level that breaks any (LoadLevel, LoadLevelFile), so the game plays
// exactly the levels the checker passes.
//
// Cells across or down: of the map, of every layer and chunk, of the span of a layer's chunks,
// and of the rectangle around the painted cells of all floors together.
inline constexpr int LEVEL_MAX_SIDE = 64;
// How far a chunk (infinite maps) or a layer's first cell may lie from Tiled's cell (0, 0).
inline constexpr int LEVEL_MAX_COORDINATE = 4096;
// Pixels per cell (the map's tilewidth and tileheight).
inline constexpr int LEVEL_MAX_TILE_SIZE = 1024;
// How far a layer offset may move a floor, in cells, either way.
inline constexpr int LEVEL_MAX_OFFSET_CELLS = LEVEL_MAX_SIDE;
// Layers of any kind, after groups are flattened.
inline constexpr int LEVEL_MAX_LAYERS = 64;
// Painted cells over all floors.
inline constexpr int LEVEL_MAX_TILES = 999;
// Bytes of a level file; a larger one is refused before it is read. A level at every limit
// above, saved by Tiled with its indentation, stays well below it.
inline constexpr int64_t LEVEL_MAX_FILE_BYTES = int64_t(16) << 20;
// The same limits as the Tiled reader takes them.
inline constexpr engine::TiledLimits LEVEL_MAP_LIMITS{
    .maxSide = LEVEL_MAX_SIDE,
    .maxCells = int64_t(LEVEL_MAX_SIDE) * LEVEL_MAX_SIDE * LEVEL_MAX_LAYERS,
    .maxCoordinate = LEVEL_MAX_COORDINATE,
    .maxTileSize = LEVEL_MAX_TILE_SIZE,
    .maxOffsetCells = LEVEL_MAX_OFFSET_CELLS,
    .maxLayers = LEVEL_MAX_LAYERS,
    .maxFileBytes = LEVEL_MAX_FILE_BYTES,
};

// A board cell: x to the right, y upwards.
struct LevelCell {
    int x = 0, y = 0;
    friend bool operator==(LevelCell, LevelCell) = default;
};

// The tutorial triple's cells on floor 1 of level 1, in the order they are added.
inline constexpr LevelCell TUTORIAL_CELLS[3] = {{0, 0}, {-1, 0}, {-2, 0}};

// The level settings record, as authored per level (defaults are a fresh record's).
struct ConfigLevelGame {
    // Seconds without a new triple before the level score starts to fall.
    float timeA = 5.0f;
    // Score points lost per second once it falls.
    static constexpr float scoreInterval_Decrease = 1.0f;
    // Score points gained per triple.
    static constexpr float scoreInterval_Increase = 3.0f;
    // Score thresholds of the star bar, 0..100: entry i is the score below which the i-th
    // star is lost (entry 0 is never reached).
    std::vector<float> listScrore_Stars{0, 25, 50, 75};
    // Coin values by stars earned (0..3); carried, not paid out by the game.
    std::vector<int> listRewards_CoinValue{2, 1, 2, 3};
    // Reward multipliers; carried, not read by the game.
    std::vector<int> listXReward_Value{2, 3, 4, 5};
    // Weights (percent) of those multipliers; carried, not read by the game.
    std::vector<int> listXReward_Percent{50, 20, 20, 10};
};

// The cell bounds of a floor: rows run from y0 to y0 + h - 1, columns from x0 to x0 + w - 1.
struct CellBounds {
    int x0 = 0, y0 = 0;  // the lowest-left cell
    int w = 0, h = 0;    // cells; 0 for a floor without tiles
};

// One floor as read: its occupied cells and where its holder stands.
struct LevelFloor {
    std::string name;      // the Tiled layer's name
    double offsetX = 0.0;  // the layer's offset in Tiled pixels, groups' included
    double offsetY = 0.0;
    CellBounds bounds;             // the smallest bounds holding every occupied cell
    std::vector<LevelCell> cells;  // occupied cells, rows from the lowest up, each left to right
    engine::Vec2 holderPosition;   // board units, relative to the board object

    // Whether cell (x, y) holds a tile.
    bool HasCell(LevelCell cell) const;
    // Board position of a tile at `cell` of this floor, relative to the board object.
    engine::Vec2 TilePosition(LevelCell cell) const;
};

// The placement of the map's grid on the board (see the file comment).
struct LevelGrid {
    int originColumn = 0, originRow = 0;  // Tiled cell that is board cell (0, 0)
    double centreShiftX = 0.0;            // cx of the file comment, cells
    double centreShiftY = 0.0;            // cy of the file comment, cells
    int tileWidth = 1, tileHeight = 1;    // Tiled pixels per cell

    // Board cell of Tiled cell (column, row).
    LevelCell ToBoard(int column, int row) const;
    // Tiled cell (column, row) of a board cell, as {x = column, y = row}.
    LevelCell ToTiled(LevelCell board) const;
    // Holder position in board units of a floor with this layer offset in Tiled pixels.
    engine::Vec2 HolderPosition(double offsetX, double offsetY) const;
    // Layer offset in Tiled pixels that puts a floor holder at `holder` (board units).
    engine::Vec2 LayerOffset(engine::Vec2 holder) const;
};

// Whether a tile at board position `a` overlaps one at `b` (centres, board units): the tiles'
// squares share some area. A tile of a higher floor that overlaps a lower one covers it; the
// checker and the preview use this, and the tile's overlap area is a cell-sized square to match.
bool TilesOverlap(engine::Vec2 a, engine::Vec2 b);

// A level as read from its file.
struct LevelData {
    std::string source;  // the file or asset it came from
    LevelGrid grid;
    ConfigLevelGame configLevelGame;
    std::vector<int> listItemDataOnMaps;         // picture numbers in authored order
    std::vector<LevelFloor> floors;              // bottom floor first
    std::vector<engine::TiledTileset> tilesets;  // as the map lists them

    // Placements over all floors (without the tutorial triple level 1 adds at run time).
    int PlacementCount() const;
};

// Reads a level from a parsed map. Refuses (one log line naming `name` and the fault, the
// fault also in `error`) a map beyond the hard limits above (whatever limits it was parsed
// with), a map that is not orthogonal, has no tile layer, or whose settings are mistyped or
// not lists of numbers. Design rules are judged by ValidateLevel.
std::optional<LevelData> ReadLevel(const engine::TiledMap& map, std::string_view name,
                                   std::string* error = nullptr);
// Reads a level file by its file-system path, parsing it within LEVEL_MAP_LIMITS (tools,
// tests). Design rules are not judged.
std::optional<LevelData> ReadLevelFile(const std::string& filePath, std::string* error = nullptr);

// The game's loaders. Each reads a level and judges it by ValidateLevel as level
// `levelNumber` of the game; a level that cannot be read or breaks a design rule is refused
// with the reasons in `error` (every broken rule, joined by "; ") and nothing logged: the
// caller logs the one line that says what it does instead.
// Level `levelNumber` from the assets ("NewLevel/Level<n>").
std::optional<LevelData> LoadLevel(int levelNumber, std::string* error = nullptr);
// A level file by its file-system path (the designers' --level-file), played as `levelNumber`.
std::optional<LevelData> LoadLevelFile(const std::string& filePath, int levelNumber,
                                       std::string* error = nullptr);

// What a level must fit in; the checker's flags change these.
struct LevelLimits {
    int maxColumns = FIT_MAX_COLUMNS;  // cells across, all floors and offsets included
    int maxRows = FIT_MAX_ROWS;        // cells tall, likewise
};

// The extent of every tile of the level (level 1's tutorial triple included when
// `levelNumber` is 1), in cells: the width and height of the smallest box holding them all.
struct LevelExtent {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;  // board units, tile edges
    float Columns() const { return (maxX - minX) / CELL_SIZE; }
    float Rows() const { return (maxY - minY) / CELL_SIZE; }
};
LevelExtent MeasureLevel(const LevelData& level, int levelNumber);

// Where the level's tiles stray off the visible board of each of VISIBLE_SCREENS, one
// sentence per screen (level 1's tutorial triple included when `levelNumber` is 1); empty
// when every tile shows on every one of them. The tiles are judged where the level screen
// puts them: relative to the board's origin, which the level screen centres in the band
// between the header and the bar.
std::vector<std::string> VisibleBoardProblems(const LevelData& level, int levelNumber);

// Every design problem of a level, one sentence each, in a fixed order; empty when sound.
// `levelNumber` is the level's place in the game (0 when unknown: no level-1 rules). The
// checker prints these and the game refuses a level that has any (see "What a level file
// may hold" above).
std::vector<std::string> ValidateLevel(const LevelData& level, int levelNumber,
                                       const LevelLimits& limits = {});

// The level number in a file name such as ".../Level12.tmj"; 0 when there is none.
int LevelNumberFromPath(std::string_view path);

}  // namespace game
