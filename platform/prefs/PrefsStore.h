#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The stored kind of a preference, as written to the `kind` column.
enum class PrefKind : int { Int = 1, Float = 2, String = 3 };

// Persistent ints, floats and strings by key, kept in one SQLite file with the table
// `prefs(key TEXT PRIMARY KEY, kind INTEGER, value)`. Every set, delete and deleteAll is its own
// committed, synced write before the call returns, so a crash right after it loses nothing.
// Floats are stored as their 32 bits, so they read back bit for bit (NaN payloads, -0, denormals).
//
// Reads come from an in-memory copy loaded when the store opens; opening the store again counts as
// a fresh start of the app. A file that cannot be opened (unwritable folder, damaged or read-only
// file) is logged as an error and left untouched: the store then keeps its values in memory for
// this run only. A failed write throws PrefsWriteError and keeps the previous value.
//
// Main thread only.
class PrefsStore {
public:
    static constexpr std::string_view FileName = "prefs.sqlite";

    // A store that lives in memory only (nothing is written anywhere).
    PrefsStore();
    // Opens or creates the SQLite file at `path`; "" or ":memory:" give a memory-only store.
    explicit PrefsStore(std::string path);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    const std::string& path() const { return m_path; }
    // True when writes reach the file; false for a memory-only store or a file that failed to open.
    bool persistent() const { return m_db != nullptr; }

    // Keys are case-sensitive; "" is a key like any other.
    bool hasKey(std::string_view key) const;
    // A missing key, or one holding another kind, gives the default (no conversion).
    int32_t getInt(std::string_view key, int32_t defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

    // Each throws PrefsWriteError when the write fails; the old value then stays.
    void setInt(std::string_view key, int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();
    // Every write is already durable; kept for callers that expect an explicit save.
    void save() {}

    // Test hook: the next `count` writes (sets and deletes) throw PrefsWriteError and change
    // nothing. A count of 0 or less cancels pending failures.
    void failNextWrites(int count);

private:
    using Value = std::variant<int32_t, float, std::string>;

    void open();
    bool loadRows(std::string& error);
    void closeDatabase();
    void checkInjectedFailure(std::string_view operation, std::string_view key);
    void store(std::string_view key, Value value);
    [[noreturn]] void throwSqlError(sqlite3_stmt* statement, std::string_view operation,
                                    std::string_view key);

    std::string m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    std::map<std::string, Value, std::less<>> m_values;
    int m_failingWrites = 0;
};

}  // namespace platform
