#include "game/data/Config.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/automation/Inspector.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/storage/MemoryStore.h"
#include "engine/storage/SqliteStore.h"
#include "engine/storage/Storage.h"
#include "tests/support/TempFolder.h"

using game::Config;
using game::ConfigItemShopData;
using game::ITEMHELP_TYPE;
using game::LocalDate;
using game::SHOPITEM;
using game::TUT;

namespace {

// 2020-01-01 00:00:00 UTC in Unix seconds.
constexpr int64_t STAMP_ZERO_UNIX = 1577836800;

std::chrono::system_clock::time_point UnixSeconds(int64_t seconds) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
}

// A fresh memory store, fresh run state and a clock the test moves by hand.
class ConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Storage::Use(std::make_unique<engine::MemoryStore>());
        Config::ResetRunState();
        Config::SetClock([this] { return utcNow; }, [this] { return today; });
    }
    void TearDown() override {
        Config::ResetRunState();
        engine::Storage::Use(nullptr);
    }
    // Puts the UTC clock `stamp` seconds after 2020-01-01 00:00:00.
    void SetStamp(int64_t stamp) { utcNow = UnixSeconds(STAMP_ZERO_UNIX + stamp); }
    engine::KeyValueStore& Store() { return engine::Storage::Current(); }

    std::chrono::system_clock::time_point utcNow = UnixSeconds(STAMP_ZERO_UNIX + 1'000'000);
    LocalDate today{.year = 2024, .month = 6, .day = 15};
};

TEST_F(ConfigTest, FreshInstallReadsTheStartingProgress) {
    EXPECT_EQ(Config::GetCoin(), 100);
    EXPECT_EQ(Config::GetCurrLevel(), 1);
    Config::GetLevelStar();
    EXPECT_TRUE(Config::currDic_LevelStars.Empty());
    EXPECT_EQ(Config::GetCountStars(), 0);
    EXPECT_EQ(Config::GetCount_ItemHelp(ITEMHELP_TYPE::UNDO), 3);
    EXPECT_EQ(Config::GetCount_ItemHelp(ITEMHELP_TYPE::SUGGEST), 4);
    EXPECT_EQ(Config::GetCount_ItemHelp(ITEMHELP_TYPE::SHUFFLE), 4);
    EXPECT_TRUE(Config::GetSound());
    EXPECT_TRUE(Config::GetMusic());
    EXPECT_EQ(Config::GetSpinLastTime(), 0);
    EXPECT_TRUE(Config::CheckSpinAvaiable());
    EXPECT_TRUE(Config::CheckDaily_FreeCoin());
    EXPECT_TRUE(Config::CheckDaily_VideoCoin());
    EXPECT_EQ(Config::GetDaily_VideoCoin_Count(), 10);
    EXPECT_EQ(Config::GetChestCountStar(), 0);
    EXPECT_FALSE(Config::GetRate());
    EXPECT_FALSE(Config::GetTut_1_Finished());
    EXPECT_FALSE(Config::GetTut_2_Finished());  // new players see the undo introduction
    EXPECT_FALSE(Config::GetTut_3_Finished());
    EXPECT_FALSE(Config::GetTut_4_Finished());
    EXPECT_FALSE(Config::GetTut_Finished(TUT::TUT_TOUCHSPIN_LEVEL5));
    // Reading never writes: a fresh store stays empty.
    EXPECT_EQ(static_cast<engine::MemoryStore&>(Store()).Size(), 0u);
}

TEST_F(ConfigTest, RunStateStartsAtItsStartValues) {
    EXPECT_EQ(Config::gameState, game::GAME_STATE::START);
    EXPECT_EQ(Config::currCoin, 0);
    EXPECT_EQ(Config::currLevel, 1);
    EXPECT_FALSE(Config::isSelectLevel);
    EXPECT_EQ(Config::currSelectLevel, 1);
    EXPECT_FALSE(Config::isHackMode);
    EXPECT_EQ(Config::currTheme, game::THEME_TYPE::fruits);
    EXPECT_TRUE(Config::listStartMoveType.empty());
    // Each notification starts with its one quiet listener, so raising it is harmless.
    EXPECT_EQ(Config::OnChangeCoin.Count(), 1u);
    EXPECT_EQ(Config::OnChangeSpin_LastTime.Count(), 1u);
}

TEST_F(ConfigTest, CurrLevelOnlyGoesUp) {
    Config::SetCurrLevel(7);
    Config::SetCurrLevel(5);
    EXPECT_EQ(Store().GetInt("CURR_LEVEL", -1), 7);
    EXPECT_EQ(Config::currLevel, 7);
    Config::SetCurrLevel(7);
    EXPECT_EQ(Config::GetCurrLevel(), 7);

    // Winning the last level unlocks the number after it; the store does not cap it.
    Config::currLevel = Config::MAX_LEVEL;
    Config::SetCurrLevel(Config::MAX_LEVEL + 1);
    EXPECT_EQ(Store().GetInt("CURR_LEVEL", -1), 1001);
}

TEST_F(ConfigTest, LevelStarsKeepTheBestInFirstEarnedOrder) {
    Config::SetLevelStar(1, 3);
    Config::SetLevelStar(2, 1);
    Config::SetLevelStar(5, 1);
    Config::SetLevelStar(2, 2);  // improves in place
    Config::SetLevelStar(1, 2);  // worse: kept at 3
    EXPECT_EQ(Store().GetString("levelStar", ""), R"(["1_3","2_2","5_1"])");

    Config::SetLevelStar(5, 0);  // worse again: the text is rewritten unchanged
    EXPECT_EQ(Store().GetString("levelStar", ""), R"(["1_3","2_2","5_1"])");

    // A new run reads the same list back, in the same order.
    Config::ResetRunState();
    Config::GetLevelStar();
    std::vector<std::pair<int, int>> loaded(Config::currDic_LevelStars.begin(),
                                            Config::currDic_LevelStars.end());
    EXPECT_EQ(loaded, (std::vector<std::pair<int, int>>{{1, 3}, {2, 2}, {5, 1}}));
    EXPECT_EQ(Config::LevelStar(2), 2);
    EXPECT_EQ(Config::LevelStar(3), 0);
    EXPECT_EQ(Config::GetCountStars(), 6);
}

// Another running copy on the same store (a second browser tab) wrote stars for levels this
// copy never loaded; this copy's next win keeps them, and the better count of a level wins.
TEST_F(ConfigTest, LevelStarsWrittenByAnotherCopyAreMergedNotOverwritten) {
    Config::SetLevelStar(1, 2);
    Config::SetLevelStar(2, 1);
    Store().SetString("levelStar", R"(["1_2","5_3","2_3"])");  // written behind this copy's back
    Config::SetLevelStar(2, 2);
    EXPECT_EQ(Store().GetString("levelStar", ""), R"(["1_2","2_3","5_3"])");
    EXPECT_EQ(Config::LevelStar(5), 3);
    EXPECT_EQ(Config::LevelStar(2), 3);
    EXPECT_EQ(Config::GetCountStars(), 8);
}

// What this copy keeps in memory follows the other copy's writes as the store reports them.
TEST_F(ConfigTest, WritesOfAnotherCopyReachTheRunStateAndNothingUnlockedIsLost) {
    auto& shared = dynamic_cast<engine::MemoryStore&>(Store());
    Config::currCoin = Config::GetCoin();
    Config::SetCurrLevel(6);
    Config::SetLevelStar(4, 1);
    Config::FollowStoreChanges();
    std::vector<int> coinsShown;
    int spinRaised = 0;
    Config::OnChangeCoin.AddListener([&](int coins) { coinsShown.push_back(coins); });
    Config::OnChangeSpin_LastTime.AddListener([&] { ++spinRaised; });

    shared.ChangeElsewhere("coin", 40);
    EXPECT_EQ(Config::currCoin, 40);
    EXPECT_EQ(coinsShown, std::vector<int>{40});
    Config::SetCoin(Config::currCoin + 10);  // a win here adds to the other copy's balance
    EXPECT_EQ(Store().GetInt("coin", 0), 50);

    shared.ChangeElsewhere("levelStar", std::string(R"(["4_3","9_2"])"));
    EXPECT_EQ(Config::LevelStar(4), 3);
    EXPECT_EQ(Config::LevelStar(9), 2);

    shared.ChangeElsewhere("CURR_LEVEL", 8);
    EXPECT_EQ(Config::currLevel, 8);
    shared.ChangeElsewhere("CURR_LEVEL", 3);  // an older copy's lower level is written over
    EXPECT_EQ(Config::currLevel, 8);
    EXPECT_EQ(Store().GetInt("CURR_LEVEL", 0), 8);

    shared.ChangeElsewhere("spin_lastTime", std::string("123"));
    EXPECT_EQ(spinRaised, 1);
}

// Without a notice (a write this copy was not told of), a win still does not lower the level.
TEST_F(ConfigTest, AHigherStoredLevelIsNotLoweredByAWin) {
    Config::SetCurrLevel(4);
    Store().SetInt("CURR_LEVEL", 9);
    Config::SetCurrLevel(5);
    EXPECT_EQ(Store().GetInt("CURR_LEVEL", 0), 9);
    EXPECT_EQ(Config::currLevel, 9);
}

struct DamagedLevelStarCase {
    const char* name;
    std::string stored;
    std::vector<std::pair<int, int>> expected;
    const char* logFragment;
};

void PrintTo(const DamagedLevelStarCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedLevelStar : public ConfigTest,
                         public ::testing::WithParamInterface<DamagedLevelStarCase> {};

TEST_P(DamagedLevelStar, KeepsWhatReadsAndLogsTheRest) {
    const DamagedLevelStarCase& c = GetParam();
    Store().SetString("levelStar", c.stored);
    engine::LogCapture log;
    Config::GetLevelStar();
    std::vector<std::pair<int, int>> loaded(Config::currDic_LevelStars.begin(),
                                            Config::currDic_LevelStars.end());
    EXPECT_EQ(loaded, c.expected);
    EXPECT_TRUE(log.Contains(c.logFragment)) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());

    // The next win writes a clean list that still holds every entry that was read.
    Config::SetLevelStar(9, 1);
    Config::ResetRunState();
    Config::GetLevelStar();
    EXPECT_EQ(Config::currDic_LevelStars.Size(), c.expected.size() + 1);
    for (const auto& [level, stars] : c.expected) EXPECT_EQ(Config::LevelStar(level), stars);
    EXPECT_EQ(Config::LevelStar(9), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Config, DamagedLevelStar,
    ::testing::Values(DamagedLevelStarCase{"NotJson", "1_3,2_2", {}, "not a JSON array"},
                      DamagedLevelStarCase{"Truncated", R"(["1_3","2_)", {}, "not a JSON array"},
                      DamagedLevelStarCase{"Object", R"({"1":"3"})", {}, "not a JSON array"},
                      DamagedLevelStarCase{"Empty", "", {}, "not a JSON array"},
                      DamagedLevelStarCase{"BadEntries",
                                           R"(["1_3","x_2","4",7,"2_2_1","3_","6_2"])",
                                           {{1, 3}, {6, 2}},
                                           "hold 5 entries that are not"},
                      // Below 0 stars or level 1 names no win; more than 3 stars is 3.
                      DamagedLevelStarCase{"StarsOutOfRange",
                                           R"(["1_2147483647","2_1","3_-1","0_2","5_4"])",
                                           {{1, 3}, {2, 1}, {5, 3}},
                                           "hold 2 entries that are not"},
                      // Tens of thousands of nested arrays: read as absent, never recursed.
                      DamagedLevelStarCase{"DeeplyNested",
                                           std::string(60000, '[') + std::string(60000, ']'),
                                           {},
                                           "nested deeper than 100 levels"},
                      DamagedLevelStarCase{
                          "DeepEntry",
                          R"(["1_3",)" + std::string(100, '[') + std::string(100, ']') + "]",
                          {},
                          "nested deeper than 100 levels"},
                      DamagedLevelStarCase{"Duplicate",
                                           R"(["3_1","4_2","3_3","4_1"])",
                                           {{3, 3}, {4, 2}},
                                           "2 levels listed again"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigTest, DamagedSpinTimeReadsAsNeverSpun) {
    // The largest 64-bit values parse, but adding the day's wait to them would overflow.
    for (const char* stored : {"abc", "12x", "", " 5", "99999999999999999999",
                               "9223372036854775807", "9223372036854689408"}) {
        SCOPED_TRACE(stored);
        Store().SetString("spin_lastTime", stored);
        engine::LogCapture log;
        EXPECT_EQ(Config::GetSpinLastTime(), 0);
        EXPECT_TRUE(Config::CheckSpinAvaiable());
        EXPECT_TRUE(log.Contains("spin_lastTime")) << ::testing::PrintToString(log.Lines());
    }
    // The latest stamp whose wait still counts is read as it stands: no spin for now.
    Store().SetString("spin_lastTime", "9223372036854689407");
    EXPECT_EQ(Config::GetSpinLastTime(), 9'223'372'036'854'689'407);
    EXPECT_FALSE(Config::CheckSpinAvaiable());
}

TEST_F(ConfigTest, TheMostNegativeTimeIsFormattedWithoutOverflowing) {
    // A countdown from a damaged stamp is formatted, sign and all.
    EXPECT_EQ(Config::FormatTime(INT64_MIN).rfind("-2562047788015215:", 0), 0u);
}

TEST_F(ConfigTest, ChestStarsAreCappedAtTheChestSize) {
    const std::pair<int, int> cases[] = {{0, 0}, {14, 14}, {15, 15}, {16, 15}, {17, 15}};
    for (auto [given, stored] : cases) {
        Config::SetChestCountStar(given);
        EXPECT_EQ(Config::GetChestCountStar(), stored) << "given " << given;
        // A value stored by something else is read the same way.
        Store().SetInt("chest_countStar", given);
        EXPECT_EQ(Config::GetChestCountStar(), stored) << "stored " << given;
    }
}

// Counts the game never stores (below 0) read as the default, logged once per key.
TEST_F(ConfigTest, NegativeStoredCountsReadAsTheDefaultWithOneLogLine) {
    struct Case {
        const char* key;
        int (*read)();
        int expected;
    };
    const Case cases[] = {
        {"coin", [] { return Config::GetCoin(); }, 100},
        {"UNDO", [] { return Config::GetCount_ItemHelp(ITEMHELP_TYPE::UNDO); }, 3},
        {"SUGGEST", [] { return Config::GetCount_ItemHelp(ITEMHELP_TYPE::SUGGEST); }, 4},
        {"SHUFFLE", [] { return Config::GetCount_ItemHelp(ITEMHELP_TYPE::SHUFFLE); }, 4},
        {"chest_countStar", [] { return Config::GetChestCountStar(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Store().SetInt(c.key, -5);
        engine::LogCapture log;
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(log.Count(c.key), 1) << ::testing::PrintToString(log.Lines());
        Store().SetInt(c.key, 0);
        EXPECT_EQ(c.read(), 0) << "0 is a count like any other";
    }
}

// A grant on top of the largest count keeps the largest count instead of wrapping round.
TEST_F(ConfigTest, GrantsAddWithSaturation) {
    constexpr int TOP = std::numeric_limits<int>::max();
    struct Case {
        const char* key;
        SHOPITEM kind;
        int stored;
        int granted;
        int expected;
    };
    const Case cases[] = {{"coin", SHOPITEM::COIN, TOP - 10, 50, TOP},
                          {"coin", SHOPITEM::COIN, TOP, TOP, TOP},
                          {"coin", SHOPITEM::COIN, TOP - 60, 50, TOP - 10},
                          {"UNDO", SHOPITEM::UNDO, TOP, 1, TOP},
                          {"SUGGEST", SHOPITEM::SUGGEST, TOP - 1, 2, TOP},
                          {"SHUFFLE", SHOPITEM::SHUFFLE, TOP - 3, 2, TOP - 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " " << c.stored << " + " << c.granted);
        Store().SetInt(c.key, c.stored);
        Config::currCoin = Config::GetCoin();
        Config::BuySucces_ItemShop({.shopItemType = c.kind, .countItem = c.granted});
        EXPECT_EQ(Store().GetInt(c.key, -1), c.expected);
    }
    EXPECT_EQ(Config::SaturatedSum(std::numeric_limits<int>::min(), -1),
              std::numeric_limits<int>::min());
}

// What a flow owes is kept per flow, paid by that flow once, and paid at the next start when
// the flow never got there.
TEST_F(ConfigTest, OwedPrizesArePaidOnceByTheirFlowOrAtTheNextStart) {
    Config::currCoin = Config::GetCoin();
    Config::SetOwed(Config::OWED_SPIN, {{.shopItemType = SHOPITEM::COIN, .countItem = 25}});
    Config::SetOwed(Config::OWED_CHEST, {{.shopItemType = SHOPITEM::COIN, .countItem = 60},
                                         {.shopItemType = SHOPITEM::SUGGEST, .countItem = 2}});
    // A new spin replaces what the spin owed; the chest's record stays.
    Config::SetOwed(Config::OWED_SPIN, {{.shopItemType = SHOPITEM::UNDO, .countItem = 1}});
    ASSERT_EQ(Config::GetOwed(Config::OWED_SPIN).size(), 1u);
    EXPECT_EQ(Config::GetOwed(Config::OWED_CHEST).size(), 2u);
    EXPECT_EQ(Config::GetCoin(), 100) << "owing grants nothing yet";

    // The spin's popup pays the doubled prize: both shares, and the record is gone.
    Config::PayOwed(Config::OWED_SPIN, {{.shopItemType = SHOPITEM::UNDO, .countItem = 2}});
    EXPECT_EQ(Config::GetCount_ItemHelp(ITEMHELP_TYPE::UNDO), 5);
    EXPECT_TRUE(Config::GetOwed(Config::OWED_SPIN).empty());

    // The chest was never claimed: the next start pays it, once.
    engine::LogCapture log;
    Config::GrantOwedRewards();
    EXPECT_EQ(Config::GetCoin(), 160);
    EXPECT_EQ(Config::GetCount_ItemHelp(ITEMHELP_TYPE::SUGGEST), 6);
    EXPECT_EQ(Store().GetString(Config::OWED_REWARDS, "[]"), "[]");
    EXPECT_EQ(log.Count("owed from the last run"), 1) << ::testing::PrintToString(log.Lines());
    Config::GrantOwedRewards();
    EXPECT_EQ(Config::GetCoin(), 160);
}

TEST_F(ConfigTest, AnOwedListThatCannotBeReadGrantsNothingAndIsLogged) {
    for (const char* stored : {"not json", R"({"from":"spin"})",
                               R"([{"from":"spin","kind":"GOLD","count":5},
                                   {"from":"spin","kind":"COIN","count":-5},
                                   {"from":"spin","kind":"COIN","count":7}])"}) {
        SCOPED_TRACE(stored);
        Store().SetInt("coin", 100);
        Store().SetString(Config::OWED_REWARDS, stored);
        engine::LogCapture log;
        Config::GrantOwedRewards();
        EXPECT_TRUE(log.Contains("owed prizes")) << ::testing::PrintToString(log.Lines());
        // Only the one whole record of the last list is paid.
        EXPECT_EQ(Config::GetCoin(),
                  std::string(stored).find("\"count\":7") != std::string::npos ? 107 : 100);
        EXPECT_EQ(Store().GetString(Config::OWED_REWARDS, "[]"), "[]");
    }
}

TEST_F(ConfigTest, SpinIsOfferedOnlyAfterAFullDay) {
    int raised = 0;
    Config::OnChangeSpin_LastTime.AddListener([&] { ++raised; });
    SetStamp(5'000'000'000);  // past the 32-bit range on purpose
    Config::SetSpin_LastTime();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(Store().GetString("spin_lastTime", ""), "5000000000");
    EXPECT_EQ(Config::GetSpinLastTime(), 5'000'000'000);

    const std::pair<int64_t, bool> cases[] = {
        {0, false}, {86'399, false}, {86'400, false}, {86'401, true}};
    for (auto [after, offered] : cases) {
        SetStamp(5'000'000'000 + after);
        EXPECT_EQ(Config::CheckSpinAvaiable(), offered) << after << " s after the spin";
    }
}

TEST_F(ConfigTest, TimeStampCountsWholeSecondsFrom2020) {
    using namespace std::chrono;
    const std::pair<system_clock::time_point, int64_t> cases[] = {
        {UnixSeconds(STAMP_ZERO_UNIX), 0},
        {UnixSeconds(STAMP_ZERO_UNIX) + milliseconds(59'999), 59},
        {UnixSeconds(STAMP_ZERO_UNIX + 366LL * 86'400), 31'622'400},  // 2021-01-01, 2020 leaps
        {UnixSeconds(4'102'444'800), 2'524'608'000},                  // 2100-01-01
    };
    for (auto [now, stamp] : cases) {
        utcNow = now;
        EXPECT_EQ(Config::GetTimeStamp(), stamp);
    }
}

TEST_F(ConfigTest, DeviceClockGivesAPlausibleStamp) {
    Config::SetClock(nullptr, nullptr);
    const int64_t stamp = Config::GetTimeStamp();
    EXPECT_GT(stamp, 100'000'000);  // later than 2023
    const int day = Config::GetCurrDayTime();
    EXPECT_GT(day / 10000, 2022);
    EXPECT_GE(day % 10000, 1);
    EXPECT_LE(day % 10000, 366);
}

struct DayStampCase {
    LocalDate date;
    int stamp;
};

TEST(ConfigDayStamp, IsYearTimesTenThousandPlusDayOfYear) {
    const DayStampCase cases[] = {
        {{2024, 1, 1}, 20240001},   {{2023, 2, 5}, 20230036},   {{2023, 3, 1}, 20230060},
        {{2024, 3, 1}, 20240061},   {{2023, 12, 31}, 20230365}, {{2024, 12, 31}, 20240366},
        {{2000, 12, 31}, 20000366}, {{2100, 12, 31}, 21000365}, {{2024, 2, 29}, 20240060},
    };
    for (const DayStampCase& c : cases) {
        EXPECT_EQ(Config::DayStamp(c.date), c.stamp)
            << c.date.year << "-" << c.date.month << "-" << c.date.day;
    }
    // Later days always give greater stamps, also across the end of a leap year.
    EXPECT_LT(Config::DayStamp({2024, 12, 31}), Config::DayStamp({2025, 1, 1}));
}

TEST_F(ConfigTest, DailyGiftsComeBackTheNextDay) {
    today = {2024, 12, 31};
    Config::SetDaily_FreeCoin();
    Config::SetDaily_VideoCoin();
    EXPECT_EQ(Config::GetDaily_FreeCoin(), 20240366);
    EXPECT_EQ(Config::GetDaily_VideoCoin(), 20240366);
    EXPECT_FALSE(Config::CheckDaily_FreeCoin());
    EXPECT_FALSE(Config::CheckDaily_VideoCoin());

    today = {2025, 1, 1};
    EXPECT_TRUE(Config::CheckDaily_FreeCoin());
    EXPECT_TRUE(Config::CheckDaily_VideoCoin());

    // The video revive is stamped but never limited.
    Config::SetDaily_FreeRevive();
    EXPECT_EQ(Config::GetDaily_FreeRevive(), 20250001);
    EXPECT_TRUE(Config::CheckDaily_FreeRevive());
}

TEST_F(ConfigTest, VideoCoinCountStopsAtZero) {
    Config::SetDaily_VideoCoin_Count(2);
    Config::SetDaily_VideoCoin_AddCount();
    EXPECT_EQ(Config::GetDaily_VideoCoin_Count(), 1);
    Config::SetDaily_VideoCoin_AddCount();
    Config::SetDaily_VideoCoin_AddCount();
    EXPECT_EQ(Config::GetDaily_VideoCoin_Count(), 0);
    EXPECT_EQ(Store().GetInt("daily_videocoin_count", -1), 0);
}

TEST(ConfigFormatTime, GivesHoursMinutesSecondsWithoutWrappingDays) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "00:00:00"},     {59, "00:00:59"},    {60, "00:01:00"},      {3725, "01:02:05"},
        {86399, "23:59:59"}, {90061, "25:01:01"}, {360000, "100:00:00"},
    };
    for (auto [time, text] : cases) EXPECT_EQ(Config::FormatTime(time), text) << time;
}

TEST_F(ConfigTest, SetCoinStoresThenTellsListenersInOrder) {
    std::vector<std::string> calls;
    auto owner = std::make_unique<engine::Object>();
    Config::OnChangeCoin.AddListener([&](int coins) {
        // Listeners see the new balance already in memory and in the store.
        EXPECT_EQ(Config::currCoin, coins);
        EXPECT_EQ(Config::GetCoin(), coins);
        calls.push_back("first " + std::to_string(coins));
    });
    Config::OnChangeCoin.AddListener(
        [&](int coins) { calls.push_back("owned " + std::to_string(coins)); }, owner.get());
    Config::OnChangeCoin.AddListener(
        [&](int coins) { calls.push_back("last " + std::to_string(coins)); });

    Config::SetCoin(250);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 250", "owned 250", "last 250"}));

    // A counter that is destroyed stops hearing about coins.
    owner.reset();
    calls.clear();
    Config::SetCoin(40);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 40", "last 40"}));
    EXPECT_EQ(Store().GetInt("coin", -1), 40);
}

struct GrantCase {
    const char* name;
    ConfigItemShopData item;
    int coins;
    int undo;
    int suggest;
    int shuffle;
};

void PrintTo(const GrantCase& c, std::ostream* out) {
    *out << c.name;
}

class Grant : public ConfigTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(Grant, AddsTheAmountAndTakesNoCoins) {
    const GrantCase& c = GetParam();
    Config::currCoin = Config::GetCoin();
    int coinNotices = 0;
    Config::OnChangeCoin.AddListener([&](int) { ++coinNotices; });
    Config::BuySucces_ItemShop(c.item);
    EXPECT_EQ(Config::currCoin, c.coins);
    EXPECT_EQ(Config::GetCoin(), c.coins);
    EXPECT_EQ(coinNotices, c.item.shopItemType == SHOPITEM::COIN ? 1 : 0);
    EXPECT_EQ(Config::GetCount_ItemHelp(ITEMHELP_TYPE::UNDO), c.undo);
    EXPECT_EQ(Config::GetCount_ItemHelp(ITEMHELP_TYPE::SUGGEST), c.suggest);
    EXPECT_EQ(Config::GetCount_ItemHelp(ITEMHELP_TYPE::SHUFFLE), c.shuffle);
}

INSTANTIATE_TEST_SUITE_P(
    Config, Grant,
    ::testing::Values(GrantCase{"Coins", {SHOPITEM::COIN, 50, 0}, 150, 3, 4, 4},
                      GrantCase{"Undo", {SHOPITEM::UNDO, 2, 200}, 100, 5, 4, 4},
                      GrantCase{"Hint", {SHOPITEM::SUGGEST, 1, 100}, 100, 3, 5, 4},
                      GrantCase{"Shuffle", {SHOPITEM::SHUFFLE, 3, 300}, 100, 3, 4, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigTest, BoostersAreKeyedByTheirNames) {
    Config::SetCount_ItemHelp(ITEMHELP_TYPE::UNDO, 0);
    Config::SetCount_ItemHelp(ITEMHELP_TYPE::SUGGEST, 9);
    Config::SetCount_ItemHelp(ITEMHELP_TYPE::SHUFFLE, 12);
    EXPECT_EQ(Store().GetInt("UNDO", -1), 0);
    EXPECT_EQ(Store().GetInt("SUGGEST", -1), 9);
    EXPECT_EQ(Store().GetInt("SHUFFLE", -1), 12);
    EXPECT_EQ(Config::GetCount_ItemHelp(ITEMHELP_TYPE::UNDO), 0);

    EXPECT_EQ(Config::ConvertItemHelpTypeToShopItem(ITEMHELP_TYPE::UNDO), SHOPITEM::UNDO);
    EXPECT_EQ(Config::ConvertItemHelpTypeToShopItem(ITEMHELP_TYPE::SUGGEST), SHOPITEM::SUGGEST);
    EXPECT_EQ(Config::ConvertItemHelpTypeToShopItem(ITEMHELP_TYPE::SHUFFLE), SHOPITEM::SHUFFLE);
}

TEST_F(ConfigTest, AudioSwitchesAreStoredAsOneOrZero) {
    Config::SetSound(false);
    Config::SetMusic(true);
    EXPECT_FALSE(Config::isSound);
    EXPECT_EQ(Store().GetInt("sound", -1), 0);
    EXPECT_EQ(Store().GetInt("music", -1), 1);

    Config::isSound = true;
    EXPECT_FALSE(Config::GetSound());  // loads the field back from the store
    EXPECT_FALSE(Config::isSound);
    Store().SetInt("music", 2);  // only 1 means on
    EXPECT_FALSE(Config::GetMusic());
}

TEST_F(ConfigTest, TutorialIsDueOnlyOnItsLevelUntilFinished) {
    using Check = bool (*)();
    using Finish = void (*)();
    const std::pair<Check, Finish> tutorials[] = {
        {Config::CheckTutorial_1, Config::SetTut_1_Finished},
        {Config::CheckTutorial_2, Config::SetTut_2_Finished},
        {Config::CheckTutorial_3, Config::SetTut_3_Finished},
        {Config::CheckTutorial_4, Config::SetTut_4_Finished},
    };
    int playing = 0;
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        auto [check, finish] = tutorials[n - 1];
        Config::SetPlayLevelSource(nullptr);
        EXPECT_FALSE(check());  // no level screen
        Config::SetPlayLevelSource([&] { return playing; });
        playing = n + 1;
        EXPECT_FALSE(check());
        playing = n;
        EXPECT_TRUE(check());
        finish();
        EXPECT_FALSE(check());
        EXPECT_EQ(Store().GetInt("tut_" + std::to_string(n), -1), 1);
    }
}

TEST_F(ConfigTest, OneShotStepsAreKeyedByTheirNames) {
    Config::SetTut_Finished(TUT::TUT_TOUCHSPIN_LEVEL5);
    EXPECT_EQ(Store().GetInt("TUT_TOUCHSPIN_LEVEL5", -1), 1);
    EXPECT_TRUE(Config::GetTut_Finished(TUT::TUT_TOUCHSPIN_LEVEL5));
    EXPECT_FALSE(Config::GetTut_Finished(TUT::TUT_NEXTLEVEL_LEVEL1));

    Config::SetRate();
    EXPECT_EQ(Store().GetInt("rate", -1), 1);
    EXPECT_TRUE(Config::GetRate());
}

using testsupport::TempFolder;

TEST_F(ConfigTest, ProgressSurvivesReopeningTheSqliteStore) {
    TempFolder folder;
    engine::Storage::Use(engine::SqliteStore::Open({.folder = folder.path}));
    SetStamp(123'456);
    today = {2025, 3, 4};
    Config::SetCoin(321);
    Config::SetSound(false);
    Config::SetCurrLevel(12);
    Config::SetLevelStar(1, 3);
    Config::SetLevelStar(11, 2);
    Config::SetChestCountStar(5);
    Config::SetCount_ItemHelp(ITEMHELP_TYPE::SHUFFLE, 8);
    Config::SetSpin_LastTime();
    Config::SetDaily_FreeCoin();
    Config::SetTut_2_Finished();
    Config::SetTut_Finished(TUT::TUT_NEXTLEVEL_LEVEL1);

    // A new run: close the file, open it again, load as the game does at start-up.
    engine::Storage::Use(nullptr);
    Config::ResetRunState();
    Config::SetClock([this] { return utcNow; }, [this] { return today; });
    auto reopened = engine::SqliteStore::Open({.folder = folder.path});
    ASSERT_TRUE(reopened->IsPersistent());
    engine::Storage::Use(std::move(reopened));

    EXPECT_FALSE(Config::GetSound());
    EXPECT_TRUE(Config::GetMusic());
    Config::currCoin = Config::GetCoin();
    EXPECT_EQ(Config::currCoin, 321);
    EXPECT_EQ(Config::GetCurrLevel(), 12);
    Config::GetLevelStar();
    EXPECT_EQ(Config::LevelStar(1), 3);
    EXPECT_EQ(Config::LevelStar(11), 2);
    EXPECT_EQ(Config::GetCountStars(), 5);
    EXPECT_EQ(Config::GetChestCountStar(), 5);
    EXPECT_EQ(Config::GetCount_ItemHelp(ITEMHELP_TYPE::SHUFFLE), 8);
    EXPECT_EQ(Config::GetSpinLastTime(), 123'456);
    EXPECT_FALSE(Config::CheckDaily_FreeCoin());
    EXPECT_TRUE(Config::GetTut_2_Finished());
    EXPECT_TRUE(Config::GetTut_Finished(TUT::TUT_NEXTLEVEL_LEVEL1));
    engine::Storage::Use(nullptr);
}

}  // namespace

// Drivers read the run state in one place: the scene description's "config" section.
TEST_F(ConfigTest, TheSceneDescriptionCarriesTheRunStateAndTheStoredCounts) {
    Config::currCoin = 250;
    Config::currLevel = 7;
    Config::isSelectLevel = true;
    Config::currSelectLevel = 3;
    Config::gameState = game::GAME_STATE::SHOP;
    Config::isShowTut3 = true;
    Config::SetCount_ItemHelp(ITEMHELP_TYPE::SUGGEST, 9);
    Config::SetTut_2_Finished();
    Config::SetTut_Finished(TUT::TUT_TOUCHSPIN_LEVEL5);
    Config::SetOwed(Config::OWED_SPIN, {{.shopItemType = SHOPITEM::SHUFFLE, .countItem = 2}});
    nlohmann::json section = engine::Inspector::DescribeScene()["config"];
    EXPECT_EQ(section["currCoin"], 250);
    EXPECT_EQ(section["currLevel"], 7);
    EXPECT_EQ(section["isSelectLevel"], true);
    EXPECT_EQ(section["currSelectLevel"], 3);
    EXPECT_EQ(section["gameState"], "SHOP");
    EXPECT_EQ(section["isShowTut3"], true);
    EXPECT_EQ(section["boosters"], (nlohmann::json{{"UNDO", 3}, {"SUGGEST", 9}, {"SHUFFLE", 4}}));
    EXPECT_EQ(section["owed"],
              nlohmann::json::parse(R"([{"from": "spin", "kind": "SHUFFLE", "count": 2}])"));
    EXPECT_EQ(section["tutorials"]["tut_1"], false);
    EXPECT_EQ(section["tutorials"]["tut_2"], true);
    EXPECT_EQ(section["tutorials"]["TUT_TOUCHSPIN_LEVEL5"], true);
    EXPECT_EQ(section["tutorials"]["TUT_NEXTLEVEL_LEVEL1"], false);

    // Without a store the stored part is left out rather than read from a stand-in.
    engine::Storage::Use(nullptr);
    section = nlohmann::json::object();
    Config::InspectRunState(section);
    EXPECT_EQ(section["store"], false);
    EXPECT_FALSE(section.contains("boosters"));
    EXPECT_EQ(section["currCoin"], 250);
}
