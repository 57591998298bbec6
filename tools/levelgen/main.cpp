// levelgen: writes assets/NewLevel/Level1.tmj ... Level1000.tmj from a seed.
//
//   levelgen [--seed S] [--out FOLDER] [--from N] [--to M] [--plays K] [--jobs J] [--table]
//
// The same seed always writes the same files, whatever the number of threads (--jobs, default
// 4) that measure a level's variants. Each level is read back with the game's reader and
// checked with its rules before it is written; --table prints the ramp per range of levels as
// a Markdown table (for docs/LEVELS.md).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Bot.h"
#include "Generator.h"

namespace {

struct Row {
    int level, tiles, pictures, floors;
    double free;         // share of the tiles free at the start
    double win, strong;  // the casual and the strong player's win rates
    bool hard, breather;
};

void PrintTable(const std::vector<Row>& rows) {
    const int ranges[][2] = {{1, 1},     {2, 10},    {11, 50},   {51, 100},  {101, 200},
                             {201, 300}, {301, 500}, {501, 750}, {751, 1000}};
    std::printf(
        "| Levels | Floors | Pictures | Tiles | Free at the start | Casual player wins (normal / "
        "peaks / breathers) | Strong player wins (normal / peaks / breathers) |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const auto& range : ranges) {
        int minF = 99, maxF = 0, minP = 99, maxP = 0, minT = 9999, maxT = 0;
        double win[3] = {0, 0, 0}, strong[3] = {0, 0, 0}, free = 0;
        int count[3] = {0, 0, 0};
        for (const Row& r : rows) {
            if (r.level < range[0] || r.level > range[1]) continue;
            minF = std::min(minF, r.floors), maxF = std::max(maxF, r.floors);
            minP = std::min(minP, r.pictures), maxP = std::max(maxP, r.pictures);
            minT = std::min(minT, r.tiles), maxT = std::max(maxT, r.tiles);
            int kind = r.hard ? 1 : r.breather ? 2 : 0;
            win[kind] += r.win;
            strong[kind] += r.strong;
            free += r.free;
            ++count[kind];
        }
        if (count[0] + count[1] + count[2] == 0) continue;
        auto share = [&](const double* sum, int k) {
            return count[k] ? std::to_string(std::lround(100 * sum[k] / count[k])) + "%"
                            : std::string("-");
        };
        int levels = count[0] + count[1] + count[2];
        std::printf("| %d-%d | %d-%d | %d-%d | %d-%d | %.0f%% | %s / %s / %s | %s / %s / %s |\n",
                    range[0], range[1], minF, maxF, minP, maxP, minT, maxT, 100 * free / levels,
                    share(win, 0).c_str(), share(win, 1).c_str(), share(win, 2).c_str(),
                    share(strong, 0).c_str(), share(strong, 1).c_str(), share(strong, 2).c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t seed = 20240601;
    std::string out = TILE_ASSETS_DIR "/NewLevel";
    int from = 1, to = 1000, plays = 256, jobs = 4;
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
        else if (a == "--jobs")
            jobs = std::atoi(next());
        else if (a == "--table")
            table = true;
        else {
            std::fprintf(stderr,
                         "usage: levelgen [--seed S] [--out FOLDER] [--from N] [--to M] "
                         "[--plays K] [--jobs J] [--table]\n");
            return 2;
        }
    }
    if (from < 1 || to < from || plays < 1 || jobs < 1) {
        std::fprintf(stderr, "levelgen: bad range, play count or thread count\n");
        return 2;
    }
    std::vector<Row> rows;
    std::vector<std::string> history;  // figures of the last few levels
    double peakBefore = -1;            // the casual win rate of the level before, if a peak
    for (int n = from; n <= to; ++n) {
        levelgen::GeneratedLevel level =
            levelgen::GenerateLevel(n, seed, plays, history, jobs, peakBefore);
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
        peakBefore = levelgen::RampFor(n).hard ? level.winRate : -1;
        if (history.size() > 6) history.erase(history.begin());
        levelgen::BotBoard board(level.data, n);
        levelgen::RampPoint want = levelgen::RampFor(n);
        int tiles = int(board.tiles.size());
        rows.push_back({n, tiles, int(level.data.listItemDataOnMaps.size()),
                        int(level.data.floors.size()),
                        tiles ? double(board.FreeAtStart()) / tiles : 0.0, level.winRate,
                        level.strongWinRate, want.hard, want.breather});
        if (!table)
            std::printf(
                "Level%d: %s, %d tiles (%d free), %zu pictures, %zu floors, casual wins %.0f%% "
                "(target %.0f%%), strong %.0f%% (target %.0f%%)\n",
                n, level.design.figure.c_str(), tiles, board.FreeAtStart(),
                level.data.listItemDataOnMaps.size(), level.data.floors.size(), 100 * level.winRate,
                100 * want.winRate, 100 * level.strongWinRate, 100 * want.strongWinRate);
    }
    if (table) PrintTable(rows);
    return 0;
}
