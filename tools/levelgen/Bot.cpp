#include "Bot.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace levelgen {

uint64_t Rng::Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Rng::Range(int a, int b) {
    return b <= a ? a : a + int(Next() % uint64_t(b - a));
}

double Rng::Unit() {
    return double(Next() >> 11) / double(1ull << 53);
}

const char* PlayerName(Player player) {
    return player == Player::Casual ? "casual" : "strong";
}

BotBoard::BotBoard(const game::LevelData& level, int levelNumber)
    : pictureCount(int(level.listItemDataOnMaps.size())),
      tutorialTriple(levelNumber == 1 && !level.floors.empty()),
      tiles(game::PlaceBoardTiles(level, levelNumber)),
      covers(game::CoverLists(tiles)),
      coveredBy(tiles.size(), 0) {
    for (const std::vector<int>& below : covers)
        for (int j : below) coveredBy[size_t(j)]++;
}

bool BotBoard::Playable() const {
    int own = int(tiles.size()) - (tutorialTriple ? game::TRIPLE : 0);
    return pictureCount > 0 && own % game::TRIPLE == 0;
}

int BotBoard::FreeAtStart() const {
    return int(std::count(coveredBy.begin(), coveredBy.end(), 0));
}

std::vector<int> BotBoard::Deal(Rng& rng) const {
    int own = int(tiles.size()) - (tutorialTriple ? game::TRIPLE : 0);
    return game::DealPictures(own, pictureCount, tutorialTriple,
                              [&rng](int a, int b) { return rng.Range(a, b); });
}

namespace {

// A board in play: which tiles are left and how many tiles still cover each.
struct Board {
    explicit Board(const BotBoard& b) : onBoard(b.tiles.size(), 1), coveredBy(b.coveredBy) {}
    std::vector<char> onBoard;
    std::vector<int> coveredBy;
    bool Free(size_t i) const { return onBoard[i] && coveredBy[i] == 0; }
    void Remove(const BotBoard& b, int i) {
        onBoard[size_t(i)] = 0;
        for (int below : b.covers[size_t(i)]) coveredBy[size_t(below)]--;
    }
    void PutBack(const BotBoard& b, int i) {
        onBoard[size_t(i)] = 1;
        for (int below : b.covers[size_t(i)]) coveredBy[size_t(below)]++;
    }
};

// The strong player's score of taking free tile i (higher is better).
double StrongScore(const BotBoard& b, const Board& board, const std::vector<int>& deal,
                   const std::vector<int>& inBar, const std::vector<int>& freeCount, int barSize,
                   int i) {
    int p = deal[size_t(i)];
    double score = 0;
    if (inBar[size_t(p)] == 2)
        score = 1000;  // completes a triple
    else if (inBar[size_t(p)] == 1 && freeCount[size_t(p)] >= 2)
        score = 900;  // and the next does
    else if (inBar[size_t(p)] == 0 && freeCount[size_t(p)] >= 3)
        score = 800 - barSize;  // a whole triple
    else if (inBar[size_t(p)] == 1)
        score = 300 - 40 * barSize;
    else
        score = 100 - 60 * barSize;
    // Uncovering tiles opens choices; a tile that blocks many is worth taking.
    int opens = 0;
    for (int below : b.covers[size_t(i)])
        if (board.onBoard[size_t(below)] && board.coveredBy[size_t(below)] == 1) ++opens;
    return score + 12 * opens + 3 * b.tiles[size_t(i)].floor;
}

int ChooseCasual(const std::vector<int>& freeTiles, const std::vector<int>& deal,
                 const std::vector<int>& inBar, const std::vector<int>& freeCount, Rng& rng) {
    // The best class present: twice in the bar, once, none; within it the picture with the
    // most free tiles; the remaining ties at random.
    int bestClass = -1, bestFree = -1, seen = 0, chosen = -1;
    for (int i : freeTiles) {
        int p = deal[size_t(i)];
        int cls = std::min(inBar[size_t(p)], 2);
        int free = freeCount[size_t(p)];
        if (cls > bestClass || (cls == bestClass && free > bestFree)) {
            bestClass = cls, bestFree = free, seen = 1, chosen = i;
        } else if (cls == bestClass && free == bestFree && rng.Range(0, ++seen) == 0) {
            chosen = i;
        }
    }
    return chosen;
}

}  // namespace

BotGame PlayDeal(const BotBoard& b, const std::vector<int>& deal, Player player, Rng& rng) {
    BotGame game;
    if (deal.size() != b.tiles.size()) return game;
    Board board(b);
    game::SlotBar bar;
    std::vector<int> inBar(size_t(b.pictureCount), 0), freeCount(size_t(b.pictureCount), 0);
    std::vector<int> freeTiles;
    for (size_t left = b.tiles.size(); left > 0; --left) {
        freeTiles.clear();
        std::fill(freeCount.begin(), freeCount.end(), 0);
        std::fill(inBar.begin(), inBar.end(), 0);
        for (int p : bar.Pictures()) inBar[size_t(p)]++;
        for (size_t i = 0; i < b.tiles.size(); ++i)
            if (board.Free(i)) {
                freeTiles.push_back(int(i));
                freeCount[size_t(deal[i])]++;
            }
        if (freeTiles.empty()) return game;  // cannot happen: a top tile is always free
        int chosen = -1;
        if (player == Player::Casual) {
            chosen = ChooseCasual(freeTiles, deal, inBar, freeCount, rng);
        } else {
            double best = -1e18;
            for (int i : freeTiles) {
                double score =
                    StrongScore(b, board, deal, inBar, freeCount, int(bar.Pictures().size()), i) +
                    rng.Unit();
                if (score > best) best = score, chosen = i;
            }
        }
        board.Remove(b, chosen);
        game.moves.push_back(chosen);
        game::SlotBar::Landing landing = bar.Take(deal[size_t(chosen)]);
        if (landing == game::SlotBar::Landing::Triple) game.vanished += game::TRIPLE;
        if (landing == game::SlotBar::Landing::Lost) return game;
    }
    game.won = true;
    return game;
}

namespace {

// Depth-first search over the tiles taken. The bar is a function of the tiles taken (each
// picture holds its count taken modulo three), so a position is the set of tiles taken, kept
// as a hash; positions already lost from are not searched again.
class Search {
  public:
    Search(const BotBoard& b, const std::vector<int>& deal, int budget)
        : b(b), deal(deal), board(b), inBar(size_t(b.pictureCount), 0), budget(budget) {
        Rng keys(0x5EEDull + b.tiles.size());
        for (size_t i = 0; i < b.tiles.size(); ++i) key.push_back(keys.Next());
    }

    Solvable Run() {
        int r = Visit(int(b.tiles.size()));
        return r > 0 ? Solvable::Yes : r == 0 ? Solvable::No : Solvable::Unknown;
    }

  private:
    // 1 cleared, 0 lost, -1 out of budget.
    int Visit(int left) {
        if (left == 0) return 1;
        if (lost.count(hash)) return 0;
        if (++visited > budget) return -1;

        std::vector<int> freeCount(size_t(b.pictureCount), 0), moves;
        for (size_t i = 0; i < b.tiles.size(); ++i)
            if (board.Free(i)) freeCount[size_t(deal[i])]++;
        // Free tiles that uncover nothing are interchangeable within their picture: one each.
        std::vector<char> idleTried(size_t(b.pictureCount), 0);
        for (size_t i = 0; i < b.tiles.size(); ++i) {
            if (!board.Free(i)) continue;
            bool uncovers = false;
            for (int below : b.covers[i]) uncovers = uncovers || board.onBoard[size_t(below)];
            int p = deal[i];
            if (!uncovers) {
                if (idleTried[size_t(p)]) continue;
                idleTried[size_t(p)] = 1;
            }
            moves.push_back(int(i));
        }
        std::vector<std::pair<double, int>> ordered;
        ordered.reserve(moves.size());
        for (int i : moves)
            ordered.push_back({-StrongScore(b, board, deal, inBar, freeCount, barSize, i), i});
        std::sort(ordered.begin(), ordered.end());

        for (auto [score, i] : ordered) {
            int p = deal[size_t(i)];
            int before = inBar[size_t(p)];
            if (before < 2 && barSize + 1 >= game::BAR_PLACES) continue;  // fills the bar
            Take(i, p, before);
            int r = Visit(left - 1);
            Return(i, p, before);
            if (r != 0) return r;
        }
        lost.insert(hash);
        return 0;
    }
    void Take(int i, int p, int before) {
        board.Remove(b, i);
        hash ^= key[size_t(i)];
        inBar[size_t(p)] = (before + 1) % game::TRIPLE;
        barSize += before == 2 ? -2 : 1;
    }
    void Return(int i, int p, int before) {
        board.PutBack(b, i);
        hash ^= key[size_t(i)];
        inBar[size_t(p)] = before;
        barSize -= before == 2 ? -2 : 1;
    }

    const BotBoard& b;
    const std::vector<int>& deal;
    Board board;
    std::vector<int> inBar;
    int barSize = 0;
    uint64_t hash = 0;
    std::vector<uint64_t> key;
    std::unordered_set<uint64_t> lost;
    int budget = 0, visited = 0;
};

}  // namespace

Solvable SolveDeal(const BotBoard& b, const std::vector<int>& deal, int budget) {
    if (deal.size() != b.tiles.size()) return Solvable::No;
    return Search(b, deal, budget).Run();
}

BotResult PlayLevel(const game::LevelData& level, int levelNumber, int plays, uint64_t seed,
                    Player player) {
    BotResult result;
    BotBoard board(level, levelNumber);
    if (!board.Playable()) return result;
    Rng rng(seed);
    for (int k = 0; k < plays; ++k) {
        std::vector<int> deal = board.Deal(rng);
        BotGame game = PlayDeal(board, deal, player, rng);
        result.plays++;
        result.wins += game.won;
        result.cleared += board.tiles.empty() ? 1.0 : double(game.vanished) / board.tiles.size();
    }
    return result;
}

Interval WinRateInterval(int wins, int plays) {
    if (plays <= 0) return {0, 1};
    const double z = 1.96, n = plays, p = wins / n;
    double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

Difficulty MeasureDifficulty(const game::LevelData& level, int levelNumber, int deals,
                             uint64_t seed, int budget) {
    Difficulty d;
    BotBoard board(level, levelNumber);
    d.tiles = int(board.tiles.size());
    d.freeAtStart = board.FreeAtStart();
    if (!board.Playable()) return d;
    // Deals from one stream and play choices from another, so the deals do not depend on
    // how the players played them.
    Rng dealer(seed), chooser(seed ^ 0xC0FFEEull);
    auto record = [&](BotResult& r, const BotGame& g) {
        r.plays++;
        r.wins += g.won;
        r.cleared += d.tiles ? double(g.vanished) / d.tiles : 1.0;
    };
    for (int k = 0; k < deals; ++k) {
        std::vector<int> deal = board.Deal(dealer);
        BotGame casual = PlayDeal(board, deal, Player::Casual, chooser);
        BotGame strong = PlayDeal(board, deal, Player::Strong, chooser);
        record(d.casual, casual);
        record(d.strong, strong);
        d.deals++;
        if (casual.won || strong.won) {
            d.winnable++;
            continue;
        }
        Solvable s = budget > 0 ? SolveDeal(board, deal, budget) : Solvable::Unknown;
        (s == Solvable::Yes ? d.winnable : s == Solvable::No ? d.unwinnable : d.unknown)++;
    }
    return d;
}

}  // namespace levelgen
