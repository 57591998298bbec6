#include "engine/storage/DataDirLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

using engine::DataDirLock;
using Outcome = engine::DataDirLock::Outcome;

namespace {

// The lock is per open file, so a second Acquire in the same process stands in for a
// second running copy of the program (the desktop program's test runs two real copies).
TEST(DataDirLockTest, OneHolderAtATimeAndTheLockIsFreedWithItsHolder) {
    testsupport::TempFolder folder;
    auto first = DataDirLock::Acquire(folder.path);
    ASSERT_EQ(first->Result(), Outcome::Held);

    auto second = DataDirLock::Acquire(folder.path);
    EXPECT_EQ(second->Result(), Outcome::Busy);
    EXPECT_EQ(second->HolderId(), std::to_string(::getpid()));
    const std::string message = second->AlreadyRunningMessage();
    EXPECT_NE(message.find("already running"), std::string::npos) << message;
    EXPECT_NE(message.find(folder.path.string()), std::string::npos) << message;

    first.reset();
    auto third = DataDirLock::Acquire(folder.path);
    EXPECT_EQ(third->Result(), Outcome::Held);
    // A busy attempt held nothing, so it freed nothing either.
    second.reset();
    EXPECT_EQ(DataDirLock::Acquire(folder.path)->Result(), Outcome::Busy);
}

TEST(DataDirLockTest, ALockFileLeftByAnEndedRunIsTakenOver) {
    testsupport::TempFolder folder;
    std::ofstream(folder.path / DataDirLock::FILE_NAME) << "99999\n";
    auto lock = DataDirLock::Acquire(folder.path);
    EXPECT_EQ(lock->Result(), Outcome::Held);
    std::ifstream in(folder.path / DataDirLock::FILE_NAME);
    std::string id;
    in >> id;
    EXPECT_EQ(id, std::to_string(::getpid()));
}

TEST(DataDirLockTest, AFolderThatCannotHoldTheLockFileLetsTheRunGoOnWithALogLine) {
    testsupport::TempFolder folder;
    engine::LogCapture log;
    auto lock = DataDirLock::Acquire(folder.path / "missing");
    EXPECT_EQ(lock->Result(), Outcome::Unavailable);
    EXPECT_FALSE(lock->IsHeld());
    EXPECT_EQ(log.Count("lock file"), 1) << ::testing::PrintToString(log.Lines());
}

}  // namespace
