// leveltool: checks, previews and summarises level files.
//
//   leveltool check [--max-width N] [--max-height N] FILES-OR-FOLDERS...
//       Prints every problem of every level, one line each, prefixed by the file, and exits
//       0 only when all levels are sound (1 when some are not, 2 on a usage error). N is at
//       most game::LEVEL_MAX_SIDE.
//   leveltool render LEVEL.tmj -o PREVIEW.png [--cell PIXELS]
//       Draws the level's floors from above, covered tiles dark.
//   leveltool plot FOLDER -o PLOT.png      Tiles, pictures and floors per level as a plot.
//   leveltool stats FOLDER                 The same figures as CSV on standard output.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Check.h"
#include "Render.h"
#include "engine/core/Log.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: leveltool check [--max-width N] [--max-height N] FILES-OR-FOLDERS...\n"
                 "       leveltool render LEVEL.tmj -o PREVIEW.png [--cell PIXELS]\n"
                 "       leveltool plot FOLDER -o PLOT.png\n"
                 "       leveltool stats FOLDER\n");
    return 2;
}

bool ParseCount(const char* text, int& out, long most = 1000) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end != 0 || v <= 0 || v > most) return false;
    out = int(v);
    return true;
}

int Check(const std::vector<std::string>& args) {
    game::LevelLimits limits;
    std::vector<std::string> paths;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--max-width" || args[i] == "--max-height") {
            int& target = args[i] == "--max-width" ? limits.maxColumns : limits.maxRows;
            // No level beyond the reader's limits can be read, so none could use more room.
            if (i + 1 >= args.size() ||
                !ParseCount(args[i + 1].c_str(), target, game::LEVEL_MAX_SIDE))
                return Usage();
            ++i;
        } else {
            paths.push_back(args[i]);
        }
    }
    std::vector<std::string> files = leveltool::ExpandLevelPaths(paths);
    if (files.empty()) {
        std::fprintf(stderr, "leveltool check: no level files given or found\n");
        return 2;
    }
    int unsound = 0;
    for (const std::string& file : files) {
        std::vector<std::string> problems = leveltool::CheckLevelFile(file, limits);
        for (const std::string& p : problems) std::printf("%s: %s\n", file.c_str(), p.c_str());
        if (!problems.empty()) ++unsound;
    }
    std::printf("checked %zu level(s): %d with problems\n", files.size(), unsound);
    return unsound == 0 ? 0 : 1;
}

int Render(const std::vector<std::string>& args) {
    std::string input, output;
    int cell = 48;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size()) {
            output = args[++i];
        } else if (args[i] == "--cell" && i + 1 < args.size()) {
            if (!ParseCount(args[++i].c_str(), cell)) return Usage();
        } else if (input.empty()) {
            input = args[i];
        } else {
            return Usage();
        }
    }
    if (input.empty() || output.empty()) return Usage();
    std::string error;
    std::optional<game::LevelData> level = game::ReadLevelFile(input, &error);
    if (!level) {
        std::fprintf(stderr, "%s: %s\n", input.c_str(), error.c_str());
        return 1;
    }
    engine::ImageData image =
        leveltool::RenderLevel(*level, game::LevelNumberFromPath(input), cell);
    return engine::SavePng(image, output) ? 0 : 1;
}

std::vector<leveltool::LevelFigures> Figures(const std::string& folder) {
    std::vector<leveltool::LevelFigures> out;
    engine::LogCapture quiet;
    for (const std::string& file : leveltool::ExpandLevelPaths({folder})) {
        std::optional<game::LevelData> level = game::ReadLevelFile(file);
        if (!level) continue;
        int number = game::LevelNumberFromPath(file);
        int extra = number == 1 && level->floors.size() > 1 ? 3 : 0;  // the tutorial triple
        out.push_back({number, level->PlacementCount() + extra,
                       int(level->listItemDataOnMaps.size()), int(level->floors.size())});
    }
    return out;
}

int Plot(const std::vector<std::string>& args) {
    if (args.size() != 3 || args[1] != "-o") return Usage();
    std::vector<leveltool::LevelFigures> figures = Figures(args[0]);
    if (figures.empty()) {
        std::fprintf(stderr, "leveltool plot: no levels in %s\n", args[0].c_str());
        return 1;
    }
    return engine::SavePng(leveltool::PlotRamp(figures), args[2]) ? 0 : 1;
}

int Stats(const std::vector<std::string>& args) {
    if (args.size() != 1) return Usage();
    std::printf("level,tiles,pictures,floors\n");
    for (const leveltool::LevelFigures& f : Figures(args[0]))
        std::printf("%d,%d,%d,%d\n", f.number, f.tiles, f.pictures, f.floors);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string command = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "check") return Check(args);
    if (command == "render") return Render(args);
    if (command == "plot") return Plot(args);
    if (command == "stats") return Stats(args);
    return Usage();
}
