#include "Difficulty.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

#include "Canvas.h"
#include "engine/core/Log.h"
#include "tools/levelgen/Generator.h"

namespace leveltool {

using engine::Str;

std::vector<LevelDifficulty> MeasureFiles(const std::vector<std::string>& files, int deals,
                                          uint64_t seed, int budget, int jobs) {
    // The files are read here, one after the other (the reader logs; the log is not shared
    // between threads), and only the plays are spread over the threads.
    std::vector<LevelDifficulty> out;
    std::vector<game::LevelData> levels;
    {
        // The reader's own log lines would repeat what is printed on standard error.
        engine::LogCapture quiet;
        for (const std::string& file : files) {
            std::string error;
            std::optional<game::LevelData> level = game::ReadLevelFile(file, &error);
            if (!level) {
                std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
                continue;
            }
            LevelDifficulty d;
            d.file = file;
            d.number = game::LevelNumberFromPath(file);
            d.pictures = int(level->listItemDataOnMaps.size());
            d.floors = int(level->floors.size());
            out.push_back(std::move(d));
            levels.push_back(std::move(*level));
        }
    }
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < out.size();)
            // The same deals for a level wherever it stands in the list.
            out[i].measured = levelgen::MeasureDifficulty(levels[i], out[i].number, deals,
                                                          seed + uint64_t(out[i].number), budget);
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < std::max(1, jobs); ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    return out;
}

RampKind KindOf(int number) {
    if (number <= 10) return RampKind::Early;
    if (number % 5 == 0) return RampKind::Peak;
    if (number % 5 == 1) return RampKind::Breather;
    return RampKind::Normal;
}

namespace {

double Casual(const LevelDifficulty& l) {
    return l.measured.casual.WinRate();
}

}  // namespace

std::vector<Outlier> FindOutliers(const std::vector<LevelDifficulty>& levels) {
    std::vector<Outlier> out;
    for (const LevelDifficulty& l : levels) {
        if (KindOf(l.number) == RampKind::Early || l.measured.deals == 0) continue;
        std::vector<double> around;
        for (const LevelDifficulty& m : levels)
            if (m.number != l.number && std::abs(m.number - l.number) <= 10 &&
                KindOf(m.number) == KindOf(l.number) && m.measured.deals > 0)
                around.push_back(Casual(m));
        if (around.size() < 2) continue;
        std::sort(around.begin(), around.end());
        size_t h = around.size() / 2;
        double median = around.size() % 2 ? around[h] : (around[h - 1] + around[h]) / 2;
        double p = std::clamp(median, 0.02, 0.98);
        double error = std::sqrt(p * (1 - p) / l.measured.deals);
        if (std::abs(Casual(l) - median) > std::max(0.15, 3 * error))
            out.push_back({l.number, Casual(l), median});
    }
    return out;
}

std::vector<int> BrokenBlocks(const std::vector<LevelDifficulty>& levels) {
    std::vector<int> broken;
    int last = 0;
    for (const LevelDifficulty& l : levels) last = std::max(last, l.number);
    for (int first = 11; first + 4 <= last; first += 5) {
        double normal = 0, peak = -1, breather = -1;
        int normals = 0;
        for (const LevelDifficulty& l : levels) {
            if (l.number < first || l.number > first + 4 || l.measured.deals == 0) continue;
            RampKind kind = KindOf(l.number);
            if (kind == RampKind::Peak) peak = Casual(l);
            if (kind == RampKind::Breather) breather = Casual(l);
            if (kind == RampKind::Normal) normal += Casual(l), ++normals;
        }
        if (normals == 0 || peak < 0 || breather < 0) continue;
        normal /= normals;
        if (!(peak < normal && breather > normal)) broken.push_back(first);
    }
    return broken;
}

std::vector<ShortBreather> ShortBreathers(const std::vector<LevelDifficulty>& levels) {
    std::vector<ShortBreather> out;
    for (const LevelDifficulty& b : levels) {
        if (KindOf(b.number) != RampKind::Breather || b.measured.deals == 0) continue;
        auto peak = std::find_if(levels.begin(), levels.end(), [&](const LevelDifficulty& l) {
            return l.number == b.number - 1 && l.measured.deals > 0;
        });
        if (peak == levels.end() || KindOf(peak->number) != RampKind::Peak) continue;
        double want = 1.6 * Casual(*peak);
        if (Casual(b) < want) out.push_back({b.number, Casual(*peak), Casual(b), want <= 0.97});
    }
    return out;
}

std::vector<RangeSummary> SummariseByHundred(const std::vector<LevelDifficulty>& levels) {
    std::vector<RangeSummary> out;
    for (const LevelDifficulty& l : levels) {
        if (l.number < 1 || l.measured.deals == 0) continue;
        int first = (l.number - 1) / 100 * 100 + 1;
        auto range = std::find_if(out.begin(), out.end(),
                                  [&](const RangeSummary& r) { return r.first == first; });
        if (range == out.end()) {
            out.push_back({});
            range = out.end() - 1;
            range->first = first;
            range->last = first + 99;
        }
        const levelgen::Difficulty& d = l.measured;
        range->levels++;
        range->pictures += l.pictures;
        range->floors += l.floors;
        range->tiles += d.tiles;
        range->freeShare += d.tiles ? double(d.freeAtStart) / d.tiles : 0.0;
        RampKind kind = KindOf(l.number);
        RangeSummary::Rates& rates = kind == RampKind::Peak       ? range->peak
                                     : kind == RampKind::Breather ? range->breather
                                                                  : range->normal;
        rates.levels++;
        rates.deals += d.deals;
        rates.casualWins += d.casual.wins;
        rates.strongWins += d.strong.wins;
        range->deals += d.deals;
        range->unwinnable += d.unwinnable;
        range->unknown += d.unknown;
    }
    for (RangeSummary& r : out) {
        r.pictures /= r.levels;
        r.floors /= r.levels;
        r.tiles /= r.levels;
        r.freeShare /= r.levels;
    }
    std::sort(out.begin(), out.end(),
              [](const RangeSummary& a, const RangeSummary& b) { return a.first < b.first; });
    return out;
}

engine::ImageData PlotDifficulty(const std::vector<LevelDifficulty>& levels) {
    const int plotW = 1000, plotH = 300, left = 60, right = 60, top = 40, bottom = 46;
    Canvas canvas(plotW + left + right, plotH + top + bottom, {255, 255, 255});
    int maxLevel = 1;
    for (const LevelDifficulty& l : levels) maxLevel = std::max(maxLevel, l.number);
    auto px = [&](double n) { return left + float((n - 1) / std::max(1, maxLevel - 1) * plotW); };
    auto py = [&](double rate) { return top + plotH - float(rate * plotH); };

    const Rgba grid{225, 225, 225}, ink{40, 40, 40};
    const Rgba casualDot{230, 150, 120}, casualInk{200, 70, 30};
    const Rgba strongDot{140, 180, 230}, strongInk{30, 90, 190}, outlierInk{220, 0, 120};
    canvas.PercentScale(left, top, plotW, plotH, grid, ink);
    for (int n = 0; n <= maxLevel; n += std::max(1, maxLevel / 10))
        canvas.LevelTick(px(std::max(1, n)), top, plotH, Str(std::max(1, n)), grid, ink);
    canvas.Text(float(left) + float(plotW) / 2 - 20, top + plotH + 28, "level", ink, 1.5f);
    canvas.Text(left, 10, "casual player wins", casualInk, 2);
    canvas.Text(left + 300, 10, "strong player wins", strongInk, 2);
    canvas.Text(left + 520, 10,
                "(dots: levels; lines: 25-level means; thin: targets; rings: outliers)", ink, 1.5f);
    // The generator's targets for the normal levels, thin, under the measured curves.
    for (int n = 12, last = 0; n <= maxLevel; ++n) {
        if (KindOf(n) != RampKind::Normal) continue;
        if (last) {
            levelgen::RampPoint a = levelgen::RampFor(last), b = levelgen::RampFor(n);
            canvas.Line(px(last), py(a.winRate), px(n), py(b.winRate), casualDot, 1);
            canvas.Line(px(last), py(a.strongWinRate), px(n), py(b.strongWinRate), strongDot, 1);
        }
        last = n;
    }

    for (const LevelDifficulty& l : levels) {
        float x = px(l.number);
        canvas.FillRect(x - 1, py(l.measured.strong.WinRate()) - 1, x + 2,
                        py(l.measured.strong.WinRate()) + 2, strongDot);
        canvas.FillRect(x - 1, py(Casual(l)) - 1, x + 2, py(Casual(l)) + 2, casualDot);
    }
    auto mean = [&](size_t i, bool casual) {
        double sum = 0;
        int n = 0;
        for (size_t j = i >= 12 ? i - 12 : 0; j < levels.size() && j <= i + 12; ++j, ++n)
            sum += casual ? Casual(levels[j]) : levels[j].measured.strong.WinRate();
        return n ? sum / n : 0.0;
    };
    for (size_t i = 1; i < levels.size(); ++i) {
        float x0 = px(levels[i - 1].number), x1 = px(levels[i].number);
        canvas.Line(x0, py(mean(i - 1, false)), x1, py(mean(i, false)), strongInk, 2);
        canvas.Line(x0, py(mean(i - 1, true)), x1, py(mean(i, true)), casualInk, 2);
    }
    for (const Outlier& o : FindOutliers(levels)) {
        float x = px(o.number), y = py(o.rate);
        canvas.Line(x - 5, y - 5, x + 5, y - 5, outlierInk, 1.5f);
        canvas.Line(x - 5, y + 5, x + 5, y + 5, outlierInk, 1.5f);
        canvas.Line(x - 5, y - 5, x - 5, y + 5, outlierInk, 1.5f);
        canvas.Line(x + 5, y - 5, x + 5, y + 5, outlierInk, 1.5f);
    }
    canvas.Line(left, top + plotH, left + plotW, top + plotH, ink);
    canvas.Line(left, top, left, top + plotH, ink);
    canvas.Line(left + plotW, top, left + plotW, top + plotH, ink);
    return canvas.Image();
}

}  // namespace leveltool
