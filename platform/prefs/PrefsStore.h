#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/prefs/PrefsGroupBody.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class PrefsLastGoodCopy;

// The stored kind of a preference, as written to the `kind` column.
enum class PrefKind : int { Int = 1, Float = 2, String = 3 };

// Persistent ints, floats and strings by key, kept in one SQLite file with the table
// `prefs(key TEXT PRIMARY KEY, kind INTEGER, value)`. Every set, delete and deleteAll outside a
// group is its own commit before the call returns. The file uses write-ahead logging without a
// sync per commit: a committed write survives a crash or kill of the process; a power cut may
// lose the most recent ones, never the file's consistency. (A file system without write-ahead
// logging keeps the rollback journal, synced on every commit.)
// Floats are stored as their 32 bits, so they read back bit for bit (NaN payloads, -0, denormals).
//
// Writes that belong together go into one group (transact): they are committed together, all or
// none, so a crash never leaves half of them stored.
//
// Reads come from an in-memory copy loaded when the store opens; opening the store again counts as
// a fresh start of the app. A file that cannot be opened (unwritable folder, damaged or read-only
// file) is logged as an error and left untouched: the store then keeps its values in memory for
// this run only (openFailure says why). A failed write throws PrefsWriteError and keeps the
// previous value.
//
// A file that stops taking writes (a full disk) is logged once, when the first write fails; the
// writes refused after it are not logged again (their PrefsWriteError says told()). Nothing is
// retried by the store: the next change is the next try, and once a write is stored again that is
// logged too. A write of the value a key already holds is not written again (it would change
// nothing), so unchanged values never reach the disk.
//
// A damaged file is restored, not lost: after the first committed write of each start, a copy of
// the file is made beside it (PrefsLastGoodCopy, on a worker thread). When the store opens a file
// that fails its integrity check, cannot be read as a database, is empty while its write-ahead log
// holds writes, whose log lost committed writes (PrefsDamage), or is missing while a copy is
// there, the copy is put in its place (the damaged files kept beside it), the store opens that,
// and takeRestoreNotice tells it once. Without a copy, the damaged file is treated as above.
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
    // Why the file given could not be opened, so that the store keeps its values in memory only;
    // "" when it opened (or no file was asked for).
    const std::string& openFailure() const { return m_openFailure; }
    // Why the last write to the file failed, while writes fail; "" once a write is stored again.
    const std::string& writeFailure() const { return m_writeFailure; }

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
    // Every write is already committed; kept for callers that expect an explicit save.
    void save() {}

    // Runs `body` as one group: its sets and deletes are committed together when it returns, all
    // or none. Reads inside see the group's new values. A transact inside another joins the outer
    // group, which commits when the outermost body returns. When the body throws, or a write of
    // the group or its commit is refused, every value the group touched is put back as it was
    // before the group, nothing of it is stored, and transact throws: the body's exception, else
    // PrefsWriteError. Once a write of a group was refused, its later writes are refused too.
    void transact(PrefsGroupBody body);
    bool inGroup() const { return m_groupDepth > 0; }

    // Stops writing the file: from now on the values live in memory only, for this run, and the
    // file keeps what it held. For a store whose file refuses the writes of the start (a full
    // disk), so that the game can play on. Not inside a group.
    void keepInMemory();

    // True once after the store was restored from its last good copy when it opened.
    bool takeRestoreNotice();
    // Waits for the last good copy under way, if any (the store's end waits too).
    void waitForCopy();

    // Test hook: the next `count` writes (sets and deletes) throw PrefsWriteError and change
    // nothing; inside a group such a refusal fails the whole group. A count of 0 or less cancels
    // pending failures.
    void failNextWrites(int count);
    // Test hook: while on, every write that reaches the file fails as on a full disk (logged once,
    // as a real one is). The environment variable TOVANEST_FULL_DISK_AFTER_COMMIT=N turns it on
    // after the N-th commit of a file store (0: before the first write).
    void simulateFullDisk(bool on) { m_fullDisk = on; }

private:
    using Value = std::variant<int32_t, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    // What a write of a group changed, to put it back: the key's value before (none: absent),
    // or for a deleteAll every value before.
    struct Undo {
        std::string key;
        std::optional<Value> before;
        std::unique_ptr<Values> everything;
    };

    void open();
    // Opens the file and loads its rows; on failure closes it and gives the error and its SQLite code.
    bool openFile(std::string& error, int& code);
    // "ok", or SQLite's list of damage.
    std::string checkIntegrity();
    void restoreFromCopy(const std::string& damage, bool opensAnyway);
    void logUnopened(const std::string& error);
    // After each commit: the first of this start makes the last good copy.
    void committed();
    bool loadRows(std::string& error);
    void closeDatabase();
    // Before a write: refuses it (PrefsWriteError) when its group has already failed, or when a
    // failure was injected; inside a group the refusal fails the group.
    void checkWritable(std::string_view operation, std::string_view key);
    // Runs one write statement, inside the group's transaction when there is a group.
    void runWrite(sqlite3_stmt* statement, std::string_view operation, std::string_view key);
    void remember(std::string_view key);
    void store(std::string_view key, Value value);
    void leaveGroup();
    void leaveFailedGroup();
    void rollBackGroup();
    [[noreturn]] void refuse(std::string message);
    // A write that reached the file and failed: logged when it is the first of a run of failures.
    [[noreturn]] void refuseFromFile(std::string message);
    // After a commit: a run of failures has ended; counts commits for the full-disk hook.
    void noteStored();
    [[noreturn]] void throwSqlError(sqlite3_stmt* statement, std::string_view operation,
                                    std::string_view key);

    std::string m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    Values m_values;
    int m_failingWrites = 0;
    std::unique_ptr<PrefsLastGoodCopy> m_copy;  // file stores only
    bool m_copyMade = false;
    bool m_restored = false;
    std::string m_openFailure;
    std::string m_writeFailure;
    bool m_fullDisk = false;
    long m_commits = 0;

    int m_groupDepth = 0;
    bool m_groupFailed = false;
    bool m_groupFailureTold = false;  // the failure came from the file, and the store logged it
    bool m_groupBegun = false;  // the group's SQL transaction is open
    std::vector<Undo> m_undo;
};

}  // namespace platform
