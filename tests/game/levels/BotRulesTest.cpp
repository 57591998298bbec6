// The level tools' players play the game's own rules: on a small three-floor level the real
// board (tiles, trigger areas, the bar and its animations) and the players' numbers agree on
// who covers whom, on the bar after every move of the casual player, and on the outcome.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Random.h"
#include "game/board/BoardRules.h"
#include "tests/game/board/BoardScenario.h"
#include "tools/levelgen/Bot.h"

namespace {

using boardtest::Block;
using boardtest::BoardScenario;
using boardtest::MakeLevel;
using game::ItemTile;

// 21 tiles of six pictures on three floors, each floor shifted half a cell up and right: a
// tile rests on up to four below.
game::LevelData Pyramid() {
    return MakeLevel({{{0, 0}, Block(-2, -1, 4, 3)},
                      {{0.6f, 0.6f}, Block(-2, -1, 3, 2)},
                      {{1.2f, 1.2f}, Block(-2, -1, 3, 1)}},
                     {1, 2, 3, 4, 5, 6});
}

struct BotRulesTest : BoardScenario {
    // The game's tiles by creation index (the players' tile order).
    static std::vector<ItemTile*> ByIndex(size_t count) {
        std::vector<ItemTile*> out(count, nullptr);
        for (ItemTile* t : BoardTiles())
            if (t->indexShowTile >= 0 && size_t(t->indexShowTile) < count)
                out[size_t(t->indexShowTile)] = t;
        return out;
    }
    // The free tiles the game shows, as creation indexes.
    static std::set<int> GameFree() {
        std::set<int> out;
        for (ItemTile* t : FreeTiles()) out.insert(t->indexShowTile);
        return out;
    }
};

TEST_F(BotRulesTest, CasualPlayerAndTheBoardAgreeOnCoversTheBarAndTheOutcome) {
    const game::LevelData level = Pyramid();
    const levelgen::BotBoard bot(level, 5);
    ASSERT_EQ(bot.tiles.size(), 21u);
    int wins = 0, losses = 0;
    for (uint64_t seed = 1; seed <= 12 && (wins == 0 || losses == 0); ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        engine::Random::Seed(seed);
        StartLevel(5, level);
        WaitForPlay();
        engine::Headless::Advance(0.2);  // the covers settle and free tiles take taps

        // The game's deal, as picture indexes into the level's list, in the players' order.
        std::vector<ItemTile*> tiles = ByIndex(bot.tiles.size());
        std::vector<int> deal;
        for (size_t i = 0; i < tiles.size(); ++i) {
            ASSERT_NE(tiles[i], nullptr);
            EXPECT_EQ(tiles[i]->floorIndex, bot.tiles[i].floor);
            EXPECT_EQ(tiles[i]->posTile, bot.tiles[i].cell);
            auto& pictures = level.listItemDataOnMaps;
            deal.push_back(
                int(std::find(pictures.begin(), pictures.end(), tiles[i]->itemData->Number()) -
                    pictures.begin()));
        }
        levelgen::Rng rng(seed);
        levelgen::BotGame casual = levelgen::PlayDeal(bot, deal, levelgen::Player::Casual, rng);

        // Replays the casual player's moves by tapping, comparing covers and the bar each time.
        std::vector<char> taken(bot.tiles.size(), 0);
        game::SlotBar bar;
        for (int move : casual.moves) {
            std::set<int> modelFree;
            for (size_t i = 0; i < bot.tiles.size(); ++i) {
                bool covered = false;
                for (size_t j = 0; j < bot.tiles.size(); ++j)
                    for (int below : bot.covers[j]) covered |= !taken[j] && below == int(i);
                if (!taken[i] && !covered) modelFree.insert(int(i));
            }
            ASSERT_EQ(GameFree(), modelFree) << "before taking tile " << move;
            TapAndLand(tiles[size_t(move)]);
            engine::Headless::Advance(0.15);  // a tile uncovered takes taps 0.1 s later
            taken[size_t(move)] = 1;
            bar.Take(deal[size_t(move)]);
            std::vector<int> expected;
            for (int p : bar.Pictures()) expected.push_back(level.listItemDataOnMaps[size_t(p)]);
            ASSERT_EQ(Board()->BarPictures(), expected) << "after taking tile " << move;
        }
        engine::Headless::Advance(1.5);
        EXPECT_EQ(game::Config::gameState,
                  casual.won ? game::GAME_STATE::WIN : game::GAME_STATE::LOSE);
        (casual.won ? wins : losses)++;
        engine::Destroy(&play->gameObject());
        engine::Destroy(&Board()->gameObject());
        engine::Headless::Step();
        game::Config::ResetRunState();
    }
    // Both outcomes were compared.
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 0);
}

// Eight floors of three tiles right on top of each other: only the top floor's three are free.
TEST(BotSearch, ProvesALostDealLostAndFindsTheWinOfAnother) {
    std::vector<boardtest::FloorSpec> floors(8, {{0, 0}, Block(0, 0, 3, 1)});
    const game::LevelData level = MakeLevel(floors, {1, 2, 3, 4, 5, 6, 7, 8});
    const levelgen::BotBoard bot(level, 5);
    ASSERT_EQ(bot.tiles.size(), 24u);
    // Six different pictures on the top two floors, and the third floor adds a seventh
    // whatever is taken: lost. One picture per floor: cleared floor by floor.
    std::vector<int> lost, won;
    for (int i = 0; i < 24; ++i) {
        lost.push_back((23 - i) % 8);
        won.push_back(i / 3);
    }
    EXPECT_EQ(levelgen::SolveDeal(bot, lost, 100000), levelgen::Solvable::No);
    EXPECT_EQ(levelgen::SolveDeal(bot, won, 100000), levelgen::Solvable::Yes);
    EXPECT_EQ(levelgen::SolveDeal(bot, lost, 3), levelgen::Solvable::Unknown);
    levelgen::Rng rng(1);
    EXPECT_FALSE(levelgen::PlayDeal(bot, lost, levelgen::Player::Strong, rng).won);
    levelgen::BotGame casual = levelgen::PlayDeal(bot, won, levelgen::Player::Casual, rng);
    EXPECT_TRUE(casual.won);
    EXPECT_EQ(casual.vanished, 24);
}

// The deal gives every picture whole triples, from a random order of the pictures used
// cyclically, and level 1's extra triple is one picture.
TEST(BoardRules, DealsWholeTriplesFromTheOrderCyclically) {
    struct Case {
        int placements, pictures;
        bool tutorial;
        int distinct;  // pictures that appear
    };
    for (Case c : {Case{18, 10, false, 6}, Case{36, 5, false, 5}, Case{9, 4, true, 3},
                   Case{0, 3, false, 0}}) {
        levelgen::Rng rng(3);
        std::vector<int> dealt = game::DealPictures(c.placements, c.pictures, c.tutorial,
                                                    [&](int a, int b) { return rng.Range(a, b); });
        ASSERT_EQ(dealt.size(), size_t(c.placements + (c.tutorial ? 3 : 0)));
        std::vector<int> count(size_t(c.pictures), 0);
        for (int i = 0; i < c.placements; ++i) count[size_t(dealt[size_t(i)])]++;
        int distinct = 0, most = 0, least = 1 << 20;
        for (int n : count) {
            EXPECT_EQ(n % 3, 0);
            if (n) ++distinct, most = std::max(most, n), least = std::min(least, n);
        }
        EXPECT_EQ(distinct, c.distinct) << c.placements;
        if (distinct) EXPECT_LE(most - least, 3) << c.placements;  // cyclic: 9 and 6 for 36 / 5
        if (c.tutorial) EXPECT_TRUE(dealt[9] == dealt[10] && dealt[10] == dealt[11]);
    }
    EXPECT_TRUE(game::DealPictures(4, 3, false, [](int a, int) { return a; }).empty());
    EXPECT_TRUE(game::DealPictures(3, 0, false, [](int a, int) { return a; }).empty());
}

}  // namespace
