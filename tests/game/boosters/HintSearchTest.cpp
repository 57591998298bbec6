#include "game/boosters/HintSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

using game::HintTile;
using game::SearchHint;

namespace {
enum Picture { A = 1, B, C, D, E, X, Y };

// Floor 0: a (A), b (B), c (A); floor 1: d (B), e (A). a and c are covered.
const std::vector<HintTile> EXAMPLE = {{A, false}, {B, true}, {A, false}, {B, true}, {A, true}};
enum ExampleTile { a, b, c, d, e };

struct Case {
    const char* name;
    std::vector<HintTile> scan;
    std::vector<int> bar;
    std::vector<int> expected;
};
}  // namespace

TEST(HintSearch, ChoosesTilesAsTheBarAndBoardDemand) {
    const std::vector<Case> cases = {
        {"empty bar pulls a whole triple from under others", EXAMPLE, {}, {e, c, a}},
        {"one B in the bar is completed by two free Bs", EXAMPLE, {B}, {d, b}},
        {"one A with only one free A falls through to a triple", EXAMPLE, {A}, {e, c, a}},
        {"five in the bar takes the two earliest As", EXAMPLE, {A, C, C, D, E}, {a, c}},
        {"a repeated picture ends the first step before Y is seen",
         {{X, false}, {Y, true}, {Y, true}, {Y, true}},
         {X, X, Y},
         {3, 2, 1}},
        {"six in the bar takes the earliest A from under others",
         {{A, false}, {A, false}, {B, true}},
         {A, A, C, C, C, D},
         {0}},
        {"a picture with three in the bar blocks the six-tile search",
         {{A, true}, {B, true}},
         {C, C, C, A, A, D},
         {}},
        {"two in the bar are completed by a free tile", {{D, true}, {C, true}}, {C, C}, {1}},
        {"a full bar gets nothing", EXAMPLE, {A, B, C, D, E, X, Y}, {}},
        {"nothing on the board gets nothing", {}, {A}, {}},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(SearchHint(t.scan, t.bar).tiles, t.expected) << t.name;
    }
}

// Five in the bar, the leftmost picture three of them (its last tile still flying): the hint
// passes over it and completes the next picture instead.
TEST(HintSearch, FiveInTheBarPassesOverATripleStillFlyingIn) {
    const std::vector<HintTile> scan = {{A, false}, {A, false}, {C, false}, {C, false}};
    EXPECT_EQ(SearchHint(scan, {A, A, A, C, D}).tiles, (std::vector<int>{2, 3}));
    // Nothing else to complete: no hint rather than a pair of A left behind.
    EXPECT_TRUE(SearchHint(scan, {A, A, A, D, E}).tiles.empty());
}

TEST(HintSearch, SaysWhenItLookedForOneTileWithSixInTheBar) {
    EXPECT_TRUE(SearchHint({{A, false}}, {A, A, C, C, C, D}).searchedOneForSix);
    // Step 1 succeeds with a free A: the six-tile search never runs.
    EXPECT_FALSE(SearchHint({{A, true}}, {A, A, C, C, D, E}).searchedOneForSix);
}

// Whatever the board and the bar, the hint fits the bar, names distinct tiles of the board,
// takes tiles of one picture, and makes a triple of it: with the tiles of that picture left in
// the bar once its pending triples have vanished (three in the bar are a triple whose last
// tile is still flying).
TEST(HintSearch, RandomBoardsNeverOverfillTheBarAndEveryHintMakesATriple) {
    std::mt19937 rng(1234);
    for (int round = 0; round < 5000; ++round) {
        int pictures = 1 + int(rng() % 6);
        std::vector<HintTile> scan(rng() % 30);
        for (auto& t : scan) t = {1 + int(rng() % pictures), rng() % 2 == 0};
        // A bar as the game keeps it: equal pictures side by side.
        std::vector<int> bar;
        int fill = int(rng() % 8);
        for (int p = 1 + int(rng() % pictures), tries = 0;
             int(bar.size()) < fill && tries < pictures; p = p % pictures + 1, ++tries) {
            int run = 1 + int(rng() % 3);
            for (int k = 0; k < run && int(bar.size()) < fill; ++k) bar.push_back(p);
        }
        auto tiles = SearchHint(scan, bar).tiles;
        ASSERT_LE(bar.size() + tiles.size(), 7u);
        ASSERT_LE(tiles.size(), 3u);
        std::set<int> distinct(tiles.begin(), tiles.end());
        ASSERT_EQ(distinct.size(), tiles.size());
        for (int i : tiles) {
            ASSERT_GE(i, 0);
            ASSERT_LT(i, int(scan.size()));
            ASSERT_EQ(scan[i].picture, scan[tiles[0]].picture);
        }
        if (tiles.empty()) continue;
        const int picture = scan[tiles[0]].picture;
        const int staying = int(std::count(bar.begin(), bar.end(), picture)) % 3;
        ASSERT_GE(staying + int(tiles.size()), 3) << "bar " << ::testing::PrintToString(bar)
                                                  << " takes " << tiles.size() << " of " << picture;
    }
}
