#include "Generator.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Bot.h"
#include "Shapes.h"
#include "engine/assets/TiledMap.h"
#include "engine/core/Log.h"

namespace levelgen {

using engine::Str;

namespace {

constexpr int MAP_WIDTH = 9, MAP_HEIGHT = 8;

struct EarlyLevel {
    int tiles, floors, pictures;
};
// Levels 2 to 10: a gentle start, one new idea at a time (a second floor at level 4).
constexpr EarlyLevel EARLY[] = {{9, 1, 3},  {12, 1, 3}, {15, 2, 4}, {18, 2, 4}, {15, 1, 4},
                                {21, 2, 5}, {24, 2, 5}, {21, 2, 5}, {27, 2, 6}};

}  // namespace

RampPoint RampFor(int n) {
    RampPoint p;
    if (n <= 1) return {12, 2, 4, 0.99, false, false};
    if (n <= 10) {
        const EarlyLevel& e = EARLY[n - 2];
        return {e.tiles, e.floors, e.pictures, 0.95, false, false};
    }
    // Growth is quick at first and slows down: s = t^0.55 over levels 11..1000.
    double s = std::pow(std::min(1.0, (n - 10) / 990.0), 0.55);
    double tiles = 27 + s * 108, floors = 2 + s * 5, pictures = 6 + s * 14;
    double win = 0.85 - 0.5 * s;
    p.hard = n % 5 == 0;
    p.breather = n % 5 == 1;
    if (p.hard) {
        tiles *= 1.15;
        floors += 1;
        pictures += 1;
        win -= 0.15;
    } else if (p.breather) {
        tiles *= 0.8;
        floors -= 1;
        pictures -= 1;
        win += 0.12;
    }
    p.tiles = int(std::lround(tiles));
    p.floors = std::clamp(int(std::lround(floors)), 1, game::MAX_FLOORS);
    p.pictures = std::clamp(int(std::lround(pictures)), 3, game::MAX_PICTURE);
    p.winRate = std::clamp(win, 0.1, 0.97);
    return p;
}

float GraceTime(int pictures, int floors) {
    double t = 5 + 0.25 * (pictures - 4) + 0.3 * (floors - 1);
    return float(std::clamp(std::round(t * 2) / 2, 5.0, 10.0));
}

namespace {

// Mirror column of `c` on a floor shifted by `halfX` half cells in a map `width` wide.
int Mirror(int c, int width, int halfX) {
    return width - 1 - halfX - c;
}

// The next floor up. Modes: 0 strict pyramid (a tile on four below), 1 loose pyramid (on three
// or more, so corners round off but the floor never outgrows the one below), 2 shifted
// sideways only (on two side by side), 3 same place (full cover) thinned by a pattern.
FloorDesign NextFloor(const FloorDesign& below, int width, int height, int mode, Rng& rng) {
    FloorDesign up;
    up.cells = Mask(width, height);
    if (mode == 3) {
        up.halfX = below.halfX;
        up.halfY = below.halfY;
        int pattern = rng.Range(0, 3);
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) {
                if (!below.cells.At(c, r)) continue;
                bool edge = !below.cells.At(c - 1, r) || !below.cells.At(c + 1, r) ||
                            !below.cells.At(c, r - 1) || !below.cells.At(c, r + 1);
                bool keep = pattern == 0 ? !edge : pattern == 1 ? edge : (r % 2 == 0);
                up.cells.Set(c, r, keep);
            }
        return up;
    }
    up.halfX = 1 - below.halfX;
    up.halfY = mode == 2 ? below.halfY : 1 - below.halfY;
    const int need = mode == 0 ? 4 : mode == 1 ? 3 : 2;
    for (int r = 0; r + up.halfY < height; ++r)
        for (int c = 0; c + up.halfX < width; ++c) {
            // Cells below that this one overlaps: two columns (and two rows when shifted down).
            int c0 = up.halfX > below.halfX ? c : c - 1;
            int r0 = up.halfY > below.halfY ? r : up.halfY < below.halfY ? r - 1 : r;
            int rows = up.halfY == below.halfY ? 1 : 2;
            int support = 0;
            for (int dr = 0; dr < rows; ++dr)
                for (int dc = 0; dc < 2; ++dc) support += below.cells.At(c0 + dc, r0 + dr);
            up.cells.Set(c, r, support >= need);
        }
    return up;
}

// Removes tiles from the top down until the count is a multiple of 3, keeping the figure
// symmetric where it was: a cell on the mirror axis removes one, a mirrored pair two.
void MakeMultipleOfThree(LevelDesign& d) {
    for (int guard = 0; guard < 64 && d.TileCount() % 3 != 0; ++guard) {
        int rest = d.TileCount() % 3;
        bool removed = false;
        for (int f = int(d.floors.size()) - 1; f >= 0 && !removed; --f) {
            FloorDesign& floor = d.floors[f];
            for (int r = 0; r < d.height && !removed; ++r)
                for (int c = 0; c < d.width && !removed; ++c) {
                    if (!floor.cells.At(c, r)) continue;
                    int m = Mirror(c, d.width, floor.halfX);
                    if (rest == 1 && m == c) {
                        floor.cells.Set(c, r, false);
                        removed = true;
                    } else if (rest == 2 && m != c && floor.cells.At(m, r)) {
                        floor.cells.Set(c, r, false);
                        floor.cells.Set(m, r, false);
                        removed = true;
                    }
                }
        }
        if (!removed) {
            // No symmetric choice: take the last tile of the top floor.
            FloorDesign& top = d.floors.back();
            for (int i = int(top.cells.on.size()) - 1; i >= 0; --i)
                if (top.cells.on[i]) {
                    top.cells.on[i] = 0;
                    break;
                }
        }
        while (!d.floors.empty() && d.floors.back().cells.Count() == 0) d.floors.pop_back();
    }
}

// Places `shape` in the middle of a MAP_WIDTH x MAP_HEIGHT map.
Mask Centre(const Mask& shape) {
    Mask m(MAP_WIDTH, MAP_HEIGHT);
    int dx = (MAP_WIDTH - shape.width) / 2, dy = (MAP_HEIGHT - shape.height) / 2;
    for (int r = 0; r < shape.height; ++r)
        for (int c = 0; c < shape.width; ++c) m.Set(c + dx, r + dy, shape.At(c, r));
    return m;
}

LevelDesign Candidate(const RampPoint& want, Rng& rng) {
    LevelDesign d;
    d.width = MAP_WIDTH;
    d.height = MAP_HEIGHT;
    // Small levels get figures made to size; larger ones mostly drawn figures.
    Shape base;
    double perFloor = want.tiles / std::max(1.0, want.floors * 0.7);
    if (perFloor >= 20 && rng.Unit() < 0.75) {
        const std::vector<Shape>& drawn = DrawnShapes();
        base = drawn[rng.Range(0, int(drawn.size()))];
    } else {
        int w = std::clamp(int(std::lround(std::sqrt(perFloor * 1.3))) + rng.Range(-1, 2), 3,
                           MAP_WIDTH);
        int h = std::clamp(int(std::lround(perFloor / w)) + rng.Range(0, 2), 2, MAP_HEIGHT);
        // Odd widths keep a figure symmetric about the middle column.
        if (w % 2 == 0) w = w < MAP_WIDTH ? w + 1 : w - 1;
        base = MadeShape(rng.Range(0, MADE_SHAPE_KINDS), w, h);
    }
    d.figure = base.name;
    d.floors.push_back({Centre(base.mask), 0, 0});
    while (int(d.floors.size()) < want.floors) {
        int mode = rng.Range(0, 10);
        mode = mode < 4 ? 1 : mode < 6 ? 0 : mode < 8 ? 2 : 3;
        FloorDesign next = NextFloor(d.floors.back(), d.width, d.height, mode, rng);
        if (next.cells.Count() == 0) break;
        d.floors.push_back(std::move(next));
    }
    MakeMultipleOfThree(d);
    return d;
}

double Cost(const LevelDesign& d, const RampPoint& want, const std::vector<std::string>& history) {
    double cost = std::abs(d.TileCount() - want.tiles) / double(want.tiles);
    cost += 0.2 * std::abs(int(d.floors.size()) - want.floors);
    // Recent figures are avoided, the last one most.
    for (size_t i = 0; i < history.size(); ++i)
        if (d.figure == history[i]) cost += 0.1 + 0.3 * (i + 1) / history.size();
    if (d.TileCount() < 9) cost += 10;
    return cost;
}

// `count` pictures spread over the twenty, rotating with the level so that all are seen.
std::vector<int> PicturesFor(int levelNumber, int count) {
    std::vector<int> pictures;
    for (int k = 0; k < 3 * game::MAX_PICTURE && int(pictures.size()) < count; ++k) {
        int p = (levelNumber * 7 + k * 3) % game::MAX_PICTURE + 1;
        if (std::find(pictures.begin(), pictures.end(), p) == pictures.end()) pictures.push_back(p);
    }
    std::sort(pictures.begin(), pictures.end());
    return pictures;
}

std::optional<game::LevelData> ReadBack(const std::string& text, int levelNumber) {
    std::string name = Str("Level", levelNumber, ".tmj");
    std::optional<engine::TiledMap> map = engine::ParseTiledMapText(text, name);
    if (!map) return std::nullopt;
    return game::ReadLevel(*map, name);
}

// Level 1 teaches the game: a 3 x 3 block, and on the second floor (filled at run time with
// the tutorial triple at cells (0,0), (-1,0), (-2,0)) a holder shifted one cell right and
// half a cell up, so the triple sits centred over the block's upper rows.
LevelDesign FirstLevel() {
    LevelDesign d;
    d.width = 5;
    d.height = 5;
    d.figure = "first steps";
    Mask block(5, 5);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) block.Set(c, r);
    d.floors.push_back({block, 0, 0});
    d.floors.push_back({Mask(5, 5), 2, -1});
    d.pictures = {1, 2, 3, 4};
    d.config.timeA = 5;
    return d;
}

}  // namespace

namespace {

// The casual player's win rate of a variant with `pictures` pictures (nullopt when it is not
// a sound level).
struct Variant {
    std::string text;
    game::LevelData data;
    double win = 0;
};
std::optional<Variant> TryPictures(LevelDesign& d, int levelNumber, int pictures, uint64_t seed,
                                   int plays) {
    if (levelNumber != 1) {
        d.pictures = PicturesFor(levelNumber, pictures);
        d.config.timeA = GraceTime(pictures, int(d.floors.size()));
    }
    std::string text = WriteLevelText(d);
    std::optional<game::LevelData> data = ReadBack(text, levelNumber);
    if (!data || !game::ValidateLevel(*data, levelNumber).empty()) return std::nullopt;
    double win = PlayLevel(*data, levelNumber, plays, seed + levelNumber, Player::Casual).WinRate();
    return Variant{std::move(text), std::move(*data), win};
}

GeneratedLevel Search(int levelNumber, const RampPoint& want, Rng& rng, uint64_t seed, int plays,
                      const std::vector<std::string>& history) {
    GeneratedLevel best;
    best.winRate = -1;

    std::vector<LevelDesign> candidates;
    if (levelNumber == 1) {
        candidates.push_back(FirstLevel());
    } else {
        for (int i = 0; i < 80; ++i) candidates.push_back(Candidate(want, rng));
        std::stable_sort(candidates.begin(), candidates.end(),
                         [&](const LevelDesign& a, const LevelDesign& b) {
                             return Cost(a, want, history) < Cost(b, want, history);
                         });
        candidates.resize(10);
    }

    // The best-fitting figures first. For each, the number of pictures whose casual win rate
    // comes nearest the target: more pictures make a level harder, so a bisection over the
    // count finds it in a few plays. The first variant that fits and comes within 0.03 of the
    // target is taken; failing that, the one with the best balance of fit and win rate.
    double bestCost = 1e9;
    for (LevelDesign& d : candidates) {
        int most = std::clamp(d.TileCount() / 3, 1, game::MAX_PICTURE);
        int fewest = std::min(3, most);
        int low = fewest, high = most;
        if (levelNumber == 1) low = high = int(d.pictures.size());
        while (low <= high) {
            int pictures = (low + high) / 2;
            std::optional<Variant> v = TryPictures(d, levelNumber, pictures, seed, plays);
            if (!v) break;
            double cost = Cost(d, want, history) + 0.01 * std::abs(pictures - want.pictures) +
                          10 * std::abs(v->win - want.winRate);
            bool close = std::abs(v->win - want.winRate) < 0.03;
            if (close) {
                // A near miss is measured again on four times the deals before it counts, so
                // that luck in a few hundred games does not set a level apart.
                v->win = PlayLevel(v->data, levelNumber, 4 * plays, ~(seed + levelNumber),
                                   Player::Casual)
                             .WinRate();
                cost = Cost(d, want, history) + 0.01 * std::abs(pictures - want.pictures) +
                       10 * std::abs(v->win - want.winRate);
            }
            if (cost < bestCost) {
                bestCost = cost;
                best = {d, v->text, v->data, v->win};
            }
            if (close && std::abs(v->win - want.winRate) < 0.03) break;
            if (v->win > want.winRate)
                low = pictures + 1;  // too easy: more pictures
            else
                high = pictures - 1;
        }
        if (std::abs(best.winRate - want.winRate) < 0.03 && bestCost < 0.6) break;
    }
    return best;
}

}  // namespace

GeneratedLevel GenerateLevel(int levelNumber, uint64_t seed, int plays,
                             const std::vector<std::string>& history) {
    RampPoint want = RampFor(levelNumber);
    Rng rng(seed * 0x100000001B3ull + uint64_t(levelNumber));
    GeneratedLevel level = Search(levelNumber, want, rng, seed, plays, history);
    // A figure the casual player rarely clears even with three pictures is too much: lighten
    // it and search again.
    for (int relief = 0; relief < 3 && level.winRate < want.winRate - 0.08; ++relief) {
        want.tiles = int(want.tiles * 0.85);
        want.floors = std::max(1, want.floors - 1);
        GeneratedLevel lighter = Search(levelNumber, want, rng, seed, plays, history);
        if (std::abs(lighter.winRate - want.winRate) < std::abs(level.winRate - want.winRate))
            level = std::move(lighter);
    }
    return level;
}

}  // namespace levelgen
