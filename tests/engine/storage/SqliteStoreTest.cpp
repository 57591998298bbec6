// The SQLite store's own promises: what happens to files it cannot read, to writes it cannot
// make, and to entries it did not write.
#include "engine/core/Function.h"
#include "engine/storage/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <random>

#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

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
    engine::Function<void(const fs::path& path)> damage;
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

// Builds the failure text of an unprivileged check.
#define CHECK_THAT(cond, failures, what) \
    if (!(cond)) failures += Str(what, " (", #cond, ")\n")

// A file that cannot be opened is not damage: it stays where it is, under its own name, the
// run keeps its values in memory and the log says why in one line.
TEST_F(SqliteStoreTest, AFileThatCannotBeOpenedIsLeftWhereItIs) {
    MakeStore(3);
    const std::string bytes = ReadBytes(File());
    fs::permissions(File(), fs::perms::none);
    testsupport::HandOver(folder.path);
    std::string failures = testsupport::RunUnprivileged([&] {
        std::string f;
        LogCapture log;
        auto store = Open();
        CHECK_THAT(!store->IsPersistent(), f, "kept in memory");
        CHECK_THAT(log.Count("the file is left as it is") == 1, f, "one line says so");
        CHECK_THAT(log.Lines().size() == 1, f, "and only one");
        CHECK_THAT(store->GetInt("coin", 100) == 100, f, "defaults for the run");
        CHECK_THAT(folder.Names() == std::vector<std::string>{"progress.db"}, f, "not moved");
        return f;
    });
    EXPECT_EQ(failures, "");
    fs::permissions(File(), fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(File()), bytes);

    // A folder where the file should be is not a file SQLite read: it stays too.
    fs::remove(File());
    fs::create_directories(File() / "inside");
    LogCapture log;
    auto store = Open();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(log.Count("the file is left as it is"), 1) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(fs::is_directory(File() / "inside"));
    EXPECT_TRUE(MovedAside().empty());
}

// SQLite cannot open a file whose path is longer than it takes; the file is sound, and once
// the game runs from a shorter path it reads it again.
TEST_F(SqliteStoreTest, APathTooLongForSqliteIsNotDamage) {
    MakeStore(3);
    fs::path deep = folder.path;
    while (deep.string().size() < 700) deep /= std::string(60, 'd');
    fs::create_directories(deep);
    fs::copy_file(File(), deep / "progress.db");
    const std::string bytes = ReadBytes(File());
    LogCapture log;
    auto store = SqliteStore::Open({.folder = deep});
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(log.Count("the file is left as it is"), 1) << ::testing::PrintToString(log.Lines());
    EXPECT_FALSE(log.Contains("moved aside"));
    store->SetInt("coin", 5);  // played for the run only
    store.reset();
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(deep)) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"progress.db"});
    EXPECT_EQ(ReadBytes(deep / "progress.db"), bytes);
}

// A data folder the player's account cannot search: every status inside it fails. That is
// an error, not "taken": the start does not spin looking for a free name, nothing is moved,
// and the log says plainly that the folder cannot be used.
TEST_F(SqliteStoreTest, ADataFolderThatCannotBeSearchedIsNamedAndNotUsed) {
    MakeStore(3);
    testsupport::HandOver(folder.path);
    std::string failures = testsupport::RunUnprivileged([&] {
        std::string f;
        fs::permissions(folder.path, fs::perms::owner_read | fs::perms::owner_write);
        LogCapture log;
        auto store = Open();
        CHECK_THAT(!store->IsPersistent(), f, "kept in memory");
        CHECK_THAT(log.Count("cannot use the data folder " + folder.path.string()) == 1, f,
                   "the folder is named");
        CHECK_THAT(log.Lines().size() == 1, f, "in one line");
        store->SetInt("coin", 7);
        CHECK_THAT(store->GetInt("coin", 0) == 7, f, "the run plays on");
        fs::permissions(folder.path, fs::perms::owner_all);
        return f;
    });
    EXPECT_EQ(failures, "");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"progress.db"});
    EXPECT_EQ(Open()->GetInt("coin", 0), 340);
}

// A store that can be read but not written: read, played with, and one line says that
// progress will not be saved. With the folder read-only too, SQLite cannot make the shared
// file its log needs, and the file is read as one nothing changes.
TEST_F(SqliteStoreTest, AReadOnlyStoreIsReadAndPlayedWithoutSaving) {
    for (bool folderReadOnly : {false, true}) {
        SCOPED_TRACE(folderReadOnly ? "file and folder read-only" : "file read-only");
        for (const auto& name : folder.Names()) fs::remove_all(folder.path / name);
        MakeStore(3);
        {
            auto store = Open();
            store->SetInt("CURR_LEVEL", 5);
        }
        const std::string bytes = ReadBytes(File());
        testsupport::HandOver(folder.path);
        std::string failures = testsupport::RunUnprivileged([&] {
            std::string f;
            fs::permissions(File(), fs::perms::owner_read);
            if (folderReadOnly)
                fs::permissions(folder.path, fs::perms::owner_read | fs::perms::owner_exec);
            LogCapture log;
            auto store = Open();
            CHECK_THAT(store->IsReadOnly(), f, "read-only");
            CHECK_THAT(!store->IsPersistent(), f, "not saved");
            CHECK_THAT(store->GetInt("CURR_LEVEL", 1) == 5, f, "the stored level is played");
            CHECK_THAT(store->GetInt("coin", 0) == 340, f, "and the coins");
            CHECK_THAT(log.Count("progress made in this run will not be saved") == 1, f,
                       "one line says so");
            CHECK_THAT(log.Lines().size() == 1, f, "and only one");
            store->SetInt("CURR_LEVEL", 6);
            CHECK_THAT(store->GetInt("CURR_LEVEL", 1) == 6, f, "the run sees its progress");
            CHECK_THAT(log.Lines().size() == 1, f, "writes add no lines");
            fs::permissions(folder.path, fs::perms::owner_all);
            fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
            return f;
        });
        EXPECT_EQ(failures, "");
        // SQLite may leave its (empty) log files beside the file when the folder takes them.
        EXPECT_TRUE(MovedAside().empty()) << ::testing::PrintToString(folder.Names());
        EXPECT_EQ(ReadBytes(File()), bytes) << "nothing was written";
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
