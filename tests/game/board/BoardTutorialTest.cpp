// The first tutorial on level 1: three marked tiles, a hand that visits them, and the end.
#include <gtest/gtest.h>

#include "BoardScenario.h"

namespace boardtest {
namespace {

using game::Config;

using BoardTutorialTest = BoardScenario;

TEST_F(BoardTutorialTest, OnlyTheThreeMarkedTilesReactAndTheHandVisitsThemInCreationOrder) {
    StartLevel(1);
    EXPECT_EQ(Board()->slotBG->GetComponent<engine::SpriteRenderer>()->sortingLayerName, "TutUI");
    WaitForPlay();
    std::vector<engine::Ref<ItemTile>> marked(Board()->listItemTile_Tutorials.begin(),
                                              Board()->listItemTile_Tutorials.end());
    ASSERT_EQ(marked.size(), 3u);
    for (auto& t : marked) {
        EXPECT_TRUE(t->isTileTutorial);
        EXPECT_EQ(t->CurrentLayer(), "Tut");
    }
    auto handAt = [&](const engine::Ref<ItemTile>& t) {
        ASSERT_TRUE(Board()->handGuild);
        engine::Vec3 hand = Board()->handGuild->transform().Position();
        engine::Vec3 tile = t->transform().Position();
        EXPECT_NEAR(hand.x, tile.x, 1e-4);
        EXPECT_NEAR(hand.y, tile.y, 1e-4);
    };
    handAt(marked[0]);

    // A free ordinary tile ignores the tap and the finger.
    ItemTile* ordinary = nullptr;
    for (ItemTile* t : FreeTiles())
        if (!t->isTileTutorial) ordinary = t;
    ASSERT_NE(ordinary, nullptr);
    engine::Headless::Down(ScreenOf(ordinary));
    engine::Headless::Step(3);
    EXPECT_EQ(ordinary->CurrentLayer(), "Floor1");
    engine::Headless::Up(ScreenOf(ordinary));
    engine::Headless::Step();
    EXPECT_EQ(ordinary->itemTileState, ITEMTILE_STATE::FLOOR);

    // Tapped out of order, the hand still goes to the first remaining in creation order.
    TapAndLand(marked[2].Get());
    EXPECT_EQ(marked[2]->CurrentLayer(), "TutMove");
    handAt(marked[0]);
    TapAndLand(marked[0].Get());
    handAt(marked[1]);
    EXPECT_FALSE(Config::GetTut_1_Finished());
    Tap(marked[1].Get());
    EXPECT_TRUE(Config::GetTut_1_Finished());
    engine::Headless::Step();
    EXPECT_FALSE(Board()->handGuild);
    EXPECT_EQ(Board()->slotBG->GetComponent<engine::SpriteRenderer>()->sortingLayerName, "Default");

    // The triple vanishes, and now every free tile takes a tap.
    engine::Headless::Advance(0.8);
    EXPECT_TRUE(Board()->listItemSlots.empty());
    TapAndLand(ordinary);
    EXPECT_EQ(ordinary->itemTileState, ITEMTILE_STATE::SLOT);
}

}  // namespace
}  // namespace boardtest
