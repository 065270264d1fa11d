#include "engine/key_value_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/process_state.h"
#include "engine/trace.h"

namespace engine {

namespace {

// The kind column: which getter a row answers.
enum Kind : int { KindInt = 0, KindFloat = 1, KindString = 2 };

// Files SQLite keeps beside the store; "-wal" and "-journal" belong to the main file and move aside
// with it, because SQLite would replay a stale journal into a fresh store.
constexpr const char* kCompanions[] = {"-wal", "-journal"};

// Highest number tried for "<name>.corrupt-<n>" before giving up.
constexpr int kMaxAsideNumber = 100000;

// How long a statement waits for another connection's lock before it fails, milliseconds. The
// data folder's lock keeps a second game away; this covers tools that read the file meanwhile.
constexpr int kBusyTimeoutMs = 2000;

// The one table of the store. A file whose schema holds anything else (triggers, views, other
// tables) is not ours: SQLite would run what it finds there.
constexpr const char* kTableColumns = "(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
constexpr const char* kTableIndex = "sqlite_autoindex_entries_1";

void logLine(const std::string& text) { Log::write("Key-value store: " + text); }

std::string sqliteError(sqlite3* db, int code) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return text + " (code " + std::to_string(code) + ")";
}

// Flushes a folder's entries (new or renamed files) to disk.
void syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
    return std::filesystem::path(file.string() + suffix);
}

// Renames the store and its journals to "<name>.corrupt-<n>" (plus the journal's suffix), with the
// first n for which none of those names exists; an existing file is never replaced.
Result<std::filesystem::path> moveAside(const std::filesystem::path& file) {
    for (int n = 1; n <= kMaxAsideNumber; ++n) {
        auto aside = withSuffix(file, ".corrupt-" + std::to_string(n));
        std::error_code ec;
        bool taken = std::filesystem::exists(std::filesystem::symlink_status(aside, ec));
        for (const char* companion : kCompanions)
            taken = taken || std::filesystem::exists(std::filesystem::symlink_status(withSuffix(aside, companion), ec));
        if (taken) continue;
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST) continue;  // appeared in between
            return fail("cannot rename " + file.string() + ": " + std::strerror(errno));
        }
        for (const char* companion : kCompanions) {
            auto from = withSuffix(file, companion);
            if (std::filesystem::exists(std::filesystem::symlink_status(from, ec)))
                ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, withSuffix(aside, companion).c_str(), RENAME_NOREPLACE);
        }
        // The shared-memory index is rebuilt from the journal; a stale one must not outlive it.
        std::filesystem::remove(withSuffix(file, "-shm"), ec);
        syncFolder(file.parent_path());
        return aside;
    }
    return fail("no free name to move " + file.string() + " aside");
}

class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    int prepare(sqlite3* db, const char* sql) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement and clears its bindings when a call is done with it, whatever the path out.
class Use {
public:
    explicit Use(const Statement& s) : stmt_(s.get()) {}
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    sqlite3_stmt* operator*() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};

void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // SQLITE_TRANSIENT: SQLite copies the text, the view need not outlive the step.
    sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

bool isLockError(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// Closes the connection last: members are destroyed in reverse order, so the statements declared
// after it are finalized first (sqlite3_close refuses a connection with live statements).
struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close(db); }
};

// Why an open failed: the SQLite result code decides whether the file is moved aside.
struct OpenFailure {
    int code = SQLITE_OK;
    std::string text;
};

// A FIFO, device or folder in the place of the store or of a journal would block SQLite's reads
// or fail them later; it counts as damage. Returns the first such name.
std::optional<std::filesystem::path> notRegular(const std::filesystem::path& file) {
    for (const char* suffix : {"", "-wal", "-journal", "-shm"}) {
        const auto path = withSuffix(file, suffix);
        std::error_code ec;
        const auto status = std::filesystem::status(path, ec);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return path;
    }
    return std::nullopt;
}

}  // namespace

struct KeyValueStore::Impl {
    Connection connection;
    Statement selectValue, countKey, upsert, deleteOne, deleteEvery, checkpoint, begin, commit;
    int transactionDepth = 0;      // open Transaction scopes; the outermost one commits
    bool transactionOpen = false;  // BEGIN succeeded for the outermost scope
    bool checkpointAfterCommit = false;

    sqlite3* db() const { return connection.db; }

    // Runs a statement (a pragma, a schema change) and collects the first column of its rows.
    bool rows(const char* sql, std::vector<std::string>& out, OpenFailure& failure) {
        Statement s;
        int rc = s.prepare(db(), sql);
        while (rc == SQLITE_OK && (rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            auto* text = sqlite3_column_text(s.get(), 0);
            out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            rc = SQLITE_OK;
        }
        if (rc == SQLITE_DONE) return true;
        failure = {rc, sqliteError(db(), rc)};
        return false;
    }

    // True when the schema is empty (a new file) or exactly the one table and its key index.
    bool schemaIsOurs(OpenFailure& failure) {
        std::vector<std::string> entries;
        if (!rows("SELECT type || ' ' || name || ' ' || coalesce(sql, '') FROM sqlite_schema ORDER BY name", entries,
                  failure))
            return false;
        const std::vector<std::string> ours = {std::string("table entries CREATE TABLE entries ") + kTableColumns,
                                               std::string("index ") + kTableIndex + " "};
        if (entries.empty() || entries == ours) return true;
        failure = {SQLITE_CORRUPT, "the schema is not that of a key-value store"};
        return false;
    }

    // Checks the file and prepares every statement; false with the reason when the file is unusable.
    bool setUp(OpenFailure& failure) {
        std::vector<std::string> check, mode, ignored;
        if (!rows("PRAGMA quick_check", check, failure)) return false;
        if (check.size() != 1 || check.front() != "ok") {
            failure = {SQLITE_CORRUPT, "integrity check failed: " + (check.empty() ? std::string() : check.front())};
            return false;
        }
        if (!schemaIsOurs(failure)) return false;
        if (!rows("PRAGMA journal_mode=WAL", mode, failure)) return false;
        if (mode.size() != 1 || mode.front() != "wal") {
            failure = {SQLITE_CANTOPEN, "write-ahead journal not available"};
            return false;
        }
        // FULL with WAL: the journal is flushed to disk at every commit, so each write outlives a
        // crash or a power loss once its call returns.
        if (!rows("PRAGMA synchronous=FULL", ignored, failure)) return false;
        if (!rows((std::string("CREATE TABLE IF NOT EXISTS entries ") + kTableColumns).c_str(), ignored, failure))
            return false;
        struct {
            Statement& target;
            const char* sql;
        } prepared[] = {
            {selectValue, "SELECT kind, value FROM entries WHERE key = ?1"},
            {countKey, "SELECT 1 FROM entries WHERE key = ?1"},
            {upsert,
             "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3) "
             "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
            {deleteOne, "DELETE FROM entries WHERE key = ?1"},
            {deleteEvery, "DELETE FROM entries"},
            {checkpoint, "PRAGMA wal_checkpoint(TRUNCATE)"},
            // IMMEDIATE takes the write lock at once, so a transaction never fails halfway.
            {begin, "BEGIN IMMEDIATE"},
            {commit, "COMMIT"},
        };
        for (auto& p : prepared) {
            int rc = p.target.prepare(db(), p.sql);
            if (rc != SQLITE_OK) {
                // A table of this name with other columns: a file that is not ours.
                failure = {SQLITE_CORRUPT, sqliteError(db(), rc)};
                return false;
            }
        }
        return true;
    }

    // Steps a write statement once; logs a failure (the caller has no way to act on it).
    void runWrite(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE)
            logLine(std::string(what) + " of key \"" + std::string(key) + "\" failed: " + sqliteError(db(), rc));
    }

    template <typename BindValue>
    void set(std::string_view key, Kind kind, BindValue bindValue) {
        Use use(upsert);
        bindText(*use, 1, key);
        sqlite3_bind_int(*use, 2, kind);
        bindValue(*use);
        runWrite(*use, "write", key);
    }

    void runCheckpoint() {
        Use use(checkpoint);
        while (sqlite3_step(*use) == SQLITE_ROW) {
        }
    }

    void beginTransaction() {
        if (transactionDepth++ > 0) return;
        Use use(begin);
        int rc = sqlite3_step(*use);
        transactionOpen = rc == SQLITE_DONE;
        // The writes then commit one by one, as outside a transaction.
        if (!transactionOpen) logLine("transaction cannot start: " + sqliteError(db(), rc));
    }

    void commitTransaction() {
        if (transactionDepth == 0 || --transactionDepth > 0) return;
        if (transactionOpen) {
            Use use(commit);
            int rc = sqlite3_step(*use);
            if (rc != SQLITE_DONE) {
                logLine("transaction cannot commit: " + sqliteError(db(), rc));
                sqlite3_exec(db(), "ROLLBACK", nullptr, nullptr, nullptr);
            }
            transactionOpen = false;
        }
        if (std::exchange(checkpointAfterCommit, false)) runCheckpoint();
    }

    // Opens and checks the file; nullptr with the reason when it is unusable.
    static std::unique_ptr<Impl> open(const std::filesystem::path& file, OpenFailure& failure) {
        if (auto odd = notRegular(file)) {
            failure = {SQLITE_CORRUPT, odd->string() + " is not a regular file"};
            return nullptr;
        }
        auto impl = std::make_unique<Impl>();
        int rc =
            sqlite3_open_v2(file.c_str(), &impl->connection.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            failure = {rc, sqliteError(impl->db(), rc)};
            return nullptr;
        }
        sqlite3_extended_result_codes(impl->db(), 1);
        sqlite3_busy_timeout(impl->db(), kBusyTimeoutMs);
        // The file may come from anywhere: nothing in its schema runs with our rights, and SQL
        // cannot damage the file's structure on purpose.
        sqlite3_db_config(impl->db(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(impl->db(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        if (!impl->setUp(failure)) {
            // Closing would fold the journal into the damaged file; keep both as they were found.
            sqlite3_db_config(impl->db(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            return nullptr;
        }
        // A newly created store (and its journal) must survive a crash as a folder entry too.
        syncFolder(file.parent_path());
        return impl;
    }
};

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
KeyValueStore::~KeyValueStore() = default;

Result<std::unique_ptr<KeyValueStore>> KeyValueStore::open(const std::filesystem::path& file) {
    OpenFailure failure;
    if (auto impl = Impl::open(file, failure))
        return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));

    // Nothing to move aside, or a lock held by another connection: the file is not at fault.
    std::error_code ec;
    bool present = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
    if (!present || isLockError(failure.code)) return fail("cannot open " + file.string() + ": " + failure.text);

    auto aside = moveAside(file);
    if (!aside) {
        logLine(file.string() + " cannot be read (" + failure.text + ") and " + aside.error());
        return fail("cannot open " + file.string() + ": " + failure.text);
    }
    logLine(file.string() + " cannot be read (" + failure.text + "); kept as " + aside->string() +
            ", starting a fresh store");
    OpenFailure again;
    auto fresh = Impl::open(file, again);
    if (!fresh) return fail("cannot create " + file.string() + ": " + again.text);
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(fresh)));
}

int KeyValueStore::getInt(std::string_view key, int fallback) const {
    Use use(impl_->selectValue);
    bindText(*use, 1, key);
    if (sqlite3_step(*use) != SQLITE_ROW || sqlite3_column_int(*use, 0) != KindInt) return fallback;
    if (sqlite3_column_type(*use, 1) != SQLITE_INTEGER) return fallback;
    auto value = sqlite3_column_int64(*use, 1);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(value);
}

float KeyValueStore::getFloat(std::string_view key, float fallback) const {
    Use use(impl_->selectValue);
    bindText(*use, 1, key);
    if (sqlite3_step(*use) != SQLITE_ROW || sqlite3_column_int(*use, 0) != KindFloat) return fallback;
    switch (sqlite3_column_type(*use, 1)) {
        case SQLITE_FLOAT: return static_cast<float>(sqlite3_column_double(*use, 1));
        case SQLITE_NULL:  // SQLite stores NaN as NULL
            return std::numeric_limits<float>::quiet_NaN();
        default: return fallback;
    }
}

std::string KeyValueStore::getString(std::string_view key, std::string_view fallback) const {
    Use use(impl_->selectValue);
    bindText(*use, 1, key);
    if (sqlite3_step(*use) != SQLITE_ROW || sqlite3_column_int(*use, 0) != KindString ||
        sqlite3_column_type(*use, 1) != SQLITE_TEXT)
        return std::string(fallback);
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(*use, 1));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(*use, 1)));
}

bool KeyValueStore::hasKey(std::string_view key) const {
    Use use(impl_->countKey);
    bindText(*use, 1, key);
    return sqlite3_step(*use) == SQLITE_ROW;
}

void KeyValueStore::setInt(std::string_view key, int value) {
    impl_->set(key, KindInt, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

void KeyValueStore::setFloat(std::string_view key, float value) {
    impl_->set(key, KindFloat, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

void KeyValueStore::setString(std::string_view key, std::string_view value) {
    impl_->set(key, KindString, [value](sqlite3_stmt* s) { bindText(s, 3, value); });
}

void KeyValueStore::deleteKey(std::string_view key) {
    Use use(impl_->deleteOne);
    bindText(*use, 1, key);
    impl_->runWrite(*use, "delete", key);
}

void KeyValueStore::deleteAll() {
    Use use(impl_->deleteEvery);
    impl_->runWrite(*use, "delete", "(all)");
}

void KeyValueStore::save() {
    // Every write is on disk already; folding the journal into the main file keeps it small. Inside
    // a transaction the journal holds uncommitted pages: fold it after the commit.
    if (impl_->transactionDepth > 0) {
        impl_->checkpointAfterCommit = true;
        return;
    }
    impl_->runCheckpoint();
}

void KeyValueStore::beginTransaction() { impl_->beginTransaction(); }
void KeyValueStore::commitTransaction() { impl_->commitTransaction(); }

// --- Prefs -------------------------------------------------------------------------------------

namespace {

struct PrefsState {
    std::unique_ptr<KeyValueStore> store;
    bool droppedLogged = false;
};

PrefsState& prefs() {
    static PrefsState s;
    return s;
}

[[maybe_unused]] const bool prefsResetRegistered = ProcessState::add([] { prefs() = PrefsState{}; });

void traceWrite(std::string_view key, std::string_view value) {
    std::string text(key);
    text.append("=").append(value);
    Trace::emit("store", text);
}

KeyValueStore* writable() {
    auto& s = prefs();
    if (!s.store && !s.droppedLogged) {
        s.droppedLogged = true;
        logLine("not open; writes are dropped");
    }
    return s.store.get();
}

}  // namespace

Status Prefs::open(const std::filesystem::path& file) {
    auto& s = prefs();
    s.store.reset();  // one connection at a time
    auto store = KeyValueStore::open(file);
    if (!store) {
        logLine(store.error());
        return Error{store.error()};
    }
    s.store = std::move(*store);
    s.droppedLogged = false;
    return done();
}

void Prefs::close() { prefs().store.reset(); }

int Prefs::getInt(std::string_view key, int fallback) {
    auto* store = prefs().store.get();
    return store ? store->getInt(key, fallback) : fallback;
}

float Prefs::getFloat(std::string_view key, float fallback) {
    auto* store = prefs().store.get();
    return store ? store->getFloat(key, fallback) : fallback;
}

std::string Prefs::getString(std::string_view key, std::string_view fallback) {
    auto* store = prefs().store.get();
    return store ? store->getString(key, fallback) : std::string(fallback);
}

bool Prefs::hasKey(std::string_view key) {
    auto* store = prefs().store.get();
    return store && store->hasKey(key);
}

void Prefs::setInt(std::string_view key, int value) {
    if (auto* store = writable()) store->setInt(key, value);
    traceWrite(key, std::to_string(value));
}

void Prefs::setFloat(std::string_view key, float value) {
    if (auto* store = writable()) store->setFloat(key, value);
    traceWrite(key, Trace::number(value));
}

void Prefs::setString(std::string_view key, std::string_view value) {
    if (auto* store = writable()) store->setString(key, value);
    traceWrite(key, value);
}

void Prefs::deleteKey(std::string_view key) {
    if (auto* store = writable()) store->deleteKey(key);
}

void Prefs::deleteAll() {
    if (auto* store = writable()) store->deleteAll();
}

void Prefs::save() {
    if (auto* store = prefs().store.get()) store->save();
}

Prefs::Transaction::Transaction() : store_(prefs().store.get()) {
    if (store_) store_->beginTransaction();
}

Prefs::Transaction::~Transaction() {
    // A store reopened meanwhile has committed (or dropped) what the old one held.
    if (store_ && store_ == prefs().store.get()) store_->commitTransaction();
}

}  // namespace engine
