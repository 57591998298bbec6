// Two copies of the desktop program on one data folder: the second says that the game is
// already running and exits without opening a window or the store, so it cannot write its
// picture of the progress over the first one's. Once the first has ended, the folder is free.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ProgramDriver.h"

namespace {

constexpr int EXIT_ALREADY_RUNNING = 4;

struct DesktopSecondCopyTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = fs::path(TILE_BIN_DIR) / "e2e-desktop" / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    std::vector<std::string> Args() const {
        return {"--data-dir",  (dir / "data").string(),
                "--offscreen", "--fixed-step",
                "--scene",     "Gallery",
                "--script",    "-"};
    }
};

TEST_F(DesktopSecondCopyTest, ASecondCopyOnTheSameDataFolderSaysSoAndExits) {
    Driver first(Args(), dir / "first.txt");
    ASSERT_TRUE(first.Started()) << "cannot start " << PROGRAM;
    first.Send("inspect");
    if (first.ReadLine().empty()) {
        int code = first.Wait();
        if (code == EXIT_NO_WINDOW)
            GTEST_SKIP() << "no window or GL here: " << ReadText(dir / "first.txt");
        FAIL() << "the first copy ended (" << code << "): " << ReadText(dir / "first.txt");
    }
    const auto storeBefore = fs::last_write_time(dir / "data" / "progress.db");

    {
        Driver second(Args(), dir / "second.txt");
        ASSERT_TRUE(second.Started());
        // Without the lock it would start and answer this. It may have ended before the line
        // is written; the refusal is what counts, not whether the line got through.
        (void)second.Send("inspect");
        EXPECT_EQ(second.ReadLine(), "");
        EXPECT_EQ(second.Wait(), EXIT_ALREADY_RUNNING) << ReadText(dir / "second.txt");
        const std::string said = ReadText(dir / "second.txt");
        EXPECT_NE(said.find("already running"), std::string::npos) << said;
        EXPECT_NE(said.find((dir / "data").string()), std::string::npos) << said;
    }
    EXPECT_EQ(fs::last_write_time(dir / "data" / "progress.db"), storeBefore);

    // The first copy plays on, unaffected.
    first.Send("inspect");
    EXPECT_NE(first.ReadLine(), "");
    first.Send("quit");
    EXPECT_EQ(first.Wait(), 0) << ReadText(dir / "first.txt");

    // Its end freed the folder.
    Driver third(Args(), dir / "third.txt");
    third.Send("inspect");
    EXPECT_NE(third.ReadLine(), "") << ReadText(dir / "third.txt");
    third.Send("quit");
    EXPECT_EQ(third.Wait(), 0) << ReadText(dir / "third.txt");
}

}  // namespace
