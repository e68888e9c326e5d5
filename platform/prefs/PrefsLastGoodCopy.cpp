/*
 * Makes a spare copy of the preferences database on a worker thread and can put it back in place
 * of a damaged store. The worker backs up into a temporary file, renames it over the previous copy
 * only on success, and leaves its error text in m_error, which wait reads after joining. restore
 * waits for a running copy, checks the spare, sets the old files aside and moves a duplicate in.
 * No lock guards the thread member, so calls to start, wait and restore must not overlap.
 */
#include "platform/prefs/PrefsLastGoodCopy.h"

#include <sqlite3.h>

#include <pthread.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "platform/device/Log.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// A copy holds this while it runs SQLite. A fork waits for it, so a child never starts with
// SQLite's locks held by a worker that does not exist in the child.
std::mutex& copying() {
    static std::mutex running;
    return running;
}

void installForkGuard() {
    // The static registers the handlers once per process; a second registration would make one
    // fork lock the same mutex twice.
    static const bool installed = [] {
        ::pthread_atfork([] { copying().lock(); }, [] { copying().unlock(); }, [] { copying().unlock(); });
        return true;
    }();
    (void)installed;
}

// The operating system's own file layer, by the name SQLite gives it (the default when absent).
const char* systemFileLayer() { return sqlite3_vfs_find("unix") != nullptr ? "unix" : nullptr; }

struct Connection {
    sqlite3* db = nullptr;
    ~Connection() {
        // sqlite3_open_v2 can hand back a handle even when it fails, so a failed open needs
        // closing too.
        if (db != nullptr) sqlite3_close_v2(db);
    }
    bool open(const std::string& path, int flags, std::string& error) {
        if (sqlite3_open_v2(path.c_str(), &db, flags, systemFileLayer()) == SQLITE_OK) return true;
        error = "'" + path + "': " + (db ? sqlite3_errmsg(db) : "cannot open");
        return false;
    }
    // The first column of the first row, or "" and `error` set.
    std::string single(const char* sql, std::string& error) const {
        sqlite3_stmt* statement = nullptr;
        std::string value;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db);
            return value;
        }
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            if (text) value = reinterpret_cast<const char*>(text);
        } else {
            error = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
        return value;
    }
};

}  // namespace

PrefsLastGoodCopy::PrefsLastGoodCopy(std::string storePath)
    : m_storePath(std::move(storePath)), m_path(m_storePath + Suffix) {}

PrefsLastGoodCopy::~PrefsLastGoodCopy() { wait(); }

bool PrefsLastGoodCopy::exists() const {
    std::error_code ec;
    return fs::is_regular_file(m_path, ec);
}

void PrefsLastGoodCopy::start() {
    // Assigning to a std::thread that is still joinable ends the program, so the earlier worker is
    // joined first. This also reports and clears its error before the new worker gets the pointer.
    wait();
    installForkGuard();
    m_worker = std::thread(&PrefsLastGoodCopy::copy, m_storePath, m_path, &m_error);
}

void PrefsLastGoodCopy::wait() {
    if (!m_worker.joinable()) return;
    m_worker.join();
    std::string& error = m_error;
    if (!error.empty()) {
        Log::warning("The last good copy of the stored preferences was not made: " + error +
                     ". The copy before it, if any, stays.");
        error.clear();
    }
}

void PrefsLastGoodCopy::copy(std::string storePath, std::string copyPath, std::string* outcome) {
    std::string& error = *outcome;
    const std::lock_guard<std::mutex> running(copying());
    const std::string temporary = copyPath + ".tmp";
    std::error_code ec;
    // Leftovers of an interrupted copy go first: SQLite could roll a stale journal back into the
    // new file.
    fs::remove(temporary, ec);
    fs::remove(temporary + "-journal", ec);
    {
        Connection source;
        Connection target;
        if (!source.open(storePath, SQLITE_OPEN_READWRITE, error)) return;
        // This connection only reads; it must never fold the store's log into its file.
        sqlite3_db_config(source.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(source.db, 2000);
        if (!target.open(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error)) return;
        sqlite3_busy_timeout(target.db, 2000);
        sqlite3_backup* backup = sqlite3_backup_init(target.db, "main", source.db, "main");
        if (backup == nullptr) {
            error = sqlite3_errmsg(target.db);
            return;
        }
        int rc = SQLITE_OK;
        for (int attempt = 0; attempt < 50; ++attempt) {
            // -1 asks for all remaining pages at once, so success is SQLITE_DONE, not SQLITE_OK.
            // Busy or locked is tried up to 50 times with 20 ms sleeps, one second in all besides
            // the busy timeouts.
            rc = sqlite3_backup_step(backup, -1);
            if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
            sqlite3_sleep(20);
        }
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            error = std::string("copying failed: ") + sqlite3_errstr(rc);
        } else {
            // The backup carries the store's write-ahead mark; the copy is a plain file.
            const std::string mode = target.single("PRAGMA journal_mode=DELETE", error);
            if (mode != "delete" && error.empty()) error = "the copy kept journal mode '" + mode + "'";
        }
    }
    if (error.empty()) {
        // Both names are in one directory, so the rename swaps the copy in as a whole and a
        // failure leaves the earlier one.
        fs::rename(temporary, copyPath, ec);
        if (ec) error = "'" + copyPath + "': " + ec.message();
    }
    if (!error.empty()) fs::remove(temporary, ec);
}

// The store must have no open connection during this call, because its files are renamed
// underneath.
bool PrefsLastGoodCopy::restore(std::string& error) {
    wait();
    if (!exists()) {
        error = "there is no last good copy";
        return false;
    }
    {
        Connection check;
        std::string why;
        if (!check.open(m_path, SQLITE_OPEN_READONLY, why)) {
            error = "the last good copy cannot be opened: " + why;
            return false;
        }
        const std::string integrity = check.single("PRAGMA integrity_check", why);
        if (integrity != "ok") {
            error = "the last good copy is damaged too: " + (why.empty() ? integrity : why);
            return false;
        }
        // The count is dropped; the query is there to fail when the prefs table is missing.
        check.single("SELECT count(*) FROM prefs", why);
        if (!why.empty()) {
            error = "the last good copy holds no preferences: " + why;
            return false;
        }
    }
    std::error_code ec;
    const std::string incoming = m_storePath + ".restoring";
    // Working on a duplicate keeps the good copy for another restore, and a full disk shows up
    // here, before the store's own files are touched.
    fs::copy_file(m_path, incoming, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "the last good copy cannot be copied: " + ec.message();
        fs::remove(incoming, ec);
        return false;
    }
    // The log goes first: a log left beside the copy would be read into it.
    const std::string damaged = m_storePath + ".damaged";
    const std::string log = m_storePath + "-wal";
    const bool movesLog = fs::exists(log, ec);
    if (movesLog) {
        fs::remove(damaged + "-wal", ec);
        fs::rename(log, damaged + "-wal", ec);
        if (ec) {
            error = "the damaged log cannot be set aside: " + ec.message();
            fs::remove(incoming, ec);
            return false;
        }
    }
    if (fs::exists(m_storePath, ec)) {
        fs::rename(m_storePath, damaged, ec);
        if (ec) {
            error = "the damaged file cannot be set aside: " + ec.message();
            // The store file is still in place, so its log goes back beside it.
            if (movesLog) fs::rename(damaged + "-wal", log, ec);
            fs::remove(incoming, ec);
            return false;
        }
    }
    // This file indexes the old log and SQLite rebuilds it when needed; it must not be paired with
    // the restored file.
    fs::remove(m_storePath + "-shm", ec);
    fs::rename(incoming, m_storePath, ec);
    if (ec) {
        error = "the last good copy cannot be put in place: " + ec.message();
        return false;
    }
    return true;
}

}  // namespace platform
