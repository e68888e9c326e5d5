#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

namespace testsupport {

// One value of an install's stored preferences (its prefs.sqlite), read while the game is not
// running; none when the file or the key is not there.
inline std::optional<std::string> ReadStoredPref(const std::filesystem::path& db, const std::string& key) {
    sqlite3* handle = nullptr;
    std::optional<std::string> value;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT value FROM prefs WHERE key = ?", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                value = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(handle);
    return value;
}

}  // namespace testsupport
