#include "LevelWriter.h"

#include <sstream>

#include "engine/core/Log.h"

namespace levelgen {

using engine::Str;

int LevelDesign::TileCount() const {
    int n = 0;
    for (const FloorDesign& f : floors) n += f.cells.Count();
    return n;
}

namespace {

template <class T>
std::string List(const std::vector<T>& values) {
    std::string out;
    for (const T& v : values) out += (out.empty() ? "" : ",") + Str(v);
    return out;
}

std::string Property(const char* name, const char* type, const std::string& value, bool quoted) {
    return Str("{\"name\":\"", name, "\",\"type\":\"", type,
               "\",\"value\":", quoted ? "\"" + value + "\"" : value, "}");
}

}  // namespace

std::string WriteLevelText(const LevelDesign& d) {
    std::ostringstream out;
    out << "{\"compressionlevel\":-1,\"height\":" << d.height << ",\"infinite\":false,\n";
    out << "\"layers\":[\n";
    for (size_t f = 0; f < d.floors.size(); ++f) {
        const FloorDesign& floor = d.floors[f];
        out << "{\"data\":[";
        for (int r = 0; r < d.height; ++r) {
            out << "\n";
            for (int c = 0; c < d.width; ++c) {
                out << (floor.cells.At(c, r) ? 1 : 0);
                if (r < d.height - 1 || c < d.width - 1) out << ",";
            }
        }
        out << "],\n\"height\":" << d.height << ",\"id\":" << f + 1 << ",\"name\":\"Floor" << f + 1
            << "\",\"offsetx\":" << floor.halfX * TILE_PIXELS / 2
            << ",\"offsety\":" << floor.halfY * TILE_PIXELS / 2
            << ",\"opacity\":1,\"type\":\"tilelayer\",\"visible\":true,\"width\":" << d.width
            << ",\"x\":0,\"y\":0}" << (f + 1 < d.floors.size() ? "," : "") << "\n";
    }
    out << "],\n\"nextlayerid\":" << d.floors.size() + 1 << ",\"nextobjectid\":1,";
    out << "\"orientation\":\"orthogonal\",\n\"properties\":[\n";
    std::vector<std::string> props = {
        Property("figure", "string", d.figure, true),
        Property("listItemDataOnMaps", "string", List(d.pictures), true),
        Property("listRewards_CoinValue", "string", List(d.config.listRewards_CoinValue), true),
        Property("listScrore_Stars", "string", List(d.config.listScrore_Stars), true),
        Property("listXReward_Percent", "string", List(d.config.listXReward_Percent), true),
        Property("listXReward_Value", "string", List(d.config.listXReward_Value), true),
        Property("timeA", "float", Str(d.config.timeA), false)};
    for (size_t i = 0; i < props.size(); ++i)
        out << props[i] << (i + 1 < props.size() ? ",\n" : "\n");
    out << "],\n\"renderorder\":\"right-down\",\"tiledversion\":\"1.8.2\",\"tileheight\":"
        << TILE_PIXELS << ",\n\"tilesets\":[{\"firstgid\":1,\"source\":\"" << TILESET_SOURCE
        << "\"}],\n\"tilewidth\":" << TILE_PIXELS
        << ",\"type\":\"map\",\"version\":\"1.8\",\"width\":" << d.width << "}\n";
    return out.str();
}

}  // namespace levelgen
