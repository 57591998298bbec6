// The desktop's store: one SQLite file (by default "progress.db" in the user's data folder).
//
// Every write is its own transaction, committed before the call returns (the writes of a batch,
// KeyValueStore.h, share one, committed when the batch ends), with the file in
// write-ahead-log mode and full syncing: a kill or a crash right after a write keeps it, and
// a kill in the middle of one leaves the previous value, never a file that cannot be opened.
// All values are also held in memory, so reads never touch the disk and a write that fails
// still shows in the running game. Opening checks the file's integrity and its schema; a file
// that SQLite read and found malformed (or not a store of ours) is moved aside as
// KeyValueStore.h describes; when only the integrity check fails and every entry still reads
// whole, those entries are carried over into the fresh file.
//
// A file that cannot be opened at all is not damage and is never moved: a path too long for
// SQLite, no permission, an I/O error, a folder in its place, a data folder that cannot be
// searched. The file stays as it is, the run keeps its values in memory, and one log line
// says why. A sound file that can be read but not written (a read-only file or folder) is
// read: the game plays with what it holds, IsReadOnly() is true, and one log line says that
// progress made in this run will not be saved.
//
// File layout: table `entries(key TEXT PRIMARY KEY, value)`, the value column without a type
// so each value keeps its own kind (integer or text); the header's application id marks the
// file as ours and its user version is the schema version.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryStore.h"

namespace engine {

namespace internal {
class SqliteConnection;
}

// How to open a SqliteStore; designated initializers leave the rest at their defaults.
struct SqliteStoreDesc {
    // Folder of the file; created if absent. Empty means the store lives in memory only.
    std::filesystem::path folder;
    // Name of the file inside `folder`.
    std::string fileName = "progress.db";
    // Milliseconds a read or write waits for another program's lock before it fails.
    int busyTimeoutMs = 2000;
};

class SqliteStore final : public KeyValueStore {
  public:
    // Opens (or creates) the file. Never fails: a damaged file is moved aside and a fresh one
    // started; when no file can be used at all the store keeps its values in memory only
    // (IsPersistent() false) after one log line.
    static std::unique_ptr<SqliteStore> Open(const SqliteStoreDesc& desc);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int GetInt(std::string_view key, int defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    // Retries the writes that failed earlier; true when every value is in the file (false
    // while some write failed, and always false for a store kept in memory only).
    bool Save() override;
    // Every write in one transaction: the file holds all of them or, after a failure (logged;
    // the values stay in memory and Save() retries them), none.
    void SetAll(const std::vector<StoreWrite>& writes) override;

    // Whether the values are written to a file (false: kept in memory for this run only).
    bool IsPersistent() const { return connection != nullptr; }
    // Whether the values were read from a file that cannot be written (not persistent).
    bool IsReadOnly() const { return readOnly; }
    // The file's full path (empty when the store was opened without a folder).
    const std::filesystem::path& Path() const { return path; }
    // Number of keys whose last write failed and waits for Save() to retry it.
    size_t UnsavedCount() const { return unsaved.size(); }

  protected:
    void OnBatchEnd() override;

  private:
    explicit SqliteStore(std::filesystem::path path);
    // Writes the cached value of `key` (or its removal when absent) to the file.
    bool Persist(std::string_view key);
    // Persists a changed key; on failure remembers it for Save().
    void WriteThrough(std::string_view key);
    // Writes every cached entry in one transaction (the entries kept from a damaged file).
    void PersistAll();
    // Writes the keys in `unsaved` in one transaction; false (rolled back) when any fails.
    bool PersistUnsavedAtOnce();

    std::filesystem::path path;
    std::unique_ptr<internal::SqliteConnection> connection;
    MemoryStore cache;
    std::set<std::string, std::less<>> unsaved;
    // Keys written inside the open batch, committed together when it ends.
    std::set<std::string, std::less<>> batched;
    bool readOnly = false;
};

}  // namespace engine
