#pragma once

#include <string>
#include <string_view>

namespace platform {

// Small secrets of the install (an account's password, a session token), kept apart from the
// stored preferences: on the desktop one file of the data folder, "secrets.json", that only the
// user may read or write (mode 0600, set before any byte is written). Without a data folder
// (plain unit tests) the secrets live in memory only. Values are never logged; a file that
// cannot be read is logged by its path and read as empty.
class SecretStore {
public:
    static constexpr const char* FileName = "secrets.json";

    static bool has(std::string_view key);
    static std::string get(std::string_view key);
    // False (logged) when the file could not be written; the value is kept in memory then.
    static bool set(std::string_view key, std::string_view value);
    static void remove(std::string_view key);
    // Forgets what was read, so the next call reads the file of the current data folder again.
    static void reload();
    // 32 hexadecimal digits from the system's random source.
    static std::string newSecret();
    static std::string path();
};

}  // namespace platform
