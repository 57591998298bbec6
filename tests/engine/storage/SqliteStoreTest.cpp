// The SQLite store's own promises: what happens to files it cannot read, to writes it cannot
// make, and to entries it did not write.
#include "engine/storage/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>

#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Garbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// A raw connection for arranging a file the way another program (or a disk fault) left it.
class RawDb {
  public:
    explicit RawDb(const fs::path& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK); }
    ~RawDb() { sqlite3_close(db); }
    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }

  private:
    sqlite3* db = nullptr;
};

class SqliteStoreTest : public ::testing::Test {
  protected:
    // The moved-aside stores in the folder, without their companion files.
    std::vector<std::string> MovedAside() const {
        std::vector<std::string> stores;
        for (const std::string& name : folder.Names("progress.db.damaged-")) {
            const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
            if (!companion) stores.push_back(name);
        }
        return stores;
    }
    fs::path File() const { return folder.path / "progress.db"; }
    std::unique_ptr<SqliteStore> Open(int busyTimeoutMs = 2000) {
        return SqliteStore::Open({.folder = folder.path, .busyTimeoutMs = busyTimeoutMs});
    }
    // A store of ours, closed, holding `count` entries with long texts (several pages).
    void MakeStore(int count) {
        auto store = Open();
        for (int i = 0; i < count; ++i)
            store->SetString(Str("key", i), std::string(200, 'a' + i % 26));
        store->SetInt("coin", 340);
    }
    testsupport::TempFolder folder;
};

TEST_F(SqliteStoreTest, OpensInTheGivenFolderCreatingIt) {
    fs::path nested = folder.path / "a" / "b";
    auto store = SqliteStore::Open({.folder = nested, .fileName = "other.db"});
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->Path(), nested / "other.db");
    store->SetInt("coin", 5);
    store.reset();
    EXPECT_EQ(SqliteStore::Open({.folder = nested, .fileName = "other.db"})->GetInt("coin", 0), 5);
}

TEST_F(SqliteStoreTest, WithoutAFolderValuesLiveInMemoryAndSaveSaysSo) {
    LogCapture log;
    auto store = SqliteStore::Open({});
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(log.Count("kept in memory"), 1);
    store->SetInt("coin", 8);
    EXPECT_EQ(store->GetInt("coin", 0), 8);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(log.Lines().size(), 1u) << "one line at open, none per write";
}

TEST_F(SqliteStoreTest, AFolderThatCannotBeMadeKeepsValuesInMemoryWithOneLine) {
    WriteBytes(folder.path / "taken", "a file where the folder should be");
    LogCapture log;
    auto store = SqliteStore::Open({.folder = folder.path / "taken" / "data"});
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(log.Count("kept in memory for this run only"), 1)
        << ::testing::PrintToString(log.Lines());
    EXPECT_FALSE(log.Contains("moved aside to")) << "nothing was there to move";
    store->SetInt("coin", 4);
    EXPECT_EQ(store->GetInt("coin", 0), 4);
    EXPECT_EQ(log.Lines().size(), 1u);
}

struct DamageCase {
    const char* name;
    // Leaves the file at `path` (a closed store of ours with entries) in a state that
    // cannot be read.
    std::function<void(const fs::path& path)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedStore : public SqliteStoreTest, public ::testing::WithParamInterface<DamageCase> {};

// The damaged file keeps its bytes under a new name, the store starts from defaults, the
// log says it once, and the fresh store saves and reopens like any other.
TEST_P(DamagedStore, IsMovedAsideAndAFreshStoreStartsFromDefaults) {
    MakeStore(60);
    GetParam().damage(File());
    const bool wasFile = fs::is_regular_file(File());
    const std::string damagedBytes = wasFile ? ReadBytes(File()) : "";

    LogCapture log;
    auto store = Open();
    EXPECT_EQ(log.Count("moved aside to progress.db.damaged-"), 1)
        << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(log.Lines().size(), 1u) << ::testing::PrintToString(log.Lines());
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("coin"));
    EXPECT_EQ(store->GetInt("coin", 100), 100);

    std::vector<std::string> aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u) << ::testing::PrintToString(folder.Names());
    EXPECT_TRUE(log.Contains(aside[0]));
    if (wasFile) {
        EXPECT_EQ(ReadBytes(folder.path / aside[0]), damagedBytes);
    }

    store->SetInt("coin", 90);
    store.reset();
    log.Clear();
    store = Open();
    EXPECT_EQ(store->GetInt("coin", 100), 90);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
    EXPECT_EQ(MovedAside().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStore,
    ::testing::Values(
        DamageCase{"GarbageBytes", [](const fs::path& p) { WriteBytes(p, Garbage(8192, 1)); }},
        DamageCase{"PlainText", [](const fs::path& p) { WriteBytes(p, "coin=340\nsound=1\n"); }},
        DamageCase{"TruncatedToHalf",
                   [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        DamageCase{"TruncatedInsideTheHeader", [](const fs::path& p) { fs::resize_file(p, 60); }},
        DamageCase{"PagesOverwritten",
                   [](const fs::path& p) {
                       // Keeps the 100-byte header, so only the integrity check can tell.
                       std::string bytes = ReadBytes(p);
                       std::string noise = Garbage(bytes.size() - 100, 2);
                       bytes.replace(100, noise.size(), noise);
                       WriteBytes(p, bytes);
                   }},
        DamageCase{"ADirectory",
                   [](const fs::path& p) {
                       fs::remove(p);
                       fs::create_directories(p / "inside");
                   }},
        DamageCase{"AnotherProgramsDatabase",
                   [](const fs::path& p) {
                       fs::remove(p);
                       RawDb(p).Exec("CREATE TABLE users (id INTEGER, name TEXT)");
                   }},
        DamageCase{"NewerSchemaVersion",
                   [](const fs::path& p) { RawDb(p).Exec("PRAGMA user_version = 2"); }},
        DamageCase{"OurMarkButNoTable",
                   [](const fs::path& p) { RawDb(p).Exec("DROP TABLE entries"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Damage that reading the entries does not meet (here the list of free pages) fails the
// integrity check, and a later write could fail on it; the entries still read whole, so the
// fresh store starts with them instead of the defaults.
TEST_F(SqliteStoreTest, DamageBesideIntactEntriesKeepsTheEntriesInTheFreshStore) {
    MakeStore(60);
    {
        auto store = Open();
        for (int i = 0; i < 50; ++i) store->DeleteKey(Str("key", i));  // frees pages
    }
    std::string bytes = ReadBytes(File());
    const auto byteAt = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    const size_t pageSize = byteAt(16) << 8 | byteAt(17);
    const size_t firstFreePage = byteAt(32) << 24 | byteAt(33) << 16 | byteAt(34) << 8 | byteAt(35);
    ASSERT_GT(firstFreePage, 1u) << "the deletes left no free page to damage";
    bytes.replace((firstFreePage - 1) * pageSize, 8, std::string(8, '\xff'));
    WriteBytes(File(), bytes);

    LogCapture log;
    auto store = Open();
    EXPECT_EQ(log.Count("kept the 11 entries it still held"), 1)
        << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(MovedAside().size(), 1u);
    EXPECT_EQ(store->GetInt("coin", 0), 340);
    EXPECT_EQ(store->GetString("key59", ""), std::string(200, 'a' + 59 % 26));
    EXPECT_EQ(store->UnsavedCount(), 0u);
    store.reset();
    log.Clear();
    store = Open();
    EXPECT_EQ(log.Lines(), std::vector<std::string>{}) << "the fresh file passes its check";
    EXPECT_EQ(store->GetInt("coin", 0), 340);
    EXPECT_EQ(store->GetString("key50", ""), std::string(200, 'a' + 50 % 26));
    EXPECT_FALSE(store->HasKey("key0"));
}

// A write-ahead log is part of the store: it goes aside with the file, under the same
// name, so the pair can still be opened together and never replays into the fresh file.
TEST_F(SqliteStoreTest, CompanionFilesMoveAsideWithTheFile) {
    WriteBytes(File(), Garbage(4096, 3));
    WriteBytes(fs::path(File().string() + "-wal"), "log");
    WriteBytes(fs::path(File().string() + "-shm"), "shm");
    LogCapture log;
    auto store = Open();
    ASSERT_TRUE(store->IsPersistent());
    std::vector<std::string> aside = folder.Names("progress.db.damaged-");
    ASSERT_EQ(aside.size(), 3u) << ::testing::PrintToString(folder.Names());
    EXPECT_EQ(aside[1], aside[0] + "-shm");
    EXPECT_EQ(aside[2], aside[0] + "-wal");
    EXPECT_EQ(ReadBytes(folder.path / aside[2]), "log");
    EXPECT_FALSE(store->HasKey("coin"));
}

TEST_F(SqliteStoreTest, ASecondDamageInTheSameSecondGetsItsOwnName) {
    for (int round = 0; round < 3; ++round) {
        WriteBytes(File(), Str("damage ", round));
        LogCapture log;
        EXPECT_TRUE(Open()->IsPersistent());
    }
    std::vector<std::string> aside = MovedAside();
    ASSERT_EQ(aside.size(), 3u);
    std::set<std::string> contents;
    for (const auto& name : aside) contents.insert(ReadBytes(folder.path / name));
    EXPECT_EQ(contents, (std::set<std::string>{"damage 0", "damage 1", "damage 2"}));
}

// A garbage log beside a good file is not a damaged store: SQLite ignores a log whose
// header does not check out, and the file's own values are kept.
TEST_F(SqliteStoreTest, AGarbageLogBesideAGoodFileLosesNothing) {
    MakeStore(3);
    WriteBytes(fs::path(File().string() + "-wal"), Garbage(4096, 4));
    LogCapture log;
    auto store = Open();
    EXPECT_EQ(store->GetInt("coin", 0), 340);
    EXPECT_TRUE(folder.Names("progress.db.damaged-").empty());
}

// Permissions that stop a user (not root) from reading or writing the file. A file that can
// still be read keeps its entries; a file that cannot starts the fresh store from defaults.
TEST_F(SqliteStoreTest, AFileWithoutPermissionIsMovedAside) {
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not stop root";
    const struct {
        fs::perms perms;
        int coinAfter;
    } cases[] = {{fs::perms::none, 100}, {fs::perms::owner_read, 340}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.perms));
        for (const auto& name : folder.Names()) fs::remove_all(folder.path / name);
        MakeStore(3);
        fs::permissions(File(), c.perms);
        LogCapture log;
        auto store = Open();
        EXPECT_EQ(log.Count("moved aside"), 1) << ::testing::PrintToString(log.Lines());
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(MovedAside().size(), 1u);
        EXPECT_EQ(store->GetInt("coin", 100), c.coinAfter);
        store.reset();
        EXPECT_EQ(Open()->GetInt("coin", 100), c.coinAfter);
    }
}

// Values another tool wrote in a kind the store never writes are skipped one by one; the
// rest of the file is still the player's progress.
TEST_F(SqliteStoreTest, EntriesOfAnotherKindAreSkippedAndTheRestLoads) {
    MakeStore(0);
    RawDb(File()).Exec(
        "INSERT INTO entries VALUES ('real', 1.5), ('blob', x'00ff'), "
        "('huge', 9000000000), ('text', 'fine')");
    LogCapture log;
    auto store = Open();
    EXPECT_EQ(log.Count("ignored 3 entries"), 1) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(store->GetInt("coin", 0), 340);
    EXPECT_EQ(store->GetString("text", ""), "fine");
    EXPECT_FALSE(store->HasKey("huge"));
    EXPECT_TRUE(folder.Names("progress.db.damaged-").empty());
}

// Another program holding the write lock makes writes fail: each failure is logged once,
// the running game keeps seeing its value, and Save() stores it once the lock is gone.
TEST_F(SqliteStoreTest, AFailedWriteStaysInMemoryAndSaveRetriesIt) {
    MakeStore(0);
    auto store = Open(/*busyTimeoutMs=*/10);
    LogCapture log;
    {
        RawDb other(File());
        other.Exec("BEGIN IMMEDIATE");
        store->SetInt("coin", 500);
        store->SetString("levelStar", "[\"1_3\"]");
        store->DeleteKey("coin");
        store->SetInt("coin", 510);
        EXPECT_EQ(log.Count("could not save \"coin\""), 3);
        EXPECT_EQ(log.Count("could not save \"levelStar\""), 1);
        EXPECT_EQ(store->GetInt("coin", 0), 510);
        EXPECT_EQ(store->GetString("levelStar", ""), "[\"1_3\"]");
        EXPECT_EQ(store->UnsavedCount(), 2u);
        EXPECT_FALSE(store->Save());
        EXPECT_EQ(log.Lines().size(), 4u) << "a failing retry adds no line";
        other.Exec("COMMIT");
    }
    EXPECT_TRUE(store->Save());
    EXPECT_TRUE(log.Contains("saved 2 entries"));
    EXPECT_EQ(store->UnsavedCount(), 0u);
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("coin", 0), 510);
    EXPECT_EQ(store->GetString("levelStar", ""), "[\"1_3\"]");
}

// Writing again the value that failed to save must not be skipped as "unchanged".
TEST_F(SqliteStoreTest, RewritingAnUnsavedValueSavesIt) {
    MakeStore(0);
    auto store = Open(/*busyTimeoutMs=*/10);
    LogCapture log;
    {
        RawDb other(File());
        other.Exec("BEGIN IMMEDIATE");
        store->SetInt("coin", 77);
        store->SetString("name", "x");
        other.Exec("COMMIT");
    }
    store->SetInt("coin", 77);
    store->SetString("name", "x");
    EXPECT_EQ(store->UnsavedCount(), 0u);
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("coin", 0), 77);
    EXPECT_EQ(store->GetString("name", ""), "x");
}

// A file held by another program (a database tool with an exclusive lock) is busy, not
// damaged: it is left where it is. Two copies of the game never get this far: the data
// folder's lock stops the second (DataDirLockTest, and the desktop program's test).
TEST_F(SqliteStoreTest, AFileLockedByAnotherProgramAtOpenIsLeftAloneAndKeptInMemory) {
    MakeStore(0);
    RawDb other(File());
    other.Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT");
    LogCapture log;
    auto store = Open(/*busyTimeoutMs=*/10);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(log.Count("kept in memory"), 1) << ::testing::PrintToString(log.Lines());
    EXPECT_FALSE(log.Contains("moved aside"));
    EXPECT_TRUE(folder.Names("progress.db.damaged-").empty());
    store->SetInt("coin", 1);
    EXPECT_EQ(store->GetInt("coin", 0), 1);
}

}  // namespace
