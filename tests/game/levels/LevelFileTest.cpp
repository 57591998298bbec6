#include "game/board/LevelFile.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "game/ui/BoardView.h"

using namespace game;
using engine::Vec2;

namespace {

const std::string FIXTURES = TILE_SOURCE_DIR "/tests/fixtures/levels/";

// A map w x h with tile layers given as rows of '#' (top row first) and layer offsets.
struct Floor {
    std::vector<std::string> rows;
    double offsetX = 0, offsetY = 0;
};

std::string MapText(int w, int h, const std::vector<Floor>& floors, const std::string& props) {
    std::string layers;
    for (size_t f = 0; f < floors.size(); ++f) {
        std::string data;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                const auto& rows = floors[f].rows;
                bool on = r < int(rows.size()) && c < int(rows[r].size()) && rows[r][c] == '#';
                data += std::string(data.empty() ? "" : ",") + (on ? "1" : "0");
            }
        layers +=
            engine::Str(f ? "," : "", R"({"type":"tilelayer","name":"F)", f + 1, R"(","width":)", w,
                        R"(,"height":)", h, R"(,"offsetx":)", floors[f].offsetX, R"(,"offsety":)",
                        floors[f].offsetY, R"(,"data":[)", data, "]}");
    }
    return engine::Str(R"({"type":"map","orientation":"orthogonal","width":)", w, R"(,"height":)",
                       h, R"(,"tilewidth":64,"tileheight":64,)", R"("properties":[)", props,
                       R"(],"layers":[)", layers, "]}");
}

const std::string PICTURES = R"({"name":"listItemDataOnMaps","type":"string","value":"1,2,3"})";

std::optional<LevelData> Read(const std::string& text, const std::string& name = "Level5.tmj") {
    std::optional<engine::TiledMap> map = engine::ParseTiledMapText(text, name);
    if (!map) return std::nullopt;
    return ReadLevel(*map, name);
}

using CellList = std::vector<std::pair<int, int>>;
CellList CellsOf(const LevelFloor& f) {
    CellList out;
    for (LevelCell c : f.cells) out.emplace_back(c.x, c.y);
    return out;
}

}  // namespace

// Tiled counts rows down from the top-left corner; the board counts y up from the middle.
TEST(LevelFile, AxisMappingBothWays) {
    struct Case {
        int w, h, column, row, x, y;
    };
    const Case cases[] = {
        {9, 8, 4, 4, 0, 0},  {9, 8, 0, 0, -4, 4},  {9, 8, 8, 7, 4, -3},
        {5, 5, 2, 2, 0, 0},  {5, 5, 0, 4, -2, -2}, {4, 2, 2, 1, 0, 0},
        {4, 2, 0, 0, -2, 1}, {1, 1, 0, 0, 0, 0},   {9, 8, -3, 10, -7, -6},
    };
    for (const Case& c : cases) {
        std::optional<LevelData> level = Read(MapText(c.w, c.h, {{{"#"}}}, PICTURES));
        ASSERT_TRUE(level);
        LevelCell board = level->grid.ToBoard(c.column, c.row);
        EXPECT_EQ(board, (LevelCell{c.x, c.y}))
            << c.w << "x" << c.h << " " << c.column << "," << c.row;
        EXPECT_EQ(level->grid.ToTiled(board), (LevelCell{c.column, c.row}));
    }
}

TEST(LevelFile, MapCentreIsTheBoardOriginAndOffsetsAreHalfCells) {
    // An odd-sized map: the middle cell sits on the origin. A floor offset by half a tile
    // right and down moves its holder 0.6 units right and 0.6 down.
    std::optional<LevelData> odd =
        Read(MapText(3, 3, {{{"", ".#"}}, {{"", ".#"}, 32, 32}}, PICTURES));
    ASSERT_TRUE(odd);
    EXPECT_EQ(CellsOf(odd->floors[0]), (CellList{{0, 0}}));
    EXPECT_EQ(odd->floors[0].holderPosition, (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(odd->floors[1].holderPosition.x, 0.6f);
    EXPECT_FLOAT_EQ(odd->floors[1].holderPosition.y, -0.6f);
    EXPECT_FLOAT_EQ(odd->floors[1].TilePosition({0, 0}).x, 0.6f);

    // An even-sized map: the centre falls between cells, so the holders carry half a cell.
    std::optional<LevelData> even = Read(MapText(2, 2, {{{"##", "##"}}}, PICTURES));
    ASSERT_TRUE(even);
    // Cell (0, 0) is the lower right of the middle four.
    EXPECT_EQ(CellsOf(even->floors[0]), (CellList{{-1, 0}, {0, 0}, {-1, 1}, {0, 1}}));
    Vec2 h = even->floors[0].holderPosition;
    EXPECT_FLOAT_EQ(h.x, 0.6f);
    EXPECT_FLOAT_EQ(h.y, -0.6f);
    // The four tiles stand symmetric about the origin.
    EXPECT_FLOAT_EQ(even->floors[0].TilePosition({-1, 0}).x, -0.6f);
    EXPECT_FLOAT_EQ(even->floors[0].TilePosition({-1, 0}).y, -0.6f);
    EXPECT_FLOAT_EQ(even->floors[0].TilePosition({0, 1}).y, 0.6f);
    // And the holder position maps back to the layer offset.
    Vec2 offset = even->grid.LayerOffset(even->grid.HolderPosition(32, -64));
    EXPECT_FLOAT_EQ(offset.x, 32);
    EXPECT_FLOAT_EQ(offset.y, -64);
}

TEST(LevelFile, CellsComeRowByRowFromTheLowestAndBoundsAreTight) {
    std::optional<LevelData> level =
        Read(MapText(5, 4, {{{"#...#", "", "..##.", ".#..."}}}, PICTURES));
    ASSERT_TRUE(level);
    const LevelFloor& f = level->floors[0];
    // Board rows: Tiled row 3 is y = -1, row 2 is y = 0, row 0 is y = 2.
    EXPECT_EQ(CellsOf(f), (CellList{{-1, -1}, {0, 0}, {1, 0}, {-2, 2}, {2, 2}}));
    EXPECT_EQ((std::tuple{f.bounds.x0, f.bounds.y0, f.bounds.w, f.bounds.h}),
              (std::tuple{-2, -1, 5, 4}));
    EXPECT_TRUE(f.HasCell({1, 0}));
    EXPECT_FALSE(f.HasCell({1, 1}));
}

TEST(LevelFile, SettingsAndPicturesComeFromMapProperties) {
    const std::string props = R"(
        {"name":"timeA","type":"float","value":7.5},
        {"name":"listScrore_Stars","type":"string","value":"0, 20,45,70"},
        {"name":"listRewards_CoinValue","type":"string","value":"1,2,3,4"},
        {"name":"listXReward_Value","type":"string","value":"2,3"},
        {"name":"listXReward_Percent","type":"string","value":"60,40"},
        {"name":"listItemDataOnMaps","type":"string","value":"20,1,7"},
        {"name":"figure","type":"string","value":"heart"})";
    std::optional<LevelData> level = Read(MapText(3, 1, {{{"###"}}}, props));
    ASSERT_TRUE(level);
    const ConfigLevelGame& c = level->configLevelGame;
    EXPECT_FLOAT_EQ(c.timeA, 7.5f);
    EXPECT_EQ(c.listScrore_Stars, (std::vector<float>{0, 20, 45, 70}));
    EXPECT_EQ(c.listRewards_CoinValue, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(c.listXReward_Value, (std::vector<int>{2, 3}));
    EXPECT_EQ(c.listXReward_Percent, (std::vector<int>{60, 40}));
    EXPECT_EQ(level->listItemDataOnMaps, (std::vector<int>{20, 1, 7}));

    // Missing settings keep the record's defaults.
    std::optional<LevelData> plain = Read(MapText(3, 1, {{{"###"}}}, PICTURES));
    ASSERT_TRUE(plain);
    EXPECT_FLOAT_EQ(plain->configLevelGame.timeA, 5.0f);
    EXPECT_EQ(plain->configLevelGame.listScrore_Stars, (std::vector<float>{0, 25, 50, 75}));
    EXPECT_EQ(plain->configLevelGame.listXReward_Percent, (std::vector<int>{50, 20, 20, 10}));
}

TEST(LevelFile, InfiniteMapsCentreOnThePaintedCells) {
    const std::string text =
        R"({"type":"map","width":30,"height":20,"tilewidth":64,
        "tileheight":64,"infinite":true,"properties":[)" +
        PICTURES + R"(],"layers":[
        {"type":"tilelayer","name":"F1","chunks":[
          {"x":-16,"y":0,"width":16,"height":16,"data":[)" +
        [] {
            std::string d;
            for (int i = 0; i < 256; ++i)
                d += std::string(i ? "," : "") + (i == 15 || i == 14 || i == 13 ? "1" : "0");
            return d;
        }() +
        R"(]}]}]})";
    // The three cells are Tiled (-3,0), (-2,0), (-1,0): the middle one is the origin.
    std::optional<LevelData> level = Read(text);
    ASSERT_TRUE(level);
    EXPECT_EQ(CellsOf(level->floors[0]), (CellList{{-1, 0}, {0, 0}, {1, 0}}));
    EXPECT_EQ(level->floors[0].holderPosition, (Vec2{0, 0}));
}

std::string Isometric(std::string text) {
    return text.replace(text.find("orthogonal"), 10, "isometric");
}

TEST(LevelFile, RefusesWhatCannotBeALevel) {
    struct Case {
        const char* what;
        std::string text;
        const char* fault;
    };
    const Case cases[] = {
        {"isometric", Isometric(MapText(3, 1, {{{"###"}}}, PICTURES)),
         "levels are orthogonal maps"},
        {"no floors", MapText(3, 1, {}, PICTURES), "no tile layer"},
        {"timeA as text",
         MapText(3, 1, {{{"###"}}}, R"({"name":"timeA","type":"string","value":"5"})"),
         "timeA must be a number"},
        {"list not numbers",
         MapText(3, 1, {{{"###"}}},
                 R"({"name":"listScrore_Stars","type":"string",)"
                 R"("value":"0,25,fifty"})"),
         "listScrore_Stars is not a list of numbers"},
        {"pictures not whole",
         MapText(3, 1, {{{"###"}}},
                 R"({"name":"listItemDataOnMaps","type":"string",)"
                 R"("value":"1,2.5"})"),
         "is not a list of whole numbers"},
        {"pictures as int",
         MapText(3, 1, {{{"###"}}}, R"({"name":"listItemDataOnMaps","type":"int","value":3})"),
         "must be text"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        std::optional<engine::TiledMap> map = engine::ParseTiledMapText(c.text, "LevelX.tmj");
        ASSERT_TRUE(map) << c.what;
        std::string error;
        EXPECT_FALSE(ReadLevel(*map, "LevelX.tmj", &error)) << c.what;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(log.Contains("level LevelX.tmj: ")) << c.what;
    }
}

// The level reader's hard limits hold whatever limits the map was parsed with.
TEST(LevelFile, RefusesLevelsBeyondTheReadersLimits) {
    auto row = [](int n) { return std::string(size_t(n), '#'); };
    std::vector<std::string> full(16, row(64));
    struct Case {
        const char* what;
        std::string text;
        const char* fault;
    };
    const Case cases[] = {
        {"map too wide", MapText(65, 1, {{{"###"}}}, PICTURES), "the map is 65 x 1 cells"},
        {"too many tiles", MapText(64, 16, {{full}}, PICTURES), "more than 999 tiles"},
        {"offset too far", MapText(3, 1, {{{"###"}, 64.0 * 65}}, PICTURES),
         "offset by more than 64 cells"},
        {"star threshold beyond a float",
         MapText(3, 1, {{{"###"}}},
                 PICTURES + R"(,{"name":"listScrore_Stars","type":"string",)"
                            R"("value":"0,25,50,1e300"})"),
         "listScrore_Stars is not a list of numbers"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        std::optional<engine::TiledMap> map = engine::ParseTiledMapText(c.text, "LevelX.tmj");
        ASSERT_TRUE(map) << c.what;
        std::string error;
        EXPECT_FALSE(ReadLevel(*map, "LevelX.tmj", &error)) << c.what;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
    }
    // Floors far apart on an infinite map: each small, together too wide for the board.
    const std::string chunk = R"({"x":%X,"y":0,"width":1,"height":1,"data":[1]})";
    auto layer = [&](const char* name, int x) {
        std::string c = chunk;
        c.replace(c.find("%X"), 2, std::to_string(x));
        return engine::Str(R"({"type":"tilelayer","name":")", name, R"(","chunks":[)", c, "]}");
    };
    std::string text = R"({"type":"map","width":1,"height":1,"tilewidth":64,"tileheight":64,)"
                       R"("infinite":true,"properties":[)" +
                       PICTURES + R"(],"layers":[)" + layer("F1", 0) + "," + layer("F2", 3000) +
                       "]}";
    std::string error;
    engine::LogCapture log;
    std::optional<engine::TiledMap> map =
        engine::ParseTiledMapText(text, "apart.tmj", &error, LEVEL_MAP_LIMITS);
    ASSERT_TRUE(map) << error;
    EXPECT_FALSE(ReadLevel(*map, "apart.tmj", &error));
    EXPECT_NE(error.find("the floors' tiles span 3001 x 1 cells"), std::string::npos) << error;
}

TEST(LevelFile, ValidationNamesEachDesignProblem) {
    const std::string good = PICTURES;
    struct Case {
        const char* what;
        std::string text;
        int number;
        const char* problem;  // empty: the level is sound
    };
    const Case cases[] = {
        {"sound", MapText(3, 1, {{{"###"}}}, good), 5, ""},
        {"count", MapText(4, 1, {{{"####"}}}, good), 5, "4 tiles, not a multiple of 3"},
        {"no tiles", MapText(3, 1, {{{""}}}, good), 5, "no tiles at all: the game refuses"},
        {"level 1 one floor", MapText(3, 1, {{{"###"}}}, good), 1, "level 1 needs at least two"},
        {"level 1 tutorial cell taken", MapText(5, 1, {{{"###"}}, {{"..#"}}}, good), 1,
         "has a tile at (0,0) where level 1 adds its tutorial triple"},
        {"level 1 tutorial covered",
         MapText(5, 3, {{{"", "###"}}, {{""}}, {{"", "#"}, 0, 32}}, good), 1,
         "covers the tutorial tile at (-2,0)"},
        {"level 1 sound", MapText(5, 3, {{{"", "###"}}, {{""}, 0, -64}}, good), 1, ""},
        {"empty floor", MapText(3, 1, {{{"###"}}, {{""}}}, good), 5,
         "floor 2 (\"F2\") has no tiles"},
        {"no pictures", MapText(3, 1, {{{"###"}}}, ""), 5, "empty picture list"},
        {"picture 0",
         MapText(3, 1, {{{"###"}}},
                 R"({"name":"listItemDataOnMaps",)"
                 R"("type":"string","value":"0,5"})"),
         5, "picture 0 is outside 1-20"},
        {"stars order",
         MapText(3, 1, {{{"###"}}},
                 good + R"(,{"name":"listScrore_Stars",)"
                        R"("type":"string","value":"0,60,50,75"})"),
         5, "is out of order"},
        {"stars count",
         MapText(3, 1, {{{"###"}}},
                 good + R"(,{"name":"listScrore_Stars",)"
                        R"("type":"string","value":"0,50"})"),
         5, "needs 4"},
        {"grace",
         MapText(3, 1, {{{"###"}}}, good + R"(,{"name":"timeA","type":"float","value":0})"), 5,
         "grace time must be a positive"},
        {"weights",
         MapText(3, 1, {{{"###"}}},
                 good + R"(,{"name":"listXReward_Percent",)"
                        R"("type":"string","value":"50,20,20,20"})"),
         5, "adds up to 110"},
        {"too wide", MapText(10, 1, {{{"#########"}}, {{"......###"}, 32}}, good), 5,
         "9.5 cells across, at most 9"},
        {"too tall", MapText(1, 9, {{{"#", "#", "#", "#", "#", "#", "#", "#", "#"}}}, good), 5,
         "9 cells tall, at most 8"},
        {"too many floors", MapText(3, 1, std::vector<Floor>(9, Floor{{"###"}}), good), 5,
         "at most 8"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        std::optional<LevelData> level = Read(c.text);
        ASSERT_TRUE(level) << c.what;
        std::vector<std::string> problems = ValidateLevel(*level, c.number);
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(problems.empty()) << c.what << ": " << testing::PrintToString(problems);
            continue;
        }
        bool found = false;
        for (const std::string& p : problems) found = found || p.find(c.problem) != p.npos;
        EXPECT_TRUE(found) << c.what << ": " << testing::PrintToString(problems);
    }
    // A wider screen lets the wide level pass.
    std::optional<LevelData> wide =
        Read(MapText(10, 1, {{{"#########"}}, {{"......###"}, 32}}, good));
    EXPECT_TRUE(ValidateLevel(*wide, 5, LevelLimits{.maxColumns = 10}).empty());
}

// The visible board: the level screen's band between the header and the bar, across the
// fitted camera's width, centred on the board's origin.
TEST(LevelFile, VisibleBoardIsTheBandBetweenHeaderAndBar) {
    BoardView tall = FitBoardView(9, 21), authored = FitBoardView(540, 960);
    EXPECT_NEAR(authored.visibleHalfWidth, 6.21f, 1e-3);
    EXPECT_NEAR(tall.visibleHalfWidth, 6.21f, 1e-3);  // the camera keeps the width
    // 250 canvas units of header and the bar's top 386 units up plus half its height.
    EXPECT_NEAR(authored.visibleHalfHeight, (22.08f - (250 + 386) * 0.0115f - 0.765f) / 2, 1e-3);
    EXPECT_GT(tall.visibleHalfHeight, authored.visibleHalfHeight);
    EXPECT_NEAR(authored.boardY, (386 - 250) * 0.0115f / 2 + 0.765f / 2, 1e-3);
}

TEST(LevelFile, TilesOffTheVisibleBoardAreReportedPerScreen) {
    std::vector<std::string> corner(3, "####");
    std::vector<std::string> column(12, "###");
    struct Case {
        const char* what;
        std::string text;
        int number;
        std::vector<std::string> screens;  // the screens it is reported off, in order
    };
    const Case cases[] = {
        {"full 9 x 8 map",
         MapText(9, 8, {{std::vector<std::string>(8, "#########")}}, PICTURES),
         5,
         {}},
        {"4 x 3 in the corner of 40 x 40",
         MapText(40, 40, {{corner}}, PICTURES),
         5,
         {"9:16", "9:21"}},
        {"12 rows: shows only on the tall screen",
         MapText(3, 12, {{column}}, PICTURES),
         5,
         {"9:16"}},
        // Level 1's tutorial triple stands left of floor 2's holder, here six cells left.
        {"tutorial triple pushed off",
         MapText(5, 3, {{{"", "###"}}, {{""}, -384, 0}}, PICTURES),
         1,
         {"9:16", "9:21"}},
        {"the same map as another level",
         MapText(5, 3, {{{"", "###"}}, {{""}, -384, 0}}, PICTURES),
         5,
         {}},
    };
    for (const Case& c : cases) {
        std::optional<LevelData> level = Read(c.text);
        ASSERT_TRUE(level) << c.what;
        std::vector<std::string> problems = VisibleBoardProblems(*level, c.number);
        ASSERT_EQ(problems.size(), c.screens.size()) << c.what << testing::PrintToString(problems);
        for (size_t i = 0; i < problems.size(); ++i)
            EXPECT_NE(problems[i].find("tiles off the screen at " + c.screens[i]),
                      std::string::npos)
                << c.what << ": " << problems[i];
        // The checker reports the same.
        std::vector<std::string> all = ValidateLevel(*level, c.number);
        for (const std::string& p : problems)
            EXPECT_NE(std::find(all.begin(), all.end(), p), all.end()) << c.what << ": " << p;
    }
}

// The sizes that took the game minutes to start (10,800 and 90,000 tiles) are refused by the
// reader from the map's size alone, before a cell is stored.
TEST(LevelFile, LevelsFarBeyondTheScreenAreRefusedBeforeTheirCellsAreRead) {
    for (auto [side, rows] : {std::pair{120, 90}, std::pair{300, 300}}) {
        std::vector<std::string> painted(size_t(rows), std::string(size_t(side), '#'));
        std::string text = MapText(side, rows, {{painted}}, PICTURES);
        engine::LogCapture log;
        std::string error;
        EXPECT_FALSE(engine::ParseTiledMapText(text, "big.tmj", &error, LEVEL_MAP_LIMITS));
        EXPECT_NE(error.find(engine::Str("the map is ", side, " x ", rows, " cells; at most 64")),
                  std::string::npos)
            << error;
    }
}

TEST(LevelFile, GameRefusesALevelFileWithTilesOffTheScreen) {
    engine::LogCapture log;
    std::string error;
    EXPECT_FALSE(LoadLevelFile(FIXTURES + "bad-offscreen.tmj", 5, &error));
    EXPECT_NE(error.find("tiles off the screen at 9:16"), std::string::npos) << error;
    // The tools' reader still reads it, so the checker and the preview can show it.
    EXPECT_TRUE(ReadLevelFile(FIXTURES + "bad-offscreen.tmj"));
    EXPECT_TRUE(LoadLevelFile(FIXTURES + "tiled-resaved/Level7.tmj", 7));
}

TEST(LevelFile, FileSavedByTiledReadsBackToTheSamePlacements) {
    std::optional<LevelData> written = ReadLevelFile(FIXTURES + "tiled-resaved/Level7.source.tmj");
    std::optional<LevelData> resaved = ReadLevelFile(FIXTURES + "tiled-resaved/Level7.tmj");
    ASSERT_TRUE(written && resaved);
    ASSERT_EQ(written->floors.size(), resaved->floors.size());
    ASSERT_GE(written->floors.size(), 2u);
    for (size_t f = 0; f < written->floors.size(); ++f) {
        EXPECT_EQ(CellsOf(written->floors[f]), CellsOf(resaved->floors[f])) << f;
        EXPECT_EQ(written->floors[f].holderPosition, resaved->floors[f].holderPosition) << f;
    }
    EXPECT_EQ(written->listItemDataOnMaps, resaved->listItemDataOnMaps);
    EXPECT_EQ(written->configLevelGame.timeA, resaved->configLevelGame.timeA);
    EXPECT_EQ(written->configLevelGame.listScrore_Stars, resaved->configLevelGame.listScrore_Stars);
    EXPECT_EQ(written->PlacementCount(), resaved->PlacementCount());
    EXPECT_TRUE(ValidateLevel(*resaved, 7).empty());
}

TEST(LevelFile, LoadsShippedLevelsByNumberAndRefusesMissingOnes) {
    std::string previous = engine::Resources::Root();
    engine::Resources::SetRoot(TILE_ASSETS_DIR);
    engine::LogCapture log;
    std::optional<LevelData> first = LoadLevel(1);
    ASSERT_TRUE(first);
    EXPECT_GE(first->floors.size(), 2u);
    EXPECT_EQ(first->source, "NewLevel/Level1");
    EXPECT_TRUE(log.Lines().empty()) << testing::PrintToString(log.Lines());
    // The game's loader logs nothing itself: its caller logs the one line of what it does.
    std::string error;
    EXPECT_FALSE(LoadLevel(100000, &error));
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
    EXPECT_TRUE(log.Lines().empty()) << testing::PrintToString(log.Lines());
    engine::Resources::SetRoot(previous);
}

TEST(LevelFile, LevelNumberFromFileName) {
    EXPECT_EQ(LevelNumberFromPath("assets/NewLevel/Level12.tmj"), 12);
    EXPECT_EQ(LevelNumberFromPath("Level1.tmj"), 1);
    EXPECT_EQ(LevelNumberFromPath("x/Level7.source.tmj"), 7);
    EXPECT_EQ(LevelNumberFromPath("x/Level.tmj"), 0);
    EXPECT_EQ(LevelNumberFromPath("x/bad-count.tmj"), 0);
    EXPECT_EQ(LevelNumberFromPath("x/Level3b.tmj"), 0);
}
