// The programs' options table: the desktop's command line and the page's address read the
// same options into the same places, and bad values are refused (desktop) or fall back with a
// warning (web).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GameOptions.h"
#include "engine/core/Log.h"

namespace {

using tileorchard::GameOptions;
using tileorchard::ParseOutcome;

struct CommandLine {
    std::vector<std::string> words;
    std::vector<char*> argv;
    explicit CommandLine(std::vector<std::string> args) : words(std::move(args)) {
        words.insert(words.begin(), "tile-orchard");
        for (std::string& w : words) argv.push_back(w.data());
    }
    ParseOutcome Parse(GameOptions& options, std::string* error) {
        return tileorchard::ParseCommandLine(int(argv.size()), argv.data(), options, error);
    }
};

TEST(GameOptions, TheCommandLineFillsTheAppAndWhatToPlay) {
    GameOptions o;
    std::string error;
    CommandLine line({"--data-dir", "/tmp/d", "--assets", "/a", "--seed", "42", "--scene",
                      "Gallery", "--level", "12", "--level-file", "L.tmj", "--size", "360x640",
                      "--offscreen", "--fixed-step", "--script", "-"});
    ASSERT_EQ(line.Parse(o, &error), ParseOutcome::Run) << error;
    EXPECT_EQ(o.app.dataDir, "/tmp/d");
    EXPECT_EQ(o.app.assetsRoot, "/a");
    EXPECT_EQ(o.app.seed, 42u);
    EXPECT_EQ(o.scene, "Gallery");
    EXPECT_EQ(o.play.level, 12);
    EXPECT_EQ(o.play.levelFile, "L.tmj");
    EXPECT_EQ(o.app.width, 360);
    EXPECT_EQ(o.app.height, 640);
    EXPECT_TRUE(o.app.offscreen);
    EXPECT_TRUE(o.app.fixedStep);
    EXPECT_EQ(o.app.scriptPath, "-");
}

// A level file is played on a throw-away store unless a data folder is named, as the level
// --as-level says (else as its name says, which the level screen reads).
TEST(GameOptions, ALevelFileRunsOnAThrowAwayStoreUnlessADataDirIsGiven) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool memoryStore;
        int level;
    };
    for (const Case& c : {
             Case{"a level file", {"--level-file", "L.tmj"}, true, 0},
             Case{"played as level 3", {"--level-file", "L.tmj", "--as-level", "3"}, true, 3},
             Case{"on a data folder", {"--data-dir", "/tmp/d", "--level-file", "L.tmj"}, false, 0},
             Case{"no level file", {"--level", "4"}, false, 4},
         }) {
        GameOptions o;
        std::string error;
        CommandLine line(c.args);
        ASSERT_EQ(line.Parse(o, &error), ParseOutcome::Run) << c.what << ": " << error;
        EXPECT_EQ(o.app.memoryStore, c.memoryStore) << c.what;
        EXPECT_EQ(o.play.level, c.level) << c.what;
    }
}

struct BadLine {
    const char* name;
    std::vector<std::string> args;
    const char* error;
};

class GameOptionsRefused : public ::testing::TestWithParam<BadLine> {};

TEST_P(GameOptionsRefused, ABadCommandLineSaysWhatIsWrong) {
    GameOptions o;
    std::string error;
    CommandLine line(GetParam().args);
    EXPECT_EQ(line.Parse(o, &error), ParseOutcome::Error);
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameOptionsRefused,
    ::testing::Values(
        BadLine{"Unknown", {"--bogus"}, "unknown option '--bogus'"},
        BadLine{"NotAnOption", {"level"}, "unknown option 'level'"},
        BadLine{"MissingValue", {"--script"}, "--script needs a value"},
        BadLine{"NegativeSeed", {"--seed", "-3"}, "--seed wants a whole number, not '-3'"},
        BadLine{
            "BadSize", {"--size", "wide"}, "--size wants WIDTHxHEIGHT, e.g. 540x960, not 'wide'"},
        BadLine{
            "LevelZero", {"--level", "0"}, "--level wants a level number from 1 to 1000, not '0'"},
        BadLine{"LevelTooHigh",
                {"--level", "1001"},
                "--level wants a level number from 1 to 1000, not '1001'"},
        BadLine{"AsLevelZero",
                {"--level-file", "L.tmj", "--as-level", "0"},
                "--as-level wants a level number from 1 to 1000, not '0'"},
        BadLine{"ClockOffsetNotANumber",
                {"--clock-offset", "tomorrow"},
                "--clock-offset wants a whole number of seconds, not 'tomorrow'"},
        BadLine{"ClockOffsetPastTheClock",
                {"--clock-offset", "6324480001"},
                "--clock-offset wants at most 6324480000 seconds (200 years) either way, what "
                "the clock holds, not '6324480001'"},
        BadLine{"ClockOffsetFarBehind",
                {"--clock-offset", "-315360000000"},
                "--clock-offset wants at most 6324480000 seconds (200 years) either way, what "
                "the clock holds, not '-315360000000'"},
        BadLine{"AsLevelWithoutAFile",
                {"--as-level", "3"},
                "--as-level goes with --level-file (--level N plays level N)"}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return info.param.name; });

TEST(GameOptions, HelpIsAskedForAndListsEveryDesktopOption) {
    GameOptions o;
    std::string error;
    CommandLine line({"--level", "3", "--help"});
    EXPECT_EQ(line.Parse(o, &error), ParseOutcome::Help);
    std::string usage = tileorchard::UsageText();
    for (const tileorchard::GameOption& option : tileorchard::GameOptionTable())
        if (int(option.place) & int(tileorchard::OptionPlace::Desktop))
            EXPECT_NE(usage.find(std::string("--") + option.name), std::string::npos) << usage;
}

TEST(GameOptions, TheAddressReadsTheWebOptionsAndFallsBackFromBadValues) {
    std::map<std::string, std::string> query{{"scene", "Gallery"},
                                             {"seed", "x1"},
                                             {"level", "7"},
                                             {"data-dir", "/nope"},
                                             {"clock-offset", "-86400"}};
    GameOptions o;
    engine::LogCapture log;
    tileorchard::ReadQueryOptions(
        [&](std::string_view name) {
            auto it = query.find(std::string(name));
            return it == query.end() ? std::string() : it->second;
        },
        o);
    EXPECT_EQ(o.scene, "Gallery");
    EXPECT_EQ(o.play.level, 7);
    EXPECT_EQ(o.clockOffset, -86400);
    EXPECT_FALSE(o.app.seed.has_value());
    EXPECT_TRUE(log.Contains("?seed= wants a whole number, not 'x1'; using a random seed"));
    EXPECT_EQ(o.app.dataDir, "") << "the page keeps its progress in localStorage";

    // A shift past what the clock holds: the device's clock, and the page's log says why.
    query = {{"clock-offset", "315360000000"}};
    GameOptions far;
    tileorchard::ReadQueryOptions(
        [&](std::string_view name) {
            auto it = query.find(std::string(name));
            return it == query.end() ? std::string() : it->second;
        },
        far);
    EXPECT_EQ(far.clockOffset, 0);
    EXPECT_TRUE(
        log.Contains("?clock-offset= wants at most 6324480000 seconds (200 years) either "
                     "way, what the clock holds, not '315360000000'; using the device's "
                     "clock"));
}

}  // namespace
