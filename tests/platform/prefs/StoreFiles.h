#pragma once

// Store files for crash tests: a fresh empty store to start from, and a look at a store's file as
// another program would take it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/PrefsStore.h"
#include "platform/testing/TempDir.h"

namespace platform {

class StoreFiles {
public:
    using Rows = std::vector<std::vector<std::string>>;

    // A second connection on the file. It never checkpoints on close, so looking changes nothing
    // (and costs no disk sync); while it is open, closing other connections does not either.
    class Look {
    public:
        explicit Look(const std::string& path) {
            EXPECT_EQ(sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK) << path;
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            rows("SELECT count(*) FROM sqlite_master");  // joins the file at once
        }
        ~Look() { sqlite3_close(m_db); }
        Look(const Look&) = delete;
        Look& operator=(const Look&) = delete;

        Rows rows(const char* sql) const {
            Rows result;
            sqlite3_stmt* st = nullptr;
            EXPECT_EQ(sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(m_db);
            while (sqlite3_step(st) == SQLITE_ROW) {
                std::vector<std::string> row;
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    row.emplace_back(t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(st, c))) : "<null>");
                }
                result.push_back(std::move(row));
            }
            sqlite3_finalize(st);
            return result;
        }
        // "ok" for a sound file, else SQLite's list of damage.
        std::string integrity() const {
            const Rows found = rows("PRAGMA integrity_check");
            std::string text;
            for (const auto& row : found) text += (text.empty() ? "" : "\n") + (row.empty() ? "" : row[0]);
            return text;
        }
        // The stored text of every key, ordered by key (kind and value as the prefs table holds them).
        Rows prefs() const { return rows("SELECT key, kind, value FROM prefs ORDER BY key"); }

    private:
        sqlite3* m_db = nullptr;
    };

    // An empty store at `dir`/prefs.sqlite, as a start that stored nothing leaves it: its table
    // made, in WAL mode, the log still holding the table's creation. Copied from one made once per
    // test run, so a test that needs hundreds of fresh stores does not pay for creating them (nor
    // for starting a new log, which syncs).
    static std::string freshStore(const std::filesystem::path& dir) {
        static const TempDir made("prefs-empty");
        static const std::filesystem::path empty = [] {
            const std::filesystem::path file = made.path() / PrefsStore::FileName;
            auto store = std::make_unique<PrefsStore>(file.string());
            const Look keepsTheLog(file.string());
            store.reset();
            return file;
        }();
        const std::filesystem::path file = dir / PrefsStore::FileName;
        for (const char* suffix : {"", "-wal"}) {
            std::filesystem::copy_file(empty.string() + suffix, file.string() + suffix,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return file.string();
    }
};

}  // namespace platform
