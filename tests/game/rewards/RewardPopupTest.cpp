// The reward popup and the star chest through taps: a collect grants the list exactly once
// however often it is tapped, the doubled collect by video fails and succeeds, the level
// screen gets its play back (or stays paused under an open wheel), the menu's state is left
// alone; the chest's draw, its claim by video and its close forfeiting the set.
#include <gtest/gtest.h>

#include <map>

#include "RewardsFixture.h"
#include "engine/core/Random.h"

namespace rewardstest {
namespace {

using game::ChestPopup;
using game::ConfigItemShopData;
using game::GAME_STATE;
using game::GamePlayManager;
using game::ITEMHELP_TYPE;
using game::RewardPopup;
using game::SHOPITEM;

// The amounts behind the sums in the tests: 40 coins and 2 undos, or 80 and 4 when doubled. The
// list is const, so a doubled collect cannot change what the next test is given.
const std::vector<ConfigItemShopData> PRIZES = {{.shopItemType = SHOPITEM::COIN, .countItem = 40},
                                                {.shopItemType = SHOPITEM::UNDO, .countItem = 2}};

struct RewardPopupTest : RewardsTest {
    // Goes through GamePlayManager, so a level must have been started first. A failed assertion in
    // here only leaves this helper, and the calling test carries on.
    void OpenReward(bool x2) {
        GamePlayManager::instance->OpenRewardPopup(PRIZES, x2);
        Headless::Advance(1.4);  // the collect buttons are in
        ASSERT_TRUE(IsOpen(REWARD, "RewardPopup"));
    }
    // A popup still playing its hide counts as not closed. Waiting for both flags lets the tests
    // look at the state after the close has finished.
    static bool RewardClosed() {
        return !RewardPopup::instance->IsOpen() && !RewardPopup::instance->IsClosing();
    }
};

TEST_F(RewardPopupTest, CollectGrantsTheListOnceAndGivesPlayBack) {
    StartLevel(HouseAdsMode::Ready, 10);
    OpenReward(false);
    EXPECT_EQ(Config::gameState, GAME_STATE::WIN);
    EXPECT_FALSE(Shown(COLLECT_X2)) << "not offered";
    // The path leads to the first icon, which stands for the first prize, the coins.
    json icons =
        Fields(std::string(REWARD) + "/popup/Content/ContentReward/RewardItem", "RewardItem");
    EXPECT_EQ(icons["text"], "+40");
    Tap(COLLECT);
    // A second collect handled before the hide (a double tap) grants nothing more.
    RewardPopup::instance->TouchClose();
    ASSERT_TRUE(Headless::AdvanceUntil(RewardClosed, 2));
    // 10 coins at the start plus 40, granted once; a second grant would give 90. The undos go from
    // 3 to 5 in the same way.
    EXPECT_EQ(Config::GetCoin(), 50);
    EXPECT_EQ(Count(ITEMHELP_TYPE::UNDO), 3 + 2);
    EXPECT_EQ(GamePlayManager::instance->boosterBar.Slot(game::ITEMHELP_TYPE::UNDO).count->text,
              "5")
        << "the badges are redrawn";
    EXPECT_EQ(Config::gameState, GAME_STATE::PLAYING);
    EXPECT_EQ(RewardEvents("RewardPopUp"), 0) << "no video, no event";
}

TEST_F(RewardPopupTest, CollectDoubledFailsWithoutRewardAndThenSucceeds) {
    // In this mode the video runs but ends without a reward, unlike HouseAdsMode::None, where
    // there is no video to start.
    StartLevel(HouseAdsMode::NoReward, 10);
    OpenReward(true);
    ASSERT_TRUE(Shown(COLLECT_X2));
    Tap(COLLECT_X2);
    EXPECT_TRUE(Fields(REWARD, "RewardPopup")["locked"]) << "locked while the video runs";
    // A collect tap while the video is pending does nothing.
    RewardPopup::instance->TouchClose();
    ASSERT_TRUE(Headless::AdvanceUntil([] { return NoticeShown("Claim Reward Fail!"); }, 3));
    EXPECT_EQ(Config::GetCoin(), 10) << "nothing granted";
    EXPECT_FALSE(Fields(REWARD, "RewardPopup")["locked"]);
    EXPECT_TRUE(IsOpen(REWARD, "RewardPopup"));

    // The popup is still open with the same list, so the second try also shows that the failed one
    // left it usable.
    engine::sdk::Sdk::House()->SetMode(HouseAdsMode::Ready);
    Headless::Advance(0.5);
    Tap(COLLECT_X2);
    WatchVideo();
    ASSERT_TRUE(Headless::AdvanceUntil(RewardClosed, 2));
    // The 10 coins are untouched by the failed try, and 2 x 40 come from the video. The undos get
    // 2 x 2 on top of 3.
    EXPECT_EQ(Config::GetCoin(), 10 + 80);
    EXPECT_EQ(Count(ITEMHELP_TYPE::UNDO), 3 + 4);
    EXPECT_EQ(Fields(REWARD, "RewardPopup"), nullptr) << "closed and switched off";
    EXPECT_EQ(RewardPopup::instance->listDatas[0].countItem, 80)
        << "the records hold the doubled amounts";
    // The count covers both tries, so the video that failed must not add an event of its own.
    EXPECT_EQ(RewardEvents("RewardPopUp"), 1);
    EXPECT_EQ(Config::gameState, GAME_STATE::PLAYING);
}

TEST_F(RewardPopupTest, OnAScreenWithoutALevelTheStateIsLeftAlone) {
    StartBare(HouseAdsMode::None, 0);
    // Set by hand to a state other than WIN and PLAYING, the two that the popup goes through over
    // a level, so a change by the popup would show at the end.
    Config::gameState = GAME_STATE::START;
    // Opened directly on the popup here, not through GamePlayManager as OpenReward does.
    RewardPopup::instance->OpenRewardPopup(PRIZES, true);
    Headless::Advance(1.4);
    Tap(COLLECT_X2);
    EXPECT_TRUE(NoticeShown("No Video Available!"));
    EXPECT_FALSE(Fields(REWARD, "RewardPopup")["locked"]) << "unlocked at once";
    Tap(COLLECT);
    ASSERT_TRUE(Headless::AdvanceUntil(RewardClosed, 2));
    // The plain amount: the failed try at doubling must not leave 80 in the list.
    EXPECT_EQ(Config::GetCoin(), 40);
    EXPECT_EQ(Config::gameState, GAME_STATE::START);
}

TEST_F(RewardPopupTest, AChestDrawsCoinsAndBoostersInItsRanges) {
    StartBare(HouseAdsMode::Ready, 0);
    // A fixed seed gives the same draws on every run, so the checks that need a rare draw to turn
    // up cannot fail by chance.
    engine::Random::Seed(5);
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "full chest" : "not full");
        std::map<int, int> sizes;
        int coinsOnly = 0;
        for (int i = 0; i < 2000; ++i) {
            auto list = ChestPopup::DrawRewards(full);
            // Must hold before list[0] is read below.
            ASSERT_FALSE(list.empty());
            ASSERT_EQ(list[0].shopItemType, SHOPITEM::COIN);
            ASSERT_GE(list[0].countItem, 50);
            ASSERT_LE(list[0].countItem, 99);
            bool hint = false;
            for (const auto& r : list) {
                EXPECT_EQ(r.price, 0);
                EXPECT_GT(r.countItem, 0);
                if (r.shopItemType == SHOPITEM::SUGGEST) hint = true;
            }
            if (full) ASSERT_TRUE(hint) << "a full chest always holds a hint";
            ++sizes[int(list.size())];
            if (list.size() == 1) ++coinsOnly;
        }
        // The map is sorted by list size, so its first and last keys are the smallest and largest
        // sizes drawn. A full chest has at least coins and a hint, 2 entries; another may hold
        // coins alone, 1 entry. Both ends must really occur in the 2000 draws, not just be
        // respected.
        EXPECT_EQ(sizes.begin()->first, full ? 2 : 1);
        EXPECT_EQ(sizes.rbegin()->first, 4);
        if (!full) EXPECT_GT(coinsOnly, 0);
    }
}

TEST_F(RewardPopupTest, AChestIsGrantedByItsVideoAndForfeitedByItsClose) {
    StartLevel(HouseAdsMode::Ready, 0);
    ChestPopup::instance->OpenChestPopup(true);
    // Two seconds in, the chest is still shut and cannot be claimed. The buttons are checked 5
    // seconds later, 7 after opening, which is why the later chests are given 7 seconds at once.
    Headless::Advance(2.0);
    EXPECT_TRUE(Shown(std::string(CHEST) + "/ChestClosed")) << "the closed chest shakes first";
    EXPECT_FALSE(Shown(CHEST_CLAIM));
    Headless::Advance(5.0);
    ASSERT_TRUE(Shown(CHEST_CLAIM));
    ASSERT_TRUE(Shown(CHEST_CLOSE));
    EXPECT_TRUE(Interactable(CHEST_CLAIM)) << "a video is ready";
    // The draw is random, so the test keeps its own copy of the set before claiming and works out
    // the expected totals from it.
    const std::vector<ConfigItemShopData> drawn = ChestPopup::instance->listDatas;
    Tap(CHEST_CLAIM);
    WatchVideo();
    ASSERT_TRUE(Headless::AdvanceUntil(
        [] { return !ChestPopup::instance->IsOpen() && !ChestPopup::instance->IsClosing(); }, 2));
    // These begin with what the player owns before the claim. A set of 60 coins and 1 hint would
    // make the expected totals 60 coins, 3 undos, 5 hints and 4 shuffles.
    int coins = 0, undos = 3, hints = 4, shuffles = 4;
    for (const auto& r : drawn) {
        if (r.shopItemType == SHOPITEM::COIN) coins += r.countItem;
        if (r.shopItemType == SHOPITEM::UNDO) undos += r.countItem;
        if (r.shopItemType == SHOPITEM::SUGGEST) hints += r.countItem;
        if (r.shopItemType == SHOPITEM::SHUFFLE) shuffles += r.countItem;
    }
    EXPECT_EQ(Config::GetCoin(), coins);
    EXPECT_EQ(Count(ITEMHELP_TYPE::UNDO), undos);
    EXPECT_EQ(Count(ITEMHELP_TYPE::SUGGEST), hints);
    EXPECT_EQ(Count(ITEMHELP_TYPE::SHUFFLE), shuffles);
    EXPECT_EQ(RewardEvents("ChestCollect"), 1);

    // The next chest is closed without its video: nothing is granted.
    ChestPopup::instance->OpenChestPopup(true);
    Headless::Advance(7.0);
    Tap(CHEST_CLOSE);
    ASSERT_TRUE(Headless::AdvanceUntil(
        [] { return !ChestPopup::instance->IsOpen() && !ChestPopup::instance->IsClosing(); }, 2));
    // The totals of the first chest must still stand. A full chest holds at least 50 coins and a
    // hint, so a wrongly granted set would show in both counts.
    EXPECT_EQ(Config::GetCoin(), coins);
    EXPECT_EQ(Count(ITEMHELP_TYPE::SUGGEST), hints);
    EXPECT_EQ(Config::gameState, GAME_STATE::PLAYING);
}

TEST_F(RewardPopupTest, AChestWithoutAReadyVideoCanOnlyBeClosed) {
    StartBare(HouseAdsMode::None, 0);
    ChestPopup::instance->OpenChestPopup(false);
    Headless::Advance(7.0);
    EXPECT_FALSE(Interactable(CHEST_CLAIM));
    // Called directly because the claim button is not interactable.
    ChestPopup::instance->TouchWatchAds();  // handled anyway: no video, unlocked at once
    EXPECT_TRUE(NoticeShown("No Video Available!"));
    EXPECT_FALSE(Fields(CHEST, "ChestPopup")["locked"]);
    Tap(CHEST_CLOSE);
    Headless::Advance(1);
    // Even a chest that is not full holds at least 50 coins, so zero shows that the set was
    // forfeited.
    EXPECT_EQ(Config::GetCoin(), 0);
}

}  // namespace
}  // namespace rewardstest
