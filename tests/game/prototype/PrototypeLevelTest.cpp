// The prototype's level assets and their reader: every authored level reads, deals every type
// in threes onto exactly as many placeholders, and shows pictures that exist; bad files are
// refused with a line that names the fault.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "game/prototype/LevelController.h"
#include "game/prototype/PrototypeLevel.h"

namespace {

using namespace game::prototype;

struct AuthoredLevels : ::testing::Test {
    void SetUp() override { engine::Resources::SetRoot(TILE_ASSETS_DIR); }
};

TEST_F(AuthoredLevels, EveryLevelDealsItsTypesInThreesOntoItsPlaceholders) {
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(LevelPath(n));
        engine::LogCapture log;
        std::optional<PrototypeLevelData> level = LoadPrototypeLevel(LevelPath(n));
        ASSERT_TRUE(level.has_value()) << ::testing::PrintToString(log.Lines());
        EXPECT_EQ(CheckPrototypeLevel(*level), std::vector<std::string>{});
        for (int amount : level->TileAmount) EXPECT_EQ(amount % 3, 0);
        EXPECT_EQ(level->PlaceholderCount(), level->TileCount());
        EXPECT_FALSE(level->floors.empty());
        for (int type : level->TypeOfLevel)
            EXPECT_TRUE(engine::Resources::Resolve(engine::Str("Sprite/fruits/", type),
                                                   engine::IMAGE_EXTENSIONS))
                << "no picture for type " << type;
    }
}

TEST_F(AuthoredLevels, PlacesOfAFloorStandAWholeTileApartAndInsideTheBoard) {
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(LevelPath(n));
        std::optional<PrototypeLevelData> level = LoadPrototypeLevel(LevelPath(n));
        ASSERT_TRUE(level.has_value());
        for (const auto& floor : level->floors) {
            std::set<std::pair<float, float>> seen;
            for (engine::Vec2 p : floor) {
                EXPECT_TRUE(seen.insert({p.x, p.y}).second) << "two tiles at " << p.x << "," << p.y;
                // The screen is 1080 units across; the board stays clear of the bar below it.
                EXPECT_LE(std::abs(p.x), 450.0f);
                EXPECT_LE(std::abs(p.y), 450.0f);
            }
            for (engine::Vec2 a : floor)
                for (engine::Vec2 b : floor)
                    if (a.x != b.x || a.y != b.y)
                        EXPECT_TRUE(std::abs(a.x - b.x) >= 150 || std::abs(a.y - b.y) >= 150)
                            << "tiles of one floor overlap";
        }
    }
}

TEST_F(AuthoredLevels, LevelsGrowFromOneFloorToFour) {
    std::optional<PrototypeLevelData> first = LoadPrototypeLevel(LevelPath(1));
    std::optional<PrototypeLevelData> last = LoadPrototypeLevel(LevelPath(20));
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->floors.size(), 1u);
    EXPECT_EQ(last->floors.size(), 4u);
    EXPECT_LT(first->TileCount(), last->TileCount());
}

struct RefusedCase {
    const char* name;
    const char* json;
    const char* fault;  // a piece of the logged reason
};

TEST(PrototypeLevelReader, RefusesWhatItCannotDeal) {
    const RefusedCase cases[] = {
        {"not an object", R"([1, 2])", "not a JSON object"},
        {"no types", R"({"TileAmount": [3], "floors": [[[0, 0]]]})", "TypeOfLevel must be"},
        {"type out of range", R"({"TypeOfLevel": [21], "TileAmount": [3], "floors": []})",
         "TypeOfLevel holds 21"},
        {"fractional type", R"({"TypeOfLevel": [1.5], "TileAmount": [3], "floors": []})",
         "not a whole number"},
        {"negative amount", R"({"TypeOfLevel": [1], "TileAmount": [-3], "floors": []})",
         "TileAmount holds -3"},
        {"amounts and types differ", R"({"TypeOfLevel": [1, 2], "TileAmount": [3], "floors": []})",
         "1 entries for 2 types"},
        {"floors missing", R"({"TypeOfLevel": [1], "TileAmount": [3]})", "floors must be"},
        {"place not a pair", R"({"TypeOfLevel": [1], "TileAmount": [3], "floors": [[[0, 0, 0]]]})",
         "not an [x, y] place"},
        {"place far away", R"({"TypeOfLevel": [1], "TileAmount": [3], "floors": [[[0, 5000]]]})",
         "farther than"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        std::string error;
        auto doc = nlohmann::json::parse(c.json);
        EXPECT_FALSE(ParsePrototypeLevel(doc, "test", &error).has_value());
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        EXPECT_TRUE(log.Contains("prototype level test: "))
            << ::testing::PrintToString(log.Lines());
    }
}

TEST(PrototypeLevelReader, AMissingLevelGivesNothingWithALogLine) {
    engine::Resources::SetRoot(TILE_ASSETS_DIR);
    engine::LogCapture log;
    EXPECT_FALSE(LoadPrototypeLevel(LevelPath(99)).has_value());
    EXPECT_TRUE(log.Contains("Level/Level99")) << ::testing::PrintToString(log.Lines());
}

struct CheckCase {
    const char* name;
    std::vector<int> types, amounts;
    int placeholders;
    std::vector<std::string> problems;
};

TEST(PrototypeLevelChecker, NamesEveryRuleALevelBreaks) {
    const CheckCase cases[] = {
        {"good", {4, 7}, {3, 6}, 9, {}},
        {"not in threes", {4, 7}, {3, 4}, 7, {"type 7 comes 4 times, not in threes"}},
        {"too few placeholders", {4}, {6}, 5, {"5 placeholders for 6 tiles in TileAmount"}},
        {"too many placeholders", {4}, {3}, 4, {"4 placeholders for 3 tiles in TileAmount"}},
        {"a type twice", {4, 4}, {3, 3}, 6, {"type 4 is listed twice"}},
        {"empty", {}, {}, 0, {"the level deals no tiles"}},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrototypeLevelData level{.TypeOfLevel = c.types, .TileAmount = c.amounts, .floors = {{}}};
        for (int i = 0; i < c.placeholders; ++i) level.floors[0].push_back({150.0f * i, 0});
        EXPECT_EQ(CheckPrototypeLevel(level), c.problems);
    }
}

}  // namespace
