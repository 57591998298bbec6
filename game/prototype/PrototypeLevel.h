// The prototype board's level asset "Level/Level<n>" (assets/Level/Level<n>.json): which tile
// types the level deals and how many of each, and the floors with the places where tiles stand.
//
//     {
//       "TypeOfLevel": [3, 8, 12],           tile types (picture numbers 1 ... 20), one per kind
//       "TileAmount":  [6, 3, 3],            how many tiles of each type, same order
//       "floors": [                          bottom floor first
//         [[-150, 0], [0, 0], [150, 0]],     the placeholders of floor 0: local x, y
//         [[-75, 75], [75, 75]]              canvas units relative to the floor's centre
//       ]
//     }
//
// Tiles are 150 canvas units square; tiles of one floor stand 150 apart, and a tile of the floor
// above shifted by 75 on both axes (or less) covers the tile below. A good level keeps the
// number of placeholders equal to the sum of TileAmount, and each amount a multiple of 3, so
// every type comes in threes; CheckPrototypeLevel names what breaks those rules. The game still
// plays a level that breaks them (it logs the mismatch and deals what fits); a file it cannot
// read at all is refused with one log line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include "engine/core/Math.h"

namespace game::prototype {

// The asset path of level n is LEVEL_PATH_PREFIX + n.
inline constexpr std::string_view LEVEL_PATH_PREFIX = "Level/Level";
// Tile types a level may deal: the picture numbers of the fruit set.
inline constexpr int MIN_TILE_TYPE = 1;
inline constexpr int MAX_TILE_TYPE = 20;
// How far from the floor's centre a placeholder may stand, canvas units on each axis.
inline constexpr float MAX_PLACE_OFFSET = 1000.0f;

struct PrototypeLevelData {
    std::vector<int> TypeOfLevel;
    std::vector<int> TileAmount;
    std::vector<std::vector<engine::Vec2>> floors;  // bottom first; placeholder positions

    // Placeholders over all floors.
    int PlaceholderCount() const;
    // The sum of TileAmount.
    int TileCount() const;
};

// "Level/Level" + n.
std::string LevelPath(int levelNumber);
// Reads a level from its JSON document; on refusal logs "prototype level <name>: <fault>",
// stores the fault in `error` when given and returns nothing.
std::optional<PrototypeLevelData> ParsePrototypeLevel(const nlohmann::json& doc,
                                                      std::string_view name,
                                                      std::string* error = nullptr);
// Loads and reads the asset at `assetPath` ("Level/Level3"); nothing (after a log line) when it
// is missing or refused.
std::optional<PrototypeLevelData> LoadPrototypeLevel(std::string_view assetPath);
// What keeps a readable level from dealing cleanly: amounts that are not multiples of 3, a
// placeholder count that differs from the amounts' sum, a type listed twice, an empty level.
// Empty when the level is good.
std::vector<std::string> CheckPrototypeLevel(const PrototypeLevelData& level);

}  // namespace game::prototype
