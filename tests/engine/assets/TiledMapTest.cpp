#include "engine/assets/TiledMap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/core/Log.h"

using namespace engine;

namespace {

// A 3 x 2 map around one tile layer whose fields are spliced in.
std::string Map(const std::string& layerFields, const std::string& mapFields = "") {
    return R"({"type":"map","orientation":"orthogonal","width":3,"height":2,)"
           R"("tilewidth":64,"tileheight":64,"infinite":false,)" +
           mapFields + R"("tilesets":[{"firstgid":1,"source":"tiles.tsx"}],"layers":[{)" +
           layerFields + "}]}";
}

const std::string CSV_LAYER =
    R"("type":"tilelayer","name":"Floor1","id":1,"width":3,"height":2,"x":0,"y":0,)"
    R"("data":[1,0,2147483650,0,3,1610612737])";

using Cells = std::vector<std::tuple<int, int, uint32_t>>;

Cells CellsOf(const TiledLayer& layer) {
    Cells out;
    for (const TiledCell& c : layer.Cells()) out.emplace_back(c.x, c.y, c.gid);
    return out;
}

}  // namespace

TEST(TiledMap, CsvAndBase64GiveTheSameCellsWithFlipBitsMasked) {
    const std::string base64Layer =
        R"("type":"tilelayer","name":"Floor1","width":3,"height":2,"encoding":"base64",)"
        R"("compression":"","data":"AQAAAAAAAAACAACAAAAAAAMAAAABAABg")";
    for (const std::string& layer : {CSV_LAYER, base64Layer}) {
        std::optional<TiledMap> map = ParseTiledMapText(Map(layer), "t.tmj");
        ASSERT_TRUE(map);
        EXPECT_EQ(map->tileWidth, 64);
        ASSERT_EQ(map->TileLayers().size(), 1u);
        const TiledLayer& l = *map->TileLayers()[0];
        EXPECT_EQ(CellsOf(l), (Cells{{0, 0, 1}, {2, 0, 2}, {1, 1, 3}, {2, 1, 1}}));
        EXPECT_EQ(l.GidAt(2, 0), 2u);
        EXPECT_EQ(l.GidAt(1, 0), 0u);
        EXPECT_EQ(l.GidAt(5, 5), 0u);
        EXPECT_EQ(l.Cells()[1].flags, 0x80000000u);  // horizontal flip kept apart
        EXPECT_EQ(l.Bounds().width, 3);
        EXPECT_EQ(map->tilesets.at(0).source, "tiles.tsx");
    }
}

TEST(TiledMap, InfiniteMapReadsChunksAtTheirOwnPositions) {
    const std::string text = R"({"type":"map","width":30,"height":20,"tilewidth":32,
        "tileheight":32,"infinite":true,"layers":[{"type":"tilelayer","name":"F",
        "startx":-16,"starty":-16,"width":32,"height":32,"chunks":[
          {"x":0,"y":0,"width":2,"height":2,"data":[0,5,0,0]},
          {"x":-2,"y":-2,"width":2,"height":1,"data":[7,0]}]}]})";
    std::optional<TiledMap> map = ParseTiledMapText(text, "inf.tmj");
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->infinite);
    const TiledLayer& l = map->layers.at(0);
    // Reading order is by row then column whatever the chunk order.
    EXPECT_EQ(CellsOf(l), (Cells{{-2, -2, 7}, {1, 0, 5}}));
    EXPECT_EQ(l.GidAt(-2, -2), 7u);
    TiledRect b = l.Bounds();
    EXPECT_EQ((std::tuple{b.x, b.y, b.width, b.height}), (std::tuple{-2, -2, 4, 4}));
}

TEST(TiledMap, GroupLayersAreFlattenedInOrderWithOffsetsAdded) {
    const std::string text = R"({"type":"map","width":1,"height":1,"tilewidth":10,
        "tileheight":10,"layers":[
        {"type":"tilelayer","name":"A","width":1,"height":1,"data":[1],"offsetx":1},
        {"type":"group","name":"G","offsetx":5,"offsety":-10,"opacity":0.5,"visible":false,
         "layers":[
           {"type":"tilelayer","name":"B","width":1,"height":1,"data":[1],"offsety":2},
           {"type":"group","name":"H","offsetx":0.5,"layers":[
              {"type":"tilelayer","name":"C","width":1,"height":1,"data":[1],"opacity":0.5}]},
           {"type":"objectgroup","name":"notes","objects":[]}]},
        {"type":"imagelayer","name":"bg","image":"x.png"},
        {"type":"tilelayer","name":"D","width":1,"height":1,"data":[0]}]})";
    std::optional<TiledMap> map = ParseTiledMapText(text, "groups.tmj");
    ASSERT_TRUE(map);
    std::vector<std::string> names;
    for (const TiledLayer& l : map->layers) names.push_back(l.groupPath + ":" + l.name);
    EXPECT_EQ(names, (std::vector<std::string>{":A", "G:B", "G/H:C", "G:notes", ":bg", ":D"}));
    const TiledLayer& c = map->layers[2];
    EXPECT_DOUBLE_EQ(c.offsetX, 5.5);
    EXPECT_DOUBLE_EQ(c.offsetY, -10);
    EXPECT_DOUBLE_EQ(c.opacity, 0.25);
    EXPECT_FALSE(c.visible);
    EXPECT_DOUBLE_EQ(map->layers[1].offsetY, -8);
    EXPECT_EQ(map->TileLayers().size(), 4u);
    EXPECT_EQ(map->layers[3].kind, TiledLayer::Kind::Objects);
}

TEST(TiledMap, TypedPropertiesKeepTheirTypes) {
    const std::string props = R"("properties":[
        {"name":"title","type":"string","value":"Orchard"},
        {"name":"count","type":"int","value":-7},
        {"name":"speed","type":"float","value":2.5},
        {"name":"easy","type":"bool","value":true},
        {"name":"tint","type":"color","value":"#80ff0010"},
        {"name":"solid","type":"color","value":"#102030"},
        {"name":"unset","type":"color","value":""},
        {"name":"art","type":"file","value":"../art/tile.png"},
        {"name":"target","type":"object","value":12},
        {"name":"rec","type":"class","propertytype":"R","value":{"a":1}},
        {"name":"untyped","value":"plain"}],)";
    std::optional<TiledMap> map = ParseTiledMapText(Map(CSV_LAYER, props), "props.tmj");
    ASSERT_TRUE(map);
    const TiledProperties& p = map->properties;
    EXPECT_EQ(p.GetString("title"), "Orchard");
    EXPECT_EQ(p.GetInt("count"), -7);
    EXPECT_DOUBLE_EQ(p.GetFloat("count"), -7.0);  // an int serves where a float is asked
    EXPECT_DOUBLE_EQ(p.GetFloat("speed"), 2.5);
    EXPECT_EQ(p.GetInt("speed", 99), 99);  // but a float is not an int
    EXPECT_TRUE(p.GetBool("easy"));
    EXPECT_EQ(p.GetColor("tint"), (TiledColor{0xff, 0x00, 0x10, 0x80}));
    EXPECT_EQ(p.GetColor("solid"), (TiledColor{0x10, 0x20, 0x30, 0xff}));
    EXPECT_EQ(p.GetColor("unset", TiledColor{1, 2, 3, 4}), (TiledColor{1, 2, 3, 4}));
    EXPECT_EQ(p.GetString("art"), "../art/tile.png");
    EXPECT_EQ(p.Find("target")->integer, 12);
    EXPECT_EQ(p.Find("rec")->type, TiledPropertyType::Class);
    EXPECT_EQ(p.Find("rec")->text, R"({"a":1})");
    EXPECT_EQ(p.GetString("untyped"), "plain");
    EXPECT_EQ(p.GetString("missing", "fallback"), "fallback");
}

// Every refusal logs one line naming the file and the fault, and yields no map.
TEST(TiledMap, RefusalsNameTheFileAndTheFault) {
    const std::string layer = R"("type":"tilelayer","name":"F","width":3,"height":2,)";
    struct Case {
        const char* what;
        std::string text;
        const char* fault;
    };
    const Case cases[] = {
        {"bad json", R"({"type":"map",)", "malformed JSON"},
        {"not an object", "[1,2]", "not a JSON object"},
        {"a tileset document", R"({"type":"tileset"})", "not a map"},
        {"zlib", Map(layer + R"("encoding":"base64","compression":"zlib","data":"eJw=")"),
         "compressed layer data (zlib)"},
        {"gzip", Map(layer + R"("encoding":"base64","compression":"gzip","data":"H4s=")"),
         "compressed layer data (gzip)"},
        {"zstd", Map(layer + R"("encoding":"base64","compression":"zstd","data":"KLU=")"),
         "compressed layer data (zstd)"},
        {"too few cells", Map(layer + R"("data":[1,2,3])"), "has 3 cells, expected 6"},
        {"too many base64 cells",
         Map(R"("type":"tilelayer","name":"F","width":2,"height":2,"encoding":"base64",)"
             R"("data":"AQAAAAAAAAAAAAAAAgAAAAAAAAA=")"),
         "has 5 cells, expected 4"},
        {"bad base64", Map(layer + R"("encoding":"base64","data":"@@@@")"), "not valid base64"},
        {"unknown encoding", Map(layer + R"("encoding":"xml","data":"")"),
         "unknown layer encoding \"xml\""},
        {"unknown layer type", Map(R"("type":"hexlayer","name":"F")"),
         "layer \"F\": unknown layer type \"hexlayer\""},
        {"missing layer type", Map(R"("name":"F")"), "missing required field \"type\""},
        {"missing data", Map(layer.substr(0, layer.size() - 1)), "neither \"data\" nor \"chunks\""},
        {"cell not an id", Map(layer + R"("data":[1,2,3,4,5,"x"])"), "other than a tile id"},
        {"negative id", Map(layer + R"("data":[1,2,3,4,5,-1])"), "other than a tile id"},
        {"missing width", R"({"height":1,"tilewidth":1,"tileheight":1,"layers":[]})",
         "missing required field \"width\""},
        {"width not a number", R"({"width":"9","height":1,"tilewidth":1,"tileheight":1,
           "layers":[]})",
         "field \"width\" is not a whole number"},
        {"zero tile size", R"({"width":1,"height":1,"tilewidth":0,"tileheight":1,"layers":[]})",
         "must be positive"},
        {"missing layers", R"({"width":1,"height":1,"tilewidth":1,"tileheight":1})",
         "missing required field \"layers\""},
        {"chunk without x",
         Map(R"("type":"tilelayer","name":"F","chunks":[{"y":0,"width":1,)"
             R"("height":1,"data":[1]}])"),
         "chunk 0 missing required field \"x\""},
        {"chunk cell count",
         Map(R"("type":"tilelayer","name":"F","chunks":[{"x":0,"y":0,)"
             R"("width":2,"height":2,"data":[1]}])"),
         "has 1 cells, expected 4"},
        {"negative size", Map(R"("type":"tilelayer","name":"F","width":-1,"height":2,"data":[])"),
         "negative width or height"},
        {"mistyped property",
         Map(CSV_LAYER, R"("properties":[{"name":"timeA","type":"float",)"
                        R"("value":"5"}],)"),
         "property \"timeA\": value is not a number"},
        {"unknown property type",
         Map(CSV_LAYER, R"("properties":[{"name":"p","type":"vec2",)"
                        R"("value":1}],)"),
         "unknown property type \"vec2\""},
        {"bad colour",
         Map(CSV_LAYER, R"("properties":[{"name":"c","type":"color",)"
                        R"("value":"red"}],)"),
         "not a colour"},
        {"tileset without firstgid", R"({"width":1,"height":1,"tilewidth":1,"tileheight":1,
           "tilesets":[{"source":"a.tsx"}],"layers":[]})",
         "\"firstgid\""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::string error;
        EXPECT_FALSE(ParseTiledMapText(c.text, "Level9.tmj", &error)) << c.what;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_EQ(log.Lines()[0].rfind("tiled map Level9.tmj: ", 0), 0u) << log.Lines()[0];
    }
}

TEST(TiledMap, DeeplyNestedGroupsAreRefusedNotRecursedForever) {
    std::string text = R"({"width":1,"height":1,"tilewidth":1,"tileheight":1,"layers":[)";
    // 40 groups: deeper than the reader's group limit, within the JSON nesting limit.
    for (int i = 0; i < 40; ++i) text += R"({"type":"group","name":"g","layers":[)";
    for (int i = 0; i < 40; ++i) text += "]}";
    text += "]}";
    LogCapture log;
    EXPECT_FALSE(ParseTiledMapText(text, "deep.tmj"));
    EXPECT_TRUE(log.Contains("nested too deeply"));
}

// Every size, coordinate and offset is checked against the caller's limits before the cells of
// its layer are stored; within them, every sum the reader forms fits in an int.
TEST(TiledMap, RefusesMapsBeyondTheLimits) {
    const TiledLimits limits{.maxSide = 8,
                             .maxCells = 20,
                             .maxCoordinate = 100,
                             .maxTileSize = 64,
                             .maxOffsetCells = 4,
                             .maxLayers = 2};
    auto zeros = [](int n) {
        std::string d;
        for (int i = 0; i < n; ++i) d += i ? ",0" : "0";
        return d;
    };
    auto chunk = [&](long long x, int y, int w = 1, int h = 1) {
        return Str(R"({"x":)", x, R"(,"y":)", y, R"(,"width":)", w, R"(,"height":)", h,
                   R"(,"data":[)", zeros(w * h), "]}");
    };
    auto csv = [&](int w, int h, const std::string& extra = "") {
        return Str(R"("type":"tilelayer","name":"F","width":)", w, R"(,"height":)", h, extra,
                   R"(,"data":[)", zeros(w * h), "]");
    };
    struct Case {
        const char* what;
        std::string text;
        const char* fault;
    };
    const Case cases[] = {
        {"map too wide",
         R"({"width":2147483647,"height":1,"tilewidth":64,"tileheight":64,"layers":[]})",
         "the map is 2147483647 x 1 cells; at most 8"},
        {"tiles too big", R"({"width":1,"height":1,"tilewidth":65,"tileheight":64,"layers":[]})",
         "tiles are 65 x 64 pixels; at most 64"},
        {"layer too wide", Map(csv(9, 1)), "is 9 x 1 cells; at most 8"},
        {"too many cells", Map(csv(8, 3)), "more than 20 cells"},
        {"layer far off", Map(csv(1, 1, R"(,"x":101)")), "field \"x\" is 101, beyond +-100"},
        {"chunk at the largest int",
         Map(R"("type":"tilelayer","name":"F","chunks":[)" + chunk(2147483647, 0) + "]"),
         "is 2147483647, beyond +-100"},
        // Found by the fuzzer in the reader before these limits: cells at the smallest int
        // overflowed the rectangle around them.
        {"chunk at the smallest int",
         Map(R"("type":"tilelayer","name":"F","chunks":[)" + chunk(-2147483648LL, 0) + "]"),
         "is -2147483648, beyond +-100"},
        {"chunk beyond int",
         Map(R"("type":"tilelayer","name":"F","chunks":[)" + chunk(4294967296LL, 0) + "]"),
         "field \"x\" is out of range"},
        {"chunks apart",
         Map(R"("type":"tilelayer","name":"F","chunks":[)" + chunk(0, 0) + "," + chunk(90, 0) +
             "]"),
         "its chunks span 91 x 1 cells; at most 8"},
        {"offset too far", Map(csv(1, 1, R"(,"offsetx":257)")), "at most 4 cells either way"},
        {"offset of 1e308", Map(csv(1, 1, R"(,"offsety":1e308)")), "is offset by (0, 1e+308)"},
        {"group offsets adding up",
         Map(R"("type":"group","name":"G","offsetx":200,"layers":[{)" +
             csv(1, 1, R"(,"offsetx":100)") + "}]"),
         "layer \"G/F\": is offset by (300, 0)"},
        {"too many layers",
         Map(csv(1, 1) + "},{" + csv(1, 1) + "},{" + R"("type":"objectgroup","name":"O")"),
         "more than 2 layers"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::string error;
        EXPECT_FALSE(ParseTiledMapText(c.text, "big.tmj", &error, limits)) << c.what;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(log.Lines().size(), 1u) << c.what;
    }
    // At the limits themselves the map reads.
    EXPECT_TRUE(ParseTiledMapText(Map(csv(8, 2, R"(,"x":100,"offsetx":-256)")), "edge.tmj", nullptr,
                                  limits));
}

// JSON nested past the limit is refused before a document is built: printing or copying one
// would recurse once per level.
TEST(TiledMap, DeeplyNestedJsonIsRefused) {
    std::string deep = std::string(50000, '[') + std::string(50000, ']');
    std::string text =
        Map(CSV_LAYER, R"("properties":[{"name":"p","type":"class","value":)" + deep + "}],");
    LogCapture log;
    std::string error;
    EXPECT_FALSE(ParseTiledMapText(text, "deep.tmj", &error));
    EXPECT_NE(error.find("nested deeper than 100 levels"), std::string::npos) << error;
    // Within the limit, a class value is kept as its JSON text.
    std::optional<TiledMap> map =
        ParseTiledMapText(Map(CSV_LAYER, R"("properties":[{"name":"p","type":"class","value":)" +
                                             std::string(90, '[') + std::string(90, ']') + "}],"),
                          "ok.tmj");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->properties.Find("p")->text.size(), 180u);
}

// A file past the size limit is refused before it is read into memory.
TEST(TiledMap, AFileLargerThanTheLimitIsRefusedUnread) {
    const std::string path = ::testing::TempDir() + "tiled-map-size-test.tmj";
    const std::string text = Map(CSV_LAYER);
    { std::ofstream(path, std::ios::binary) << text; }
    LogCapture log;
    std::string error;
    TiledLimits small;
    small.maxFileBytes = int64_t(text.size()) - 1;
    EXPECT_FALSE(LoadTiledMapFile(path, &error, small));
    EXPECT_NE(error.find(Str("holds ", text.size(), " bytes; at most ", text.size() - 1)),
              std::string::npos)
        << error;
    small.maxFileBytes = int64_t(text.size());
    EXPECT_TRUE(LoadTiledMapFile(path, &error, small)) << error;
    std::remove(path.c_str());
}

TEST(TiledMap, MissingFileIsRefused) {
    LogCapture log;
    std::string error;
    EXPECT_FALSE(LoadTiledMapFile("/nonexistent/Level1.tmj", &error));
    EXPECT_TRUE(log.Contains("tiled map /nonexistent/Level1.tmj: cannot read the file"));
    EXPECT_FALSE(LoadTiledMap("NewLevel/NoSuchLevel"));
}
