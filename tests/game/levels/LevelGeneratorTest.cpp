#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/board/LevelFile.h"
#include "tools/levelgen/Bot.h"
#include "tools/levelgen/Generator.h"

using namespace levelgen;

namespace {

// A level whose floors are given as rows of '#' (top row first), each floor shifted by the
// given half cells; read through the real writer and reader.
game::LevelData Build(const std::vector<std::vector<std::string>>& floors, int pictures,
                      std::vector<int> half = {}) {
    LevelDesign d;
    d.width = 9;
    d.height = 8;
    for (size_t f = 0; f < floors.size(); ++f) {
        FloorDesign floor{Mask(9, 8), f < half.size() ? half[f] : 0, f < half.size() ? half[f] : 0};
        for (size_t r = 0; r < floors[f].size(); ++r)
            for (size_t c = 0; c < floors[f][r].size(); ++c)
                floor.cells.Set(int(c), int(r), floors[f][r][c] == '#');
        d.floors.push_back(floor);
    }
    for (int p = 1; p <= pictures; ++p) d.pictures.push_back(p);
    std::optional<engine::TiledMap> map = engine::ParseTiledMapText(WriteLevelText(d), "t");
    EXPECT_TRUE(map);
    std::optional<game::LevelData> level = game::ReadLevel(*map, "t");
    EXPECT_TRUE(level);
    return *level;
}

}  // namespace

TEST(LevelGenerator, SameSeedSameLevelsOtherSeedOtherLevels) {
    std::vector<std::string> history;
    for (int n : {1, 2, 37, 400}) {
        GeneratedLevel a = GenerateLevel(n, 7, 16, history);
        GeneratedLevel b = GenerateLevel(n, 7, 16, history);
        EXPECT_EQ(a.text, b.text) << n;
        EXPECT_TRUE(game::ValidateLevel(a.data, n).empty()) << n;
    }
    EXPECT_NE(GenerateLevel(400, 7, 16, history).text, GenerateLevel(400, 8, 16, history).text);
}

TEST(LevelGenerator, FirstLevelLeavesRoomForTheTutorialTriple) {
    GeneratedLevel first = GenerateLevel(1, 1, 16, {});
    ASSERT_EQ(first.data.floors.size(), 2u);
    EXPECT_EQ(first.data.PlacementCount(), 9);
    EXPECT_TRUE(first.data.floors[1].cells.empty());
    // The triple lands centred: floor 2's holder is one cell right of the origin.
    EXPECT_FLOAT_EQ(first.data.floors[1].TilePosition(game::TUTORIAL_CELLS[1]).x, 0.0f);
    EXPECT_TRUE(game::ValidateLevel(first.data, 1).empty());
}

TEST(LevelGenerator, RampGrowsWithPeaksAndBreathers) {
    EXPECT_LE(RampFor(2).tiles, 12);
    for (int n = 2; n <= 10; ++n) EXPECT_LE(RampFor(n).floors, 2) << n;
    EXPECT_LT(RampFor(100).tiles, RampFor(900).tiles);
    EXPECT_LT(RampFor(100).pictures, RampFor(900).pictures);
    EXPECT_TRUE(RampFor(300).hard);
    EXPECT_TRUE(RampFor(301).breather);
    EXPECT_GT(RampFor(300).tiles, RampFor(299).tiles);
    EXPECT_LT(RampFor(301).tiles, RampFor(299).tiles);
    EXPECT_LE(RampFor(1000).floors, game::MAX_FLOORS);
    EXPECT_LE(RampFor(1000).pictures, game::MAX_PICTURE);
    EXPECT_EQ(GraceTime(4, 1), 5.0f);
    EXPECT_EQ(GraceTime(20, 8), 10.0f);
}

TEST(LevelGenerator, BotWinsOpenBoardsAndSometimesLosesTallTowers) {
    // Nine free tiles of three pictures: the bar never holds more than six.
    game::LevelData open = Build({{"", "", "", "#########"}}, 3);
    EXPECT_EQ(PlayLevel(open, 5, 50, 1).WinRate(), 1.0);

    // Seven floors right on top of each other, three tiles each: only the top three are free
    // at a time, so with seven pictures some deals fill the bar.
    std::vector<std::vector<std::string>> tower(7, {"", "", "", "...###"});
    game::LevelData tall = Build(tower, 7);
    BotResult r = PlayLevel(tall, 5, 200, 1);
    EXPECT_GT(r.WinRate(), 0.0);
    EXPECT_LT(r.WinRate(), 1.0);

    // Unplayable inputs give no games rather than a crash.
    game::LevelData noPictures = Build({{"", "", "", "###"}}, 0);
    EXPECT_EQ(PlayLevel(noPictures, 5, 10, 1).plays, 0);
}
