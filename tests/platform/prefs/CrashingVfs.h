#pragma once

// A SQLite file layer for crash tests, over the default one. It counts the calls that change files
// (write, sync, truncate, delete) of every database, journal and write-ahead log opened after it
// is installed, and at a chosen call either kills the process with SIGKILL (before the call, or
// after writing only the first half of a write), or makes that call fail with an I/O error.
// Install it in a forked child for kills; in the test process itself for I/O errors.

#include <sqlite3.h>

#include <csignal>
#include <cstdint>
#include <stdexcept>

namespace platform {

class CrashingVfs {
public:
    enum class Fault {
        Kill,      // SIGKILL before the call
        TornKill,  // for a write: the first half of its bytes reach the file, then SIGKILL
        IoError,   // the call fails (SQLITE_IOERR_*), nothing changes
    };

    // Becomes the default file layer of this process, with its count at 0. `at` 0 only counts.
    static void install(uint64_t at = 0, Fault fault = Fault::Kill) {
        State& s = state();
        if (!s.real) {
            s.real = sqlite3_vfs_find(nullptr);
            if (!s.real) throw std::logic_error("SQLite has no default file layer");
            s.vfs = *s.real;
            s.vfs.pNext = nullptr;
            s.vfs.zName = "crashing";
            s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
            s.vfs.xOpen = &open;
            s.vfs.xDelete = &remove;
        }
        s.calls = 0;
        s.syncs = 0;
        arm(at, fault);
        if (sqlite3_vfs_register(&s.vfs, 1) != SQLITE_OK) throw std::logic_error("cannot install the crashing VFS");
    }
    // The previous default again; every connection opened through this layer must be closed.
    static void uninstall() {
        State& s = state();
        if (!s.real) return;
        sqlite3_vfs_unregister(&s.vfs);
        sqlite3_vfs_register(s.real, 1);
    }
    // The fault strikes at the `at`-th counted call from the start of the count (0: never).
    static void arm(uint64_t at, Fault fault) {
        state().at = at;
        state().fault = fault;
    }
    static uint64_t calls() { return state().calls; }
    static uint64_t syncs() { return state().syncs; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;  // the wrapped file, stored right after this header
    };
    struct State {
        sqlite3_vfs vfs{};
        sqlite3_vfs* real = nullptr;
        uint64_t calls = 0;
        uint64_t syncs = 0;
        uint64_t at = 0;
        Fault fault = Fault::Kill;
    };
    static State& state() {
        static State s;
        return s;
    }
    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    // Counts one call; true when the fault strikes it as an I/O error. A kill does not return.
    static bool strike(sqlite3_file* file = nullptr, const void* bytes = nullptr, int size = 0,
                       sqlite3_int64 offset = 0) {
        State& s = state();
        if (++s.calls != s.at) return false;
        if (s.fault == Fault::IoError) return true;
        if (s.fault == Fault::TornKill && file && size > 1) {
            real(file)->pMethods->xWrite(real(file), bytes, size / 2, offset);
        }
        std::raise(SIGKILL);
        return true;
    }

    static int close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
    static int read(sqlite3_file* f, void* buffer, int size, sqlite3_int64 offset) {
        return real(f)->pMethods->xRead(real(f), buffer, size, offset);
    }
    static int write(sqlite3_file* f, const void* bytes, int size, sqlite3_int64 offset) {
        if (strike(f, bytes, size, offset)) return SQLITE_IOERR_WRITE;
        return real(f)->pMethods->xWrite(real(f), bytes, size, offset);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        if (strike()) return SQLITE_IOERR_TRUNCATE;
        return real(f)->pMethods->xTruncate(real(f), size);
    }
    static int sync(sqlite3_file* f, int flags) {
        ++state().syncs;
        if (strike()) return SQLITE_IOERR_FSYNC;
        return real(f)->pMethods->xSync(real(f), flags);
    }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
    static int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
    static int unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
    static int checkReservedLock(sqlite3_file* f, int* out) {
        return real(f)->pMethods->xCheckReservedLock(real(f), out);
    }
    static int fileControl(sqlite3_file* f, int op, void* arg) {
        return real(f)->pMethods->xFileControl(real(f), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
    static int deviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
    static int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
    static int fetch(sqlite3_file* f, sqlite3_int64 offset, int size, void** out) {
        return real(f)->pMethods->xFetch(real(f), offset, size, out);
    }
    static int unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return real(f)->pMethods->xUnfetch(real(f), offset, page);
    }

    static const sqlite3_io_methods* methods() {
        static const sqlite3_io_methods m = {
            3,
            &close,
            &read,
            &write,
            &truncate,
            &sync,
            &fileSize,
            &lock,
            &unlock,
            &checkReservedLock,
            &fileControl,
            &sectorSize,
            &deviceCharacteristics,
            &shmMap,
            &shmLock,
            &shmBarrier,
            &shmUnmap,
            &fetch,
            &unfetch,
        };
        return &m;
    }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        File* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        sqlite3_vfs* below = state().real;
        const int rc = below->xOpen(below, name, file->real, flags, outFlags);
        // SQLite closes a file whose methods are set, even after a failed open.
        file->base.pMethods = file->real->pMethods ? methods() : nullptr;
        return rc;
    }
    static int remove(sqlite3_vfs*, const char* name, int syncDir) {
        if (strike()) return SQLITE_IOERR_DELETE;
        sqlite3_vfs* below = state().real;
        return below->xDelete(below, name, syncDir);
    }
};

}  // namespace platform
