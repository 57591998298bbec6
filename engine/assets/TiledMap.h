// Reader for maps saved by the Tiled editor in its JSON format (.tmj, Tiled 1.8).
//
// Accepts orthogonal and other orientations (stored, not interpreted), finite maps and
// infinite maps (chunks with their own x, y), layer data as a JSON array ("csv") or as
// uncompressed base64, group layers (flattened in drawing order with their offsets added),
// typed custom properties and layer offsets. The top four bits of a stored tile id are
// Tiled's flip and rotation flags; they are masked off, so a flipped tile reads as the same
// tile id. Anything else is refused with one developer-log line that names the file and the
// fault: malformed JSON, compressed layer data (zlib, gzip, zstd), a cell count that is not
// width x height, an unknown layer type or encoding, a missing or mistyped required field, and
// a map beyond its TiledLimits (sizes, coordinates, offsets, cells, layers, JSON nesting).
//
// Coordinates here are Tiled's: cell (x, y) with x to the right and y downwards, offsets in
// pixels. Game code converts them (see game/board/LevelFile.h for the board's mapping).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// Mask of a stored tile id's flip flags (horizontal, vertical, diagonal, hexagonal rotation).
inline constexpr uint32_t TILED_FLIP_MASK = 0xF0000000u;

// The kinds of a custom property, as Tiled names them.
enum class TiledPropertyType { String, Int, Float, Bool, Color, File, Object, Class };

// A colour property's channels, 0 to 255 each.
struct TiledColor {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const TiledColor&) const = default;
};

// One custom property of a map, layer or tileset.
struct TiledProperty {
    std::string name;
    TiledPropertyType type = TiledPropertyType::String;
    std::string text;     // string and file values; a colour as written; a class as JSON text
    int64_t integer = 0;  // int and object values
    double number = 0.0;  // float values (and int values, converted)
    bool flag = false;    // bool values
    TiledColor color;     // colour values
};

// The custom properties of one element, in the order saved.
struct TiledProperties {
    std::vector<TiledProperty> items;

    // The property called `name`, or null.
    const TiledProperty* Find(std::string_view name) const;
    // Whether a property called `name` exists (of any type).
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // A string or file property; `fallback` when absent or of another type.
    std::string GetString(std::string_view name, std::string fallback = {}) const;
    // An int property; `fallback` when absent or of another type.
    int64_t GetInt(std::string_view name, int64_t fallback = 0) const;
    // A float or int property; `fallback` when absent or of another type.
    double GetFloat(std::string_view name, double fallback = 0.0) const;
    // A bool property; `fallback` when absent or of another type.
    bool GetBool(std::string_view name, bool fallback = false) const;
    // A colour property; `fallback` when absent, unset or of another type.
    TiledColor GetColor(std::string_view name, TiledColor fallback = {}) const;
};

// A rectangle of cells in Tiled's coordinates.
struct TiledRect {
    int x = 0, y = 0;           // top-left cell
    int width = 0, height = 0;  // cells
    bool Empty() const { return width <= 0 || height <= 0; }
};

// One occupied cell of a tile layer.
struct TiledCell {
    int x = 0, y = 0;    // Tiled cell, y downwards
    uint32_t gid = 0;    // tile id with the flip flags removed; never 0
    uint32_t flags = 0;  // the flip flags that were stored with it (top four bits)
};

// A block of cells: the whole layer of a finite map, or one chunk of an infinite map.
struct TiledChunk {
    TiledRect rect;
    std::vector<uint32_t> gids;  // rect.width * rect.height stored ids, rows top first
};

// One layer after flattening the groups.
struct TiledLayer {
    enum class Kind { Tiles, Objects, Image };

    Kind kind = Kind::Tiles;
    int id = 0;
    std::string name;
    std::string groupPath;  // enclosing group names joined by '/', empty at the top level
    bool visible = true;    // the layer's and its groups' editor visibility
    double opacity = 1.0;   // the layer's opacity times its groups', 0 to 1
    double offsetX = 0.0;   // pixels to the right, groups' offsets included
    double offsetY = 0.0;   // pixels downwards, groups' offsets included
    TiledProperties properties;
    std::vector<TiledChunk> chunks;  // tile layers only

    // The tile id at cell (x, y) without flip flags; 0 when empty or outside every chunk.
    uint32_t GidAt(int x, int y) const;
    // The occupied cells, rows from the top, each row left to right.
    std::vector<TiledCell> Cells() const;
    // The smallest rectangle holding every chunk (not only the occupied cells).
    TiledRect Bounds() const;
};

// A tileset reference: external (source) or embedded (name and sizes).
struct TiledTileset {
    uint32_t firstGid = 1;
    std::string source;  // path of a .tsx/.tsj file relative to the map; empty when embedded
    std::string name;
    int tileWidth = 0, tileHeight = 0, tileCount = 0;  // embedded sets only
};

// What the reader accepts at most. A map beyond any limit is refused before the cells of the
// offending layer are stored. Within them every size, coordinate and sum of them the reader
// and its callers form (a chunk's far edge, a layer's span, a cell index) fits in an int, and
// a layer offset in pixels is finite and a bounded number of cells. The defaults suit any
// editor map; a caller with a smaller world passes its own (the level reader does).
struct TiledLimits {
    // Cells across or down of the map, of one layer or chunk, and of the span of a layer's
    // chunks (the rectangle around them all).
    int maxSide = 4096;
    // Cells stored over all tile layers and chunks of the map.
    int64_t maxCells = int64_t(1) << 24;
    // How far a chunk's or a layer's first cell may lie from cell (0, 0), in cells, per axis.
    int maxCoordinate = 1 << 24;
    // Pixels per cell (tilewidth, tileheight), at least 1.
    int maxTileSize = 4096;
    // How far a layer's offset (groups' offsets included) may move it, in cells, per axis.
    int maxOffsetCells = 4096;
    // Layers after the groups are flattened (tile, object and image layers).
    int maxLayers = 4096;
    // Bytes of a map file (LoadTiledMapFile, LoadTiledMap): a larger file is refused before
    // it is read into memory.
    int64_t maxFileBytes = int64_t(256) << 20;
};

// A whole map.
struct TiledMap {
    std::string orientation = "orthogonal";
    int width = 0, height = 0;          // cells (for infinite maps, only Tiled's hint)
    int tileWidth = 0, tileHeight = 0;  // pixels per cell
    bool infinite = false;
    TiledProperties properties;
    std::vector<TiledTileset> tilesets;
    std::vector<TiledLayer> layers;  // drawing order: the first is drawn lowest

    // The tile layers only, in drawing order.
    std::vector<const TiledLayer*> TileLayers() const;
};

// Reads a map from a parsed document. On refusal logs "tiled map <name>: <fault>", stores the
// fault in `error` when given, and returns nothing.
std::optional<TiledMap> ParseTiledMap(const nlohmann::json& doc, std::string_view name,
                                      std::string* error = nullptr, const TiledLimits& limits = {});
// Reads a map from JSON text; malformed JSON (or JSON nested deeper than JSON_MAX_DEPTH) is
// refused like any other fault.
std::optional<TiledMap> ParseTiledMapText(std::string_view text, std::string_view name,
                                          std::string* error = nullptr,
                                          const TiledLimits& limits = {});
// Reads a map from a file-system path (tools and tests).
std::optional<TiledMap> LoadTiledMapFile(const std::string& filePath, std::string* error = nullptr,
                                         const TiledLimits& limits = {});
// Reads a map asset by path under the assets root ("NewLevel/Level1" finds Level1.tmj).
std::optional<TiledMap> LoadTiledMap(std::string_view assetPath, std::string* error = nullptr,
                                     const TiledLimits& limits = {});

}  // namespace engine
