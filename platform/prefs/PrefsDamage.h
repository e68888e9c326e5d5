#pragma once

#include <string>

namespace platform {

// What can be told about a store file from the outside, before SQLite opens it (SQLite itself
// would quietly drop what it cannot use: a write-ahead log beside an empty file is deleted, and
// log frames behind a damaged one are skipped).
class PrefsDamage {
public:
    PrefsDamage() = delete;

    struct Finding {
        std::string why;          // "" when nothing is seen wrong
        bool opensAnyway = true;  // whether SQLite can still open the file without losing more
    };

    // Why the store at `path` cannot be trusted as it lies, if it cannot:
    // - the file is empty (0 bytes) while its write-ahead log holds writes (SQLite would delete
    //   the log);
    // - the log lost committed writes: a frame of the log is damaged, and a commit of the same
    //   log lies behind it. (A torn frame at the end, which a process killed in the middle of a
    //   write leaves, is no loss: its commit never returned.) SQLite opens what the log kept.
    // A missing file is the caller's to judge (a first start, or a lost one).
    static Finding BeforeOpen(const std::string& path);

    // True when the log at `walPath` holds a commit behind a damaged frame.
    static bool LogLostCommits(const std::string& walPath);
};

}  // namespace platform
