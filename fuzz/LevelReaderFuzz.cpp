// libFuzzer target: the level reader on arbitrary bytes. Reads the bytes as a level file the
// way the game does (within the level limits) and the way a tool may (the Tiled reader's wider
// defaults, then the level reader), judges every level that reads by the design rules, and
// checks the promises the board builds on: no floor wider or taller than LEVEL_MAX_SIDE, no
// more than LEVEL_MAX_TILES tiles, finite holder positions, cells that map back to themselves.
// A broken promise aborts, as a sanitizer finding does. Inputs are level files as they stand,
// or (when they do not start with '{') descriptions of maps built with numbers at the edges.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/assets/TiledMap.h"
#include "engine/core/Log.h"
#include "game/board/LevelFile.h"

namespace {

void Require(bool condition, const char* promise) {
    if (condition) return;
    std::fprintf(stderr, "level reader broke a promise: %s\n", promise);
    std::abort();
}

void CheckLevel(const game::LevelData& level) {
    Require(level.PlacementCount() <= game::LEVEL_MAX_TILES, "at most LEVEL_MAX_TILES tiles");
    for (const game::LevelFloor& floor : level.floors) {
        Require(floor.bounds.w >= 0 && floor.bounds.w <= game::LEVEL_MAX_SIDE &&
                    floor.bounds.h >= 0 && floor.bounds.h <= game::LEVEL_MAX_SIDE,
                "a floor's bounds within LEVEL_MAX_SIDE");
        Require(std::isfinite(floor.holderPosition.x) && std::isfinite(floor.holderPosition.y),
                "finite holder positions");
        for (game::LevelCell cell : floor.cells) {
            game::LevelCell tiled = level.grid.ToTiled(cell);
            Require(level.grid.ToBoard(tiled.x, tiled.y) == cell, "cells map back to themselves");
            engine::Vec2 at = floor.TilePosition(cell);
            Require(std::isfinite(at.x) && std::isfinite(at.y), "finite tile positions");
        }
    }
    for (int number : {0, 1, 7}) {
        game::ValidateLevel(level, number);
        game::MeasureLevel(level, number);
    }
}

// A number for a size, coordinate or offset: mostly small, often at the edges of the types
// the reader converts to.
std::string Number(FuzzedDataProvider& in) {
    static constexpr const char* EDGES[] = {
        "0",          "1",           "-1",         "2",
        "3",          "16",          "32",         "63",
        "64",         "65",          "4096",       "4097",
        "2147483647", "-2147483648", "2147483648", "4294967295",
        "4294967296", "1e308",       "-1e308",     "1e400",
        "0.5",        "-0.5",        "1e-320",     "9223372036854775807"};
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
            return EDGES[in.ConsumeIntegralInRange<size_t>(0, std::size(EDGES) - 1)];
        case 1:
            return std::to_string(in.ConsumeIntegral<int32_t>());
        case 2:
            return std::to_string(in.ConsumeFloatingPoint<double>());
        default:
            return std::to_string(in.ConsumeIntegralInRange<int>(-20, 80));
    }
}

// Cell data of `cells` cells: a JSON list of ids, mostly painted, at most a few thousand.
std::string Cells(FuzzedDataProvider& in, int64_t cells) {
    std::string out = "[";
    const int64_t count = std::min<int64_t>(std::max<int64_t>(cells, 0), 4096);
    for (int64_t i = 0; i < count; ++i) {
        if (i) out += ',';
        out += in.ConsumeBool() ? "1" : in.ConsumeBool() ? "0" : "3221225473";
    }
    return out + "]";
}

// A map built from the bytes: the format's structure with numbers at the reader's edges, so
// the fuzzer reaches the sizes, coordinates and offsets that text mutation rarely forms.
std::string BuildMap(FuzzedDataProvider& in) {
    const bool infinite = in.ConsumeBool();
    std::string layers;
    const int layerCount = in.ConsumeIntegralInRange<int>(1, 10);
    for (int l = 0; l < layerCount && in.remaining_bytes() > 0; ++l) {
        std::string layer = "{\"type\":\"tilelayer\",\"name\":\"F" + std::to_string(l) +
                            "\",\"offsetx\":" + Number(in) + ",\"offsety\":" + Number(in);
        if (infinite) {
            layer += ",\"chunks\":[";
            const int chunks = in.ConsumeIntegralInRange<int>(1, 4);
            for (int c = 0; c < chunks; ++c) {
                const int w = in.ConsumeIntegralInRange<int>(0, 20);
                const int h = in.ConsumeIntegralInRange<int>(0, 20);
                layer += std::string(c ? "," : "") + "{\"x\":" + Number(in) +
                         ",\"y\":" + Number(in) + ",\"width\":" + std::to_string(w) +
                         ",\"height\":" + std::to_string(h) +
                         ",\"data\":" + Cells(in, int64_t(w) * h) + "}";
            }
            layer += "]";
        } else {
            const int w = in.ConsumeIntegralInRange<int>(0, 70);
            const int h = in.ConsumeIntegralInRange<int>(0, 70);
            layer += ",\"x\":" + Number(in) + ",\"y\":" + Number(in) +
                     ",\"width\":" + std::to_string(w) + ",\"height\":" + std::to_string(h) +
                     ",\"data\":" + Cells(in, int64_t(w) * h);
        }
        layer += "}";
        if (in.ConsumeBool())
            layer = "{\"type\":\"group\",\"name\":\"G\",\"offsetx\":" + Number(in) +
                    ",\"offsety\":" + Number(in) + ",\"layers\":[" + layer + "]}";
        layers += (layers.empty() ? "" : ",") + layer;
    }
    std::string pictures;
    for (int i = in.ConsumeIntegralInRange<int>(0, 6); i > 0; --i)
        pictures += (pictures.empty() ? "" : ",") + Number(in);
    return "{\"type\":\"map\",\"orientation\":\"orthogonal\",\"infinite\":" +
           std::string(infinite ? "true" : "false") + ",\"width\":" + Number(in) +
           ",\"height\":" + Number(in) + ",\"tilewidth\":" + Number(in) +
           ",\"tileheight\":" + Number(in) +
           ",\"properties\":[{\"name\":\"listItemDataOnMaps\",\"type\":\"string\","
           "\"value\":\"" +
           pictures + "\"},{\"name\":\"timeA\",\"type\":\"float\",\"value\":" + Number(in) +
           "}],\"layers\":[" + layers + "]}";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;  // refusals log a line each; the fuzzer wants speed, not text
    // Inputs that start with '{' are read as they stand (the seeds are level files); any other
    // input describes a map that is built first.
    std::string built;
    if (size > 0 && data[0] != '{') {
        FuzzedDataProvider in(data + 1, size - 1);
        built = BuildMap(in);
    }
    const std::string_view text = built.empty()
                                      ? std::string_view(reinterpret_cast<const char*>(data), size)
                                      : std::string_view(built);
    std::string error;
    if (auto map = engine::ParseTiledMapText(text, "fuzz.tmj", &error, game::LEVEL_MAP_LIMITS)) {
        if (auto level = game::ReadLevel(*map, "fuzz.tmj", &error)) CheckLevel(*level);
    }
    // A map read within the Tiled reader's wider limits must meet the level's limits all
    // the same once the level reader has it.
    if (auto map = engine::ParseTiledMapText(text, "fuzz.tmj", &error)) {
        for (const engine::TiledLayer* layer : map->TileLayers()) {
            layer->Bounds();
            if (layer->chunks.size() < 64) layer->GidAt(0, 0);
        }
        if (auto level = game::ReadLevel(*map, "fuzz.tmj", &error)) CheckLevel(*level);
    }
    return 0;
}
