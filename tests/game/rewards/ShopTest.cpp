// The coin shop through taps: packs bought with exactly their price and with too few coins,
// the daily gift once a calendar day, video coins up to ten a day and the next day's refill, a
// video claim using up the day's gift, a date moved back, failed and missing videos, and every
// opening hiding the extra entries and showing the top of the list.
#include <gtest/gtest.h>

#include <regex>

#include "RewardsFixture.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace rewardstest {
namespace {

using game::GamePlayManager;
using game::ITEMHELP_TYPE;
using game::ShopPopup2;

// The entries' places in the list (RewardPopups.cpp: ShopEntries).
constexpr int FREE_GIFT = 0;
constexpr int VIDEO_COINS = 1;
constexpr int HINTS_3 = 2;
constexpr int SHUFFLES_3 = 4;
constexpr int GIFT_COINS = 25;
constexpr int VIDEO_COIN_AMOUNT = 20;

struct ShopTest : RewardsTest {
    void OpenShop() {
        GamePlayManager::instance->OpenShopPopup();
        ASSERT_TRUE(Headless::AdvanceUntil([] { return ShopPopup2::instance->IsOpen(); }, 1));
        Headless::Advance(0.6);
        ASSERT_TRUE(IsOpen(SHOP, "ShopPopup2"));
    }
    void CloseShop() {
        Tap(SHOP_CLOSE);
        ASSERT_TRUE(Headless::AdvanceUntil(
            [] { return !ShopPopup2::instance->IsOpen() && !ShopPopup2::instance->IsClosing(); },
            2));
        Headless::Advance(0.2);
    }
    static json Entry(int index, const char* component) {
        return Fields(ShopItem(index), component);
    }
};

struct PackCase {
    const char* name;
    int coins;
    int coinsAfter;
    int hintsAfter;
    const char* notice;
};

TEST_F(ShopTest, APackIsBoughtWithExactlyItsPriceAndRefusedWithOneCoinLess) {
    for (PackCase c : {PackCase{"exact", 250, 0, 4 + 3, "Buy Success!"},
                       PackCase{"short", 249, 249, 4, "Not enough Coin!"}}) {
        SCOPED_TRACE(c.name);
        StartLevel(HouseAdsMode::Ready, c.coins);
        OpenShop();
        EXPECT_EQ(Entry(HINTS_3, "ItemShop")["offer"]["price"], 250);
        EXPECT_EQ(Fields(ShopBuy(HINTS_3) + "/Caption", "Text")["text"], "250");
        Tap(ShopBuy(HINTS_3));
        EXPECT_EQ(Config::currCoin, c.coinsAfter);
        EXPECT_EQ(Config::GetCoin(), c.coinsAfter) << "saved at once";
        EXPECT_EQ(Count(ITEMHELP_TYPE::SUGGEST), c.hintsAfter);
        EXPECT_TRUE(NoticeShown(c.notice));
        EXPECT_EQ(Fields(std::string(SHOP) + "/popup/Content/CoinGroup/TxtCoin", "Text")["text"],
                  std::to_string(c.coinsAfter));
        EXPECT_EQ(Config::gameState, game::GAME_STATE::PLAYING) << "the shop leaves the state";
        TearDown();
    }
}

TEST_F(ShopTest, TheDailyGiftIsTakenOnceADayAndComesBackTheNextDay) {
    StartLevel(HouseAdsMode::Ready, 10);
    OpenShop();
    ASSERT_TRUE(Interactable(ShopBuy(FREE_GIFT)));
    EXPECT_EQ(Entry(FREE_GIFT, "ItemShop_FreeCoin")["caption"], "Free");
    EXPECT_EQ(Fields(ShopItem(FREE_GIFT) + "/TxtCount", "Text")["text"],
              "+" + std::to_string(GIFT_COINS));
    Tap(ShopBuy(FREE_GIFT));
    EXPECT_EQ(Config::GetCoin(), 10 + GIFT_COINS);
    EXPECT_FALSE(Interactable(ShopBuy(FREE_GIFT)));
    // Taken: the button counts down to the next day's gift instead of offering it.
    engine::Headless::Step();
    const std::string countdown = Entry(FREE_GIFT, "ItemShop_FreeCoin")["caption"];
    EXPECT_TRUE(std::regex_match(countdown, std::regex(R"(\d\d:\d\d:\d\d)"))) << countdown;
    EXPECT_EQ(countdown, Config::FormatTime(Config::SecondsToNextDay()));
    // A second tap handled anyway (queued before the button greyed out) grants nothing.
    ShopPopup2::instance->gameObject()
        .GetComponentInChildren<game::ItemShop_FreeCoin>()
        ->TouchBuy();
    EXPECT_EQ(Config::GetCoin(), 10 + GIFT_COINS);
    CloseShop();

    OpenShop();
    EXPECT_FALSE(Interactable(ShopBuy(FREE_GIFT))) << "the same day";
    CloseShop();
    Jump(86400);
    OpenShop();
    EXPECT_TRUE(Interactable(ShopBuy(FREE_GIFT))) << "the next day";
    EXPECT_EQ(Entry(FREE_GIFT, "ItemShop_FreeCoin")["caption"], "Free");
    Tap(ShopBuy(FREE_GIFT));
    EXPECT_EQ(Config::GetCoin(), 10 + 2 * GIFT_COINS);
}

TEST_F(ShopTest, TheTenthVideoOfADayUsesTheLastAndTheNextDayRefillsThem) {
    StartLevel(HouseAdsMode::Ready, 0);
    Config::SetDaily_VideoCoin();
    Config::SetDaily_VideoCoin_Count(2);
    OpenShop();
    EXPECT_EQ(Entry(VIDEO_COINS, "ItemShop_VideoCoin")["text"], "2 left today");
    // The button says what it does; the coins read as an addition, not a multiplier.
    EXPECT_EQ(Fields(ShopBuy(VIDEO_COINS) + "/Caption", "Text")["text"], "Watch");
    EXPECT_EQ(Fields(ShopItem(VIDEO_COINS) + "/TxtCount", "Text")["text"],
              "+" + std::to_string(VIDEO_COIN_AMOUNT));
    for (int left : {1, 0}) {
        Tap(ShopBuy(VIDEO_COINS));
        EXPECT_EQ(Fields(std::string(SHOP) + "/VideoLockGroup", "Image").is_null(), false)
            << "the screen is locked while the video runs";
        WatchVideo();
        EXPECT_EQ(Config::GetDaily_VideoCoin_Count(), left);
        EXPECT_EQ(Entry(VIDEO_COINS, "ItemShop_VideoCoin")["text"],
                  std::to_string(left) + " left today");
    }
    EXPECT_EQ(Config::GetCoin(), 2 * VIDEO_COIN_AMOUNT);
    EXPECT_FALSE(Interactable(ShopBuy(VIDEO_COINS))) << "none left today";
    EXPECT_FALSE(Shown(std::string(SHOP) + "/VideoLockGroup")) << "the lock is lowered";
    CloseShop();

    OpenShop();
    EXPECT_FALSE(Interactable(ShopBuy(VIDEO_COINS))) << "still none the same day";
    CloseShop();
    Jump(86400);
    OpenShop();
    EXPECT_EQ(Config::GetDaily_VideoCoin_Count(), Config::DAILY_VIDEOCOIN_MAX);
    EXPECT_EQ(Entry(VIDEO_COINS, "ItemShop_VideoCoin")["text"], "10 left today");
    EXPECT_TRUE(Interactable(ShopBuy(VIDEO_COINS)));
}

TEST_F(ShopTest, AVideoClaimUsesUpTheDaysGiftEvenWhileTheGiftStillLooksOpen) {
    StartLevel(HouseAdsMode::Ready, 0);
    OpenShop();
    ASSERT_TRUE(Interactable(ShopBuy(FREE_GIFT)));
    Tap(ShopBuy(VIDEO_COINS));
    WatchVideo();
    EXPECT_EQ(Config::GetCoin(), VIDEO_COIN_AMOUNT);
    EXPECT_EQ(Config::GetDaily_VideoCoin_Count(), 9);
    // The gift's button was drawn at the opening; a tap on it now hands out nothing.
    Tap(ShopBuy(FREE_GIFT));
    EXPECT_EQ(Config::GetCoin(), VIDEO_COIN_AMOUNT);
    CloseShop();
    OpenShop();
    EXPECT_FALSE(Interactable(ShopBuy(FREE_GIFT))) << "shown again the same day: used up";
}

TEST_F(ShopTest, MovingTheDateBackDoesNotReopenAGiftTakenOnALaterDay) {
    StartLevel(HouseAdsMode::Ready, 0);
    OpenShop();
    Tap(ShopBuy(FREE_GIFT));
    const int takenOn = Config::GetDaily_FreeCoin();
    CloseShop();
    Jump(-3 * 86400);
    OpenShop();
    EXPECT_FALSE(Interactable(ShopBuy(FREE_GIFT)));
    // A video claim on the earlier date keeps the later stamp: back on the day the gift was
    // taken, it stays taken.
    Tap(ShopBuy(VIDEO_COINS));
    WatchVideo();
    EXPECT_EQ(Config::GetDaily_FreeCoin(), takenOn);
    CloseShop();
    Jump(3 * 86400);
    OpenShop();
    EXPECT_FALSE(Interactable(ShopBuy(FREE_GIFT)));
    EXPECT_EQ(Config::GetCoin(), GIFT_COINS + VIDEO_COIN_AMOUNT);
}

struct VideoCase {
    const char* name;
    HouseAdsMode mode;
    const char* notice;
};

TEST_F(ShopTest, AVideoWithoutRewardOrWithoutFillCountsNothingAndUnlocks) {
    for (VideoCase c :
         {VideoCase{"closed before its reward", HouseAdsMode::NoReward, "Claim Reward Fail!"},
          VideoCase{"none ready", HouseAdsMode::None, "No Video Available!"}}) {
        SCOPED_TRACE(c.name);
        StartLevel(c.mode, 0);
        OpenShop();
        Tap(ShopBuy(VIDEO_COINS));
        ASSERT_TRUE(Headless::AdvanceUntil([&] { return NoticeShown(c.notice); }, 3));
        Headless::Advance(0.5);
        EXPECT_EQ(Config::GetCoin(), 0);
        EXPECT_EQ(Config::GetDaily_VideoCoin_Count(), 10);
        EXPECT_TRUE(Config::CheckDaily_FreeCoin()) << "the gift is still there";
        EXPECT_FALSE(Shown(std::string(SHOP) + "/VideoLockGroup"));
        EXPECT_TRUE(Interactable(ShopBuy(VIDEO_COINS)));
        TearDown();
    }
}

TEST_F(ShopTest, EveryOpeningHidesTheExtraEntriesAndShowsTheTop) {
    StartLevel(HouseAdsMode::Ready, 1000);
    OpenShop();
    EXPECT_FALSE(Shown(ShopItem(SHUFFLES_3)));
    EXPECT_TRUE(Shown(LOAD_MORE));
    EXPECT_EQ(Fields(SHOP, "ShopPopup2")["loadedMore"], false);
    Tap(LOAD_MORE);
    EXPECT_TRUE(Shown(ShopItem(SHUFFLES_3)));
    EXPECT_FALSE(Shown(LOAD_MORE));
    // The revealed pack works.
    auto* scroll = ShopPopup2::instance->scrollView.Get();
    scroll->SetNormalizedPosition({0, 0});  // the bottom
    Headless::Advance(0.2);
    Tap(ShopBuy(SHUFFLES_3));
    EXPECT_EQ(Count(ITEMHELP_TYPE::SHUFFLE), 4 + 3);
    EXPECT_EQ(Config::GetCoin(), 1000 - 250);
    ASSERT_GT(scroll->content->AnchoredPosition().y, 100) << "left scrolled down";
    CloseShop();

    OpenShop();
    EXPECT_FALSE(Shown(ShopItem(SHUFFLES_3)));
    EXPECT_TRUE(Shown(LOAD_MORE));
    EXPECT_FLOAT_EQ(scroll->content->AnchoredPosition().y, 0) << "scrolled to the top";
    // And the top entries take taps again.
    Tap(ShopBuy(FREE_GIFT));
    EXPECT_EQ(Config::GetCoin(), 1000 - 250 + GIFT_COINS);
}

TEST_F(ShopTest, TheShopOpensOverThePopupThatAskedForIt) {
    StartLevel(HouseAdsMode::Ready, 0);
    // A purchase popup short of coins opens the shop: it must draw in front of it.
    Config::SetCount_ItemHelp(ITEMHELP_TYPE::SUGGEST, 0);
    GamePlayManager::instance->OpenBuyItemPopup(ITEMHELP_TYPE::SUGGEST);
    Headless::Advance(1.5);
    Tap("Canvas/BuyItemPopup/popup/Content/BtnBuy");
    Headless::Advance(0.6);
    ASSERT_TRUE(IsOpen(SHOP, "ShopPopup2"));
    // A tap on the shop's close button reaches the shop, not the popup behind it.
    CloseShop();
    EXPECT_EQ(Fields("Canvas/BuyItemPopup", "BuyItemPopup")["state"], "open");
}

}  // namespace
}  // namespace rewardstest
