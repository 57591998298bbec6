// The game's clock shifted by the programs' clock offset (time stamps and the local calendar
// alike), and the daily stamps that never go back when the date does.
#include <gtest/gtest.h>

#include <ctime>

#include "engine/core/Log.h"
#include "game/data/Config.h"
#include "tests/support/GameRun.h"

namespace {

using game::Config;

struct ClockTest : testsupport::GameRunTest {};

int DeviceDayStamp(std::time_t at) {
    std::tm local{};
    localtime_r(&at, &local);
    return Config::DayStamp(
        {.year = local.tm_year + 1900, .month = local.tm_mon + 1, .day = local.tm_mday});
}

TEST_F(ClockTest, AnOffsetMovesTheTimeStampAndTheLocalDayTogether) {
    for (int64_t offset : {int64_t(86400), int64_t(-86400), int64_t(400) * 86400}) {
        SCOPED_TRACE(offset);
        Config::SetClockOffset(0);
        const int64_t plain = Config::GetTimeStamp();
        Config::SetClockOffset(offset);
        EXPECT_NEAR(double(Config::GetTimeStamp() - plain), double(offset), 2);
        // Read around the call, so a midnight in between cannot make it flaky.
        const std::time_t before = std::time(nullptr) + std::time_t(offset);
        const int today = Config::GetCurrDayTime();
        const std::time_t after = std::time(nullptr) + std::time_t(offset);
        EXPECT_TRUE(today == DeviceDayStamp(before) || today == DeviceDayStamp(after));
    }
    Config::SetClockOffset(0);
    EXPECT_EQ(Config::ClockOffset(), 0);
}

// The clock holds about 292 years either side of 1970: a shift past the limit is cut to it,
// with one log line, and the shifted stamp and day are still dates (no overflow).
TEST_F(ClockTest, AShiftPastWhatTheClockHoldsIsCutToTheLimit) {
    for (int64_t sign : {1, -1}) {
        SCOPED_TRACE(sign);
        Config::SetClockOffset(0);
        const int64_t plain = Config::GetTimeStamp();
        engine::LogCapture log;
        Config::SetClockOffset(sign * int64_t(10000) * 366 * 86400);
        EXPECT_EQ(Config::ClockOffset(), sign * Config::MAX_CLOCK_OFFSET);
        EXPECT_TRUE(log.Contains("past what the clock holds"));
        EXPECT_NEAR(double(Config::GetTimeStamp() - plain), double(sign * Config::MAX_CLOCK_OFFSET),
                    2);
        const int year = Config::GetCurrDayTime() / 10000;
        EXPECT_NEAR(year, 2027 + sign * 200, 40);
    }
    Config::SetClockOffset(0);
}

TEST_F(ClockTest, TheNextDaysGiftsAreBackOneDayAheadAndADailyStampNeverGoesBack) {
    Config::SetDaily_FreeCoin();
    Config::SetDaily_VideoCoin();
    EXPECT_FALSE(Config::CheckDaily_FreeCoin());
    Config::SetClockOffset(86400);
    EXPECT_TRUE(Config::CheckDaily_FreeCoin());
    EXPECT_TRUE(Config::CheckDaily_VideoCoin());
    Config::SetDaily_FreeCoin();
    Config::SetDaily_VideoCoin();
    const int tomorrow = Config::GetDaily_FreeCoin();
    // Back to today: the stamps of tomorrow stay, so nothing comes back early.
    Config::SetClockOffset(0);
    Config::SetDaily_FreeCoin();
    Config::SetDaily_VideoCoin();
    EXPECT_EQ(Config::GetDaily_FreeCoin(), tomorrow);
    EXPECT_EQ(Config::GetDaily_VideoCoin(), tomorrow);
    EXPECT_FALSE(Config::CheckDaily_FreeCoin());
}

}  // namespace
