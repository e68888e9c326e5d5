/*
 * Keeps preferences in a map that serves the reads and mirrors each change to one SQLite file
 * through prepared statements. Opening checks the file for damage, puts the last good copy in
 * place when needed, then loads the rows. A write passes checkWritable, runs its SQL through
 * runWrite, and changes the map after the SQL succeeded, so a refused write leaves the map alone.
 * A null m_db means memory only: the same paths run without SQL. Inside a group the first SQL
 * write opens a transaction, and m_undo records what the map held so that rollBackGroup can put it
 * back.
 */
#include "platform/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <bit>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "platform/device/Log.h"
#include "platform/prefs/PrefsDamage.h"
#include "platform/prefs/PrefsLastGoodCopy.h"
#include "platform/prefs/PrefsWriteError.h"

namespace platform {

namespace {

// Runs one statement without results; returns false and fills `error` on failure.
bool execute(sqlite3* db, const char* sql, std::string& error) {
    // sqlite3_exec allocates the message, so it is copied before sqlite3_free. It can be null even
    // on failure, and the connection's own text is used then; sqlite3_free accepts null.
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// Asks for write-ahead logging and sets `wal` when the file uses it; a file system that cannot do
// it keeps the rollback journal (synced on every commit, so just as safe), which is only worth a
// warning.
bool setWalMode(sqlite3* db, const std::string& path, bool& wal, std::string& error) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &statement, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    int rc = sqlite3_step(statement);
    std::string mode;
    if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement, 0);
        if (text) mode = reinterpret_cast<const char*>(text);
    } else {
        error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW) return false;
    wal = mode == "wal";
    if (!wal) Log::warning("Stored preferences at '" + path + "' use journal mode '" + mode + "', not WAL.");
    return true;
}

bool prepare(sqlite3* db, const char* sql, sqlite3_stmt** statement, std::string& error) {
    if (sqlite3_prepare_v2(db, sql, -1, statement, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
}

void bindKey(sqlite3_stmt* statement, int index, std::string_view key) {
    // The key's bytes are copied by SQLite, so views of temporaries are fine.
    sqlite3_bind_text(statement, index, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Reads the pointer first and the size second, the order SQLite asks for, since fetching the value
// may convert it. The explicit size keeps embedded zero bytes. SQLite gives a null pointer for a
// zero-length blob as well as for NULL, and both become "".
std::string columnBytes(sqlite3_stmt* statement, int column) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, column));
    int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// Test-only commit hook, off by default: with the environment variable TOVANEST_KILL_AFTER_COMMIT
// set to N, every commit of a stored file is numbered on stderr ("Stored preferences: commit K"),
// and the process SIGKILLs itself right after commit N (0: count only). The crash harness uses it
// to stop the game at every commit of a road and check that nothing was lost or paid twice.
void noteCommit() {
    // The variable is read once per process, at the first commit. Unset, empty or negative turns
    // the hook off; text that is not a number parses as 0, which counts without killing.
    static const long killAfter = [] {
        const char* text = std::getenv("TOVANEST_KILL_AFTER_COMMIT");
        return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : -1L;
    }();
    // Shared by all stores of the process, unlike m_commits, which belongs to one store. Numbering
    // starts at 1, so a setting of 0 matches no commit.
    static long commits = 0;
    if (killAfter < 0) return;
    std::fprintf(stderr, "Stored preferences: commit %ld\n", ++commits);
    if (commits == killAfter) std::raise(SIGKILL);
}

// Test-only full-disk hook, off by default: with TOVANEST_FULL_DISK_AFTER_COMMIT set to N, a store
// file takes N commits and then refuses every write as a full disk does (0: from the first).
long fullDiskAfter() {
    // Gives -1 when the variable is unset or empty. The constructor handles 0 and noteStored
    // handles values above 0, so a negative value switches nothing on.
    static const long after = [] {
        const char* text = std::getenv("TOVANEST_FULL_DISK_AFTER_COMMIT");
        return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : -1L;
    }();
    return after;
}

}  // namespace

// Defined here and not in the header because m_copy points to a class that is only
// forward-declared there; the unique_ptr needs the complete type.
PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(std::string path) : m_path(std::move(path)) {
    open();
    // A limit of 0 has to take effect here, since noteStored looks at the limit only after a
    // commit. The table has been created by then, so opening itself is not refused.
    if (m_db != nullptr && fullDiskAfter() == 0) m_fullDisk = true;
}

PrefsStore::~PrefsStore() {
    m_copy.reset();  // a copy under way finishes first
    closeDatabase();
}

// Runs the damage checks from the outside in: first the files before SQLite touches them, then
// whether SQLite can open and load them, then the integrity check. The first one that finds damage
// fills `damage`, and a non-empty `damage` leads to restoreFromCopy. The healthy path returns
// early with the database open.
void PrefsStore::open() {
    // SQLite's own name for a private in-memory database: nothing to persist, so nothing to open.
    if (m_path.empty() || m_path == ":memory:") return;
    m_copy = std::make_unique<PrefsLastGoodCopy>(m_path);
    const PrefsDamage::Finding found = PrefsDamage::BeforeOpen(m_path);
    std::string damage = found.why;
    bool opensAnyway = found.opensAnyway;
    std::error_code ec;
    // This must come before openFile, which creates a missing file: the loss would then look like
    // an ordinary first start with an empty store. Without a copy, a missing file is just that
    // first start.
    if (damage.empty() && !std::filesystem::exists(m_path, ec) && m_copy->exists()) damage = "the file is missing";
    if (damage.empty()) {
        std::string error;
        int code = SQLITE_OK;
        if (!openFile(error, code)) {
            // The low byte of an extended code is the primary one: SQLITE_CORRUPT_INDEX, 779,
            // gives 11, SQLITE_CORRUPT. Only damage justifies replacing the file. A locked or
            // read-only file, or a full disk, is no reason to go back to older values, so those
            // failures leave the store in memory.
            const int primary = code & 0xff;
            if ((primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB) || !m_copy->exists()) {
                logUnopened(error);
                return;
            }
            damage = error;
            opensAnyway = false;
        } else {
            const std::string integrity = checkIntegrity();
            // A sound file gives exactly one row, "ok". Any other text, an SQLite error message
            // included, counts as damage.
            if (integrity == "ok") return;
            damage = "it fails its integrity check: " + integrity;
            // The file did open and its rows are loaded, so with nothing to restore from the
            // connection stays open and later writes still reach this file.
            if (!m_copy->exists()) {
                Log::error("Stored preferences at '" + m_path + "' are damaged (" + damage +
                           ") and there is no last good copy; what could be read is used.");
                return;
            }
            // The connection has to be closed before the restore moves files, or it would go on
            // using the damaged one. The rows it gave are dropped with it.
            closeDatabase();
            m_values.clear();
        }
    }
    restoreFromCopy(damage, opensAnyway);
}

// Ends in one of three states: the copy is in place and open, the damaged file is open as it is
// (`opensAnyway`), or no file is open and m_openFailure says why. Expects m_db to be closed on
// entry. The restored file is opened without a second integrity check here.
void PrefsStore::restoreFromCopy(const std::string& damage, bool opensAnyway) {
    std::string why;
    if (m_copy->restore(why)) {
        m_values.clear();  // what the damaged file gave, if anything
        std::string error;
        int code = SQLITE_OK;
        if (!openFile(error, code)) {
            logUnopened(error);
            return;
        }
        // Set only once the restored file has opened, so takeRestoreNotice does not announce a
        // restore that left the store in memory.
        m_restored = true;
        Log::error("Stored preferences at '" + m_path + "' were damaged (" + damage +
                   "); the last good copy was put in their place. The damaged files are kept as '" + m_path +
                   ".damaged'.");
        return;
    }
    const std::string what = "Stored preferences at '" + m_path + "' are damaged (" + damage +
                             ") and were not restored (" + why + ")";
    if (!opensAnyway) {
        m_openFailure = "the file is damaged (" + damage + ") and could not be put back from its last good copy";
        Log::error(what + ". Preferences are kept in memory for this run only; the file is left as it is.");
        return;
    }
    Log::error(what + "; what could be read is used.");
    std::string error;
    int code = SQLITE_OK;
    if (!openFile(error, code)) logUnopened(error);
}

void PrefsStore::logUnopened(const std::string& error) {
    m_openFailure = error;
    Log::error("Stored preferences could not be opened at '" + m_path + "': " + error +
               ". Preferences are kept in memory for this run only; the file is left as it is.");
}

std::string PrefsStore::checkIntegrity() {
    sqlite3_stmt* statement = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(m_db, "PRAGMA integrity_check", -1, &statement, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(m_db);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement, 0);
        if (!result.empty()) result += "; ";
        result += text ? reinterpret_cast<const char*>(text) : "";
    }
    if (rc != SQLITE_DONE) result += (result.empty() ? "" : "; ") + std::string(sqlite3_errmsg(m_db));
    sqlite3_finalize(statement);
    return result;
}

// Tries to load the rows even when the setup failed, then closes the connection on any error.
// After a false return m_values may therefore hold values while m_db is null: a read-only file
// still supplies its preferences for this run. The first error wins, and a load error is reported
// only if the setup had none.
bool PrefsStore::openFile(std::string& error, int& code) {
    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails; it carries the message and
        // still has to be closed, which closeDatabase does below. Without a handle, only the code
        // can be turned into text.
        error = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        code = rc;
    } else if (sqlite3_db_readonly(m_db, "main") == 1) {
        // SQLite falls back to a read-only connection when it may not write the file, and reports
        // success. Without this check the trouble would show only at a later statement.
        error = "the file is read-only";
        code = SQLITE_READONLY;
    } else {
        sqlite3_busy_timeout(m_db, 1000);
        // With the write-ahead log, NORMAL syncs only at checkpoints: a commit is safe from a crash
        // of the process once it returns, and no write waits for the disk. The rollback journal
        // needs FULL for the file to stay consistent through a power cut.
        bool wal = false;
        // The chain stops at the first failure, which leaves its text in `error`. The order
        // matters: the sync level depends on the journal mode obtained, and the statements on
        // `prefs` can be prepared only once the table exists. ROLLBACK comes last, and its failure
        // is noticed through `error` as well.
        if (setWalMode(m_db, m_path, wal, error) &&
            execute(m_db, wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", error) &&
            execute(m_db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER, value)",
                    error) &&
            prepare(m_db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", &m_upsert,
                    error) &&
            prepare(m_db, "DELETE FROM prefs WHERE key = ?1", &m_delete, error) &&
            prepare(m_db, "DELETE FROM prefs", &m_deleteAll, error) &&
            prepare(m_db, "BEGIN IMMEDIATE", &m_begin, error) && prepare(m_db, "COMMIT", &m_commit, error)) {
            prepare(m_db, "ROLLBACK", &m_rollback, error);
        }
        if (!error.empty()) code = sqlite3_extended_errcode(m_db);
    }
    // Whatever could be read is kept, even from a file that cannot be written.
    if (m_db != nullptr && rc == SQLITE_OK) {
        std::string loadError;
        if (!loadRows(loadError) && error.empty()) {
            error = loadError;
            code = sqlite3_extended_errcode(m_db);
        }
    }
    if (error.empty()) return true;
    closeDatabase();
    return false;
}

// Called after a commit has succeeded, so the copy contains at least that write. The flag is set
// once per store object, whatever becomes of the copy, so later commits do not start another.
void PrefsStore::committed() {
    if (m_copyMade || m_copy == nullptr) return;
    m_copyMade = true;
    m_copy->start();
}

void PrefsStore::waitForCopy() {
    if (m_copy) m_copy->wait();
}

void PrefsStore::keepInMemory() {
    // Closing in mid-group would drop the open transaction and finalize the statements that
    // leaveGroup and rollBackGroup still need.
    if (m_groupDepth > 0) throw std::logic_error("PrefsStore::keepInMemory inside a group of writes");
    if (m_db == nullptr) return;
    waitForCopy();
    // m_values is left as it is. With m_db null, later writes skip the SQL and change the map
    // alone, and persistent() turns false.
    closeDatabase();
    Log::warning("Stored preferences at '" + m_path + "' are kept in memory for the rest of this run.");
}

bool PrefsStore::takeRestoreNotice() {
    const bool restored = m_restored;
    m_restored = false;
    return restored;
}

bool PrefsStore::loadRows(std::string& error) {
    sqlite3_stmt* select = nullptr;
    if (!prepare(m_db, "SELECT key, kind, value FROM prefs", &select, error)) return false;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        // SQLite allows NULL in a primary key that is not an INTEGER one, so such a row can exist;
        // it has no usable key.
        if (sqlite3_column_type(select, 0) == SQLITE_NULL) continue;
        std::string key = columnBytes(select, 0);
        int64_t kind = sqlite3_column_int64(select, 1);
        int valueType = sqlite3_column_type(select, 2);
        bool ok = false;
        // The `value` column has no declared type, so SQLite keeps the type that was bound. The
        // kind and the storage type must agree. An integer outside 32 bits, such as 3000000000, is
        // ignored with a warning instead of being cut down to another number.
        if (kind == static_cast<int>(PrefKind::Int) && valueType == SQLITE_INTEGER) {
            int64_t v = sqlite3_column_int64(select, 2);
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                m_values[key] = static_cast<int32_t>(v);
                ok = true;
            }
        } else if (kind == static_cast<int>(PrefKind::Float) && valueType == SQLITE_INTEGER) {
            // A float is held as its bit pattern in a non-negative integer: 1.0f is 0x3F800000,
            // stored as 1065353216. Anything above 4294967295 cannot be 32 bits and is ignored.
            int64_t bits = sqlite3_column_int64(select, 2);
            if (bits >= 0 && bits <= std::numeric_limits<uint32_t>::max()) {
                m_values[key] = std::bit_cast<float>(static_cast<uint32_t>(bits));
                ok = true;
            }
        } else if (kind == static_cast<int>(PrefKind::String) &&
                   (valueType == SQLITE_TEXT || valueType == SQLITE_BLOB)) {
            m_values[key] = columnBytes(select, 2);
            ok = true;
        }
        if (!ok) Log::warning("Stored preference '" + key + "' has an unreadable value and is ignored.");
    }
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(m_db);
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

// May be called repeatedly: finalizing null does nothing, and the pointers are cleared afterwards.
// The statements go first because they belong to the connection. Clearing m_db is what switches
// the store to memory only.
void PrefsStore::closeDatabase() {
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    sqlite3_finalize(m_deleteAll);
    sqlite3_finalize(m_begin);
    sqlite3_finalize(m_commit);
    sqlite3_finalize(m_rollback);
    m_upsert = m_delete = m_deleteAll = m_begin = m_commit = m_rollback = nullptr;
    if (m_db != nullptr) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool PrefsStore::hasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

int32_t PrefsStore::getInt(std::string_view key, int32_t defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    // get_if gives null when the key holds another kind, so an int read of a stored float returns
    // the default. The lookup takes the string_view directly, since the map compares through
    // std::less<>.
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float PrefsStore::getFloat(std::string_view key, float defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PrefsStore::getString(std::string_view key, std::string_view defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void PrefsStore::setInt(std::string_view key, int32_t value) { store(key, value); }
void PrefsStore::setFloat(std::string_view key, float value) { store(key, value); }
void PrefsStore::setString(std::string_view key, std::string_view value) { store(key, std::string(value)); }

void PrefsStore::failNextWrites(int count) { m_failingWrites = count > 0 ? count : 0; }

void PrefsStore::refuse(std::string message) {
    // Marks the group so that it cannot commit even if its body catches the exception. Nothing is
    // logged here, so m_groupFailureTold stays false.
    if (m_groupDepth > 0) m_groupFailed = true;
    throw PrefsWriteError(message);
}

void PrefsStore::checkWritable(std::string_view operation, std::string_view key) {
    // A failed group is looked at first, so its further writes do not use up injected failures.
    // With failNextWrites(1) and three writes in one group, the first takes the failure, the other
    // two are refused because of the group, and the first write after the group goes through.
    const bool groupFailed = m_groupDepth > 0 && m_groupFailed;
    if (!groupFailed && m_failingWrites <= 0) return;
    const std::string what = "Stored preference " + std::string(operation) + " of '" + std::string(key) + "'";
    if (groupFailed) throw PrefsWriteError(what + " refused: an earlier write of its group failed", m_groupFailureTold);
    --m_failingWrites;
    refuse(what + " failed (injected failure)");
}

void PrefsStore::throwSqlError(sqlite3_stmt* statement, std::string_view operation, std::string_view key) {
    // The message is built before the reset, while sqlite3_errmsg still describes the failed step.
    // Reset and cleared bindings leave the statement ready for the next try.
    std::string message = "Stored preference " + std::string(operation) + " of '" + std::string(key) +
                          "' failed: " + sqlite3_errmsg(m_db);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    refuseFromFile(std::move(message));
}

void PrefsStore::refuseFromFile(std::string message) {
    // An empty m_writeFailure means that the last write to the file worked, so this failure starts
    // a new run and is logged. Later ones only replace the text, until noteStored clears it.
    if (m_writeFailure.empty()) {
        Log::error("Stored preferences at '" + m_path + "' cannot be written: " + message +
                   ". The game goes on with what is stored; the next change tries again.");
    }
    m_writeFailure = message;
    if (m_groupDepth > 0) {
        m_groupFailed = true;
        m_groupFailureTold = true;
    }
    throw PrefsWriteError(message, true);
}

void PrefsStore::noteStored() {
    if (!m_writeFailure.empty()) {
        Log::info("Stored preferences at '" + m_path + "' are written again.");
        m_writeFailure.clear();
    }
    // Counts a whole group as one commit. With a limit of 2, the flag goes up after the second
    // commit and the third write is refused.
    ++m_commits;
    if (fullDiskAfter() > 0 && m_commits >= fullDiskAfter()) m_fullDisk = true;
}

// Expects the statement's parameters to be bound already. Returning normally means that the SQL
// ran: committed on its own outside a group, or pending until leaveGroup inside one. Every failure
// leaves by exception, with the bindings cleared.
void PrefsStore::runWrite(sqlite3_stmt* statement, std::string_view operation, std::string_view key) {
    if (m_fullDisk) {
        sqlite3_clear_bindings(statement);
        refuseFromFile("Stored preference " + std::string(operation) + " of '" + std::string(key) +
                       "' failed: database or disk is full");
    }
    // The transaction opens at the group's first SQL write, so a group that only reads or repeats
    // held values costs no commit. IMMEDIATE takes the write lock right away, so a conflict shows
    // before any of the group's statements has run. If BEGIN fails, m_groupBegun stays false and
    // the rollback has only the map to repair.
    if (m_groupDepth > 0 && !m_groupBegun) {
        if (sqlite3_step(m_begin) != SQLITE_DONE) {
            sqlite3_clear_bindings(statement);
            throwSqlError(m_begin, operation, key);
        }
        sqlite3_reset(m_begin);
        m_groupBegun = true;
    }
    if (sqlite3_step(statement) != SQLITE_DONE) throwSqlError(statement, operation, key);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (m_groupDepth == 0) {
        // SQLite has committed by itself at this point. noteCommit comes last because it may kill
        // the process.
        committed();
        noteStored();
        noteCommit();
    }
}

// Must be called before the map changes. An entry without `before` means that the key was absent,
// and undoing it erases the key. Outside a group there is nothing to undo.
void PrefsStore::remember(std::string_view key) {
    if (m_groupDepth == 0) return;
    Undo undo;
    undo.key = std::string(key);
    auto it = m_values.find(key);
    if (it != m_values.end()) undo.before = it->second;
    m_undo.push_back(std::move(undo));
}

// The refusal check comes before the comparison, so even a write of the held value is refused in a
// failed group or by an injected failure.
void PrefsStore::store(std::string_view key, Value value) {
    checkWritable("write", key);
    // The value the key holds already: nothing to write (floats compare by their bits, as stored).
    if (auto held = m_values.find(key); held != m_values.end() && held->second.index() == value.index()) {
        // Comparing by value would go wrong twice: 0.0f equals -0.0f although their bits differ,
        // so the change would be lost, and a NaN never equals itself, so it would be written every
        // time.
        const float* f = std::get_if<float>(&value);
        const bool same = f != nullptr ? std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(held->second))
                                       : held->second == value;
        if (same) return;
    }
    if (m_db != nullptr) {
        bindKey(m_upsert, 1, key);
        if (const auto* i = std::get_if<int32_t>(&value)) {
            sqlite3_bind_int(m_upsert, 2, static_cast<int>(PrefKind::Int));
            sqlite3_bind_int64(m_upsert, 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(m_upsert, 2, static_cast<int>(PrefKind::Float));
            // Going through uint32_t keeps the number non-negative: -0.0f becomes 2147483648,
            // which loadRows accepts.
            sqlite3_bind_int64(m_upsert, 3, std::bit_cast<uint32_t>(*f));
        } else {
            const auto& s = std::get<std::string>(value);
            sqlite3_bind_int(m_upsert, 2, static_cast<int>(PrefKind::String));
            sqlite3_bind_text(m_upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        runWrite(m_upsert, "write", key);
    }
    remember(key);
    auto it = m_values.find(key);
    if (it != m_values.end()) {
        it->second = std::move(value);
    } else {
        m_values.emplace(std::string(key), std::move(value));
    }
}

void PrefsStore::deleteKey(std::string_view key) {
    checkWritable("delete", key);
    // The SQL runs even when the map lacks the key, because the file may hold a row that loadRows
    // ignored as unreadable. Such a delete is still a commit.
    if (m_db != nullptr) {
        bindKey(m_delete, 1, key);
        runWrite(m_delete, "delete", key);
    }
    auto it = m_values.find(key);
    if (it == m_values.end()) return;
    remember(key);
    m_values.erase(it);
}

void PrefsStore::deleteAll() {
    checkWritable("delete", "*");
    if (m_db != nullptr) runWrite(m_deleteAll, "delete", "*");
    if (m_groupDepth > 0) {
        Undo undo;
        // Moving the map into the undo entry saves copying every value. A moved-from map has
        // unspecified contents, so the clear below is needed in this case too.
        undo.everything = std::make_unique<Values>(std::move(m_values));
        m_undo.push_back(std::move(undo));
    }
    m_values.clear();
}

// ---- groups ----

void PrefsStore::transact(PrefsGroupBody body) {
    ++m_groupDepth;
    try {
        body();
    } catch (...) {
        leaveFailedGroup();
        throw;
    }
    // Outside the try block on purpose: leaveGroup lowers the depth itself and may throw, and a
    // pass through the handler would lower it a second time.
    leaveGroup();
}

void PrefsStore::leaveFailedGroup() {
    // An inner body that throws fails the whole group. Even if the outer body catches the
    // exception, the outermost leaveGroup finds the flag and rolls back.
    m_groupFailed = true;
    if (--m_groupDepth == 0) rollBackGroup();
}

void PrefsStore::leaveGroup() {
    if (--m_groupDepth > 0) return;
    constexpr std::string_view refused = "A group of stored-preference writes was not stored: ";
    if (m_groupFailed) {
        // Saved first because rollBackGroup resets the flag.
        const bool told = m_groupFailureTold;
        rollBackGroup();
        throw PrefsWriteError(std::string(refused) + "one of its writes was refused", told);
    }
    if (m_groupBegun) {
        if (sqlite3_step(m_commit) != SQLITE_DONE) {
            std::string message = std::string(refused) + "its commit failed: " + sqlite3_errmsg(m_db);
            sqlite3_reset(m_commit);
            // The message is taken before the rollback can replace SQLite's error. The rollback
            // comes before the throw, so the map is back to its old values when the caller sees
            // the exception. The depth is already 0, so refuseFromFile does not mark a group as
            // failed.
            rollBackGroup();
            refuseFromFile(std::move(message));
        }
        sqlite3_reset(m_commit);
        committed();
        noteStored();
        noteCommit();
    }
    m_groupBegun = false;
    m_undo.clear();
}

void PrefsStore::rollBackGroup() {
    // A failed statement or commit may have ended the transaction already.
    if (m_groupBegun && sqlite3_get_autocommit(m_db) == 0) {
        sqlite3_step(m_rollback);
        sqlite3_reset(m_rollback);
    }
    // Newest first, so the oldest value wins: a key going 1, 2, 3 in the group left entries with 1
    // and 2, and undoing them sets 2, then 1. A deleteAll entry puts the whole earlier map back,
    // and the entries before it then apply to that map.
    for (auto undo = m_undo.rbegin(); undo != m_undo.rend(); ++undo) {
        if (undo->everything) {
            m_values = std::move(*undo->everything);
        } else if (undo->before) {
            m_values.insert_or_assign(std::move(undo->key), std::move(*undo->before));
        } else {
            m_values.erase(undo->key);
        }
    }
    m_undo.clear();
    m_groupBegun = false;
    // Cleared so that the next group starts fresh; otherwise checkWritable would refuse its first
    // write.
    m_groupFailed = false;
    m_groupFailureTold = false;
}

}  // namespace platform
