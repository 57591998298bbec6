// How real players fare on each level, from the studio's analytics store, beside the two
// documented players' estimates (Difficulty.h): the rows of studio/analytics/players.sql (one
// JSON object a line: level, attempts, wins, losses, revives, boosters, players), as a table and
// a plot in the style of the difficulty curve.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Difficulty.h"
#include "engine/assets/Resources.h"

namespace leveltool {

// One level's figures from the store.
struct PlayerFigures {
    int level = 0;
    long long attempts = 0, wins = 0, losses = 0, revives = 0, boosters = 0, players = 0;
    // Wins over finished attempts (wins and losses), or nothing when none finished.
    std::optional<double> WinRate() const;
};

// The rows of the report's query; a line that is not a row of it is skipped with a message
// on standard error naming its number.
std::vector<PlayerFigures> ReadPlayerFigures(std::string_view text);

// A level's real figures with the estimates for the same level (no estimate: measured empty).
struct PlayerReportLine {
    PlayerFigures real;
    std::optional<LevelDifficulty> estimate;
};

// The table: one line a level, real win rate with its 95% interval beside the estimates.
std::string FormatPlayerReport(const std::vector<PlayerReportLine>& lines, bool csv);

// Win rates per level: real players (dots with their 95% intervals), casual and strong estimates.
engine::ImageData PlotPlayers(const std::vector<PlayerReportLine>& lines);

}  // namespace leveltool
