// A writer process killed with SIGKILL at many moments: a write whose call had returned is
// never lost, and the file always opens again as a good store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "engine/storage/SqliteStore.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

// The child: counts up from the stored counter. Each step writes its own key "n<value>" and
// then the counter, and once both calls have returned reports the value over the pipe. A
// lost write of the own keys is never covered up by a later one. It runs until it is killed
// (or its parent stops listening).
[[noreturn]] void RunWriter(const std::filesystem::path& folder, int reportFd) {
    auto store = SqliteStore::Open({.folder = folder});
    if (!store->IsPersistent()) ::_exit(3);
    int value = store->GetInt("counter", 0);
    for (int i = 0; i < 1000000; ++i) {
        ++value;
        store->SetInt(Str("n", value), value);
        store->SetInt("counter", value);
        if (store->UnsavedCount() != 0) ::_exit(2);
        if (::write(reportFd, &value, sizeof value) != sizeof value) ::_exit(1);
    }
    ::_exit(0);
}

// The child for batches: each step stores the same value under three keys in one SetAll, the
// third key a text, and reports the value once the call has returned.
[[noreturn]] void RunBatchWriter(const std::filesystem::path& folder, int reportFd) {
    auto store = SqliteStore::Open({.folder = folder});
    if (!store->IsPersistent()) ::_exit(3);
    int value = store->GetInt("left", 0);
    for (int i = 0; i < 1000000; ++i) {
        ++value;
        store->SetAll({{"left", value}, {"middle", value}, {"right", std::to_string(value)}});
        if (store->UnsavedCount() != 0) ::_exit(2);
        if (::write(reportFd, &value, sizeof value) != sizeof value) ::_exit(1);
    }
    ::_exit(0);
}

struct KillResult {
    int lastReported = -1;  // -1: killed before any write returned
    int reports = 0;
};

// Starts a writer, lets it report `waitReports` values (0: none), waits `delayMicros`
// more and kills it; answers the last value it reported.
KillResult RunAndKill(const std::filesystem::path& folder, int waitReports, int delayMicros,
                      void (*writer)(const std::filesystem::path&, int) = RunWriter) {
    int fds[2];
    if (::pipe(fds) != 0) ADD_FAILURE() << "pipe: " << errno;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        writer(folder, fds[1]);
    }
    ::close(fds[1]);
    KillResult result;
    int value = 0;
    while (result.reports < waitReports && ::read(fds[0], &value, sizeof value) == sizeof value) {
        result.lastReported = value;
        ++result.reports;
    }
    if (delayMicros > 0) ::usleep(static_cast<useconds_t>(delayMicros));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Reports written before the kill are still in the pipe.
    while (::read(fds[0], &value, sizeof value) == sizeof value) {
        result.lastReported = value;
        ++result.reports;
    }
    ::close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself with status " << status;
    return result;
}

TEST(SqliteKill, AKilledWriterNeverLosesAReturnedWriteNorBreaksTheFile) {
    testsupport::TempFolder folder;
    int durable = 0;  // the counter as the last reopen found it
    int totalReports = 0;
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(Str("round ", round));
        // Some kills land while the writer is still opening; most right after a write
        // returned, or a few hundred microseconds later, in the middle of the next one.
        const int waitReports = round % 5 == 0 ? 0 : 1 + round % 7;
        const int delayMicros = round % 5 == 0 ? round * 40 : (round * 37) % 300;
        KillResult kill = RunAndKill(folder.path, waitReports, delayMicros);
        totalReports += kill.reports;
        const int mustHave = std::max(durable, kill.lastReported);

        LogCapture log;
        auto store = SqliteStore::Open({.folder = folder.path});
        ASSERT_TRUE(store->IsPersistent());
        ASSERT_EQ(log.Lines(), std::vector<std::string>{});
        const int counter = store->GetInt("counter", 0);
        // At most the one write in flight at the kill may have landed beyond the report.
        ASSERT_GE(counter, mustHave);
        ASSERT_LE(counter, mustHave + 1);
        // Every step up to the counter kept its own key; only the next step's may be there.
        for (int step = 1; step <= counter; ++step) {
            ASSERT_EQ(store->GetInt(Str("n", step), 0), step) << "lost step " << step;
        }
        ASSERT_FALSE(store->HasKey(Str("n", counter + 2)));
        durable = counter;
    }
    EXPECT_GT(totalReports, 300) << "the writers hardly wrote; the kills tested little";
    EXPECT_TRUE(folder.Names("progress.db.damaged-").empty());
}

// A batch is kept whole or not at all: after any kill the three keys of the last batch agree,
// and a batch whose call had returned is there.
TEST(SqliteKill, AKilledBatchIsKeptWholeOrNotAtAll) {
    testsupport::TempFolder folder;
    int durable = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(Str("round ", round));
        KillResult kill =
            RunAndKill(folder.path, 1 + round % 5, (round * 53) % 400, RunBatchWriter);
        auto store = SqliteStore::Open({.folder = folder.path});
        ASSERT_TRUE(store->IsPersistent());
        const int left = store->GetInt("left", 0);
        ASSERT_GE(left, std::max(durable, kill.lastReported));
        ASSERT_EQ(store->GetInt("middle", 0), left);
        ASSERT_EQ(store->GetString("right", "0"), std::to_string(left));
        durable = left;
    }
}

// The child: pays and grants in one open batch, as the game's shop does: "coin" goes down by 10
// and "UNDO" up by 1 in each step, so the two always sum to the same total.
[[noreturn]] void RunOpenBatchWriter(const std::filesystem::path& folder, int reportFd) {
    auto store = SqliteStore::Open({.folder = folder});
    if (!store->IsPersistent()) ::_exit(3);
    for (int i = 0; i < 1000000; ++i) {
        store->BeginBatch();
        store->SetInt("coin", store->GetInt("coin", 100000) - 10);
        store->SetInt("UNDO", store->GetInt("UNDO", 0) + 1);
        store->EndBatch();
        if (::write(reportFd, &i, sizeof i) != sizeof i) ::_exit(1);
    }
    ::_exit(0);
}

TEST(SqliteKill, AKilledBatchLeavesAllOfItsWritesOrNone) {
    testsupport::TempFolder folder;
    int steps = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(Str("round ", round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            RunOpenBatchWriter(folder.path, fds[1]);
        }
        ::close(fds[1]);
        int value = 0;
        for (int reports = 0; reports < 1 + round % 4; ++reports)
            if (::read(fds[0], &value, sizeof value) != sizeof value) break;
        ::usleep(static_cast<useconds_t>((round * 53) % 400));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(fds[0]);

        auto store = SqliteStore::Open({.folder = folder.path});
        ASSERT_TRUE(store->IsPersistent());
        const int coin = store->GetInt("coin", 100000);
        const int undo = store->GetInt("UNDO", 0);
        ASSERT_EQ(coin + 10 * undo, 100000) << "a price stored without what it bought";
        steps = undo;
    }
    EXPECT_GT(steps, 60) << "the writers hardly wrote; the kills tested little";
}

// Kills while the very first open creates the file and its table, each in a new folder.
TEST(SqliteKill, AWriterKilledWhileCreatingTheFileLeavesAStoreThatOpens) {
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(Str("round ", round));
        testsupport::TempFolder folder;
        RunAndKill(folder.path, 0, round * 60);
        LogCapture log;
        auto store = SqliteStore::Open({.folder = folder.path});
        ASSERT_TRUE(store->IsPersistent());
        ASSERT_EQ(log.Lines(), std::vector<std::string>{});
        store->SetInt("coin", round);
        store.reset();
        ASSERT_EQ(SqliteStore::Open({.folder = folder.path})->GetInt("coin", -1), round);
    }
}

}  // namespace
