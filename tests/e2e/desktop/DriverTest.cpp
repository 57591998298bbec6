// The test driver itself: a test that stops midway (a failed assertion returns early) drops
// its Driver while the program still runs. The program must end, and each of its streams be
// closed once; under the address sanitizer a second close of a stream is a reported error.
#include <gtest/gtest.h>

#include <cerrno>

#include "ProgramDriver.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(DriverTest, ADriverDroppedWhileTheProgramRunsEndsItAndClosesEachStreamOnce) {
    testsupport::TempFolder dir("driver");
    pid_t pid = 0;
    {
        Driver game({"--data-dir", (dir.path / "data").string(), "--offscreen", "--fixed-step",
                     "--scene", "Gallery", "--size", "270x480", "--script", "-"},
                    dir.path / "stderr.txt");
        ASSERT_TRUE(game.Started()) << "cannot start " << PROGRAM;
        pid = game.Pid();
        game.Send("wait 0.1");
        game.Send("inspect");  // an answer left unread, as by a test that failed before it
    }
    // Waited for: the process is gone (not even a zombie is left to signal).
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

}  // namespace
