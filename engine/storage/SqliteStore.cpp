#include "engine/storage/SqliteStore.h"

#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <ctime>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Marks the file as this game's store in the SQLite header ("TORC").
constexpr int APPLICATION_ID = 0x544F5243;
// Version of the table layout below; a file of another version is not read.
constexpr int SCHEMA_VERSION = 1;
// The value column has no declared type, so SQLite keeps each value's own kind: an integer
// stays an integer and the text "12" stays a text.
constexpr const char* CREATE_SCHEMA =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* SELECT_ALL = "SELECT key, value FROM entries";
constexpr const char* UPSERT = "INSERT OR REPLACE INTO entries (key, value) VALUES (?1, ?2)";
constexpr const char* REMOVE = "DELETE FROM entries WHERE key = ?1";
// Files SQLite keeps beside the store; a log or journal left behind would be replayed into a
// new file of the same name.
constexpr const char* COMPANION_SUFFIXES[] = {"-wal", "-shm", "-journal"};

struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

// What went wrong while opening, which decides between moving the file aside and not.
enum class Failure {
    None,
    // SQLite read the file and found it malformed, or it is not a store of ours (another
    // program's database, another schema): move it aside and start afresh.
    Damaged,
    // Another program holds the file: leave it alone and keep values in memory.
    Busy,
    // Out of memory or disk: not the file's fault, and a fresh file would fail alike.
    Resources,
    // The file could not be opened or read at all (a path too long, no permission, an I/O
    // error, a folder in its place): nothing says it is damaged, so it is left as it is.
    Unusable,
    // The file reads whole but cannot be written: its entries were loaded.
    ReadOnly,
};

Failure Classify(int resultCode) {
    switch (resultCode & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:  // our own mark for a file of another program or schema
            return Failure::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Failure::Busy;
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
            return Failure::Resources;
        default:
            // Cannot open, I/O error, no permission, read-only, misuse and the rest.
            return Failure::Unusable;
    }
}

// Binds a text by length, so quotes and any bytes pass through untouched; an empty view may
// carry a null pointer, which SQLite would store as NULL instead of the empty text.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

// Whether anything stands at `path`; nothing, with the reason in `error`, when its status
// cannot be read (a folder that cannot be searched): that is neither answer.
std::optional<bool> Exists(const std::filesystem::path& path, std::string* error = nullptr) {
    std::error_code code;
    const std::filesystem::file_type type = std::filesystem::symlink_status(path, code).type();
    if (type == std::filesystem::file_type::not_found) return false;
    if (type == std::filesystem::file_type::none) {
        if (error) *error = code ? code.message() : std::string("its status cannot be read");
        return std::nullopt;
    }
    return true;
}

// How many names beside the file a move aside tries ("...-2" to "...-100") before giving up.
constexpr int MAX_ASIDE_NAMES = 100;

// The URI that opens `file` read-only as a file nothing else changes meanwhile, which SQLite
// reads without the shared-memory file a write-ahead log needs (and cannot make in a
// read-only folder). Everything but unreserved characters and '/' is percent-encoded.
std::string ImmutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += char(c);
        } else {
            static constexpr char HEX[] = "0123456789ABCDEF";
            uri += '%';
            uri += HEX[c >> 4];
            uri += HEX[c & 15];
        }
    }
    return uri + "?immutable=1";
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    return std::filesystem::path(path.string() + std::string(suffix));
}

// Local time as "20261223-031500", for the names of moved-aside files.
std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    char text[32] = "unknown-time";
    if (const std::tm* local = std::localtime(&now)) {
        std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", local);
    }
    return text;
}

}  // namespace

namespace internal {

// One open file with the statements every write uses; closing it finalises them first.
class SqliteConnection {
  public:
    explicit SqliteConnection(sqlite3* db) : db(db) {}
    ~SqliteConnection() {
        upsert.reset();
        remove.reset();
        sqlite3_close_v2(db);
    }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    int Prepare(const char* sql, Statement& out) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        out.reset(raw);
        return rc;
    }

    // Runs a statement that answers one row of one column (a pragma), as text.
    int QueryText(const char* sql, std::string& out) {
        Statement statement;
        int rc = Prepare(sql, statement);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(statement.get());
        if (rc == SQLITE_ROW) {
            out = ColumnText(statement.get(), 0);
            return SQLITE_OK;
        }
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    sqlite3* db;
    Statement upsert;
    Statement remove;
};

}  // namespace internal

namespace {

using internal::SqliteConnection;

struct Attempt {
    std::unique_ptr<SqliteConnection> connection;
    Failure failure = Failure::None;
    std::string reason;
    // A damaged file whose every entry could still be read into the store's memory.
    bool salvaged = false;
};

Attempt Fail(int rc, std::string reason) {
    return Attempt{nullptr, Classify(rc), std::move(reason)};
}

Attempt FailAs(Failure failure, std::string reason) {
    return Attempt{nullptr, failure, std::move(reason)};
}

// Creates the table and marks the file in one transaction, so a kill halfway leaves a file
// that still reads as new. Another copy of the game may have created it meanwhile: the
// emptiness is asked again under the write lock.
int CreateSchema(SqliteConnection& db) {
    int rc = db.Exec("BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    std::string tables;
    rc = db.QueryText("SELECT count(*) FROM sqlite_master", tables);
    if (rc == SQLITE_OK && tables == "0") {
        rc = db.Exec(Str(CREATE_SCHEMA, "; PRAGMA application_id = ", APPLICATION_ID,
                         "; PRAGMA user_version = ", SCHEMA_VERSION)
                         .c_str());
    }
    if (rc == SQLITE_OK) rc = db.Exec("COMMIT");
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db.db)) db.Exec("ROLLBACK");
    return rc;
}

// Checks, without writing, that the file is ours and of our schema; `isNew` tells a file
// that holds nothing yet (it gets the schema once the journal mode is set).
Attempt CheckSchema(SqliteConnection& db, bool& isNew) {
    std::string applicationId, version, tables;
    int rc = db.QueryText("PRAGMA application_id", applicationId);
    if (rc == SQLITE_OK) rc = db.QueryText("PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = db.QueryText("SELECT count(*) FROM sqlite_master", tables);
    if (rc != SQLITE_OK) return Fail(rc, db.Error());

    isNew = applicationId == "0" && version == "0" && tables == "0";
    if (isNew) return {};
    if (applicationId != std::to_string(APPLICATION_ID)) {
        return Fail(SQLITE_FORMAT, "it is a database of another program");
    }
    if (version != std::to_string(SCHEMA_VERSION)) {
        return Fail(SQLITE_FORMAT,
                    Str("schema version ", version, " where ", SCHEMA_VERSION, " was expected"));
    }
    return {};
}

// Reads every entry into `into`; values of a kind the store never writes are skipped.
Attempt LoadEntries(SqliteConnection& db, const std::filesystem::path& file, MemoryStore& into) {
    Statement select;
    int rc = db.Prepare(SELECT_ALL, select);
    if (rc != SQLITE_OK) return FailAs(Failure::Damaged, Str("wrong schema: ", db.Error()));
    int skipped = 0;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key = ColumnText(select.get(), 0);
        switch (sqlite3_column_type(select.get(), 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 value = sqlite3_column_int64(select.get(), 1);
                if (value < INT_MIN || value > INT_MAX) {
                    ++skipped;
                } else {
                    into.Put(key, static_cast<int>(value));
                }
                break;
            }
            case SQLITE_TEXT:
                into.Put(key, ColumnText(select.get(), 1));
                break;
            default:
                ++skipped;
        }
    }
    if (rc != SQLITE_DONE) return Fail(rc, db.Error());
    if (skipped > 0) {
        LogWarning(Str("storage: ignored ", skipped, " entries of ", file.string(),
                       " that hold neither an integer nor a text"));
    }
    return {};
}

// Loads a file that can be read but not written, as a file nothing changes meanwhile. Only
// when no write-ahead log lies beside it: a log would hold its latest writes, and reading
// immutably would skip them.
Attempt TryReadImmutable(const std::filesystem::path& file, MemoryStore& into) {
    std::string why;
    std::optional<bool> log = Exists(WithSuffix(file, "-wal"), &why);
    if (!log) return FailAs(Failure::Unusable, why);
    if (*log) return FailAs(Failure::Unusable, "it cannot be written and its log cannot be read");
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(ImmutableUri(file).c_str(), &raw,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    auto db = std::make_unique<SqliteConnection>(raw);
    if (rc != SQLITE_OK) return Fail(rc, db->Error());
    std::string check;
    rc = db->QueryText("PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return Fail(rc, db->Error());
    bool isNew = false;
    if (Attempt schema = CheckSchema(*db, isNew); schema.failure != Failure::None) return schema;
    if (check != "ok") return Fail(SQLITE_CORRUPT, Str("integrity check: ", check));
    if (!isNew) {
        if (Attempt load = LoadEntries(*db, file, into); load.failure != Failure::None) return load;
    }
    return FailAs(Failure::ReadOnly, "the file cannot be written");
}

// Opens `file`, checks it and loads every entry into `into`. Any failure closes the file.
Attempt TryOpen(const std::filesystem::path& file, int busyTimeoutMs, MemoryStore& into) {
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The handle must be closed even when opening failed.
    auto db = std::make_unique<SqliteConnection>(raw);
    if (rc != SQLITE_OK) return Fail(rc, db->Error());
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    // Closing the last connection normally copies the log into the file and deletes it; a
    // file that fails the checks below must keep both exactly as they were.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite falls back to reading when the file cannot be written.
    const bool readOnly = sqlite3_db_readonly(raw, "main") == 1;

    // Everything up to the schema check only reads, so a file that turns out not to be ours
    // is moved aside exactly as it was found.
    std::string check;
    rc = db->QueryText("PRAGMA quick_check", check);
    if (rc != SQLITE_OK) {
        // A read-only file in write-ahead-log mode whose folder cannot take the shared-memory
        // file cannot be read the usual way; reading it as immutable still can.
        if (readOnly && Classify(rc) == Failure::Unusable) {
            db.reset();
            return TryReadImmutable(file, into);
        }
        return Fail(rc, db->Error());
    }
    bool isNew = false;
    if (Attempt schema = CheckSchema(*db, isNew); schema.failure != Failure::None) return schema;
    // Damage outside the entries themselves (free pages, page counts) would make later writes
    // fail; the entries may still read whole, and then they are kept.
    if (check != "ok") {
        Attempt damaged = Fail(SQLITE_CORRUPT, Str("integrity check: ", check));
        damaged.salvaged = !isNew && LoadEntries(*db, file, into).failure == Failure::None;
        return damaged;
    }
    // A sound file that cannot be written is read and played; nothing is written to it.
    if (readOnly) {
        if (!isNew) {
            if (Attempt load = LoadEntries(*db, file, into); load.failure != Failure::None)
                return load;
        }
        return FailAs(Failure::ReadOnly, "the file cannot be written");
    }

    // Write-ahead log with a sync on every commit: a finished write survives a kill and a
    // power loss, and a half-finished one is ignored when the file is next opened.
    std::string mode;
    rc = db->QueryText("PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return Fail(rc, db->Error());
    if (mode != "wal") {
        LogWarning(Str("storage: ", file.string(), " cannot use a write-ahead log (journal mode ",
                       mode, "); writes stay durable but slower"));
    }
    rc = db->Exec("PRAGMA synchronous = FULL");
    if (rc != SQLITE_OK) return Fail(rc, db->Error());
    if (isNew) {
        rc = CreateSchema(*db);
        if (rc != SQLITE_OK) return Fail(rc, Str("cannot create the table: ", db->Error()));
        if (Attempt schema = CheckSchema(*db, isNew); schema.failure != Failure::None) {
            return schema;
        }
    }
    if (Attempt load = LoadEntries(*db, file, into); load.failure != Failure::None) return load;

    rc = db->Prepare(UPSERT, db->upsert);
    if (rc == SQLITE_OK) rc = db->Prepare(REMOVE, db->remove);
    if (rc != SQLITE_OK) return Fail(rc, db->Error());
    // A good store folds its log back in when closed, leaving one file behind.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return Attempt{std::move(db), Failure::None, {}};
}

// Renames `file` and its companion files to "<file>.damaged-<time>[-n]<suffix>", so SQLite
// can still open the renamed copy with its log. Empty, with `error` set, when a rename fails.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string& error) {
    const std::string base = file.string() + ".damaged-" + TimeStamp();
    // Whether a name (or one of its companions) is taken; nothing when that cannot be told.
    auto taken = [&error](const std::filesystem::path& candidate) -> std::optional<bool> {
        std::optional<bool> found = Exists(candidate, &error);
        for (const char* suffix : COMPANION_SUFFIXES) {
            if (!found || *found) break;
            found = Exists(WithSuffix(candidate, suffix), &error);
        }
        return found;
    };
    std::filesystem::path target;
    for (int n = 1; n <= MAX_ASIDE_NAMES && target.empty(); ++n) {
        std::filesystem::path candidate = n == 1 ? base : Str(base, "-", n);
        std::optional<bool> isTaken = taken(candidate);
        if (!isTaken) {
            error = Str("cannot look into the folder: ", error);
            return std::nullopt;
        }
        if (!*isTaken) target = candidate;
    }
    if (target.empty()) {
        error = Str("the ", MAX_ASIDE_NAMES, " names it could take are all taken");
        return std::nullopt;
    }
    std::optional<bool> fileThere = Exists(file, &error);
    bool anything = fileThere.value_or(false);
    for (const char* suffix : COMPANION_SUFFIXES)
        anything = anything || Exists(WithSuffix(file, suffix)).value_or(false);
    if (!anything) {
        error = "there is no file to move";
        return std::nullopt;
    }
    std::error_code code;
    if (fileThere.value_or(false)) {
        std::filesystem::rename(file, target, code);
        if (code) {
            error = code.message();
            return std::nullopt;
        }
    }
    // A log left behind would be replayed into the fresh file, so failing to move it fails.
    for (const char* suffix : COMPANION_SUFFIXES) {
        if (!Exists(WithSuffix(file, suffix)).value_or(false)) continue;
        std::filesystem::rename(WithSuffix(file, suffix), WithSuffix(target, suffix), code);
        if (code) {
            error = Str(code.message(), " (", suffix, " file)");
            return std::nullopt;
        }
    }
    return target;
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path path) : path(std::move(path)) {}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore> SqliteStore::Open(const SqliteStoreDesc& desc) {
    if (desc.folder.empty()) {
        LogWarning("storage: no data folder given; values are kept in memory for this run only");
        return std::unique_ptr<SqliteStore>(new SqliteStore({}));
    }
    std::error_code ignored;  // a folder that cannot be made shows up as a file that cannot open
    std::filesystem::create_directories(desc.folder, ignored);
    const std::filesystem::path file = desc.folder / desc.fileName;
    std::unique_ptr<SqliteStore> store(new SqliteStore(file));

    // A folder whose entries cannot be looked at (no search permission) is no place for a
    // store: nothing in it can be opened, checked or moved.
    std::string why;
    if (!Exists(file, &why)) {
        LogWarning(Str("storage: cannot use the data folder ", desc.folder.string(), " (", why,
                       "); progress is kept in memory for this run only and will not be saved"));
        return store;
    }

    Attempt first = TryOpen(file, desc.busyTimeoutMs, store->cache);
    if (first.failure == Failure::None) {
        store->connection = std::move(first.connection);
        return store;
    }
    if (first.failure == Failure::ReadOnly) {
        store->readOnly = true;
        LogWarning(Str("storage: ", file.string(),
                       " can be read but not written; playing with the ", store->cache.Size(),
                       " values it holds, and progress made in this run will not be saved"));
        return store;
    }
    // Entries of a damaged file that all read whole are the player's progress all the same;
    // anything half-read is dropped.
    if (!first.salvaged) store->cache = MemoryStore();
    if (first.failure != Failure::Damaged) {
        LogWarning(Str("storage: cannot open ", file.string(), " (", first.reason,
                       "); the file is left as it is, and values are kept in memory for this run "
                       "only"));
        return store;
    }

    std::string moveError;
    std::optional<std::filesystem::path> aside = MoveAside(file, moveError);
    if (!aside) {
        LogWarning(Str("storage: ", file.string(), " cannot be read (", first.reason,
                       ") nor moved aside (", moveError,
                       "); values are kept in memory for this run only"));
        return store;
    }
    const size_t kept = store->cache.Size();
    LogWarning(Str("storage: ", file.string(), " cannot be read (", first.reason,
                   "); moved aside to ", aside->filename().string(),
                   kept > 0 ? Str(" and kept the ", kept, " entries it still held")
                            : std::string(" and starting from defaults")));

    Attempt fresh = TryOpen(file, desc.busyTimeoutMs, store->cache);
    if (fresh.failure != Failure::None) {
        LogWarning(Str("storage: cannot start a new store at ", file.string(), " (", fresh.reason,
                       "); values are kept in memory for this run only"));
        return store;
    }
    store->connection = std::move(fresh.connection);
    if (kept > 0) store->PersistAll();
    return store;
}

bool SqliteStore::PersistUnsavedAtOnce() {
    // One transaction, so the file holds either all of them or none (and Save() retries).
    bool written = connection->Exec("BEGIN IMMEDIATE") == SQLITE_OK;
    for (auto it = unsaved.begin(); written && it != unsaved.end(); ++it) written = Persist(*it);
    if (written) written = connection->Exec("COMMIT") == SQLITE_OK;
    if (written) {
        unsaved.clear();
        return true;
    }
    if (!sqlite3_get_autocommit(connection->db)) connection->Exec("ROLLBACK");
    return false;
}

void SqliteStore::PersistAll() {
    for (const auto& entry : cache.Entries()) unsaved.insert(entry.first);
    if (PersistUnsavedAtOnce()) return;
    LogWarning(Str("storage: could not save the kept entries to ", path.string(), " (",
                   connection->Error(), "); keeping them in memory for this run"));
}

void SqliteStore::SetAll(const std::vector<StoreWrite>& writes) {
    // Inside an open batch the values join it and are committed with it.
    if (InBatch()) {
        KeyValueStore::SetAll(writes);
        return;
    }
    for (const StoreWrite& write : writes) cache.Put(write.key, write.value);
    if (!connection || writes.empty()) return;
    for (const StoreWrite& write : writes) unsaved.insert(write.key);
    // Keys whose earlier writes failed go with this batch: they were due anyway.
    if (PersistUnsavedAtOnce()) return;
    LogWarning(Str("storage: could not save a batch of ", writes.size(), " values to ",
                   path.string(), " (", connection->Error(),
                   "); keeping them in memory for this run"));
}

int SqliteStore::GetInt(std::string_view key, int defaultValue) const {
    return cache.GetInt(key, defaultValue);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return cache.GetString(key, defaultValue);
}

bool SqliteStore::HasKey(std::string_view key) const {
    return cache.HasKey(key);
}

void SqliteStore::SetInt(std::string_view key, int value) {
    // Writing what the file already holds would only cost a sync.
    std::optional<MemoryStore::Value> old = cache.Find(key);
    const int* oldInt = old ? std::get_if<int>(&*old) : nullptr;
    if (oldInt && *oldInt == value && unsaved.find(key) == unsaved.end()) return;
    cache.SetInt(key, value);
    WriteThrough(key);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    std::optional<MemoryStore::Value> old = cache.Find(key);
    const std::string* oldText = old ? std::get_if<std::string>(&*old) : nullptr;
    if (oldText && *oldText == value && unsaved.find(key) == unsaved.end()) return;
    cache.SetString(key, value);
    WriteThrough(key);
}

void SqliteStore::DeleteKey(std::string_view key) {
    if (!cache.HasKey(key) && unsaved.find(key) == unsaved.end()) return;
    cache.DeleteKey(key);
    WriteThrough(key);
}

bool SqliteStore::Persist(std::string_view key) {
    std::optional<MemoryStore::Value> value = cache.Find(key);
    sqlite3_stmt* statement = value ? connection->upsert.get() : connection->remove.get();
    int rc = BindText(statement, 1, key);
    if (rc == SQLITE_OK && value) {
        if (const int* number = std::get_if<int>(&*value)) {
            rc = sqlite3_bind_int64(statement, 2, *number);
        } else {
            rc = BindText(statement, 2, std::get<std::string>(*value));
        }
    }
    // Outside an explicit transaction each statement commits on its own before step returns.
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

void SqliteStore::WriteThrough(std::string_view key) {
    if (!connection) return;
    if (InBatch()) {
        batched.emplace(key);
        return;
    }
    if (Persist(key)) {
        if (auto it = unsaved.find(key); it != unsaved.end()) unsaved.erase(it);
        return;
    }
    LogWarning(Str("storage: could not save \"", key, "\" to ", path.string(), " (",
                   connection->Error(), "); keeping it in memory for this run"));
    unsaved.emplace(key);
}

void SqliteStore::OnBatchEnd() {
    std::set<std::string, std::less<>> keys;
    keys.swap(batched);
    if (!connection || keys.empty()) return;
    if (keys.size() == 1) {
        WriteThrough(*keys.begin());
        return;
    }
    // One transaction (with any earlier failed writes, which were due anyway): a kill before
    // COMMIT returns leaves none of these writes in the file.
    unsaved.insert(keys.begin(), keys.end());
    if (PersistUnsavedAtOnce()) return;
    LogWarning(Str("storage: could not save ", keys.size(), " values written together to ",
                   path.string(), " (", connection->Error(),
                   "); keeping them in memory for this run"));
}

bool SqliteStore::Save() {
    if (!connection) return false;
    if (unsaved.empty()) return true;
    // Inside a batch everything waits for its commit.
    if (InBatch()) return false;
    size_t saved = 0;
    for (auto it = unsaved.begin(); it != unsaved.end();) {
        if (Persist(*it)) {
            it = unsaved.erase(it);
            ++saved;
        } else {
            ++it;
        }
    }
    // Each failure was logged when its write failed; only the recovery is news.
    if (saved > 0) {
        Log(Str("storage: saved ", saved, " entries whose earlier writes had failed"));
    }
    return unsaved.empty();
}

}  // namespace engine
