#include "platform/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <bit>
#include <limits>

#include "platform/device/Log.h"
#include "platform/prefs/PrefsWriteError.h"

namespace platform {

namespace {

// Runs one statement without results; returns false and fills `error` on failure.
bool execute(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// Asks for write-ahead logging; a file system that cannot do it keeps the rollback journal, which
// is just as durable, so that is only worth a warning.
bool setWalMode(sqlite3* db, const std::string& path, std::string& error) {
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
    if (mode != "wal") Log::warning("Stored preferences at '" + path + "' use journal mode '" + mode + "', not WAL.");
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

std::string columnBytes(sqlite3_stmt* statement, int column) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, column));
    int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(std::string path) : m_path(std::move(path)) { open(); }

PrefsStore::~PrefsStore() { closeDatabase(); }

void PrefsStore::open() {
    // SQLite's own name for a private in-memory database: nothing to persist, so nothing to open.
    if (m_path.empty() || m_path == ":memory:") return;
    std::string error;
    int rc = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    } else if (sqlite3_db_readonly(m_db, "main") == 1) {
        error = "the file is read-only";
    } else {
        sqlite3_busy_timeout(m_db, 1000);
        if (setWalMode(m_db, m_path, error) &&
            execute(m_db, "PRAGMA synchronous=FULL", error) &&
            execute(m_db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER, value)",
                    error) &&
            prepare(m_db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", &m_upsert,
                    error) &&
            prepare(m_db, "DELETE FROM prefs WHERE key = ?1", &m_delete, error)) {
            prepare(m_db, "DELETE FROM prefs", &m_deleteAll, error);
        }
    }
    // Whatever could be read is kept, even from a file that cannot be written.
    if (m_db != nullptr && rc == SQLITE_OK) {
        std::string loadError;
        if (!loadRows(loadError) && error.empty()) error = loadError;
    }
    if (!error.empty()) {
        Log::error("Stored preferences could not be opened at '" + m_path + "': " + error +
                   ". Preferences are kept in memory for this run only; the file is left as it is.");
        closeDatabase();
    }
}

bool PrefsStore::loadRows(std::string& error) {
    sqlite3_stmt* select = nullptr;
    if (!prepare(m_db, "SELECT key, kind, value FROM prefs", &select, error)) return false;
    int rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        if (sqlite3_column_type(select, 0) == SQLITE_NULL) continue;
        std::string key = columnBytes(select, 0);
        int64_t kind = sqlite3_column_int64(select, 1);
        int valueType = sqlite3_column_type(select, 2);
        bool ok = false;
        if (kind == static_cast<int>(PrefKind::Int) && valueType == SQLITE_INTEGER) {
            int64_t v = sqlite3_column_int64(select, 2);
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                m_values[key] = static_cast<int32_t>(v);
                ok = true;
            }
        } else if (kind == static_cast<int>(PrefKind::Float) && valueType == SQLITE_INTEGER) {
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

void PrefsStore::closeDatabase() {
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_delete);
    sqlite3_finalize(m_deleteAll);
    m_upsert = m_delete = m_deleteAll = nullptr;
    if (m_db != nullptr) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool PrefsStore::hasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

int32_t PrefsStore::getInt(std::string_view key, int32_t defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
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

void PrefsStore::checkInjectedFailure(std::string_view operation, std::string_view key) {
    if (m_failingWrites <= 0) return;
    --m_failingWrites;
    throw PrefsWriteError("Stored preference " + std::string(operation) + " of '" + std::string(key) +
                          "' failed (injected failure)");
}

void PrefsStore::throwSqlError(sqlite3_stmt* statement, std::string_view operation, std::string_view key) {
    std::string message = "Stored preference " + std::string(operation) + " of '" + std::string(key) +
                          "' failed: " + sqlite3_errmsg(m_db);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    throw PrefsWriteError(message);
}

void PrefsStore::store(std::string_view key, Value value) {
    checkInjectedFailure("write", key);
    if (m_db != nullptr) {
        bindKey(m_upsert, 1, key);
        if (const auto* i = std::get_if<int32_t>(&value)) {
            sqlite3_bind_int(m_upsert, 2, static_cast<int>(PrefKind::Int));
            sqlite3_bind_int64(m_upsert, 3, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(m_upsert, 2, static_cast<int>(PrefKind::Float));
            sqlite3_bind_int64(m_upsert, 3, std::bit_cast<uint32_t>(*f));
        } else {
            const auto& s = std::get<std::string>(value);
            sqlite3_bind_int(m_upsert, 2, static_cast<int>(PrefKind::String));
            sqlite3_bind_text(m_upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(m_upsert) != SQLITE_DONE) throwSqlError(m_upsert, "write", key);
        sqlite3_reset(m_upsert);
        sqlite3_clear_bindings(m_upsert);
    }
    auto it = m_values.find(key);
    if (it != m_values.end()) {
        it->second = std::move(value);
    } else {
        m_values.emplace(std::string(key), std::move(value));
    }
}

void PrefsStore::deleteKey(std::string_view key) {
    checkInjectedFailure("delete", key);
    if (m_db != nullptr) {
        bindKey(m_delete, 1, key);
        if (sqlite3_step(m_delete) != SQLITE_DONE) throwSqlError(m_delete, "delete", key);
        sqlite3_reset(m_delete);
        sqlite3_clear_bindings(m_delete);
    }
    auto it = m_values.find(key);
    if (it != m_values.end()) m_values.erase(it);
}

void PrefsStore::deleteAll() {
    checkInjectedFailure("delete", "*");
    if (m_db != nullptr) {
        if (sqlite3_step(m_deleteAll) != SQLITE_DONE) throwSqlError(m_deleteAll, "delete", "*");
        sqlite3_reset(m_deleteAll);
    }
    m_values.clear();
}

}  // namespace platform
