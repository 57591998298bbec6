#include "game/prototype/PrototypeLevel.h"

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace game::prototype {

using engine::Str;

int PrototypeLevelData::PlaceholderCount() const {
    int count = 0;
    for (const auto& floor : floors) count += static_cast<int>(floor.size());
    return count;
}

int PrototypeLevelData::TileCount() const {
    int count = 0;
    for (int amount : TileAmount) count += amount;
    return count;
}

std::string LevelPath(int levelNumber) {
    return Str(LEVEL_PATH_PREFIX, levelNumber);
}

namespace {

// Reads a list of whole numbers from `doc[key]` into `out`; a fault text when it is not one.
std::string ReadInts(const nlohmann::json& doc, const char* key, int low, int high,
                     std::vector<int>& out) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) return Str(key, " must be a list of whole numbers");
    for (const auto& value : *it) {
        if (!value.is_number_integer())
            return Str(key, " holds ", value.dump(), ", not a whole number");
        long long v = value.get<long long>();
        if (v < low || v > high) return Str(key, " holds ", v, "; allowed are ", low, " to ", high);
        out.push_back(static_cast<int>(v));
    }
    return {};
}

std::string ReadFloors(const nlohmann::json& doc, std::vector<std::vector<engine::Vec2>>& out) {
    auto it = doc.find("floors");
    if (it == doc.end() || !it->is_array()) return "floors must be a list of floors";
    for (size_t f = 0; f < it->size(); ++f) {
        const auto& floor = (*it)[f];
        if (!floor.is_array()) return Str("floor ", f, " must be a list of [x, y] places");
        auto& places = out.emplace_back();
        for (const auto& place : floor) {
            if (!place.is_array() || place.size() != 2 || !place[0].is_number() ||
                !place[1].is_number())
                return Str("floor ", f, " holds ", place.dump(), ", not an [x, y] place");
            double x = place[0].get<double>(), y = place[1].get<double>();
            if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > MAX_PLACE_OFFSET ||
                std::abs(y) > MAX_PLACE_OFFSET)
                return Str("floor ", f, " has the place ", place.dump(), " farther than ",
                           MAX_PLACE_OFFSET, " units from its centre");
            places.push_back({static_cast<float>(x), static_cast<float>(y)});
        }
    }
    return {};
}

}  // namespace

std::optional<PrototypeLevelData> ParsePrototypeLevel(const nlohmann::json& doc,
                                                      std::string_view name, std::string* error) {
    PrototypeLevelData level;
    std::string fault;
    // Each step reads one field and stops the chain at its fault (empty branches on purpose).
    // NOLINTBEGIN(bugprone-branch-clone)
    if (!doc.is_object())
        fault = "the file is not a JSON object";
    else if (fault = ReadInts(doc, "TypeOfLevel", MIN_TILE_TYPE, MAX_TILE_TYPE, level.TypeOfLevel);
             !fault.empty()) {
    } else if (fault = ReadInts(doc, "TileAmount", 0, 999, level.TileAmount); !fault.empty()) {
    } else if (level.TileAmount.size() != level.TypeOfLevel.size()) {
        fault = Str("TileAmount has ", level.TileAmount.size(), " entries for ",
                    level.TypeOfLevel.size(), " types in TypeOfLevel");
    } else {
        fault = ReadFloors(doc, level.floors);
    }
    // NOLINTEND(bugprone-branch-clone)
    if (fault.empty()) return level;
    engine::LogError(Str("prototype level ", name, ": ", fault));
    if (error) *error = fault;
    return std::nullopt;
}

std::optional<PrototypeLevelData> LoadPrototypeLevel(std::string_view assetPath) {
    nlohmann::json doc = engine::Resources::LoadJson(assetPath);
    if (doc.is_null()) return std::nullopt;  // the loader logged why
    return ParsePrototypeLevel(doc, assetPath);
}

std::vector<std::string> CheckPrototypeLevel(const PrototypeLevelData& level) {
    std::vector<std::string> problems;
    std::set<int> seen;
    for (size_t k = 0; k < level.TypeOfLevel.size(); ++k) {
        int type = level.TypeOfLevel[k];
        if (!seen.insert(type).second) problems.push_back(Str("type ", type, " is listed twice"));
        if (k < level.TileAmount.size() && level.TileAmount[k] % 3 != 0)
            problems.push_back(
                Str("type ", type, " comes ", level.TileAmount[k], " times, not in threes"));
    }
    if (level.PlaceholderCount() != level.TileCount())
        problems.push_back(Str(level.PlaceholderCount(), " placeholders for ", level.TileCount(),
                               " tiles in TileAmount"));
    if (level.TileCount() == 0) problems.push_back("the level deals no tiles");
    return problems;
}

}  // namespace game::prototype
