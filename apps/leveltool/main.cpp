// leveltool: checks, previews and summarises level files.
//
//   leveltool check [--max-width N] [--max-height N] FILES-OR-FOLDERS...
//       Prints every problem of every level, one line each, prefixed by the file, and exits
//       0 only when all levels are sound (1 when some are not, 2 on a usage error). N is at
//       most game::LEVEL_MAX_SIDE.
//   leveltool render LEVEL.tmj -o PREVIEW.png [--cell PIXELS]
//       Draws the level's floors from above, covered tiles dark.
//   leveltool plot FOLDER -o PLOT.png [--deals N] [--seed S]
//       Tiles, pictures and floors per level as a plot, and below it the difficulty curve:
//       the two players' win rates per level over N deals (default 200; 0 leaves the curve
//       out). Prints the levels that stand out from their neighbours and the blocks of five
//       whose peak or breather does not hold.
//   leveltool stats FOLDER                 The ramp's figures as CSV on standard output.
//   leveltool difficulty [--deals N] [--seed S] [--budget P] [--jobs J] [--csv | --summary]
//                        FILES...
//       For each level, over N random deals dealt as the game deals them (default 1000):
//       the casual and the strong player's win rates with 95% confidence intervals beside the
//       generator's targets for the level, the share of tiles they clear on average, and how
//       many deals are unwinnable even with full knowledge of the pictures (a search of at
//       most P positions per deal, default 20000; "unknown" past it). The players are
//       described in tools/levelgen/Bot.h. --summary prints instead the levels by hundred
//       (figures, both players' rates on normal levels, peaks and breathers, unwinnable
//       deals) as Markdown tables, the outliers and the breathers short of 1.6 x their peak.
//   leveltool players REPORT.jsonl [--levels FOLDER] [--deals N] [--seed S] [--jobs J] [--csv]
//                     [-o PLOT.png]
//       How real players fare per level, from the studio's analytics store (the rows of
//       studio/analytics/players.sql; scripts/analytics.sh report runs both): attempts, wins,
//       losses, the win rate with its 95% interval, revives and boosters per attempt, beside
//       the casual and strong players' win rates on the same level file of FOLDER (default
//       assets/NewLevel) over N deals (default 200); the plot shows the three win rates.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Check.h"
#include "Difficulty.h"
#include "Players.h"
#include "Render.h"
#include "engine/core/Log.h"
#include "tools/levelgen/Generator.h"

namespace {

// `value` with `digits` decimals.
std::string Fixed(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: leveltool check [--max-width N] [--max-height N] FILES-OR-FOLDERS...\n"
                 "       leveltool render LEVEL.tmj -o PREVIEW.png [--cell PIXELS]\n"
                 "       leveltool plot FOLDER -o PLOT.png [--deals N] [--seed S]\n"
                 "       leveltool stats FOLDER\n"
                 "       leveltool difficulty [--deals N] [--seed S] [--budget P] [--jobs J] "
                 "[--csv | --summary] FILES-OR-FOLDERS...\n"
                 "       leveltool players REPORT.jsonl [--levels FOLDER] [--deals N] [--seed S] "
                 "[--jobs J] [--csv] [-o PLOT.png]\n");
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

void PrintRampReport(const std::vector<leveltool::LevelDifficulty>& measured);
void PrintSummary(const std::vector<leveltool::LevelDifficulty>& measured, int budget);

// The options the difficulty measures share.
struct MeasureOptions {
    int deals = 1000;
    uint64_t seed = 1;
    int budget = 20000;
    int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    bool csv = false;
    bool summary = false;
};

// Takes `args[i]` (and its value) when it is a measuring option; false on a bad value.
bool TakeMeasureOption(const std::vector<std::string>& args, size_t& i, MeasureOptions& o,
                       bool& taken) {
    taken = true;
    const std::string& a = args[i];
    if (a == "--csv" || a == "--summary") {
        (a == "--csv" ? o.csv : o.summary) = true;
        return !(o.csv && o.summary);
    }
    if (a != "--deals" && a != "--seed" && a != "--budget" && a != "--jobs") {
        taken = false;
        return true;
    }
    if (i + 1 >= args.size()) return false;
    const char* text = args[++i].c_str();
    char* end = nullptr;
    unsigned long long v = std::strtoull(text, &end, 10);
    if (!end || *end != 0 || text[0] == '-') return false;
    if (a == "--seed") {
        o.seed = v;
        return true;
    }
    if (v > 10000000) return false;
    (a == "--deals" ? o.deals : a == "--budget" ? o.budget : o.jobs) = int(v);
    return a != "--jobs" || v > 0;
}

// Two images stacked: the first above the second, the narrower one left-aligned on white.
engine::ImageData Stack(const engine::ImageData& a, const engine::ImageData& b) {
    engine::ImageData out;
    out.width = std::max(a.width, b.width);
    out.height = a.height + b.height;
    out.rgba.assign(size_t(out.width) * out.height * 4, 255);
    auto copy = [&](const engine::ImageData& from, int y0) {
        for (int y = 0; y < from.height; ++y)
            std::copy_n(&from.rgba[size_t(y) * from.width * 4], size_t(from.width) * 4,
                        &out.rgba[(size_t(y0 + y) * out.width) * 4]);
    };
    copy(a, 0);
    copy(b, a.height);
    return out;
}

int Plot(const std::vector<std::string>& args) {
    MeasureOptions options;
    options.deals = 200;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        bool taken = false;
        if (!TakeMeasureOption(args, i, options, taken)) return Usage();
        if (!taken) rest.push_back(args[i]);
    }
    if (rest.size() != 3 || rest[1] != "-o") return Usage();
    std::vector<leveltool::LevelFigures> figures = Figures(rest[0]);
    if (figures.empty()) {
        std::fprintf(stderr, "leveltool plot: no levels in %s\n", rest[0].c_str());
        return 1;
    }
    engine::ImageData image = leveltool::PlotRamp(figures);
    if (options.deals > 0) {
        std::vector<leveltool::LevelDifficulty> measured = leveltool::MeasureFiles(
            leveltool::ExpandLevelPaths({rest[0]}), options.deals, options.seed, 0, options.jobs);
        image = Stack(image, leveltool::PlotDifficulty(measured));
        PrintRampReport(measured);
    }
    return engine::SavePng(image, rest[2]) ? 0 : 1;
}

int Difficulty(const std::vector<std::string>& args) {
    MeasureOptions options;
    std::vector<std::string> paths;
    for (size_t i = 0; i < args.size(); ++i) {
        bool taken = false;
        if (!TakeMeasureOption(args, i, options, taken) || options.deals < 1) return Usage();
        if (!taken) paths.push_back(args[i]);
    }
    std::vector<std::string> files = leveltool::ExpandLevelPaths(paths);
    if (files.empty()) {
        std::fprintf(stderr, "leveltool difficulty: no level files given or found\n");
        return 2;
    }
    std::vector<leveltool::LevelDifficulty> measured =
        leveltool::MeasureFiles(files, options.deals, options.seed, options.budget, options.jobs);
    if (options.summary) {
        PrintSummary(measured, options.budget);
        return 0;
    }
    if (options.csv)
        std::printf(
            "file,level,tiles,pictures,floors,deals,casual,casual_low,casual_high,"
            "casual_cleared,strong,strong_low,strong_high,strong_cleared,unwinnable,"
            "unknown,free,casual_target,strong_target\n");
    for (const leveltool::LevelDifficulty& l : measured) {
        const levelgen::Difficulty& d = l.measured;
        levelgen::Interval c = levelgen::WinRateInterval(d.casual.wins, d.casual.plays);
        levelgen::Interval s = levelgen::WinRateInterval(d.strong.wins, d.strong.plays);
        // The generator's targets, for the files that are numbered levels.
        std::optional<levelgen::RampPoint> want;
        if (l.number >= 1) want = levelgen::RampFor(l.number);
        if (options.csv) {
            std::printf("%s,%d,%d,%d,%d,%d,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%d,%d,%d,",
                        l.file.c_str(), l.number, d.tiles, l.pictures, l.floors, d.deals,
                        d.casual.WinRate(), c.low, c.high, d.casual.ClearedShare(),
                        d.strong.WinRate(), s.low, s.high, d.strong.ClearedShare(), d.unwinnable,
                        d.unknown, d.freeAtStart);
            if (want)
                std::printf("%.4f,%.4f\n", want->winRate, want->strongWinRate);
            else
                std::printf(",\n");
            continue;
        }
        std::printf("%s: %d tiles (%d free at the start), %d pictures, %d floors; %d deals\n",
                    l.file.c_str(), d.tiles, d.freeAtStart, l.pictures, l.floors, d.deals);
        if (d.deals == 0) {
            std::printf("  not playable (tiles not in triples, or no picture)\n");
            continue;
        }
        auto target = [&](double rate) {
            return want ? engine::Str(", target ", Fixed(rate, 2)) : std::string();
        };
        std::printf("  casual player: wins %.3f (95%%: %.3f-%.3f)%s, clears %.1f%% of the tiles\n",
                    d.casual.WinRate(), c.low, c.high, target(want ? want->winRate : 0).c_str(),
                    100 * d.casual.ClearedShare());
        std::printf("  strong player: wins %.3f (95%%: %.3f-%.3f)%s, clears %.1f%% of the tiles\n",
                    d.strong.WinRate(), s.low, s.high,
                    target(want ? want->strongWinRate : 0).c_str(), 100 * d.strong.ClearedShare());
        if (options.budget > 0)
            std::printf(
                "  full knowledge: %d deal(s) unwinnable, %d unknown (at most %d "
                "positions searched per deal)\n",
                d.unwinnable, d.unknown, options.budget);
        else
            std::printf("  full knowledge: not searched; %d deal(s) both players lost\n",
                        d.unknown);
    }
    return 0;
}

void PrintRampReport(const std::vector<leveltool::LevelDifficulty>& measured) {
    std::vector<leveltool::Outlier> outliers = leveltool::FindOutliers(measured);
    std::printf("outliers (casual win rate far from the levels of the same kind around): %zu\n",
                outliers.size());
    for (const leveltool::Outlier& o : outliers)
        std::printf("  level %d: %.2f, around it %.2f (%s)\n", o.number, o.rate, o.expected,
                    o.rate > o.expected ? "much easier" : "much harder");
    std::vector<int> broken = leveltool::BrokenBlocks(measured);
    std::printf("blocks of five whose peak or breather does not hold: %zu\n", broken.size());
    for (int first : broken) std::printf("  levels %d-%d\n", first, first + 4);
    std::vector<leveltool::ShortBreather> short_ = leveltool::ShortBreathers(measured);
    size_t reachable = size_t(
        std::count_if(short_.begin(), short_.end(), [](const auto& b) { return b.reachable; }));
    std::printf(
        "breathers below 1.6 x their peak's casual win rate: %zu (%zu where 1.6 x the peak is "
        "at most 0.97)\n",
        short_.size(), reachable);
    for (const leveltool::ShortBreather& b : short_)
        std::printf("  level %d: %.2f after %.2f (1.6 x: %.2f)%s\n", b.number, b.breather, b.peak,
                    1.6 * b.peak, b.reachable ? "" : ", out of reach");
}

// A win rate of `wins` in `deals` with its 95% interval, or "-" without deals.
std::string RateCell(int wins, int deals) {
    if (deals == 0) return "-";
    levelgen::Interval i = levelgen::WinRateInterval(wins, deals);
    return engine::Str(Fixed(double(wins) / deals, 2), " (", Fixed(i.low, 2), "-", Fixed(i.high, 2),
                       ")");
}

void PrintSummary(const std::vector<leveltool::LevelDifficulty>& measured, int budget) {
    std::vector<leveltool::RangeSummary> ranges = leveltool::SummariseByHundred(measured);
    std::printf(
        "| Levels | Pictures | Floors | Tiles | Free at the start |\n|---|---|---|---|---|\n");
    for (const leveltool::RangeSummary& r : ranges)
        std::printf("| %d-%d | %.1f | %.1f | %.0f | %.0f%% |\n", r.first, r.last, r.pictures,
                    r.floors, r.tiles, 100 * r.freeShare);
    std::printf("\nWin rates (95%% intervals), the deals of each kind of level pooled:\n\n");
    std::printf(
        "| Levels | Casual: normal | peaks | breathers | Strong: normal | peaks | breathers "
        "|\n|---|---|---|---|---|---|---|\n");
    for (const leveltool::RangeSummary& r : ranges) {
        std::printf("| %d-%d", r.first, r.last);
        for (bool casual : {true, false})
            for (const leveltool::RangeSummary::Rates* k : {&r.normal, &r.peak, &r.breather})
                std::printf(" | %s",
                            RateCell(casual ? k->casualWins : k->strongWins, k->deals).c_str());
        std::printf(" |\n");
    }
    if (budget > 0) {
        std::printf(
            "\nDeals both players lost, searched with full knowledge (at most %d positions "
            "each):\n\n| Levels | Deals | Unwinnable | Unknown |\n|---|---|---|---|\n",
            budget);
        for (const leveltool::RangeSummary& r : ranges)
            std::printf("| %d-%d | %d | %d | %d |\n", r.first, r.last, r.deals, r.unwinnable,
                        r.unknown);
    }
    std::printf("\n");
    PrintRampReport(measured);
}

int Players(const std::vector<std::string>& args) {
    MeasureOptions options;
    options.deals = 200;
    std::string report, plot, folder = "assets/NewLevel";
    for (size_t i = 0; i < args.size(); ++i) {
        bool taken = false;
        if (!TakeMeasureOption(args, i, options, taken)) return Usage();
        if (taken) continue;
        if ((args[i] == "-o" || args[i] == "--levels") && i + 1 < args.size()) {
            (args[i] == "-o" ? plot : folder) = args[i + 1];
            ++i;
        } else if (report.empty() && !args[i].starts_with("-")) {
            report = args[i];
        } else {
            return Usage();
        }
    }
    if (report.empty()) return Usage();
    std::ifstream in(report, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "leveltool players: cannot read %s\n", report.c_str());
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<leveltool::PlayerReportLine> lines;
    std::vector<std::string> files;
    for (const leveltool::PlayerFigures& f : leveltool::ReadPlayerFigures(text)) {
        lines.push_back({f, std::nullopt});
        std::string file = folder + "/Level" + std::to_string(f.level) + ".tmj";
        if (std::filesystem::exists(file)) files.push_back(file);
    }
    if (options.deals > 0)
        for (leveltool::LevelDifficulty& d :
             leveltool::MeasureFiles(files, options.deals, options.seed, 0, options.jobs))
            for (leveltool::PlayerReportLine& l : lines)
                if (l.real.level == d.number) l.estimate = d;
    std::fputs(leveltool::FormatPlayerReport(lines, options.csv).c_str(), stdout);
    if (!plot.empty() && !engine::SavePng(leveltool::PlotPlayers(lines), plot)) return 1;
    return 0;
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
    if (command == "difficulty") return Difficulty(args);
    if (command == "players") return Players(args);
    return Usage();
}
