// libFuzzer target: the level reader on arbitrary bytes. Reads the bytes as a level file the
// way the game does (within the level limits) and the way a tool may (the Tiled reader's wider
// defaults, then the level reader), judges every level that reads by the design rules, and
// checks the promises the board builds on: no floor wider or taller than LEVEL_MAX_SIDE, no
// more than LEVEL_MAX_TILES tiles, finite holder positions, cells that map back to themselves.
// A broken promise aborts, as a sanitizer finding does.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;  // refusals log a line each; the fuzzer wants speed, not text
    const std::string_view text(reinterpret_cast<const char*>(data), size);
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
