// levelgen: writes assets/NewLevel/Level1.tmj ... Level1000.tmj from a seed.
//
//   levelgen [--seed S] [--out FOLDER] [--from N] [--to M] [--plays K] [--table]
//
// The same seed always writes the same files. Each level is read back with the game's reader
// and checked with its rules before it is written; --table prints the ramp per range of
// levels as a Markdown table (for docs/LEVELS.md).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Generator.h"

namespace {

struct Row {
    int level, tiles, pictures, floors;
    double win;  // the casual player's
    bool hard, breather;
};

void PrintTable(const std::vector<Row>& rows) {
    const int ranges[][2] = {{1, 1},     {2, 10},    {11, 50},   {51, 100},  {101, 200},
                             {201, 300}, {301, 500}, {501, 750}, {751, 1000}};
    std::printf(
        "| Levels | Floors | Pictures | Tiles | Casual player wins (normal / peaks / breathers) "
        "|\n");
    std::printf("|---|---|---|---|---|\n");
    for (const auto& range : ranges) {
        int minF = 99, maxF = 0, minP = 99, maxP = 0, minT = 9999, maxT = 0;
        double win[3] = {0, 0, 0};
        int count[3] = {0, 0, 0};
        for (const Row& r : rows) {
            if (r.level < range[0] || r.level > range[1]) continue;
            minF = std::min(minF, r.floors), maxF = std::max(maxF, r.floors);
            minP = std::min(minP, r.pictures), maxP = std::max(maxP, r.pictures);
            minT = std::min(minT, r.tiles), maxT = std::max(maxT, r.tiles);
            int kind = r.hard ? 1 : r.breather ? 2 : 0;
            win[kind] += r.win;
            ++count[kind];
        }
        if (count[0] + count[1] + count[2] == 0) continue;
        auto share = [&](int k) {
            return count[k] ? std::to_string(std::lround(100 * win[k] / count[k])) + "%"
                            : std::string("-");
        };
        std::printf("| %d-%d | %d-%d | %d-%d | %d-%d | %s / %s / %s |\n", range[0], range[1], minF,
                    maxF, minP, maxP, minT, maxT, share(0).c_str(), share(1).c_str(),
                    share(2).c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t seed = 20240601;
    std::string out = TILE_ASSETS_DIR "/NewLevel";
    int from = 1, to = 1000, plays = 256;
    bool table = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--seed")
            seed = std::strtoull(next(), nullptr, 10);
        else if (a == "--out")
            out = next();
        else if (a == "--from")
            from = std::atoi(next());
        else if (a == "--to")
            to = std::atoi(next());
        else if (a == "--plays")
            plays = std::atoi(next());
        else if (a == "--table")
            table = true;
        else {
            std::fprintf(stderr,
                         "usage: levelgen [--seed S] [--out FOLDER] [--from N] [--to M] "
                         "[--plays K] [--table]\n");
            return 2;
        }
    }
    if (from < 1 || to < from || plays < 1) {
        std::fprintf(stderr, "levelgen: bad range or play count\n");
        return 2;
    }
    std::vector<Row> rows;
    std::vector<std::string> history;  // figures of the last few levels
    for (int n = from; n <= to; ++n) {
        levelgen::GeneratedLevel level = levelgen::GenerateLevel(n, seed, plays, history);
        if (level.text.empty()) {
            std::fprintf(stderr, "levelgen: no sound design found for level %d\n", n);
            return 1;
        }
        std::string path = out + "/Level" + std::to_string(n) + ".tmj";
        std::ofstream file(path, std::ios::binary);
        file << level.text;
        if (!file) {
            std::fprintf(stderr, "levelgen: cannot write %s\n", path.c_str());
            return 1;
        }
        history.push_back(level.design.figure);
        if (history.size() > 6) history.erase(history.begin());
        int extra = n == 1 ? 3 : 0;
        rows.push_back({n, level.data.PlacementCount() + extra,
                        int(level.data.listItemDataOnMaps.size()), int(level.data.floors.size()),
                        level.winRate, levelgen::RampFor(n).hard, levelgen::RampFor(n).breather});
        if (!table)
            std::printf("Level%d: %s, %d tiles, %zu pictures, %zu floors, casual wins %.0f%%\n", n,
                        level.design.figure.c_str(), rows.back().tiles,
                        level.data.listItemDataOnMaps.size(), level.data.floors.size(),
                        100 * level.winRate);
    }
    if (table) PrintTable(rows);
    return 0;
}
