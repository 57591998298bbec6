/*
 * Turns the analytics store's rows into a table or a plot that sets real win rates beside the
 * simulated ones. ReadPlayerFigures parses the text line by line and drops rows it cannot use,
 * while FormatPlayerReport and PlotPlayers take rows already paired with their estimates. Both
 * outputs get the interval from wins and finished attempts, and show neither rate nor interval for
 * a level nobody finished. PlotPlayers reads its level range from the first and last line, so the
 * lines must be in rising level order.
 */
#include "Players.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "Canvas.h"
#include "engine/core/Log.h"

namespace leveltool {

using engine::Str;

namespace {

// The store writes its 64-bit counts as quoted text; plain numbers are taken too.
std::optional<long long> Count(const nlohmann::json& row, const char* name) {
    auto it = row.find(name);
    if (it == row.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<long long>();
    if (!it->is_string()) return std::nullopt;
    const std::string& text = it->get_ref<const std::string&>();
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // strtoll stops at the first character it cannot use, so "12x" leaves end on the x and is
    // refused. Empty text would leave end on the terminator and pass as 0, hence its own test.
    if (text.empty() || *end != 0 || value < 0) return std::nullopt;
    return value;
}

// Rounds to a tenth of a percent: 0.4567 becomes 457, then 45.7. A missing rate prints as a dash.
std::string Rate(std::optional<double> rate) {
    return rate ? Str(double(std::lround(*rate * 1000)) / 10.0, "%") : std::string("-");
}

}  // namespace

std::optional<double> PlayerFigures::WinRate() const {
    long long finished = wins + losses;
    if (finished <= 0) return std::nullopt;
    return double(wins) / double(finished);
}

std::vector<PlayerFigures> ReadPlayerFigures(std::string_view text) {
    std::vector<PlayerFigures> rows;
    size_t at = 0;
    int number = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        // The last line may lack a newline; at then moves past the end of the text and the loop
        // stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Counted before empty lines are skipped, so the number in a message matches the line in
        // the text.
        ++number;
        if (line.empty()) continue;
        // With exceptions switched off, bad JSON yields a discarded value, which is not an object
        // and so fails the test below.
        nlohmann::json row = nlohmann::json::parse(line, nullptr, false);
        PlayerFigures f;
        bool ok = row.is_object();
        // Reads one count and clears ok when it is missing or malformed. Once ok is false the
        // later calls read nothing, so a single bad field rejects the whole row.
        auto take = [&](const char* name, long long& out) {
            std::optional<long long> value = ok ? Count(row, name) : std::nullopt;
            ok = ok && value.has_value();
            if (value) out = *value;
        };
        long long level = 0;
        take("level", level);
        take("attempts", f.attempts);
        take("wins", f.wins);
        take("losses", f.losses);
        take("revives", f.revives);
        take("boosters", f.boosters);
        take("players", f.players);
        // The range is checked on the 64-bit value, so the narrowing to int below cannot change
        // it.
        if (!ok || level < 1 || level > 100000) {
            std::fprintf(stderr, "leveltool players: line %d is not a row of the report\n", number);
            continue;
        }
        f.level = int(level);
        rows.push_back(f);
    }
    return rows;
}

// The two forms differ in more than layout: CSV gives rates as fractions and boosters as a total,
// the table gives percentages and boosters per attempt.
std::string FormatPlayerReport(const std::vector<PlayerReportLine>& lines, bool csv) {
    std::string out;
    if (csv)
        out +=
            "level,players,attempts,wins,losses,win_rate,win_low,win_high,revives,boosters,"
            "casual,strong\n";
    else
        out += Str("level  players  attempts   wins  losses  real win rate (95%)      ",
                   "revives  boosters/attempt  casual  strong\n");
    for (const PlayerReportLine& l : lines) {
        const PlayerFigures& r = l.real;
        std::optional<double> rate = r.WinRate();
        // Computed even when nothing was finished, but both forms print it only if there is a
        // rate.
        levelgen::Interval ci = levelgen::WinRateInterval(int(r.wins), int(r.wins + r.losses));
        std::optional<double> casual, strong;
        // An estimate without deals is treated like no estimate, giving an empty CSV field or a
        // dash.
        if (l.estimate && l.estimate->measured.deals > 0) {
            casual = l.estimate->measured.casual.WinRate();
            strong = l.estimate->measured.strong.WinRate();
        }
        double perAttempt = r.attempts ? double(r.boosters) / double(r.attempts) : 0.0;
        char text[256];
        if (csv) {
            // Missing values become empty strings so that every row keeps its twelve columns. The
            // temporary strings live until the call ends, so their c_str() pointers stay valid for
            // it.
            std::snprintf(text, sizeof text, "%d,%lld,%lld,%lld,%lld,%s,%s,%s,%lld,%lld,%s,%s\n",
                          r.level, r.players, r.attempts, r.wins, r.losses,
                          rate ? Str(*rate).c_str() : "", rate ? Str(ci.low).c_str() : "",
                          rate ? Str(ci.high).c_str() : "", r.revives, r.boosters,
                          casual ? Str(*casual).c_str() : "", strong ? Str(*strong).c_str() : "");
        } else {
            // Joined into one string first, so that the format can pad rate and interval together
            // as a single column.
            std::string interval =
                rate ? Str(Rate(rate), " (", Rate(ci.low), "-", Rate(ci.high), ")") : "-";
            std::snprintf(text, sizeof text,
                          "%5d  %7lld  %8lld  %5lld  %6lld  %-23s  %7lld  %16.2f  %6s  %6s\n",
                          r.level, r.players, r.attempts, r.wins, r.losses, interval.c_str(),
                          r.revives, perAttempt, Rate(casual).c_str(), Rate(strong).c_str());
        }
        out += text;
    }
    return out;
}

engine::ImageData PlotPlayers(const std::vector<PlayerReportLine>& lines) {
    const int plotW = 1000, plotH = 300, left = 60, right = 60, top = 40, bottom = 46;
    Canvas canvas(plotW + left + right, plotH + top + bottom, {255, 255, 255});
    // An empty list still gets an axis from 1 to 2.
    int first = 1, last = 2;
    if (!lines.empty()) {
        first = lines.front().real.level;
        // A single level 7 spans 7 to 8, which keeps the divisor in px above zero.
        last = std::max(first + 1, lines.back().real.level);
    }
    // The axis starts at the first reported level and not at 1: for 100 to 200, level 150 falls at
    // 60 + 500 = 560.
    auto px = [&](double n) { return left + float((n - first) / (last - first) * plotW); };
    auto py = [&](double rate) { return top + plotH - float(rate * plotH); };

    const Rgba grid{225, 225, 225}, ink{40, 40, 40};
    const Rgba casualInk{200, 70, 30}, strongInk{30, 90, 190}, realInk{20, 140, 60};
    canvas.PercentScale(left, top, plotW, plotH, grid, ink);
    // A span of 45 levels puts a tick at every fourth one; spans under 20 label every level.
    int step = std::max(1, (last - first) / 10);
    for (int n = first; n <= last; n += step)
        canvas.LevelTick(px(n), top, plotH, Str(n), grid, ink);
    canvas.Text(float(left) + float(plotW) / 2 - 20, top + plotH + 28, "level", ink, 1.5f);
    canvas.Text(left, 10, "real players win", realInk, 2);
    canvas.Text(left + 250, 10, "casual player wins", casualInk, 2);
    canvas.Text(left + 520, 10, "strong player wins", strongInk, 2);
    canvas.Text(left + 790, 10, "(bars: 95% intervals)", ink, 1.5f);

    for (const PlayerReportLine& l : lines) {
        float x = px(l.real.level);
        if (l.estimate && l.estimate->measured.deals > 0) {
            float yc = py(l.estimate->measured.casual.WinRate());
            float ys = py(l.estimate->measured.strong.WinRate());
            // The casual mark goes left of x and the strong one right of it, so that they stay
            // readable beside the real dot when the rates are close.
            canvas.FillRect(x - 7, yc - 2, x - 2, yc + 3, casualInk);
            canvas.FillRect(x + 3, ys - 2, x + 8, ys + 3, strongInk);
        }
        // A level without finished attempts keeps its estimates but gets no dot or bar.
        if (std::optional<double> rate = l.real.WinRate()) {
            levelgen::Interval ci =
                levelgen::WinRateInterval(int(l.real.wins), int(l.real.wins + l.real.losses));
            canvas.Line(x, py(ci.low), x, py(ci.high), realInk, 1.5f);
            canvas.Line(x - 3, py(ci.low), x + 3, py(ci.low), realInk, 1.5f);
            canvas.Line(x - 3, py(ci.high), x + 3, py(ci.high), realInk, 1.5f);
            // A radius of 3 on a 7-pixel square makes it nearly round.
            canvas.FillRect(x - 3, py(*rate) - 3, x + 4, py(*rate) + 4, realInk, 3);
        }
    }
    canvas.Line(left, top + plotH, left + plotW, top + plotH, ink);
    canvas.Line(left, top, left, top + plotH, ink);
    canvas.Line(left + plotW, top, left + plotW, top + plotH, ink);
    return canvas.Image();
}

}  // namespace leveltool
