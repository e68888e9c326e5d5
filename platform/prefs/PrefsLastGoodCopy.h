#pragma once

#include <string>
#include <thread>

namespace platform {

// The last good copy of a store file, kept beside it as "<file>.last-good". A copy is made on a
// worker thread of its own with SQLite's backup API, through a connection of its own, so the
// store's thread never waits for it (with the write-ahead log, the store's writes go on while
// the copy reads). It is written to "<file>.last-good.tmp", synced, and renamed over the copy
// before: the copy on disk is always a whole one. It is a plain SQLite file (rollback journal),
// the same table as the store.
//
// Copies are made through the operating system's own SQLite file layer, so a file layer that
// is installed for the store (one that counts or fails the store's calls) sees only the store.
class PrefsLastGoodCopy {
public:
    static constexpr const char* Suffix = ".last-good";

    explicit PrefsLastGoodCopy(std::string storePath);
    ~PrefsLastGoodCopy();  // waits for a copy under way
    PrefsLastGoodCopy(const PrefsLastGoodCopy&) = delete;
    PrefsLastGoodCopy& operator=(const PrefsLastGoodCopy&) = delete;

    const std::string& path() const { return m_path; }
    bool exists() const;

    // Starts a copy of the store file's committed state. One at a time: this waits for the one
    // before, if any (there is one a session).
    void start();
    // Waits for a copy under way; nothing when there is none.
    void wait();

    // Puts the copy in place of a damaged store file, after checking that the copy is sound.
    // The damaged file and its log are kept beside it as "<file>.damaged" and
    // "<file>.damaged-wal" (replacing older ones). False, and `error` set, when there is no
    // sound copy or it cannot be put in place; the store's files then are as they were.
    bool restore(std::string& error);

private:
    // The worker: copies the store and leaves "" or what went wrong in `outcome`.
    static void copy(std::string storePath, std::string copyPath, std::string* outcome);

    std::string m_storePath;
    std::string m_path;
    std::thread m_worker;
    std::string m_error;  // the worker's; read once it is joined
};

}  // namespace platform
